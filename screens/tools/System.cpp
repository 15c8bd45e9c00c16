#include "System.h"

#include "Dialogs.h"
#include "Firmware.h"  // KeyRebootFlag
#include "MainArrays.h"
#include "ScreenForm.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "Wait.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <exception>

namespace {

// Value and text pairs closed by an entry with null text; holder item 1 carries the value 1 that
// triggers the command.
const VtOptionPair SysFactoryDefaultTable[] = {{0, "nothing"}, {1, "reset"}, {0, nullptr}};
const VtOptionList SysOptFactoryDefault(SysFactoryDefaultTable);
const VtOptionPair SysLanguageClearTable[] = {{0, "nothing"}, {1, "clear"}, {0, nullptr}};
const VtOptionList SysOptLanguageClear(SysLanguageClearTable);

// Scalar list: every variable goes out with ".0". Item positions are the
// TFM_Sytem::Item* constants.
const VtSNMPVariable SysCommandVars[] = {
    {VT_DEVICE_ROOT ".4.2.1", "deviceRestart", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MainOptCommitRestart},
    {VT_DEVICE_ROOT ".4.2.2", "deviceFactoryDefault", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SysOptFactoryDefault},
    {VT_DEVICE_ROOT ".4.2.5", "languagePackClear", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SysOptLanguageClear},
    {nullptr, nullptr, 0, 0, nullptr},
};

constexpr int kSysTimeout = 10000;  // 100 s per try
// Seconds of the countdown after a restart or a restore.
constexpr int kRestartSeconds = 60;
constexpr int kCommandItem = 1;  // the holders' item of the value 1

const char* const kRebootingCaption = "System is rebooting, please waiting.....";

// The countdown of a restart: the design texts unless `second` is given.
void waitForRestart(QWidget* owner, const QString& caption, const QString& second)
{
    // Modal: exec returns when the countdown ends. SendReboot stays false because Write has
    // already sent the command; Label3 keeps its design text when `second` is a null QString.
    TFM_Waiting wait(owner);
    wait.setWindowTitle(caption);
    wait.Remaining = kRestartSeconds;
    wait.SendReboot = false;
    if (!second.isNull())
        wait.Label3->setText(second);
    wait.exec();
}

}  // namespace

TFM_Sytem::TFM_Sytem(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_Sytem"));

    Button1 = ScreenForm::newButton(this, "Button1", QStringLiteral("Restart"));
    Button2 = ScreenForm::newButton(this, "Button2", QStringLiteral("Restore"));
    Bt_LanguageClear = ScreenForm::newButton(this, "Bt_LanguageClear", QStringLiteral("Clear"));
    StatusBar = ScreenForm::newStatusBar(this);
    StatusBar->setSimplePanel(true);

    // One hidden holder per command variable, bound in FormCreate; its current item is the value
    // Save sends.
    CB_Restart = ScreenForm::hidden(ScreenForm::newList(this, "CB_Restart"));
    CB_Restore = ScreenForm::hidden(ScreenForm::newList(this, "CB_Restore"));
    Cbox_LanguagePack = ScreenForm::hidden(ScreenForm::newList(this, "Cbox_LanguagePack"));

    auto* grid = new QGridLayout;
    ScreenForm::addRow(grid, 0, QStringLiteral("Restart the Device"), Button1);
    ScreenForm::addRow(grid, 1, QStringLiteral("Restore to Factory Default Settings"), Button2);
    ScreenForm::addRow(grid, 2, QStringLiteral("Clear Language Pack"), Bt_LanguageClear);
    ScreenForm::layOut(this, grid, {}, StatusBar);

    ScreenForm::setTabOrder({Button1, Button2, Bt_LanguageClear});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Tools \\ System Settings"));
    ScreenForm::centreOnMainWindow(this);

    connect(Button1, &QPushButton::clicked, this, &TFM_Sytem::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFM_Sytem::Button2Click);
    connect(Bt_LanguageClear, &QPushButton::clicked, this, &TFM_Sytem::Bt_LanguageClearClick);

    FormCreate();
}

TFM_Sytem::~TFM_Sytem()
{
    // The result handler writes into the status bar, which goes before the
    // request (children are destroyed after this body).
    SystemRequest->Request.OnResult = nullptr;
}

void TFM_Sytem::FormCreate()
{
    // Created before the try, so SystemRequest exists for the buttons and the destructor even when
    // setup throws.
    SystemRequest = new VtSNMPRequest2Edits(this);
    try {
        SystemRequest->Request.VarList = VtSNMPVarList(SysCommandVars, SVT_SV);
        // Write reads writeError_ right after Save returns and relies on this synchronous mode.
        SystemRequest->Asynchronous = false;
        SystemRequest->Request.Timeout = kSysTimeout;
        SystemRequest->Request.OnResult = [this](VtSNMPError* result) {
            // Success leaves writeError_ as Write cleared it.
            if (result->Code == 0)
                return;
            writeError_ = result->Message;
            VtWriteResultLog(StatusBar, SystemRequest->Kind(), result->Message);
        };
        SystemRequest->SetLogTarget(StatusBar);
        // Holders bind in SysCommandVars order, matching the Item constants.
        SystemRequest->BindComboBox(ItemRestart, CB_Restart);
        SystemRequest->BindComboBox(ItemRestore, CB_Restore);
        SystemRequest->BindComboBox(ItemLanguageClear, Cbox_LanguagePack);
    } catch (const std::exception& e) {
        StatusBar->setSimpleText(QString::fromStdString(e.what()));
    }
}

bool TFM_Sytem::Prepare(int item, const char* question)
{
    QComboBox* const holders[] = {CB_Restart, CB_Restore, Cbox_LanguagePack};
    // Example: Restore sets CB_Restore to item 1 and marks items 0 and 2 invalid, so the write
    // carries deviceFactoryDefault only.
    holders[item]->setCurrentIndex(kCommandItem);
    for (int i = ItemRestart; i <= ItemLanguageClear; ++i)
        SystemRequest->Request.VarList.Item(i).Access = i == item ? VT_ACCESS_READWRITE : VT_ACCESS_INVALID;
    // Holder and access marks are set before asking; a declined question sends nothing, and the
    // next Prepare sets all three marks again.
    return Dialogs::confirm(this, QString::fromLatin1(question), QStringLiteral("Warning"));
}

bool TFM_Sytem::Write()
{
    // Cleared first so that an earlier write's message is not shown for this one.
    writeError_.clear();
    bool written = false;
    try {
        written = SystemRequest->Save(true, true);
    } catch (const std::exception& e) {
        writeError_ = e.what();
        StatusBar->setSimpleText(QString::fromStdString(writeError_));
    }
    // Nothing changed on the device: say so instead of waiting for a restart
    // that will not come.
    if (!written)
        Dialogs::messageBox(this, QString::fromStdString(writeError_), QStringLiteral("Error"));
    return written;
}

void TFM_Sytem::Button1Click()
{
    if (!Prepare(ItemRestart, "Device will reboot, continue?") || !Write())
        return;
    waitForRestart(this, QString::fromLatin1(kRebootingCaption), QString());
    // Tells the Firmware screen a reboot happened, which ends its reminder about an installed key;
    // a restore leaves the flag as it is.
    KeyRebootFlag = 2;
}

void TFM_Sytem::Button2Click()
{
    if (!Prepare(ItemRestore, "Restore to Factory Default Settings?") || !Write())
        return;
    // The restore caption ends in "!", and the second line gives the address the device will have
    // after the reset.
    waitForRestart(this, QString::fromLatin1(kRebootingCaption) + QLatin1Char('!'),
                   QStringLiteral("The system IP will be 192.168.0.50 !"));
}

void TFM_Sytem::Bt_LanguageClearClick()
{
    if (!Prepare(ItemLanguageClear, "Clear the language pack ?"))
        return;
    // No restart follows: a failure stays in the status bar.
    try {
        // Unlike Restart and Restore, the result is not checked and no dialog or countdown
        // follows.
        SystemRequest->Save(true, true);
    } catch (const std::exception& e) {
        StatusBar->setSimpleText(QString::fromStdString(e.what()));
    }
}
