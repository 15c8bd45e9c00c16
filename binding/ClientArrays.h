#pragma once
// Catalogue arrays of the device's client table (the wireless stations
// associated with the access point) and of the command that makes the
// device rebuild it. Shared by the screens that list the stations.
// Constant data, Qt-free.

#include "VtCatalogue.h"

extern const VtOptionList ClientOptRefresh;         // 0 nothing, 1 get
extern const VtOptionList ClientOptBand;            // 0 A, 1 B, 2 G, 3 N
extern const VtOptionList ClientOptAuthentication;  // 1 opensystem .. 11 WEP

// Fixed list: dot11ClientInformationRefresh. Writing "get" makes the device
// rebuild its client table; the write is answered once the table is ready.
extern const VtSNMPVariable ClientRefreshVars[];
// Table list with one key (dot11ClinetIndex): MAC address, band,
// authentication, RSSI, power-saving state, SSID, uptime and active time of
// each station. A free row holds the MAC address 000000000000.
extern const VtSNMPVariable ClientTableVars[];
