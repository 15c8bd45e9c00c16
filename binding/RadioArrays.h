#pragma once
// Catalogue arrays and option lists of the access point's radio that
// several screens read the same way: the Wireless screen shares its radio,
// 802.11-mode, country and authentication lists with the screens tuning the
// same radio (Performance, Schedule). Constant data, Qt-free.
//
// The radio's variables are instance 1 of the radio table; the lists are
// fixed lists (MVT_SV) whose OIDs already carry that instance.

#include "VtCatalogue.h"

extern const VtOptionList RadioOptBand;          // 0 2.4GHz, 1 5GHz
extern const VtOptionList WirOptDisableEnable;   // 0 Disable, 1 Enable
extern const VtOptionList WirOptApMode;          // 1 Access Point, 2 WDS with AP, 3 WDS, 4 Wireless Client
extern const VtOptionList WirOptChannelWidth;    // 1 20MHz, 2 Auto 20/40 MHz
extern const VtOptionList WirOptWMode24;         // 802.11 modes on 2.4 GHz: 6 mixed n/g/b, 3 mixed g/b, 2 n only
extern const VtOptionList WirOptWMode5;          // 802.11 modes on 5 GHz: 9 mixed n/a, 7 a only, 8 n only
extern const VtOptionList WirOptAuthentication;  // dot11Authentication: 1 opensystem .. 10 dot1x(10)

// The radio: dot11Ssid, dot11SsidBroadcast, dot11Channel,
// dot11ABandChannelList (read-only), dot11AutoChannelScan, dot11ApMode,
// dot11Band, dot11ChannelWidth.
extern const VtSNMPVariable WirRadioVars[];
// Positions in WirRadioVars.
enum { kRadioSsid, kRadioBroadcast, kRadioChannel, kRadioAList, kRadioAutoScan, kRadioApMode, kRadioBand, kRadioWidth };

// Fixed list: dot11Band, the radio's band.
extern const VtSNMPVariable RadioBandVars[];

// dot11WifiMode with the options of one band: the request reading the mode
// is built for the band the device uses.
extern const VtSNMPVariable WirWMode24Vars[];
extern const VtSNMPVariable WirWMode5Vars[];

// dot11Countrycode (read-only).
extern const VtSNMPVariable WirCountryVars[];

// The primary network's dot11Authentication, dot11KeyIndex, dot11Encryption.
extern const VtSNMPVariable WirAuthVars[];
// Positions in WirAuthVars.
enum { kAuthAuthentication, kAuthKeyIndex, kAuthEncryption };

// The radio list with only `item` (a position in WirRadioVars) in use: every
// other variable is left out of reading and writing.
VtSNMPVarList WirRadioItemList(int item);
