#include "Cfghis.h"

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
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Time-outs in hundredths of a second: the device answers the transfer
// command once the file has moved, the install once it is in.
constexpr TftpCommands::Timeouts kTimeouts = {10000, 10000, 30000};
// The screen's TFTP server: 3 s time-out (units of 10 ms), three sends of a
// data block.
constexpr int kServerTimeOut = 300;
constexpr int kServerRetries = 3;

constexpr int kInstallSeconds = 10;
constexpr int kRestartSeconds = 60;

const char* const kFilter = ".dcf document|*.dcf|All Files|*.*";
const QString kExtension = QStringLiteral(".dcf");

const QString kOk = QStringLiteral("OK");

}  // namespace

TFM_CfgFile::TFM_CfgFile(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_CfgFile"));

    struct Row {
        QGroupBox*& group;
        const char* groupName;
        const char* title;
        const char* caption;
        VtEdit*& box;
        const char* boxName;
        QPushButton*& browse;
        const char* browseName;
        QPushButton*& ok;
        const char* okName;
    };
    const Row rows[] = {
        {GB_UpdateFile, "GB_UpdateFile", "Update Configuration File ", "Update File", Ed_UpgFile, "Ed_UpgFile",
         Bt_Browse, "Bt_Browse", Bt_OK, "Bt_OK"},
        {GB_SaveFile, "GB_SaveFile", "Load Settings to Local Hard Drive", "Save File", Ed_SaveFile, "Ed_SaveFile",
         Bt_SavBrw, "Bt_SavBrw", Bt_Upload, "Bt_Upload"},
    };
    QList<QLabel*> captions;
    for (const Row& r : rows) {
        r.group = ScreenForm::newGroup(this, r.groupName, QString::fromLatin1(r.title));
        auto* grid = new QGridLayout(r.group);
        r.box = ScreenForm::newEdit(r.group, r.boxName, 220);
        r.browse = ScreenForm::newButton(r.group, r.browseName, QStringLiteral("Browse"));
        r.ok = ScreenForm::newButton(r.group, r.okName, QStringLiteral("OK"));
        captions.append(ScreenForm::addRow(grid, 0, QString::fromLatin1(r.caption), r.box));
        grid->addWidget(r.browse, 0, 2);
        grid->addWidget(r.ok, 0, 3);
        grid->setColumnStretch(1, 1);
    }
    // One caption column across both groups.
    const int captionWidth = std::max(captions[0]->sizeHint().width(), captions[1]->sizeHint().width());
    for (QLabel* label : captions)
        label->setMinimumWidth(captionWidth);
    ScreenForm::makeReadOnlyBox(Ed_SaveFile);

    LA_Download = new QLabel(QStringLiteral("Download Configuration File "), this);
    LA_Download->setObjectName(QStringLiteral("LA_Download"));

    StatusBar = ScreenForm::newStatusBar(this);
    StatusBar->addPanel(50);

    // Hidden holders, outside the layout.
    Ed_TfpSrv = ScreenForm::newEdit(this, "Ed_TfpSrv", 0);
    Ed_TfpSrv->hide();
    CB_TfpCom = ScreenForm::newList(this, "CB_TfpCom");
    CB_TfpCom->hide();
    CB_UpgCom = ScreenForm::newList(this, "CB_UpgCom");
    CB_UpgCom->hide();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 8);
    body->addWidget(GB_UpdateFile);
    body->addSpacing(8);
    body->addWidget(LA_Download);
    body->addSpacing(4);
    body->addWidget(GB_SaveFile);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(body);
    outer->addWidget(StatusBar);

    ScreenForm::setTabOrder({Ed_UpgFile, Bt_Browse, Bt_OK, Ed_SaveFile, Bt_SavBrw, Bt_Upload});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Tools \\ Configuration File"));
    ScreenForm::centreOnMainWindow(this);

    connect(Bt_Browse, &QPushButton::clicked, this, &TFM_CfgFile::Bt_BrowseClick);
    connect(Bt_SavBrw, &QPushButton::clicked, this, &TFM_CfgFile::Bt_SavBrwClick);
    connect(Bt_OK, &QPushButton::clicked, this, &TFM_CfgFile::Bt_OKClick);
    connect(Bt_Upload, &QPushButton::clicked, this, &TFM_CfgFile::Bt_UploadClick);

    FormCreate();
}

TFM_CfgFile::~TFM_CfgFile()
{
    // The requests first, so that no answer arrives while the server stops
    // (stopping runs events while it waits for transfers under way).
    delete Commands;
    Commands = nullptr;
    delete Server;
}

void TFM_CfgFile::FormCreate()
{
    CfgFileSaving = false;
    Commands = TftpCommands::build(
        this, {Ed_TfpSrv, Ed_UpgFile, CB_TfpCom, CB_UpgCom}, kTimeouts,
        [this](VtSNMPError& result) { TransferAnswer(result); }, [this](VtSNMPError& result) { UpgradeAnswer(result); },
        StatusBar->panel(0), [this](const QString& text) { ShowStatus(text); });
    Server = ScreenTftp::startServer(this, kServerTimeOut, kServerRetries);
}

// ---------------------------------------------------------------------------
// Browse

void TFM_CfgFile::Bt_BrowseClick()
{
    const QString path = Dialogs::openFileName(this, QString::fromLatin1(kFilter));
    if (path.isEmpty())
        return;
    Ed_SaveFile->clear();
    Ed_UpgFile->setText(path);
}

void TFM_CfgFile::Bt_SavBrwClick()
{
    const QString path = Dialogs::saveFileName(this, QString::fromLatin1(kFilter), kExtension);
    if (path.isEmpty())
        return;
    Ed_SaveFile->clear();
    Ed_SaveFile->setText(path);
}

// ---------------------------------------------------------------------------
// Update and save

void TFM_CfgFile::Bt_OKClick()
{
    const QString path = Ed_UpgFile->text();
    if (!ScreenTftp::checkFileToSend(this, path, kExtension) || !Commands || !Server)
        return;

    const std::optional<QString> name = Commands->serve(Server, path);
    if (!name)
        return;
    CfgFileSaving = false;
    if (StartTransfer(*name)) {
        UpdateStarted = true;
        // The device fetches the file and installs it once the fetch has
        // ended; without a fetch on its way there is nothing to install.
        if (Commands->sendTransfer(QStringLiteral("Get")))
            Commands->sendUpgrade(QStringLiteral("Configsave"));
    }
    Ed_UpgFile->setText(path);
}

void TFM_CfgFile::Bt_UploadClick()
{
    const QString path = Ed_SaveFile->text();
    if (!ScreenForm::passChecks(this, {{path.isEmpty(), "Empty file is not accepted.", "Warning", nullptr}}, false)
        || !Commands || !Server)
        return;

    const std::optional<QString> served = Commands->serve(Server, path);
    if (!served)
        return;
    const QString name = ScreenTftp::withExtension(*served, kExtension);
    if (StartTransfer(name)) {
        CfgFileSaving = true;
        // The device sends its configuration into the served folder.
        Commands->sendTransfer(QStringLiteral("Put"));
    }
    Ed_UpgFile->clear();
}

bool TFM_CfgFile::StartTransfer(const QString& name)
{
    // Destroyed by TFM_Waiting::finishBusyNote when the flow ends.
    auto* note = new TFM_Waiting;
    ScreenForm::centreOnMainWindow(note);
    note->showBusyNote(this, QStringLiteral("Please wait..."), QStringLiteral("The settings are saving now."));
    awaiting_ = true;

    VtSNMPError failure;
    if (!Commands->writeTarget(name, failure)) {
        // Without its target the device would fetch or send whatever it was
        // told before.
        ShowStatus(QString::fromStdString(failure.Message));
        Fail();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The device's answers

void TFM_CfgFile::TransferAnswer(VtSNMPError& result)
{
    if (!awaiting_)
        return;
    if (!CfgFileSaving) {
        // The fetch of an update: its install answers in step B, but a device
        // that could not fetch the file has nothing to install.
        if (UpdateStarted && result.Code != 0)
            Fail();
        return;
    }
    if (result.Code != 0) {
        Fail();
        return;
    }
    Commands->sendUpgrade(QStringLiteral("configSetting"));
    UpdateStarted = false;
}

void TFM_CfgFile::UpgradeAnswer(VtSNMPError& result)
{
    if (!awaiting_)
        return;  // the answer to the reboot command, or to a flow that failed
    if (result.Code != 0) {
        Fail();
        return;
    }
    if (UpdateStarted) {
        // The device has installed the file: it restarts with it.
        TFM_Waiting::finishBusyNote(this);
        setEnabled(false);
        TFM_Waiting::runCountdown(this, kInstallSeconds, QString(), QStringLiteral("Updating config file..."));
        UpdateStarted = false;
        awaiting_ = false;
        Commands->sendUpgrade(QStringLiteral("Reboot"));
        TFM_Waiting::runCountdown(this, kRestartSeconds, QString(), QStringLiteral("Device is restarting..."));
        Dialogs::messageBox(this, QStringLiteral("The configuration file update successfully!"), kOk);
        setEnabled(true);
    } else if (CfgFileSaving) {
        awaiting_ = false;
        TFM_Waiting::finishBusyNote(this);
        Dialogs::messageBox(this, QStringLiteral("The configuration file saved successfully!"), kOk);
        CfgFileSaving = false;
        setEnabled(true);
    }
}

void TFM_CfgFile::Fail()
{
    awaiting_ = false;
    UpdateStarted = false;
    CfgFileSaving = false;
    Dialogs::messageBox(this, QStringLiteral("Fail to save the configuration file!"), QStringLiteral("ERROR"));
    TFM_Waiting::finishBusyNote(this);
    setEnabled(true);
}

void TFM_CfgFile::ShowStatus(const QString& text)
{
    StatusBar->setPanelText(0, text);
}
