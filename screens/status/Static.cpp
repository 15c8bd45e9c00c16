/*
 * Describes the Ethernet statistics screen as data for CounterForm: the port's six read-only
 * counters, its one writable clear variable, the boxes that show the counters, and the screen's
 * captions, messages and clear time-out. The constructor hands StaticScreen to CounterForm and
 * then copies the edits it built into the named members by position.
 */
#include "Static.h"

#include "VtCatalogue.h"

namespace {

// The clear variable writes 1 for "clear" and 0 for "nothing"; every option and variable table
// here ends with an all-null entry.
const VtOptionPair StaticClearTable[] = {{0, "nothing"}, {1, "clear"}, {0, nullptr}};
const VtOptionList StaticOptClear(StaticClearTable);

// Fixed lists: the Ethernet port's counter row, instance 1.
const VtSNMPVariable StaticCounterVars[] = {
    {VT_DEVICE_ROOT ".5.2.1.1.1.1.1.1", "dot3TransmittedPacketCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     nullptr},
    {VT_DEVICE_ROOT ".5.2.1.1.1.1.2.1", "dot3TransmittedBytesCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.2.1.1.1.1.3.1", "dot3TransmittedDroppedPacketCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     nullptr},
    {VT_DEVICE_ROOT ".5.2.1.1.1.1.4.1", "dot3ReceivedPacketCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.2.1.1.1.1.5.1", "dot3ReceivedBytesCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.2.1.1.1.1.6.1", "dot3ReceivedDroppedPacketCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable StaticClearVars[] = {
    {VT_DEVICE_ROOT ".5.2.1.1.1.1.16.1", "dot3Clear", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &StaticOptClear},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Each box has a label, an object name and a flag. The flag is false for the boxes the header
// lists under "Transmitted Count" and true for those under "Recieved Count". The boxes come in the
// same order as StaticCounterVars.
const CounterBox StaticBoxes[] = {
    {"Transmitted Packet Count", "Ed_TranPCount", false},
    {"Trasmitted Bytes Count", "Edt_TransBCount", false},
    {"Dropped Packet Count ", "Edt_DropPCount", false},
    {"Received Packet Count ", "Edt_RecPacCount", true},
    {"Received Bytes Count ", "Edt_RecByCount", true},
    {"Dropped Packet Count", "Edt_DropPacCount", true},
    {nullptr, nullptr, false},
};

const CounterScreenData StaticScreen = {
    "FM_Static",
    "Status \\ Stats \\ Ethernet",
    true,
    "Transmitted Count",
    "Recieved Count",
    StaticBoxes,
    StaticCounterVars,
    StaticClearVars,
    1000,  // clear: 10 s per try
    "Ethernet Info Get OK!",
    "Ethernet Info Get Error!",
    nullptr,
    "Refresh Ethernet Info OK!",
    "Refresh Ethernet Info Error!",
    "Ethernet Info is Clearing!",
    "Clear Ethernet Info is OK!",
};

}  // namespace

TFM_Static::TFM_Static(QWidget* owner) : CounterForm(StaticScreen, owner)
{
    // The loop fills members by position, so named must follow the order of Counters(), and
    // Counters() may hold no more than six edits.
    VtEdit** const named[] = {&Ed_TranPCount,   &Edt_TransBCount, &Edt_DropPCount,
                              &Edt_RecPacCount, &Edt_RecByCount,  &Edt_DropPacCount};
    for (size_t i = 0; i < Counters().size(); ++i)
        *named[i] = Counters()[i];
}
