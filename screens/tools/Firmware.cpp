#include "Firmware.h"

#include "Dialogs.h"
#include "ScreenForm.h"
#include "ScreenTftp.h"
#include "TftpCommands.h"
#include "VtEdit.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "VtTFTPServer.h"
#include "Wait.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Time-outs in hundredths of a second: the device answers the transfer
// command once it has the file and the install command once the image is in.
constexpr TftpCommands::Timeouts kTimeouts = {40000, 15000, 30000};
// The screen's TFTP server: 30 s time-out (units of 10 ms), three sends of a
// data block.
constexpr int kServerTimeOut = 3000;
constexpr int kServerRetries = 3;

// Seconds of the countdown that WaitWhileLoading runs after each fetched file, with the screen
// disabled.
constexpr int kLoadSeconds = 5;
// Seconds of the countdown after the reboot command that follows a firmware or language install.
constexpr int kRestartSeconds = 60;

// Filters given to Dialogs::openFileName as description|pattern pairs; the certificate and key
// filters differ only in their description.
const char* const kFirmwareFilter = "Firmware bin files (*.bin)|*.bin|All files (*.*)|*.*";
const char* const kCertificateFilter = "SSL files (*.pem)|*.pem|All files (*.*)|*.*";
const char* const kKeyFilter = "Key files (*.pem)|*.pem|All files (*.*)|*.*";
const char* const kLanguageFilter = "Language bin files (*.bin)|*.bin|All files (*.*)|*.*";

// Window titles for Dialogs::messageBox.
const QString kWarning = QStringLiteral("Warning");
const QString kOk = QStringLiteral("OK");

// The messages of the file checks, per kind of file.
struct FileRules {
    // Shown when the box is empty or holds only a folder, that is a path ending in a separator.
    const char* empty;
    QStringList extensions;  // the file name must contain one of them
    const char* badExtension;
    // Whether the path box takes the focus after the extension message.
    bool focusOnBadExtension;
    // Shown when the path names no existing file.
    const char* missing;
};

// Certificate, key and any other value share the .pem rules; firmware accepts .tfp or .bin, a
// language pack only .bin.
const FileRules& rulesOf(int operation)
{
    static const FileRules firmware = {"Please put in the firmware file & path.",
                                       {QStringLiteral(".tfp"), QStringLiteral(".bin")},
                                       "Please put in valid firmware file & path.", false,
                                       "Please put in valid firmware file & path."};
    static const FileRules pem = {"Empty file is not accepted!", {QStringLiteral(".pem")},
                                  "File format error! Please try again.", true, "Please put in valid pem file & path."};
    static const FileRules language = {"Empty file is not accepted!", {QStringLiteral(".bin")},
                                       "File format error! Please try again.", true,
                                       "Please put in valid Language file & path."};
    switch (operation) {
    case TFM_Firmware::OpFirmware: return firmware;
    case TFM_Firmware::OpLanguage: return language;
    default: return pem;
    }
}

bool endsWithSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// The file name of a path: what follows its last separator.
QString fileNameOf(const QString& path)
{
    // When splitPath yields nothing, the whole path is used as the name.
    const auto parts = ScreenTftp::splitPath(path);
    return parts ? parts->name : path;
}

}  // namespace

TFM_Firmware::TFM_Firmware(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_Firmware"));

    // Each row holds references to the member pointers, so the loop below creates the widgets
    // straight into Ed_UpgFile, Bt_Browse and the others.
    struct Row {
        QGroupBox* group;
        int line;
        const char* caption;
        VtEdit*& box;
        const char* boxName;
        QPushButton*& browse;
        const char* browseName;
        QPushButton*& upload;
        const char* uploadName;
    };
    GB_Firmware = ScreenForm::newGroup(this, "GB_Firmware", QStringLiteral("Update Firmware From Local Hard Drive"));
    GB_Ssl = ScreenForm::newGroup(this, "GB_Ssl", QStringLiteral("Update SSL Certification From Local Hard Drive"));
    GB_Language = ScreenForm::newGroup(this, "GB_Language", QStringLiteral("Language Pack Upgrade"));
    const Row rows[] = {
        {GB_Firmware, 0, "Upload Firmware From File:", Ed_UpgFile, "Ed_UpgFile", Bt_Browse, "Bt_Browse", Bt_OK,
         "Bt_OK"},
        {GB_Ssl, 0, "Upload Certificate From File :", EDT_Certificate, "EDT_Certificate", Bt_CBrowse, "Bt_CBrowse",
         Bt_CUpload, "Bt_CUpload"},
        {GB_Ssl, 1, "Upload Key From File : ", EDT_Key, "EDT_Key", Bt_KBrowse, "Bt_KBrowse", Bt_KUpload,
         "Bt_KUpload"},
        {GB_Language, 0, "Upload Language From File:", Ed_UpLanguageFile, "Ed_UpLanguageFile", Bt_Language,
         "Bt_Language", Bt_Lpack, "Bt_Lpack"},
    };
    QList<QLabel*> captions;
    for (const Row& r : rows) {
        // GB_Ssl carries two rows: its first row creates the grid and its second finds and reuses
        // it.
        auto* grid = qobject_cast<QGridLayout*>(r.group->layout());
        if (!grid)
            grid = new QGridLayout(r.group);
        r.box = ScreenForm::newEdit(r.group, r.boxName, 220);
        r.browse = ScreenForm::newButton(r.group, r.browseName, QStringLiteral("Browse"));
        r.upload = ScreenForm::newButton(r.group, r.uploadName, QStringLiteral("Upload"));
        captions.append(ScreenForm::addRow(grid, r.line, QString::fromLatin1(r.caption), r.box));
        grid->addWidget(r.browse, r.line, 2);
        grid->addWidget(r.upload, r.line, 3);
        // Column 1 holds the path box, which takes all spare width; Browse and Upload sit in
        // columns 2 and 3.
        grid->setColumnStretch(1, 1);
    }
    // One caption column across the three groups.
    int captionWidth = 0;
    // Each group has its own grid, so caption widths are matched by hand: every caption gets the
    // widest caption's size hint as its minimum width.
    for (QLabel* label : captions)
        captionWidth = std::max(captionWidth, label->sizeHint().width());
    for (QLabel* label : captions)
        label->setMinimumWidth(captionWidth);

    StatusBar = ScreenForm::newStatusBar(this);

    // Hidden holders, outside the layout.
    Ed_TfpSrv = ScreenForm::newEdit(this, "Ed_TfpSrv", 0);
    Ed_TfpSrv->hide();
    Ed_RemoteFile = ScreenForm::newEdit(this, "Ed_RemoteFile", 0);
    Ed_RemoteFile->hide();
    CB_TfpCom = ScreenForm::newList(this, "CB_TfpCom");
    CB_TfpCom->hide();
    CB_UpgCom = ScreenForm::newList(this, "CB_UpgCom");
    CB_UpgCom->hide();
    // Hidden bar that takes the upgrade command's log (see FormCreate), so those lines never reach
    // the visible status bar.
    StatusBar2 = new VtStatusBar(this);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    StatusBar2->hide();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 8);
    for (QGroupBox* group : {GB_Firmware, GB_Ssl, GB_Language})
        body->addWidget(group);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(body);
    outer->addWidget(StatusBar);

    ScreenForm::setTabOrder({Ed_UpgFile, Bt_Browse, Bt_OK, EDT_Certificate, Bt_CBrowse, Bt_CUpload, EDT_Key,
                             Bt_KBrowse, Bt_KUpload, Ed_UpLanguageFile, Bt_Language, Bt_Lpack});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Tools \\ Firmware & SSL"));
    ScreenForm::centreOnMainWindow(this);

    connect(Bt_Browse, &QPushButton::clicked, this, &TFM_Firmware::Bt_BrowseClick);
    connect(Bt_CBrowse, &QPushButton::clicked, this, &TFM_Firmware::Bt_CBrowseClick);
    connect(Bt_KBrowse, &QPushButton::clicked, this, &TFM_Firmware::Bt_KBrowseClick);
    connect(Bt_Language, &QPushButton::clicked, this, &TFM_Firmware::Bt_LanguageClick);
    connect(Bt_OK, &QPushButton::clicked, this, &TFM_Firmware::Bt_OKClick);
    connect(Bt_CUpload, &QPushButton::clicked, this, &TFM_Firmware::Bt_CUploadClick);
    connect(Bt_KUpload, &QPushButton::clicked, this, &TFM_Firmware::Bt_KUploadClick);
    connect(Bt_Lpack, &QPushButton::clicked, this, &TFM_Firmware::Bt_LpackClick);

    // Called last: the hidden holders and both status bars must exist before TftpCommands::build
    // uses them.
    FormCreate();
}

TFM_Firmware::~TFM_Firmware()
{
    // The requests first, so that no answer arrives while the server stops
    // (stopping runs events while it waits for transfers under way).
    delete Commands;
    Commands = nullptr;
    delete Server;
}

void TFM_Firmware::FormCreate()
{
    // Wires step A and step B; the last lambda converts the status text to the std::string that
    // ShowStatus takes.
    Commands = TftpCommands::build(
        this, {Ed_TfpSrv, Ed_RemoteFile, CB_TfpCom, CB_UpgCom}, kTimeouts,
        [this](VtSNMPError& result) { TransferAnswer(result); }, [this](VtSNMPError& result) { UpgradeAnswer(result); },
        StatusBar, [this](const QString& text) { ShowStatus(text.toStdString()); });
    // Commands may be null; no log target is set then, and Upload stops right after its checks.
    if (Commands)
        Commands->UpgradeCommand->SetLogTarget(StatusBar2);

    Server = ScreenTftp::startServer(this, kServerTimeOut, kServerRetries);
    if (!Server)
        return;  // the program is ending

    // A key can be sent only after a certificate.
    SetKeyRowEnabled(false);
    // Also applies all four buttons once: firmware, certificate and language start wanted, key
    // does not.
    WantUpload(OpKey, false);

    // 1 means a key was installed during this run with no reboot since; UpgradeAnswer and
    // TFM_Sytem set 2 after one, so until then the warning shows on every opening.
    if (KeyRebootFlag == 1)
        Dialogs::messageBox(this, QStringLiteral("Please reboot the device for update ssl key setting."), kWarning);
}

// ---------------------------------------------------------------------------
// Browse

void TFM_Firmware::Browse(VtEdit* box, const char* filter, bool remoteToo)
{
    // An empty result is taken as a cancelled dialog: the box keeps its old text.
    const QString path = Dialogs::openFileName(this, QString::fromLatin1(filter));
    if (path.isEmpty())
        return;
    box->setText(path);
    // Only firmware and language packs also fill the remote file name holder.
    if (remoteToo)
        Ed_RemoteFile->setText(path);
}

void TFM_Firmware::Bt_BrowseClick()
{
    Browse(Ed_UpgFile, kFirmwareFilter, true);
}

void TFM_Firmware::Bt_CBrowseClick()
{
    Browse(EDT_Certificate, kCertificateFilter, false);
}

void TFM_Firmware::Bt_KBrowseClick()
{
    Browse(EDT_Key, kKeyFilter, false);
}

void TFM_Firmware::Bt_LanguageClick()
{
    Browse(Ed_UpLanguageFile, kLanguageFilter, true);
}

// ---------------------------------------------------------------------------
// Upload

void TFM_Firmware::Bt_OKClick()
{
    Upload(OpFirmware);
}

void TFM_Firmware::Bt_CUploadClick()
{
    Upload(OpCertificate);
}

void TFM_Firmware::Bt_KUploadClick()
{
    Upload(OpKey);
}

void TFM_Firmware::Bt_LpackClick()
{
    Upload(OpLanguage);
}

void TFM_Firmware::Upload(int operation)
{
    // The pressed button goes off while checking and serving; each failure path below wants it
    // again.
    WantUpload(operation, false);
    // Steps A and B read this to tell which kind of file an answer belongs to.
    Operation = operation;
    // Indexed by Operation with slot 0 unused; the four click handlers pass only 1 to 4.
    VtEdit* const boxes[] = {nullptr, Ed_UpgFile, EDT_Certificate, EDT_Key, Ed_UpLanguageFile};
    VtEdit* box = boxes[operation];
    const QString path = box->text();
    if (!CheckFile(operation, box) || !Commands || !Server) {
        WantUpload(operation, true);
        return;
    }

    // An empty result means the file could not be offered on Server; otherwise the name is what
    // the target tells the device to fetch.
    const std::optional<QString> name = Commands->serve(Server, path);
    if (!name) {
        WantUpload(operation, true);
        return;
    }

    // From here until the last answer of this transfer, no Upload button.
    StartFlow();
    // A failed target write is handed to step A like a refused transfer: warning, certificate
    // button wanted again, flow ended.
    VtSNMPError failure;
    if (!Commands->writeTarget(*name, failure)) {
        // Without the target the device would fetch whatever it was told
        // before: no "Get" then.
        TransferAnswer(failure);
    } else {
        // Step A acts on a successful answer only once this is set.
        TransferStarted = true;
        Commands->sendTransfer(QStringLiteral("Get"));
    }

    box->setText(path);
    // Firmware and language rows are wanted again at once, though the running flow still holds
    // them off; certificate and key wait for step A to decide.
    if (operation == OpFirmware || operation == OpLanguage)
        WantUpload(operation, true);
}

bool TFM_Firmware::CheckFile(int operation, VtEdit* box)
{
    const FileRules& rules = rulesOf(operation);
    const QString path = box->text();
    const QString name = fileNameOf(path);
    // An extension counts when the file name contains it anywhere; QString::contains is
    // case-sensitive here, so fw.bin passes and FW.BIN fails.
    const bool hasExtension = std::any_of(rules.extensions.begin(), rules.extensions.end(),
                                          [&name](const QString& ext) { return name.contains(ext); });
    // Checks run in order and stop at the first that holds: empty or folder path, then no accepted
    // extension, then no existing file.
    return ScreenForm::passChecks(
        this,
        {
            {path.isEmpty() || endsWithSeparator(path), rules.empty, "Warning", nullptr},
            {!hasExtension, rules.badExtension, "Warning", rules.focusOnBadExtension ? box : nullptr},
            {!QFileInfo(path).isFile(), rules.missing, "Warning", nullptr},
        },
        false);
}

// ---------------------------------------------------------------------------
// The device's answers

void TFM_Firmware::TransferAnswer(VtSNMPError& result)
{
    // The certificate button is wanted again whatever the operation, so after a refused key the
    // key row stays off until another certificate is fetched.
    if (result.Code != 0) {
        Dialogs::messageBox(this, QStringLiteral("Can't Perform Operation,Please try again!"), kWarning);
        ShowStatus(result.Message);
        WantUpload(OpCertificate, true);
        EndFlow();
        return;
    }
    ShowStatus(result.Message);
    // Successful answers before any transfer was sent only reach the status bar.
    if (!TransferStarted)
        return;

    switch (Operation) {
    case OpFirmware:
    case OpLanguage: {
        const bool firmware = Operation == OpFirmware;
        // The device first loads the fetched file for 5 s; only then is the install flagged and
        // sent, so step B reads the next answer as the install's.
        WaitWhileLoading(firmware ? QStringLiteral("Loading firmware file...")
                                  : QStringLiteral("Loading language file..."));
        // A language pack is installed by the same command as an image.
        UpdateInProgress = true;
        // The note stays up until step B calls finishBusyNote on the install's answer, success or
        // refusal.
        auto* note = new TFM_Waiting;  // destroyed by TFM_Waiting::finishBusyNote
        ScreenForm::centreOnMainWindow(note);
        note->showBusyNote(this,
                           firmware ? QStringLiteral("Updating firmware file now...")
                                    : QStringLiteral("Updating Language Pack now..."),
                           QStringLiteral("Please DO NOT POWER OFF the device !"));
        // The flow keeps running: step B ends it after the reboot wait or on a refusal.
        Commands->sendUpgrade(QStringLiteral("Firmwareupdate"));
        break;
    }
    case OpCertificate:
    case OpKey: {
        const bool certificate = Operation == OpCertificate;
        // Cleared so step B takes its answer as the certificate's or key's install, not as an
        // image install.
        UpdateInProgress = false;
        // Unlike firmware, the install command goes out before the 5-second wait.
        Commands->sendUpgrade(certificate ? QStringLiteral("certificateFileUpdate")
                                          : QStringLiteral("keyFileUpdate"));
        WaitWhileLoading(QStringLiteral("Loading pem file..."));
        if (certificate)
            WantUpload(OpCertificate, true);
        // A key goes once after each certificate.
        SetKeyRowEnabled(certificate);
        // Trace: a fetched certificate turns the key row and its Upload on; a fetched key turns
        // them off, so each further key needs a new certificate.
        WantUpload(OpKey, certificate);
        break;
    }
    default:
        break;
    }
}

void TFM_Firmware::WaitWhileLoading(const QString& second)
{
    // Disabled around the countdown so nothing can be pressed while the device loads; the first
    // text is left empty and `second` is passed through.
    setEnabled(false);
    TFM_Waiting::runCountdown(this, kLoadSeconds, QString(), second);
    setEnabled(true);
}

void TFM_Firmware::UpgradeAnswer(VtSNMPError& result)
{
    // True for the two kinds that end in an install and a reboot.
    const bool install = Operation == OpFirmware || Operation == OpLanguage;
    // Refusals reach the status bar only. Trace: firmware install refused closes the busy note and
    // ends the flow; certificate refused ends the flow; firmware with no install outstanding ends
    // nothing.
    if (result.Code != 0) {
        ShowStatus(result.Message);
        // The answer to a reboot command ends nothing: its wait does.
        const bool endsTransfer = UpdateInProgress || !install;
        if (UpdateInProgress)
            TFM_Waiting::finishBusyNote(this);
        UpdateInProgress = false;
        if (endsTransfer)
            EndFlow();
        return;
    }

    // With no install outstanding, success means the certificate or key is in.
    if (!UpdateInProgress) {
        if (Operation == OpCertificate) {
            Dialogs::messageBox(this, QStringLiteral("Update SSL success!"), kOk);
            EDT_Certificate->clear();
            EndFlow();
        } else if (Operation == OpKey) {
            EDT_Key->clear();
            // Kept process-wide so this screen, when opened again, warns until a reboot sets 2.
            KeyRebootFlag = 1;
            Dialogs::messageBox(
                this, QStringLiteral("Update KEY success!Please reboot the device for update ssl key setting."), kOk);
            EndFlow();
        }
        return;  // otherwise the answer to the reboot command
    }

    // The device has installed the image: reboot it and wait it out.
    TFM_Waiting::finishBusyNote(this);
    ShowStatus(result.Message);
    // Cleared before "Reboot" goes out, so the reboot's own answer falls into the branches above
    // that end nothing.
    UpdateInProgress = false;
    // False means the reboot command could not be sent: no countdown, and the flow ends with "Set
    // error!".
    if (!Commands->sendUpgrade(QStringLiteral("Reboot"))) {
        Dialogs::message(this, QStringLiteral("Set error!"));
        EndFlow();
        return;
    }
    // Disabled through the 60-second countdown and the success message.
    setEnabled(false);
    TFM_Waiting::runCountdown(this, kRestartSeconds, QString(), QStringLiteral("Device is restarting..."));
    Dialogs::messageBox(this,
                        Operation == OpFirmware ? QStringLiteral("Update firmware success!")
                                                : QStringLiteral("Update language file success!"),
                        kOk);
    setEnabled(true);
    // A reboot has happened, which ends the key reminder in FormCreate.
    KeyRebootFlag = 2;
    EndFlow();
}

// ---------------------------------------------------------------------------
// Upload buttons

QPushButton* TFM_Firmware::UploadButton(int operation) const
{
    switch (operation) {
    case OpFirmware: return Bt_OK;
    case OpCertificate: return Bt_CUpload;
    case OpKey: return Bt_KUpload;
    case OpLanguage: return Bt_Lpack;
    default: return nullptr;
    }
}

void TFM_Firmware::WantUpload(int operation, bool enabled)
{
    // Records the row's wish only; the button's real state is this wish and no running flow.
    uploadWanted_[operation] = enabled;
    ApplyUploadButtons();
}

void TFM_Firmware::StartFlow()
{
    flowRunning_ = true;
    ApplyUploadButtons();
}

void TFM_Firmware::EndFlow()
{
    flowRunning_ = false;
    ApplyUploadButtons();
}

void TFM_Firmware::ApplyUploadButtons()
{
    // Trace: after a firmware Upload uploadWanted_[1] is true but flowRunning_ keeps Bt_OK off
    // until EndFlow. OpNone is skipped, so UploadButton never returns null here.
    for (int op = OpFirmware; op <= OpLanguage; ++op)
        UploadButton(op)->setEnabled(uploadWanted_[op] && !flowRunning_);
}

void TFM_Firmware::SetKeyRowEnabled(bool enabled)
{
    // Only the box and its Browse; the key's Upload button follows WantUpload(OpKey, ...).
    EDT_Key->setEnabled(enabled);
    Bt_KBrowse->setEnabled(enabled);
}

void TFM_Firmware::ShowStatus(const std::string& text)
{
    StatusBar->setSimpleText(QString::fromStdString(text));
}
