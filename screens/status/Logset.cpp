/*
 * Builds the Log Settings dialog, which reads the device's syslog and e-mail notification settings
 * into editable controls and writes them back on "Save". FormCreate creates five blocking
 * requests, BuildRequests binds them, and LoadAll reads them in order; the notification and
 * service rules then enable or disable the mail controls. Choosing another mail service writes
 * that service for a moment so the device returns its presets, reloads the mail settings and then
 * writes the stored service back. "Save" checks the log server and, when notification is on, the
 * mail fields, chooses which variables go out, and writes four requests in order.
 */
#include "Logset.h"

#include "ScreenForm.h"
#include "SharedChecks.h"
#include "VtEdit.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Shared by every on/off variable below: the three log types and the notification, authentication
// and SSL switches.
const VtOptionPair LogDisableEnableTable[] = {
    {0, "Disable"},
    {1, "Enable"},
    {0, nullptr},
};
const VtOptionList LogOptDisableEnable(LogDisableEnableTable);

// CB_RemoteLogState holds these values. Bt_ApplyClick picks RemoteDisabled or RemoteEnabled by
// whether a log server is entered.
const VtOptionPair LogRemoteStateTable[] = {
    {0, "disabled"},
    {1, "enabled"},
    {0, nullptr},
};
const VtOptionList LogOptRemoteState(LogRemoteStateTable);

// CB_OutServer and CB_OutServerSet both show this list, and CB_OutServerChange copies indexes
// between them, so both must list the services in the same order.
const VtOptionPair LogMailServiceTable[] = {
    {1, "Internal"},
    {2, "Gmail"},
    {3, "Hotmail"},
    {0, nullptr},
};
const VtOptionList LogOptMailService(LogMailServiceTable);

// Fixed lists: the OIDs already end in their instance. Item positions are
// TLogSetForm::Log* and TLogSetForm::Mail*.
const VtSNMPVariable LogVars[] = {
    {VT_DEVICE_ROOT ".5.4.1.0", "systemLogSystemLevel", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &LogOptDisableEnable},
    {VT_DEVICE_ROOT ".5.4.2.0", "systemLogWirelessLevel", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &LogOptDisableEnable},
    {VT_DEVICE_ROOT ".5.4.3.0", "systemLogNoticeLevel", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &LogOptDisableEnable},
    {VT_DEVICE_ROOT ".5.4.9.0", "systemLogServerIPAddress", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".5.4.8.0", "systemLogRemoteLogState", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &LogOptRemoteState},
    {nullptr, nullptr, 0, 0, nullptr},
};

// A request of its own, so SetMailAccess switches this one variable together with the mail ones
// and CB_OutServerChange can reload it apart from the rest.
const VtSNMPVariable LogMailUserVars[] = {
    {VT_DEVICE_ROOT ".5.4.11.1.1.13.1", "emailNtfUsername", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// The value passes through the hidden Ed_Schdule: LoadAll copies it into CB_Schedule, and
// Bt_ApplyClick fills Ed_Schdule back from the list.
const VtSNMPVariable LogScheduleVars[] = {
    {VT_DEVICE_ROOT ".5.4.11.1.1.9.1", "emailNtfOnSchedule", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// The "From" and "To" variables hold e-mail addresses.
const VtSNMPVariable LogMailVars[] = {
    {VT_DEVICE_ROOT ".5.4.11.1.1.12.1", "emailNtfMailServerIndex", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &LogOptMailService},
    {VT_DEVICE_ROOT ".5.4.11.1.1.2.1", "emailNtfStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &LogOptDisableEnable},
    {VT_DEVICE_ROOT ".5.4.11.1.1.3.1", "emailNtfFromIPAddress", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".5.4.11.1.1.4.1", "emailNtfToIPAddress", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".5.4.11.1.1.5.1", "emailNtfServerIPAddress", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".5.4.11.1.1.7.1", "emailNtfPassword", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".5.4.11.1.1.10.1", "emailNtfPort", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".5.4.11.1.1.6.1", "emailNtfAuthentication", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &LogOptDisableEnable},
    {VT_DEVICE_ROOT ".5.4.11.1.1.11.1", "emailNtfSSL", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &LogOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

// The same variable as the first item of LogMailVars, in its own request, so CB_OutServerChange
// can write the service alone.
const VtSNMPVariable LogMailServiceVars[] = {
    {VT_DEVICE_ROOT ".5.4.11.1.1.12.1", "emailNtfMailServerIndex", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &LogOptMailService},
    {nullptr, nullptr, 0, 0, nullptr},
};

constexpr int kLogTimeout = 10000;       // 100 s per try
constexpr int kScheduleTimeout = 50000;  // 500 s per try
// Fifteen characters: the length of the longest dotted IPv4 address, such as 255.255.255.255.
constexpr int kAddressMaxLength = 15;
constexpr int kPortMaxLength = 5;
constexpr int kEmailMaxLength = 254;
constexpr int kEmailLocalMaxLength = 64;
constexpr int kUserMaxLength = 64;
// The device's value for "no address". ClearEmptyValues blanks it in the boxes, and "Save" puts it
// back into an empty server box before writing.
const QString kNoAddress = QStringLiteral("0.0.0.0");
// Put back into the port box after a port fails validPort.
const QString kDefaultSmtpPort = QStringLiteral("25");
// The device's default mail user, shown as an empty box.
const QString kDefaultUser = QStringLiteral("admin");
// One message shared by all three log server checks.
const char* const kInvalidLogServer = "Invalid Log Server / IP Address!";

// Letters, digits and "_", "-", ".": what either part of an e-mail address
// may hold; the user name may hold "@" as well.
const QRegularExpression kEmailPart(QStringLiteral("^[A-Za-z0-9_.\\-]+$"));
// Unlike kEmailPart, this pattern matches an empty name, so a blank user name is caught by its own
// check in CheckMail first.
const QRegularExpression kUserName(QStringLiteral("^[A-Za-z0-9@._\\-]*$"));

bool validEmailAddress(const QString& text)
{
    const int at = static_cast<int>(text.indexOf(QLatin1Char('@')));
    if (at < 0)
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    return local.size() <= kEmailLocalMaxLength && kEmailPart.match(local).hasMatch() &&
           kEmailPart.match(domain).hasMatch();
}

// A decimal port from 1 to 65535; text that is no number counts as 0.
bool validPort(const QString& text)
{
    // Base 10 only: "25" passes, "0" and "65536" fail the range, and "abc" leaves ok false.
    bool ok = false;
    const uint port = text.toUInt(&ok, 10);
    return ok && port >= 1 && port <= 65535;
}

// The group's caption/field grid; spare room stays on the right.
QGridLayout* newGrid(QGroupBox* group)
{
    QGridLayout* grid = ScreenForm::newFieldGrid(group);
    // Column 2 takes the stretch so captions and boxes keep their widths; the schedule group puts
    // its unit label in that column.
    grid->setColumnStretch(2, 1);
    return grid;
}

// Blanks a box only when it shows exactly the given text, so the device's placeholder values
// appear as empty boxes.
void clearWhen(VtEdit* box, const QString& text)
{
    if (box->text() == text)
        box->clear();
}

// Blocking writes in the order given, up to the first that fails (an
// exception counts as a failure). Returns how many succeeded.
int writeInOrder(std::initializer_list<VtSNMPRequest2Edits*> requests)
{
    // Callers read the count as a position: 2 means the first two requests were written and the
    // rest were not.
    int written = 0;
    try {
        for (VtSNMPRequest2Edits* r : requests) {
            if (!r->Save(true, true))
                break;
            ++written;
        }
    } catch (const std::exception&) {
    }
    return written;
}

}  // namespace

// Builds the three groups, the buttons and the hidden holders and connects the user-action
// signals. Only then does it call FormCreate, so load errors reach the status bar and the rules
// work on finished controls.
TLogSetForm::TLogSetForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("LogSetForm"));
    constexpr int kEditWidth = 200;

    // Log Settings
    GB_Log = ScreenForm::newGroup(this, "GB_Log", QStringLiteral("Log Settings"));
    Ed_LogServerIp = ScreenForm::newEdit(GB_Log, "Ed_LogServerIp", kEditWidth);
    CheckBox_System = ScreenForm::newCheckBox(GB_Log, "CheckBox_System", QStringLiteral("System Activity"));
    CheckBox_Wireless = ScreenForm::newCheckBox(GB_Log, "CheckBox_Wireless", QStringLiteral("Wireless Activity"));
    CheckBox_Notice = ScreenForm::newCheckBox(GB_Log, "CheckBox_Notice", QStringLiteral("Notice"));
    QGridLayout* logGrid = newGrid(GB_Log);
    ScreenForm::addRow(logGrid, 0, QStringLiteral("Log Server / IP Address :"), Ed_LogServerIp);
    ScreenForm::addRow(logGrid, 1, QStringLiteral("Log Type :"), CheckBox_System);
    logGrid->addWidget(CheckBox_Wireless, 2, 1);
    logGrid->addWidget(CheckBox_Notice, 3, 1);

    // Email Notification
    GB_Email = ScreenForm::newGroup(this, "GB_Email", QStringLiteral("Email Notification "));
    CheckBox_EMNotifca = ScreenForm::newCheckBox(GB_Email, "CheckBox_EMNotifca", QStringLiteral("Enable"));
    CB_OutServer = ScreenForm::newList(GB_Email, "CB_OutServer");
    Ed_MailServerIp = ScreenForm::newEdit(GB_Email, "Ed_MailServerIp", kEditWidth);
    Ed_SntpPort = ScreenForm::newEdit(GB_Email, "Ed_SntpPort", kEditWidth);
    Edt_FEail = ScreenForm::newEdit(GB_Email, "Edt_FEail", kEditWidth);
    Ed_TMail = ScreenForm::newEdit(GB_Email, "Ed_TMail", kEditWidth);
    Ed_UserName = ScreenForm::newEdit(GB_Email, "Ed_UserName", kEditWidth);
    Ed_Password = ScreenForm::newMaskedEdit(GB_Email, "Ed_Password", kEditWidth);
    Ed_Conpass = ScreenForm::newMaskedEdit(GB_Email, "Ed_Conpass", kEditWidth);
    Cbk_Auth = ScreenForm::newCheckBox(GB_Email, "Cbk_Auth", QStringLiteral("Enable"));
    Cbk_SSL = ScreenForm::newCheckBox(GB_Email, "Cbk_SSL", QStringLiteral("Enable"));
    QGridLayout* mailGrid = newGrid(GB_Email);
    ScreenForm::addRow(mailGrid, 0, QStringLiteral("Email Notification:"), CheckBox_EMNotifca);
    ScreenForm::addRow(mailGrid, 1, QStringLiteral("Outgoing mail server (SMTP)"), CB_OutServer);
    ScreenForm::addRow(mailGrid, 2, QStringLiteral("Email Server address:"), Ed_MailServerIp);
    ScreenForm::addRow(mailGrid, 3, QStringLiteral("SMTP Port"), Ed_SntpPort);
    ScreenForm::addRow(mailGrid, 4, QStringLiteral("From Email Address:"), Edt_FEail);
    ScreenForm::addRow(mailGrid, 5, QStringLiteral("To Email Address:"), Ed_TMail);
    ScreenForm::addRow(mailGrid, 6, QStringLiteral("User Name:"), Ed_UserName);
    ScreenForm::addRow(mailGrid, 7, QStringLiteral("Password:"), Ed_Password);
    ScreenForm::addRow(mailGrid, 8, QStringLiteral("Confirm Password:"), Ed_Conpass);
    ScreenForm::addRow(mailGrid, 9, QStringLiteral("Authentication"), Cbk_Auth);
    ScreenForm::addRow(mailGrid, 10, QStringLiteral("SSL/TLS"), Cbk_SSL);

    // Email Log Schdule: the hours from 0 to 24 in half-hour steps.
    GB_Schedule = ScreenForm::newGroup(this, "GB_Schedule", QStringLiteral("Email Log Schdule"));
    CB_Schedule = ScreenForm::newList(GB_Schedule, "CB_Schedule");
    // Editable, so a value outside the list can be typed; "Save" sends the current text as it
    // stands.
    CB_Schedule->setEditable(true);
    // 49 items from 0 to 24: an odd half gives "n.5" (half 3 gives "1.5"), and an even half gives
    // the whole number (half 4 gives "2").
    for (int half = 0; half <= 48; ++half)
        CB_Schedule->addItem(half % 2 ? QStringLiteral("%1.5").arg(half / 2) : QString::number(half / 2));
    LB_ScheduleUnit = new QLabel(QStringLiteral("hours or when Log is full"), GB_Schedule);
    LB_ScheduleUnit->setObjectName(QStringLiteral("LB_ScheduleUnit"));
    QGridLayout* scheduleGrid = newGrid(GB_Schedule);
    ScreenForm::addRow(scheduleGrid, 0, QStringLiteral("Schedule"), CB_Schedule);
    scheduleGrid->addWidget(LB_ScheduleUnit, 0, 2);

    Bt_Apply = ScreenForm::newButton(this, "Bt_Apply", QStringLiteral("Save"));
    Bt_Cancel = ScreenForm::newButton(this, "Bt_Cancel", QStringLiteral("Cancel"));
    StatusBar = ScreenForm::newStatusBar(this);
    StatusBar->setSimplePanel(true);

    // Hidden holders, outside the layout.
    CB_RemoteLogState = ScreenForm::hidden(ScreenForm::newList(this, "CB_RemoteLogState"));
    CB_OutServerSet = ScreenForm::hidden(ScreenForm::newList(this, "CB_OutServerSet"));
    Ed_Schdule = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_Schdule", 0));

    auto* grid = new QGridLayout;
    grid->addWidget(GB_Log, 0, 0);
    grid->addWidget(GB_Email, 1, 0);
    grid->addWidget(GB_Schedule, 2, 0);
    ScreenForm::layOut(this, grid, {Bt_Apply, Bt_Cancel}, StatusBar);

    ScreenForm::setTabOrder({Ed_LogServerIp, CheckBox_System, CheckBox_Wireless, CheckBox_Notice, CheckBox_EMNotifca,
                             CB_OutServer, Ed_MailServerIp, Ed_SntpPort, Edt_FEail, Ed_TMail, Ed_UserName,
                             Ed_Password, Ed_Conpass, Cbk_Auth, Cbk_SSL, CB_Schedule, Bt_Apply, Bt_Cancel});
    // Centred on the desktop: a dialog without an owner is placed there.
    ScreenForm::fixDialogFrame(this, QStringLiteral("Status \\ Log \\  Log Settings"));

    // clicked and activated: the user's actions only, not what a load shows.
    connect(CheckBox_EMNotifca, &QCheckBox::clicked, this, &TLogSetForm::CheckBox_EMNotifcaClick);
    connect(CB_OutServer, &QComboBox::activated, this, &TLogSetForm::CB_OutServerChange);
    connect(Bt_Apply, &QPushButton::clicked, this, &TLogSetForm::Bt_ApplyClick);
    connect(Bt_Cancel, &QPushButton::clicked, this, &TLogSetForm::Bt_CancelClick);

    FormCreate();
}

TLogSetForm::~TLogSetForm() = default;

void TLogSetForm::FormCreate()
{
    // Every request is built and bound whatever the device answers, so that
    // "Save" and a change of service always find them.
    LogRequest = new VtSNMPRequest2Edits(this);
    MailUserRequest = new VtSNMPRequest2Edits(this);
    ScheduleRequest = new VtSNMPRequest2Edits(this);
    MailRequest = new VtSNMPRequest2Edits(this);
    MailServiceRequest = new VtSNMPRequest2Edits(this);
    // One try covers both steps: an exception while binding skips the load, and one while loading
    // ends it. Either way its text goes to the status bar.
    try {
        BuildRequests();
        LoadAll();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }

    // Runs whatever the load did, so the mail controls follow the notification switch as read, or
    // as first created if the load failed early.
    NotificationRule();
    // Binding lifts the maximum lengths; they are set once bound.
    for (VtEdit* box : {Ed_LogServerIp, Ed_MailServerIp})
        ScreenForm::setMaxLength(box, kAddressMaxLength);
    ScreenForm::setMaxLength(Ed_SntpPort, kPortMaxLength);
    for (VtEdit* box : {Edt_FEail, Ed_TMail})
        ScreenForm::setMaxLength(box, kEmailMaxLength);
    for (VtEdit* box : {Ed_UserName, Ed_Password, Ed_Conpass})
        ScreenForm::setMaxLength(box, kUserMaxLength);
    // Comes after the loads, so the device's placeholder values and the default user "admin"
    // become blank boxes.
    ClearEmptyValues();
    clearWhen(Ed_UserName, kDefaultUser);
}

void TLogSetForm::BuildRequests()
{
    // Every request gets a fixed list and blocks; only the schedule request uses the longer
    // time-out.
    const auto blocking = [](VtSNMPRequest2Edits* request, const VtSNMPVariable* vars, int timeout) {
        request->Request.VarList = VtSNMPVarList(vars, MVT_SV);
        request->Asynchronous = false;
        request->Request.Timeout = timeout;
    };

    blocking(LogRequest, LogVars, kLogTimeout);
    // The Log* and Mail* positions must follow the order of LogVars and LogMailVars; a reordered
    // list needs its names changed to match.
    LogRequest->BindControl(LogSystem, CheckBox_System);
    LogRequest->BindControl(LogWireless, CheckBox_Wireless);
    LogRequest->BindControl(LogNotice, CheckBox_Notice);
    LogRequest->BindFormatted(LogServer, QStringLiteral("%s"), Ed_LogServerIp);
    LogRequest->BindComboBox(LogRemoteState, CB_RemoteLogState);

    blocking(MailUserRequest, LogMailUserVars, kLogTimeout);
    MailUserRequest->BindFormatted(0, QStringLiteral("%s"), Ed_UserName);

    blocking(ScheduleRequest, LogScheduleVars, kScheduleTimeout);
    ScheduleRequest->BindFormatted(0, QStringLiteral("%s"), Ed_Schdule);

    blocking(MailRequest, LogMailVars, kLogTimeout);
    MailRequest->BindComboBox(MailService, CB_OutServer);
    MailRequest->BindControl(MailStatus, CheckBox_EMNotifca);
    MailRequest->BindFormatted(MailFrom, QStringLiteral("%s"), Edt_FEail);
    MailRequest->BindFormatted(MailTo, QStringLiteral("%s"), Ed_TMail);
    MailRequest->BindFormatted(MailServer, QStringLiteral("%s"), Ed_MailServerIp);
    MailRequest->BindFormatted(MailPassword, QStringLiteral("%s"), Ed_Password);
    MailRequest->BindFormatted(MailPort, QStringLiteral("%u"), Ed_SntpPort);
    MailRequest->BindControl(MailAuth, Cbk_Auth);
    MailRequest->BindControl(MailSsl, Cbk_SSL);

    blocking(MailServiceRequest, LogMailServiceVars, kLogTimeout);
    MailServiceRequest->BindComboBox(0, CB_OutServerSet);
}

// Reads in a fixed order: log, user, schedule, mail, then service. A stop after the mail step
// leaves StoredMailService unset by this load.
void TLogSetForm::LoadAll()
{
    // A failed read ends the loading without a message; the form opens with
    // what was read so far.
    if (!LogRequest->Load() || !MailUserRequest->Load())
        return;
    if (!ScheduleRequest->Load())
        return;
    // findText gives -1 for a value that is not in the list. setEditText still shows the stored
    // text, for example "7.25".
    CB_Schedule->setCurrentIndex(CB_Schedule->findText(Ed_Schdule->text(), Qt::MatchExactly));
    CB_Schedule->setEditText(Ed_Schdule->text());
    if (!MailRequest->Load())
        return;
    // The device returns the password, so the confirm box gets the same text and the match check
    // in CheckMail passes until one of them is edited.
    Ed_Conpass->setText(Ed_Password->text());
    if (!MailServiceRequest->Load())
        return;
    // StoredMailService is set only here and after a successful "Save"; until then
    // CB_OutServerChange never writes to the device.
    StoredMailService = CB_OutServer->currentIndex();
}

// ---------------------------------------------------------------------------
// Rules

void TLogSetForm::NotificationRule()
{
    // All the mail boxes follow the switch alone. Authentication and SSL are on only when
    // notification is on and the internal server is chosen.
    const bool on = CheckBox_EMNotifca->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Ed_MailServerIp), static_cast<QWidget*>(Edt_FEail),
                       static_cast<QWidget*>(Ed_TMail), static_cast<QWidget*>(Ed_UserName),
                       static_cast<QWidget*>(Ed_Password), static_cast<QWidget*>(Ed_Conpass),
                       static_cast<QWidget*>(Ed_SntpPort), static_cast<QWidget*>(CB_OutServer)})
        w->setEnabled(on);
    const bool internal = CB_OutServer->currentIndex() == ServiceInternal;
    Cbk_Auth->setEnabled(on && internal);
    Cbk_SSL->setEnabled(on && internal);
}

void TLogSetForm::ServiceRule()
{
    // The web mail services come with their own authentication and SSL.
    const bool internal = CB_OutServer->currentIndex() == ServiceInternal;
    Cbk_Auth->setEnabled(internal);
    Cbk_SSL->setEnabled(internal);
}

void TLogSetForm::CheckBox_EMNotifcaClick()
{
    NotificationRule();
}

void TLogSetForm::CB_OutServerChange()
{
    // Without the device's stored service there is nothing to write back:
    // the device is left alone.
    if (StoredMailService < 0) {
        ServiceRule();
        return;
    }
    // status is a reference into MailRequest's list, so the read-write access set at the end
    // restores the variable even after an exception.
    VtSNMPVarItem& status = MailRequest->Request.VarList.Item(MailStatus);
    try {
        // The device answers with its presets for the service while the
        // service is written; the notification switch stays as shown.
        CB_OutServerSet->setCurrentIndex(CB_OutServer->currentIndex());
        // Reloading happens only after a service write that succeeded. The user name lives in its
        // own request, so that request is reloaded too, and the confirm box is refilled to match
        // the new password.
        if (MailServiceRequest->Save(false, true)) {
            status.Access = VT_ACCESS_INVALID;
            MailRequest->Load();
            MailUserRequest->Load();
            Ed_Conpass->setText(Ed_Password->text());
            ClearEmptyValues();
        }
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    ServiceRule();

    // The device's own choice is written back in every case.
    try {
        // Trace: stored Internal, user picks Gmail. Gmail is written, its presets fill the boxes,
        // then Internal is written back. The boxes keep Gmail's presets and CB_OutServer shows
        // Gmail until "Save" writes it with MailRequest.
        CB_OutServerSet->setCurrentIndex(StoredMailService);
        MailServiceRequest->Save(false, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    status.Access = VT_ACCESS_READWRITE;
}

// ---------------------------------------------------------------------------
// Buttons

void TLogSetForm::Bt_CancelClick()
{
    // Closes the dialog without writing anything.
    reject();
}

void TLogSetForm::Bt_ApplyClick()
{
    if (!CheckLogServer())
        return;
    const bool notify = CheckBox_EMNotifca->isChecked();
    // An empty log server box turns remote logging off, and any other text turns it on. This is
    // set before the mail check, even if that check then stops the save.
    CB_RemoteLogState->setCurrentIndex(Ed_LogServerIp->text().isEmpty() ? RemoteDisabled : RemoteEnabled);
    if (notify && !CheckMail())
        return;

    // With notification off, every mail variable except the status switch is taken out of the
    // write, so only the switch goes out. Access is restored right after the writes.
    SetMailAccess(notify ? VT_ACCESS_READWRITE : VT_ACCESS_INVALID);
    // A password read from the device and not edited since is not sent back.
    if (notify && !Ed_Password->isModified())
        MailRequest->Request.VarList.Item(MailPassword).Access = VT_ACCESS_INVALID;
    Ed_Schdule->setText(CB_Schedule->currentText());
    if (Ed_LogServerIp->text().isEmpty())
        Ed_LogServerIp->setText(kNoAddress);

    // The order sets the meaning of the count: 4 means all four were written, and 2 or more means
    // the log and mail settings went through.
    const int written = writeInOrder({LogRequest, MailRequest, MailUserRequest, ScheduleRequest});
    SetMailAccess(VT_ACCESS_READWRITE);
    if (written == 4) {
        ShowStatus(QStringLiteral("Set Success!"));
        Ed_Conpass->setText(Ed_Password->text());
    } else {
        ShowStatus(QStringLiteral("Set Error!"));
    }
    // The device keeps the service only once the mail settings were written.
    if (notify && written >= 2)
        StoredMailService = CB_OutServer->currentIndex();
    // This runs after the status message, so the box shows empty again whatever the outcome.
    clearWhen(Ed_LogServerIp, kNoAddress);
}

bool TLogSetForm::CheckLogServer()
{
    const QString server = Ed_LogServerIp->text();
    const bool notify = CheckBox_EMNotifca->isChecked();
    return ScreenForm::passChecks(this,
                                  {
                                      {server == kNoAddress, kInvalidLogServer, "Warning", Ed_LogServerIp},
                                      {server.isEmpty() && !notify, kInvalidLogServer, "Warning", Ed_LogServerIp},
                                  },
                                  false) &&
           ScreenForm::passChecks(
               this,
               {{!server.isEmpty() && !SharedChecks::hostAddress(server), kInvalidLogServer, "Warning",
                 Ed_LogServerIp}},
               true);
}

bool TLogSetForm::CheckMail()
{
    if (!ScreenForm::passChecks(
            this,
            {
                {!validEmailAddress(Edt_FEail->text()), "Invalid Email Address !", "Warning", Edt_FEail},
                {!validEmailAddress(Ed_TMail->text()), "Invalid Email Address !", "Warning", Ed_TMail},
            },
            false))
        return false;

    if (Ed_MailServerIp->text().isEmpty())
        Ed_MailServerIp->setText(kNoAddress);
    if (!ScreenForm::passChecks(this,
                                {{!SharedChecks::hostAddress(Ed_MailServerIp->text()),
                                  "Invalid Mail Server / IP Address!", "Warning", Ed_MailServerIp}},
                                true))
        return false;

    // A port that fails is replaced by 25 after the warning, so the next "Save" uses the default
    // unless the user changes it.
    if (!ScreenForm::passChecks(
            this, {{!validPort(Ed_SntpPort->text()), "Please input valid SMTP Port.", "Warning", Ed_SntpPort}},
            false)) {
        Ed_SntpPort->setText(kDefaultSmtpPort);
        return false;
    }

    // Checked in order. A name that starts with a space is caught before the character pattern,
    // which has no space and would reject it as well. A password mismatch puts the focus on the
    // confirm box.
    const QString user = Ed_UserName->text();
    return ScreenForm::passChecks(
        this,
        {
            {user.isEmpty(), "The Name field can not be blank.", "Warning", Ed_UserName},
            {user.startsWith(QLatin1Char(' ')), "The first character can't be blank.", "Warning", Ed_UserName},
            {!kUserName.match(user).hasMatch(), "The User Name is with invalid character.Please check it.",
             "Warning", Ed_UserName},
            {Ed_Password->text() != Ed_Conpass->text(), "Please input the confirm new password correctly!",
             "Warning", Ed_Conpass},
        },
        false);
}

// MailStatus keeps its access, so the notification switch is always written. The single user name
// variable follows the other mail variables.
void TLogSetForm::SetMailAccess(int access)
{
    VtSNMPVarList& mail = MailRequest->Request.VarList;
    for (int i = 0; i < mail.Count(); ++i)
        if (i != MailStatus)
            mail.Item(i).Access = access;
    MailUserRequest->Request.VarList.Item(0).Access = access;
}

// A port of "0" shows empty as well. With notification on, validPort then rejects the empty box on
// "Save".
void TLogSetForm::ClearEmptyValues()
{
    // The device's "none" values show as empty boxes.
    clearWhen(Ed_MailServerIp, kNoAddress);
    clearWhen(Ed_LogServerIp, kNoAddress);
    clearWhen(Ed_SntpPort, QStringLiteral("0"));
}

void TLogSetForm::ShowStatus(const QString& text)
{
    StatusBar->setSimpleText(text);
}
