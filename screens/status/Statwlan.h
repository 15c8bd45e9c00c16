#pragma once
// Status \ Stats \ WLAN: the eleven traffic counters of the wireless
// interface, with "Refresh" and "Clear" (see CounterForm).

#include "CounterForm.h"

class TFM_StatWLAN : public CounterForm {
    Q_OBJECT

public:
    explicit TFM_StatWLAN(QWidget* owner = nullptr);

    // "Transmitted Count "
    VtEdit* Ed_TranPCount;
    VtEdit* Edt_TransBCount;
    VtEdit* Edt_DropPCount;
    VtEdit* Ed_TranReCount;
    // "Received Count"
    VtEdit* Edt_RecPacCount;
    VtEdit* Edt_RecByCount;
    VtEdit* Edt_DropPacCount;
    VtEdit* Edt_RecCRCCount;
    VtEdit* Edt_RecDecErrCount;
    VtEdit* Edt_RecMICErrCount;
    VtEdit* Edt_RecPHYErrCount;
};

// The open WLAN statistics screen, or null. Status > Stats > WLAN opens it
// through openScreen<TFM_StatWLAN, FM_StatWLAN> (ScreenLauncher.h).
inline TFM_StatWLAN* FM_StatWLAN = nullptr;
