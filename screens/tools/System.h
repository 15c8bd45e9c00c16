#pragma once
// Tools \ System Settings: three one-shot device commands, each behind a
// confirmation: restart the access point, restore its factory defaults, clear
// its language pack.
//
// One request over the three command variables; each command switches the
// other two out of the list, so that it writes exactly its own variable with
// the value 1. Restart and Restore are followed by a 60-second wait for the
// device to come back; a write the device refused or did not answer shows its
// error instead (no restart is coming then).

#include <QDialog>

#include <string>

class QComboBox;
class QPushButton;
class VtSNMPRequest2Edits;
class VtStatusBar;

class TFM_Sytem : public QDialog {
    Q_OBJECT

public:
    // Positions in the request's variable list.
    enum { ItemRestart = 0, ItemRestore = 1, ItemLanguageClear = 2 };

    explicit TFM_Sytem(QWidget* owner = nullptr);
    ~TFM_Sytem() override;

    QPushButton* Button1;           // "Restart"
    QPushButton* Button2;           // "Restore"
    QPushButton* Bt_LanguageClear;  // "Clear"
    VtStatusBar* StatusBar;

    // Hidden holders of the three command values.
    QComboBox* CB_Restart;
    QComboBox* CB_Restore;
    QComboBox* Cbox_LanguagePack;

    VtSNMPRequest2Edits* SystemRequest;

    void Button1Click();
    void Button2Click();
    void Bt_LanguageClearClick();

private:
    void FormCreate();
    // Sets `item`'s holder to 1 and leaves the other two items out of the
    // request, then asks; true after OK.
    bool Prepare(int item, const char* question);
    // Writes the request; false when the device did not take it (its error
    // has been shown in a box captioned "Error").
    bool Write();

    std::string writeError_;  // the failure the last write reported
};

// The open System Settings screen, or null. Tools > System Settings opens it
// through openScreen<TFM_Sytem, FM_Sytem> (ScreenLauncher.h).
inline TFM_Sytem* FM_Sytem = nullptr;
