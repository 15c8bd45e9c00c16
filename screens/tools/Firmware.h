#pragma once
// Tools \ Firmware & SSL: sends a firmware image, an SSL certificate, the SSL
// key or a language pack from the PC to the access point.
//
// The screen serves the chosen file from its own TFTP server, tells the device
// where to fetch it and to fetch it ("Get"), and then what to do with it
// (TftpCommands). Firmware and language packs are installed under a busy note
// (the device answers once the image is in), then the device is rebooted and
// a 60-second wait follows; a certificate or key is taken at once. The screen
// follows the device's answers only (steps A and B below); the server's own
// progress only feeds the transfer bar that its waits (or, without one, its
// status bar) show while the device fetches (ScreenTftp.h).
//
// While a transfer runs, from "Get" until its last answer has been shown, all
// four Upload buttons stay disabled, so that no second upload can start while
// the device still fetches or installs the first.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TftpCommands;
class VtEdit;
class VtStatusBar;
class VtTFTPServer;
struct VtSNMPError;

// Process-wide: 0 at program start, 1 once an SSL key was installed (the
// device needs a reboot for it), 2 after a reboot (a firmware or language
// update, or Tools > System Settings > Restart).
inline int KeyRebootFlag = 0;

class TFM_Firmware : public QDialog {
    Q_OBJECT

public:
    // What the last Upload sends.
    enum Operation { OpNone = 0, OpFirmware = 1, OpCertificate = 2, OpKey = 3, OpLanguage = 4 };

    explicit TFM_Firmware(QWidget* owner = nullptr);
    ~TFM_Firmware() override;

    QGroupBox* GB_Firmware;  // "Update Firmware From Local Hard Drive"
    VtEdit* Ed_UpgFile;
    QPushButton* Bt_Browse;
    QPushButton* Bt_OK;      // "Upload"

    QGroupBox* GB_Ssl;       // "Update SSL Certification From Local Hard Drive"
    VtEdit* EDT_Certificate;
    QPushButton* Bt_CBrowse;
    QPushButton* Bt_CUpload;
    VtEdit* EDT_Key;
    QPushButton* Bt_KBrowse;
    QPushButton* Bt_KUpload;

    QGroupBox* GB_Language;  // "Language Pack Upgrade"
    VtEdit* Ed_UpLanguageFile;
    QPushButton* Bt_Language;  // "Browse"
    QPushButton* Bt_Lpack;     // "Upload"

    VtStatusBar* StatusBar;

    // Hidden holders: the PC address and the file name told to the device,
    // the two command values, and the upgrade command's log target.
    VtEdit* Ed_TfpSrv;
    VtEdit* Ed_RemoteFile;
    QComboBox* CB_TfpCom;
    QComboBox* CB_UpgCom;
    VtStatusBar* StatusBar2;

    // Target, transfer command and upgrade command; null when building failed.
    TftpCommands* Commands = nullptr;
    // The screen's TFTP server; null when it could not start (the program is
    // then ending).
    VtTFTPServer* Server = nullptr;

    // Screen state.
    int Operation = OpNone;
    bool TransferStarted = false;   // a transfer command has been sent
    bool UpdateInProgress = false;  // a firmware or language install is outstanding

    void Bt_BrowseClick();
    void Bt_CBrowseClick();
    void Bt_KBrowseClick();
    void Bt_LanguageClick();
    void Bt_OKClick();
    void Bt_CUploadClick();
    void Bt_KUploadClick();
    void Bt_LpackClick();

    // Step A: the device's answer to the transfer command.
    void TransferAnswer(VtSNMPError& result);
    // Step B: the device's answer to the upgrade command.
    void UpgradeAnswer(VtSNMPError& result);

private:
    void FormCreate();
    void Upload(int operation);
    // The checks of one kind of file, in order; false after the first failure
    // (its message has been shown).
    bool CheckFile(int operation, VtEdit* box);
    void Browse(VtEdit* box, const char* filter, bool remoteToo);
    void ShowStatus(const std::string& text);
    // The device loads the fetched file: a 5-second wait with the screen locked.
    void WaitWhileLoading(const QString& second);

    // Upload buttons: what the screen's rules want of each, and whether a
    // transfer is running (which holds all four disabled).
    QPushButton* UploadButton(int operation) const;
    void WantUpload(int operation, bool enabled);
    void StartFlow();
    void EndFlow();
    void ApplyUploadButtons();
    void SetKeyRowEnabled(bool enabled);

    // Indexed by Operation (0 unused).
    bool uploadWanted_[5] = {false, true, true, false, true};
    bool flowRunning_ = false;
};

// The open Firmware and SSL screen, or null. Tools > Firmware and SSL opens it
// through openScreen<TFM_Firmware, FM_Firmware> (ScreenLauncher.h).
inline TFM_Firmware* FM_Firmware = nullptr;
