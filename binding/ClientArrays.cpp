/*
 * Defines the named values and catalogue entries for the device's client table and for its refresh
 * command. Each option array pairs a number with a name and ends with a null name. Each
 * VtOptionList is built from one such array. Each variable array lists OID, name, syntax, access
 * and option list per entry, and ends with an all-null entry.
 */
#include "ClientArrays.h"

namespace {
const VtOptionPair kRefresh[] = {{0, "nothing"}, {1, "get"}, {0, nullptr}};
const VtOptionPair kBand[] = {{0, "A"}, {1, "B"}, {2, "G"}, {3, "N"}, {0, nullptr}};
// Values run 1, 2, then 4 to 11; 3 has no name here.
const VtOptionPair kAuthentication[] = {
    {1, "opensystem"},       {2, "sharedkey"},    {4, "wpa-psk"},  {5, "wpa-eap"},
    {6, "wpa2-psk"},         {7, "wpa2-eap"},     {8, "wpa2-auto-psk"},
    {9, "wpa2-auto-eap"},    {10, "802.1x/WEP"},  {11, "WEP"},     {0, nullptr}};
}  // namespace

// These lists have external linkage for the header's declarations. They are defined after the pair
// arrays they are built from, so those arrays are already initialised.
const VtOptionList ClientOptRefresh(kRefresh);
const VtOptionList ClientOptBand(kBand);
const VtOptionList ClientOptAuthentication(kAuthentication);

// The only writable entry of this file. It decodes through ClientOptRefresh, so 1 shows as "get".
const VtSNMPVariable ClientRefreshVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.4.1.1.1.1", "dot11ClientInformationRefresh", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &ClientOptRefresh},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Columns .1 to .9 of one table entry, in column order. The index column is not accessible. Band
// and authentication decode through their option lists; the other columns show raw values.
const VtSNMPVariable ClientTableVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.4.2.1.1", "dot11ClinetIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.4.2.1.2", "dot11ClientMacAddress", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.4.2.1.3", "dot11ClientBand", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, &ClientOptBand},
    {VT_DEVICE_ROOT ".2.1.3.3.4.2.1.4", "dot11ClientAuthentication", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     &ClientOptAuthentication},
    {VT_DEVICE_ROOT ".2.1.3.3.4.2.1.5", "dot11ClientRssi", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.4.2.1.6", "dot11ClientPsm", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.4.2.1.7", "dot11SSIDIndex", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.4.2.1.8", "dot11ClientUptime", VT_SYNTAX_TIMETICKS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.4.2.1.9", "dot11ActiveTime", VT_SYNTAX_TIMETICKS, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
