#pragma once
// Tools \ Configuration File: copies the access point's whole configuration
// between the device and a ".dcf" file on the PC, through the screen's own
// TFTP server. The file's content is the device's business; the screen never
// reads it.
//
//   Update (Bt_OK)      the device fetches the chosen file ("Get") and
//                       installs it ("Configsave", sent at once: the device
//                       waits for its fetch); then a 10-second wait, the
//                       reboot command and a 60-second wait.
//   Save (Bt_Upload)    the device sends its configuration ("Put") into the
//                       chosen folder under the chosen name, then is told
//                       "configSetting".
//
// The screen follows the device's answers only (steps A and B below). From
// the busy note to the final message the screen is disabled; any refusal or
// missing answer ends the flow with "Fail to save the configuration file!".

#include <QDialog>

class QGroupBox;
class QComboBox;
class QLabel;
class QPushButton;
class TftpCommands;
class VtEdit;
class VtStatusBar;
class VtTFTPServer;
struct VtSNMPError;

// Process-wide: a save (the device sending its configuration) is under way.
// Cleared when the screen opens.
inline bool CfgFileSaving = false;

class TFM_CfgFile : public QDialog {
    Q_OBJECT

public:
    explicit TFM_CfgFile(QWidget* owner = nullptr);
    ~TFM_CfgFile() override;

    QGroupBox* GB_UpdateFile;  // "Update Configuration File "
    VtEdit* Ed_UpgFile;        // the file to send; during a write also the remote file name
    QPushButton* Bt_Browse;
    QPushButton* Bt_OK;
    QLabel* LA_Download;       // "Download Configuration File "
    QGroupBox* GB_SaveFile;    // "Load Settings to Local Hard Drive"
    VtEdit* Ed_SaveFile;       // read-only; filled by its Browse only
    QPushButton* Bt_SavBrw;
    QPushButton* Bt_Upload;    // "OK": starts a save
    VtStatusBar* StatusBar;

    // Hidden holders: the PC address told to the device and the two command values.
    VtEdit* Ed_TfpSrv;
    QComboBox* CB_TfpCom;
    QComboBox* CB_UpgCom;

    // Target, transfer command and upgrade command; null when building failed.
    TftpCommands* Commands = nullptr;
    // The screen's TFTP server; null when it could not start (the program is
    // then ending).
    VtTFTPServer* Server = nullptr;

    // An update has been sent and its install not yet answered.
    bool UpdateStarted = false;

    void Bt_BrowseClick();
    void Bt_SavBrwClick();
    void Bt_OKClick();
    void Bt_UploadClick();

    // Step A: the device's answer to the transfer command.
    void TransferAnswer(VtSNMPError& result);
    // Step B: the device's answer to the upgrade command.
    void UpgradeAnswer(VtSNMPError& result);

private:
    void FormCreate();
    // The busy note, then the target with the PC address and `name`; false
    // when the device did not take the target (the flow has failed).
    bool StartTransfer(const QString& name);
    // Every failure: the message, the busy note gone, the screen usable.
    void Fail();
    void ShowStatus(const QString& text);

    // From the busy note until the flow's last message: answers belong to
    // this flow. The reboot command's answer is not waited for.
    bool awaiting_ = false;
};

// The open Configuration File screen, or null. Tools > Configuration File
// opens it through openScreen<TFM_CfgFile, FM_CfgFile> (ScreenLauncher.h).
inline TFM_CfgFile* FM_CfgFile = nullptr;
