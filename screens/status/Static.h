#pragma once
// Status \ Stats \ Ethernet: the six traffic counters of the Ethernet port,
// with "Refresh" and "Clear" (see CounterForm).

#include "CounterForm.h"

class TFM_Static : public CounterForm {
    Q_OBJECT

public:
    explicit TFM_Static(QWidget* owner = nullptr);

    // "Transmitted Count"
    VtEdit* Ed_TranPCount;
    VtEdit* Edt_TransBCount;
    VtEdit* Edt_DropPCount;
    // "Recieved Count"
    VtEdit* Edt_RecPacCount;
    VtEdit* Edt_RecByCount;
    VtEdit* Edt_DropPacCount;
};

// The open Ethernet statistics screen, or null. Status > Stats > Ethernet
// opens it through openScreen<TFM_Static, FM_Static> (ScreenLauncher.h).
inline TFM_Static* FM_Static = nullptr;
