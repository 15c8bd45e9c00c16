#include "RadioArrays.h"

namespace {
const VtOptionPair kBand[] = {{0, "2.4GHz"}, {1, "5GHz"}, {0, nullptr}};
}  // namespace

const VtOptionList RadioOptBand(kBand);

const VtSNMPVariable RadioBandVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.1.1.1.34.1", "dot11Band", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &RadioOptBand},
    {nullptr, nullptr, 0, 0, nullptr},
};
