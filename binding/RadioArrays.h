#pragma once
// Catalogue arrays of the radio that several screens read the same way.
// Constant data, Qt-free.

#include "VtCatalogue.h"

extern const VtOptionList RadioOptBand;  // 0 2.4GHz, 1 5GHz

// Fixed list: dot11Band, the radio's band.
extern const VtSNMPVariable RadioBandVars[];
