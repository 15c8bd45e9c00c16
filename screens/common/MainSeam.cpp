/*
 * Hands out the installed MainSeam, or a single function-local FixedMainSeam while none, or null,
 * is installed.
 */
#include "MainSeam.h"

#include <algorithm>

namespace {

FixedMainSeam& standIn()
{
    static FixedMainSeam seam;
    return seam;
}

MainSeam* g_seam = nullptr;

}  // namespace

void FixedMainSeam::discoverLocalAddresses()
{
    // Counts each call, then appends only the discovered addresses not yet listed.
    ++discoveries;
    for (const std::string& address : discovered)
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
}

MainSeam& mainSeam()
{
    return g_seam ? *g_seam : standIn();
}

void installMainSeam(MainSeam* seam)
{
    g_seam = seam;
}
