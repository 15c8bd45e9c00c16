/*
 * Defines the named values and catalogue entries for the radio and wireless security settings,
 * plus a helper that narrows the radio list to one variable. WIR_RADIO and WIR_SECURITY are OID
 * prefixes; each entry adds a column and the instance ".1". dot11Band appears both alone and
 * inside the radio list, with one OID. dot11WifiMode has two lists with one OID and different
 * option lists, one per band, so the caller picks the list matching the band. The key index
 * options come from WirelessSecurity.h.
 */
#include "RadioArrays.h"

#include "WirelessSecurity.h"

namespace {
const VtOptionPair kBand[] = {{0, "2.4GHz"}, {1, "5GHz"}, {0, nullptr}};
const VtOptionPair kDisableEnable[] = {{0, "Disable"}, {1, "Enable"}, {0, nullptr}};
const VtOptionPair kApMode[] = {
    {1, "Access Point"}, {2, "WDS with AP"}, {3, "WDS"}, {4, "Wireless Client"}, {0, nullptr},
};
const VtOptionPair kChannelWidth[] = {{1, "20MHz"}, {2, "Auto 20/40 MHz"}, {0, nullptr}};
const VtOptionPair kWMode24[] = {
    {6, "Mixed 802.11n,802.11g and 802.11b"}, {3, "Mixed 802.11g and 802.11b"}, {2, "802.11n Only"}, {0, nullptr},
};
// The 5 GHz values 7 to 9 do not overlap the 2.4 GHz values 2, 3 and 6, though both lists describe
// the same OID.
const VtOptionPair kWMode5[] = {
    {9, "Mixed 802.11n and 802.11a"}, {7, "802.11a Only"}, {8, "802.11n Only"}, {0, nullptr},
};
// Value 3 is absent; 10 is named "dot1x(10)".
const VtOptionPair kAuthentication[] = {
    {1, "opensystem"}, {2, "sharedkey"},     {4, "wpa-psk"},       {5, "wpa-eap"},    {6, "wpa2-psk"},
    {7, "wpa2-eap"},   {8, "wpa2-auto-psk"}, {9, "wpa2-auto-eap"}, {10, "dot1x(10)"}, {0, nullptr},
};
}  // namespace

const VtOptionList RadioOptBand(kBand);
const VtOptionList WirOptDisableEnable(kDisableEnable);
const VtOptionList WirOptApMode(kApMode);
const VtOptionList WirOptChannelWidth(kChannelWidth);
const VtOptionList WirOptWMode24(kWMode24);
const VtOptionList WirOptWMode5(kWMode5);
const VtOptionList WirOptAuthentication(kAuthentication);

// Macros rather than constants, so each prefix joins the suffix literal at compile time.
#define WIR_RADIO VT_DEVICE_ROOT ".2.1.3.3.1.1.1"
#define WIR_SECURITY VT_DEVICE_ROOT ".2.1.3.3.2.1.1"

const VtSNMPVariable RadioBandVars[] = {
    {WIR_RADIO ".34.1", "dot11Band", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &RadioOptBand},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Entries are not in OID order (.24, .28, .34, .29). WirRadioItemList counts positions in this
// array, so position 6 is dot11Band and position 7 is dot11ChannelWidth.
const VtSNMPVariable WirRadioVars[] = {
    {WIR_RADIO ".1.1", "dot11Ssid", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {WIR_RADIO ".2.1", "dot11SsidBroadcast", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {WIR_RADIO ".3.1", "dot11Channel", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {WIR_RADIO ".4.1", "dot11ABandChannelList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {WIR_RADIO ".24.1", "dot11AutoChannelScan", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {WIR_RADIO ".28.1", "dot11ApMode", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptApMode},
    {WIR_RADIO ".34.1", "dot11Band", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &RadioOptBand},
    {WIR_RADIO ".29.1", "dot11ChannelWidth", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptChannelWidth},
    {nullptr, nullptr, 0, 0, nullptr},
};

const VtSNMPVariable WirWMode24Vars[] = {
    {WIR_RADIO ".16.1", "dot11WifiMode", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptWMode24},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WirWMode5Vars[] = {
    {WIR_RADIO ".16.1", "dot11WifiMode", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptWMode5},
    {nullptr, nullptr, 0, 0, nullptr},
};

const VtSNMPVariable WirCountryVars[] = {
    {WIR_RADIO ".39.1", "dot11Countrycode", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Key index sits before encryption although its column is .3 and encryption's is .2.
const VtSNMPVariable WirAuthVars[] = {
    {WIR_SECURITY ".1.1", "dot11Authentication", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptAuthentication},
    {WIR_SECURITY ".3.1", "dot11KeyIndex", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptKeyIndex},
    {WIR_SECURITY ".2.1", "dot11Encryption", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Builds the full radio list as a multi-variable list, then marks every entry but one invalid. For
// example, item 2 leaves only dot11Channel usable. An item outside 0 to Count()-1 leaves no entry
// valid.
VtSNMPVarList WirRadioItemList(int item)
{
    VtSNMPVarList list(WirRadioVars, MVT_SV);
    for (int i = 0; i < list.Count(); ++i)
        if (i != item)
            list.Item(i).Access = VT_ACCESS_INVALID;
    return list;
}
