/*
 * Reads and writes the access point's administration settings: the login account, the console
 * protocol and its time-out, the administrator VLAN and address limits, and the system name and
 * location. At creation, blocking requests read every setting into visible and hidden controls,
 * and the lock rules then decide which controls are usable. Save checks the input, writes console,
 * time-out, account, system name and limit mode in turn, and re-reads the console. Add and Delete
 * edit the address ranges separately, through asynchronous writes whose AfterSave reloads both
 * range lists from the event loop.
 */
#include "Admin2.h"

#include "Dialogs.h"
#include "MainArrays.h"
#include "Newrequest.h"
#include "ScreenForm.h"
#include "SharedChecks.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "Wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace {

// Item 1 is "Enable". Every kEnableItem test on these combos depends on this order.
const VtOptionPair AdminDisableEnableTable[] = {
    {0, "Disable"},
    {1, "Enable"},
    {0, nullptr},
};
const VtOptionList AdminOptDisableEnable(AdminDisableEnableTable);

// WriteLimitMode uses ModeFromBoxes' result directly as the combo index, which selects from this
// order: disable, vlanID, ipaddress, both.
const VtOptionPair AdminLimitModeTable[] = {
    {0, "disable"},
    {1, "vlanID"},
    {2, "ipaddress"},
    {3, "both"},
    {0, nullptr},
};
const VtOptionList AdminOptLimitMode(AdminLimitModeTable);

// The combo follows this list order, not the values: "Never" has value 0 but is the last item.
const VtOptionPair AdminTimeoutTable[] = {
    {1, "1Min"}, {2, "3Mins"}, {3, "5Mins"}, {4, "10Mins"}, {5, "15Mins"}, {0, "Never"}, {0, nullptr},
};
const VtOptionList AdminOptTimeout(AdminTimeoutTable);

// Scalar list.
const VtSNMPVariable AdminLimitVars[] = {
    {VT_DEVICE_ROOT ".4.10.1.1", "managerIpAddressStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &AdminOptLimitMode},
    {VT_DEVICE_ROOT ".4.10.3", "manergeVLANTag", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Positions of the two items in AdminLimitVars. WriteLimitMode changes the access of ItemVlanTag
// for one save at a time.
enum { ItemLimitMode = 0, ItemVlanTag = 1 };

// Scalar list.
const VtSNMPVariable AdminVlanVars[] = {
    {VT_DEVICE_ROOT ".3.6.1.1", "dot11VlanStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &AdminOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Fixed list.
const VtSNMPVariable AdminNapVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.2.1.1.22.1", "dot11NetworkAccessProtection", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &AdminOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Fixed list: the two console switches, catalogued with their instance.
const VtSNMPVariable AdminConsoleVars[] = {
    {VT_DEVICE_ROOT ".4.4.1.0", "telnet", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &AdminOptDisableEnable},
    {VT_DEVICE_ROOT ".4.4.2.0", "ssh", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &AdminOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Positions in AdminConsoleVars. WriteSettings masks one of the two items so that a write carries
// only the chosen protocol.
enum { ItemTelnet = 0, ItemSsh = 1 };

// Scalar list.
const VtSNMPVariable AdminTimeoutVars[] = {
    {VT_DEVICE_ROOT ".4.4.3", "timeout", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &AdminOptTimeout},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list: MIB-II sysName and sysLocation.
const VtSNMPVariable AdminSystemVars[] = {
    {"1.3.6.1.2.1.1.5", "systemName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {"1.3.6.1.2.1.1.6", "systemLocation", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Fixed list: the device's administrator account (row 1 of its user table).
const VtSNMPVariable AdminAccountVars[] = {
    {VT_DEVICE_ROOT ".4.1.1.1.2.1", "usersName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".4.1.1.1.3.1", "usersPassword", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table list, one key: the administrator address ranges. A free slot has
// start and end 0.0.0.0.
const VtSNMPVariable AdminRangeTableVars[] = {
    {VT_DEVICE_ROOT ".4.10.1.4.1.1", "managerIpAddressIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".4.10.1.4.1.3", "managerIpAddressPoolStart", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".4.10.1.4.1.4", "managerIpAddressPoolEnd", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// The same table as the visible list presents it.
const VtSNMPVariable AdminRangeListVars[] = {
    {VT_DEVICE_ROOT ".4.10.1.4.1.1", "Index", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".4.10.1.4.1.3", "Start", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".4.10.1.4.1.4", "End", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Columns of both range lists (no hidden columns: every item is shown).
enum { ColIndex = 0, ColStart = 1, ColEnd = 2 };

// Scalar list: writing a row index frees that row of the range table.
const VtSNMPVariable AdminDeleteVars[] = {
    {VT_DEVICE_ROOT ".4.10.1.3", "managerDelete", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list.
const VtSNMPVariable AdminApArrayVars[] = {
    {VT_DEVICE_ROOT ".3.11.1.1.1", "dot11APArrayStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &AdminOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list.
const VtSNMPVariable AdminWebRedirectionVars[] = {
    {VT_DEVICE_ROOT ".3.14.1.1", "dot11WebRedirectionStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &AdminOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

constexpr int kAdminTimeout = 10000;  // 100 s per try
constexpr int kApModeTimeout = 1000;  // 10 s per try
// Applied to the four login boxes after binding. CheckSaveInput tests the user name and the new
// password against the same limit.
constexpr int kAccountMaxLength = 64;
constexpr int kVidMaxLength = 4;
constexpr int kSystemMaxLength = 32;
// Upper end of what vlanIdInRange accepts. The lower end is 0.
constexpr int kMaxVlanId = 4095;
constexpr int kEnableItem = 1;        // "Enable" in the Disable/Enable lists
// When the AP mode combo, bound to MainApModeVars, reads as this item, the limit boxes are locked.
constexpr int kWirelessClientItem = 3;  // "Wireless Client" in the AP mode list

const char* const kWarning = "Warning";
// The start and end of a free range row. RangeList gets it as its skip text for the start column,
// and Btn_AddClick looks for a row with both ends equal to it.
const QString kNoAddress = QStringLiteral("0.0.0.0");
// Btn_AddClick uses this mask to require that From and To lie on the same network.
const QString kClassC = QStringLiteral("255.255.255.0");

// With a buddy set, a mnemonic in the label moves the focus to the field.
QLabel* newLabel(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A dotted address as one 32-bit number, the first field highest; a field
// that is not a decimal number counts as 0.
uint32_t addressNumber(const QString& text)
{
    uint32_t value = 0;
    const QStringList fields = text.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Fields after the fourth are ignored.
        const uint field = i < fields.size() ? fields[i].toUInt(&ok) : 0;
        value = (value << 8) | (ok ? (field & 0xFF) : 0);
    }
    return value;
}

// The VLAN ID box read as a decimal number (text that is no number counts
// as 0, a run of digits too long for a number as out of range).
bool vlanIdInRange(const QString& text)
{
    // Example: "4095" passes, while "4096" and "-1" parse and fail the range test. Empty text
    // gives false, since the loop finds no character.
    bool ok = false;
    const qlonglong id = text.toLongLong(&ok);
    if (ok)
        return id >= 0 && id <= kMaxVlanId;
    // Reached only when parsing failed. A non-digit such as the "a" of "4a" makes the text count
    // as 0, which is in range. Only an all-digit run too long for a qlonglong falls through to
    // false.
    for (const QChar ch : text)
        if (!ch.isDigit())
            return true;
    return false;
}

// Letters, digits and "@", ".", "_", "-".
bool validUserName(const QString& name)
{
    for (const QChar ch : name) {
        // Characters above 127 become '\0' and so fail the test. An empty name passes here;
        // CheckSaveInput catches it with its own empty test.
        const char c = ch.unicode() < 128 ? ch.toLatin1() : '\0';
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@' ||
                           c == '.' || c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

}  // namespace

// Creates every group, the hidden holders and the layout, and connects the handlers before calling
// FormCreate, so the bindings and the rule functions find every widget in place.
TFM_Admin2::TFM_Admin2(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_Admin2"));

    LB_Heading = new QLabel(QStringLiteral("    Administration Settings "), this);
    LB_Heading->setObjectName(QStringLiteral("LB_Heading"));
    QFont headingFont = LB_Heading->font();
    headingFont.setBold(true);
    LB_Heading->setFont(headingFont);
    QPalette headingColours = LB_Heading->palette();
    headingColours.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));  // navy
    LB_Heading->setPalette(headingColours);

    // Login
    GB_Login = ScreenForm::newGroup(this, "GB_Login", QStringLiteral(" Login"));
    Ed_Usr = ScreenForm::newEdit(GB_Login, "Ed_Usr", 140);
    Ed_OPwd = ScreenForm::newMaskedEdit(GB_Login, "Ed_OPwd", 140);
    Ed_NPwd = ScreenForm::newMaskedEdit(GB_Login, "Ed_NPwd", 140);
    Ed_CNP = ScreenForm::newMaskedEdit(GB_Login, "Ed_CNP", 140);
    QGridLayout* loginGrid = ScreenForm::newFieldGrid(GB_Login);
    ScreenForm::addRow(loginGrid, 0, QStringLiteral("User Name"), Ed_Usr);
    ScreenForm::addRow(loginGrid, 1, QStringLiteral("Old Password"), Ed_OPwd);
    ScreenForm::addRow(loginGrid, 2, QStringLiteral("New Password"), Ed_NPwd);
    ScreenForm::addRow(loginGrid, 3, QStringLiteral("Confirm New Password"), Ed_CNP);

    // Console
    GB_Console = ScreenForm::newGroup(this, "GB_Console", QStringLiteral("Console"));
    CheckBox_Console = ScreenForm::newCheckBox(GB_Console, "CheckBox_Console", QStringLiteral("Enable"));
    RB_Telnet = new QRadioButton(QStringLiteral("Telnet"), GB_Console);
    RB_Telnet->setObjectName(QStringLiteral("RB_Telnet"));
    RB_SHH = new QRadioButton(QStringLiteral("SSH"), GB_Console);
    RB_SHH->setObjectName(QStringLiteral("RB_SHH"));
    CB_Timeout = ScreenForm::newList(GB_Console, "CB_Timeout");
    QGridLayout* consoleGrid = ScreenForm::newFieldGrid(GB_Console);
    ScreenForm::addRow(consoleGrid, 0, QStringLiteral("Status"), CheckBox_Console);
    ScreenForm::addRow(consoleGrid, 1, QStringLiteral("Console Protocol"), RB_Telnet);
    // SSH sits in the column beside Telnet. Both radio buttons have GB_Console as parent, which
    // makes them auto-exclusive.
    consoleGrid->addWidget(RB_SHH, 1, 2);
    ScreenForm::addRow(consoleGrid, 2, QStringLiteral("Timeout"), CB_Timeout);
    consoleGrid->setColumnStretch(3, 1);
    consoleGrid->setRowStretch(3, 1);

    // Limit Administrator
    GB_Limit = ScreenForm::newGroup(this, "GB_Limit", QStringLiteral(" Limit Administrator"));
    CheckBox_VID = ScreenForm::newCheckBox(GB_Limit, "CheckBox_VID");
    Ed_VID = ScreenForm::newEdit(GB_Limit, "Ed_VID", 60);
    CkBx_ManagerState = ScreenForm::newCheckBox(GB_Limit, "CkBx_ManagerState");
    Ed_FromIP = ScreenForm::newEdit(GB_Limit, "Ed_FromIP", 110);
    Ed_ToIP = ScreenForm::newEdit(GB_Limit, "Ed_ToIP", 110);
    Btn_Add = ScreenForm::newButton(GB_Limit, "Btn_Add", QStringLiteral("Add"));
    ListView_User = new VtListView(GB_Limit);
    ListView_User->setObjectName(QStringLiteral("ListView_User"));
    ListView_User->setFixedHeight(110);
    // Columns made here keep their widths across the walks: room for an address.
    ListView_User->addColumn(QStringLiteral("Index"), 60);
    ListView_User->addColumn(QStringLiteral("Start"), 130);
    ListView_User->addColumn(QStringLiteral("End"), 130);
    Btn_Del = ScreenForm::newButton(GB_Limit, "Btn_Del", QStringLiteral("Delete"));

    auto* vidRow = new QHBoxLayout;
    vidRow->addWidget(CheckBox_VID);
    vidRow->addWidget(Ed_VID);
    vidRow->addStretch(1);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(newLabel(GB_Limit, QStringLiteral("From:"), Ed_FromIP));
    rangeRow->addWidget(Ed_FromIP);
    rangeRow->addWidget(newLabel(GB_Limit, QStringLiteral("To:"), Ed_ToIP));
    rangeRow->addWidget(Ed_ToIP);
    rangeRow->addWidget(Btn_Add);
    rangeRow->addStretch(1);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(ListView_User, 1);
    listRow->addWidget(Btn_Del, 0, Qt::AlignBottom);

    QGridLayout* limitGrid = ScreenForm::newFieldGrid(GB_Limit);
    limitGrid->addWidget(newLabel(GB_Limit, QStringLiteral("Limit Administrator VID"), CheckBox_VID), 0, 0);
    limitGrid->addLayout(vidRow, 0, 1);
    ScreenForm::addRow(limitGrid, 1, QStringLiteral("Limit Administrator IP"), CkBx_ManagerState);
    limitGrid->addWidget(new QLabel(QStringLiteral("IP Range"), GB_Limit), 2, 0);
    limitGrid->addLayout(rangeRow, 2, 1);
    limitGrid->addLayout(listRow, 3, 1);

    // System Name Settings
    GB_System = ScreenForm::newGroup(this, "GB_System", QStringLiteral("System Name Settings "));
    Ed_SysName = ScreenForm::newEdit(GB_System, "Ed_SysName", 220);
    Ed_Location = ScreenForm::newEdit(GB_System, "Ed_Location", 220);
    QGridLayout* systemGrid = ScreenForm::newFieldGrid(GB_System);
    ScreenForm::addRow(systemGrid, 0, QStringLiteral("System Name  "), Ed_SysName);
    ScreenForm::addRow(systemGrid, 1, QStringLiteral("Location "), Ed_Location);
    systemGrid->setColumnStretch(2, 1);

    // Two groups the form keeps but never shows: hidden, they take no room
    // in the layout, so the buttons follow the system group directly.
    GB_Trap = ScreenForm::hidden(ScreenForm::newGroup(this, "GB_Trap", QStringLiteral("Trap")));
    GB_Control = ScreenForm::hidden(ScreenForm::newGroup(this, "GB_Control", QStringLiteral("Control Setting")));

    OK = ScreenForm::newButton(this, "OK", QStringLiteral("Save"));
    Cancel = ScreenForm::newButton(this, "Cancel", QStringLiteral("Cancel"));
    StatusBar = ScreenForm::newStatusBar(this);

    // Hidden holders, outside the layout.
    using ScreenForm::hidden;
    // Ed_Pwd keeps the password as read from the device. The old password is checked against it,
    // and WriteSettings puts the new password into it before the account write.
    Ed_Pwd = hidden(ScreenForm::newEdit(this, "Ed_Pwd", 0));
    CB_Telnet = hidden(ScreenForm::newList(this, "CB_Telnet"));
    CB_SHH = hidden(ScreenForm::newList(this, "CB_SHH"));
    // Holds the limit mode as sent to the device. SetBoxesFromMode reads it after the load, and
    // WriteLimitMode sets it from the two boxes.
    CB_managerIpAddressStatus = hidden(ScreenForm::newList(this, "CB_managerIpAddressStatus"));
    // The range table as walked, free rows included. Add looks for a free row in it, and Delete
    // takes the device's index from it.
    ListView_IpRange = hidden(new VtListView(this));
    ListView_IpRange->setObjectName(QStringLiteral("ListView_IpRange"));
    // LA_Index, Ed_From and Ed_To are bound to the columns of ListView_IpRange, so the row
    // selected there decides which row a range write goes to.
    LA_Index = hidden(new QLabel(this));
    LA_Index->setObjectName(QStringLiteral("LA_Index"));
    Ed_From = hidden(ScreenForm::newEdit(this, "Ed_From", 0));
    Ed_To = hidden(ScreenForm::newEdit(this, "Ed_To", 0));
    // Ed_delete holds the row index that DeleteRequest writes to managerDelete.
    Ed_delete = hidden(ScreenForm::newEdit(this, "Ed_delete", 0));
    // CB_VlanStatus, CB_NapStatus and Ckb_WebRedirecitonStatus are only read here, for VidRule's
    // warning. No code in this form saves them.
    CB_VlanStatus = hidden(ScreenForm::newList(this, "CB_VlanStatus"));
    CB_NapStatus = hidden(ScreenForm::newList(this, "CB_NapStatus"));
    CB_APArryStatus = hidden(ScreenForm::newList(this, "CB_APArryStatus"));
    Ckb_WebRedirecitonStatus = hidden(ScreenForm::newCheckBox(this, "Ckb_WebRedirecitonStatus"));
    CB_APModeForAdmin = hidden(ScreenForm::newList(this, "CB_APModeForAdmin"));

    auto* grid = new QGridLayout;
    grid->addWidget(LB_Heading, 0, 0, 1, 2);
    grid->addWidget(GB_Login, 1, 0);
    grid->addWidget(GB_Console, 1, 1);
    grid->addWidget(GB_Limit, 2, 0, 1, 2);
    grid->addWidget(GB_System, 3, 0, 1, 2);
    grid->addWidget(GB_Trap, 4, 0, 1, 2);
    grid->addWidget(GB_Control, 5, 0, 1, 2);
    ScreenForm::layOut(this, grid, {OK, Cancel}, StatusBar);

    ScreenForm::setTabOrder({Ed_Usr, Ed_OPwd, Ed_NPwd, Ed_CNP, CheckBox_Console, RB_Telnet, RB_SHH, CB_Timeout,
                             CheckBox_VID, Ed_VID, CkBx_ManagerState, Ed_FromIP, Ed_ToIP, Btn_Add, ListView_User,
                             Btn_Del, Ed_SysName, Ed_Location, OK, Cancel});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Tools \\ Administration"));
    ScreenForm::centreOnMainWindow(this);

    // clicked: the user's actions only, not what a load shows. The radio
    // buttons follow every change, also the console rule's.
    connect(CheckBox_Console, &QCheckBox::clicked, this, &TFM_Admin2::CheckBox_ConsoleClick);
    // Each change of protocol fires toggled on both buttons, so RB_ConsoleClick runs twice, once
    // for each button.
    connect(RB_Telnet, &QRadioButton::toggled, this, &TFM_Admin2::RB_ConsoleClick);
    connect(RB_SHH, &QRadioButton::toggled, this, &TFM_Admin2::RB_ConsoleClick);
    connect(CheckBox_VID, &QCheckBox::clicked, this, &TFM_Admin2::CheckBox_VIDClick);
    connect(CkBx_ManagerState, &QCheckBox::clicked, this, &TFM_Admin2::CkBx_ManagerStateClick);
    connect(Btn_Add, &QPushButton::clicked, this, &TFM_Admin2::Btn_AddClick);
    connect(Btn_Del, &QPushButton::clicked, this, &TFM_Admin2::Btn_DelClick);
    connect(OK, &QPushButton::clicked, this, &TFM_Admin2::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TFM_Admin2::CancelClick);

    FormCreate();
}

TFM_Admin2::~TFM_Admin2()
{
    // The requests outlive this part of the form (they are child objects)
    // and the walks may still be waiting for answers: nothing may call back
    // into the form.
    for (VtSNMPRequest2Edits* r : {LimitRequest, VlanRequest, NapRequest, ConsoleRequest, TimeoutRequest,
                                   SystemRequest, AccountRequest, RangeTable, static_cast<VtSNMPRequest2Edits*>(RangeList),
                                   DeleteRequest, ApArrayRequest, WebRedirectionRequest, ApModeRequest}) {
        // All five hooks are cleared, BeforeSave among them, since it would otherwise open a busy
        // note on this form.
        r->OnLoadDone = nullptr;
        r->OnSaveDone = nullptr;
        r->Request.OnResult = nullptr;
        r->BeforeSave = nullptr;
        r->AfterSave = nullptr;
    }
    // The visible list's selection hook calls RangeListSelect, so it is cleared too.
    ListView_User->OnSelectItem = nullptr;
}

// ---------------------------------------------------------------------------
// Opening

void TFM_Admin2::FormCreate()
{
    // Every object exists whatever happens below, so no handler meets a
    // missing request.
    LimitRequest = new VtSNMPRequest2Edits(this);
    VlanRequest = new VtSNMPRequest2Edits(this);
    NapRequest = new VtSNMPRequest2Edits(this);
    ConsoleRequest = new VtSNMPRequest2Edits(this);
    TimeoutRequest = new VtSNMPRequest2Edits(this);
    SystemRequest = new VtSNMPRequest2Edits(this);
    AccountRequest = new VtSNMPRequest2Edits(this);
    RangeTable = new VtSNMPRequest2Edits(this);
    // RangeList is a New_req2Edit. The destructor casts it to VtSNMPRequest2Edits so that it can
    // be cleared along with the others.
    RangeList = new New_req2Edit(this);
    DeleteRequest = new VtSNMPRequest2Edits(this);
    ApArrayRequest = new VtSNMPRequest2Edits(this);
    WebRedirectionRequest = new VtSNMPRequest2Edits(this);
    ApModeRequest = new VtSNMPRequest2Edits(this);

    // Everything is read in one block: an error raised in it stops the
    // loading, and the form opens with what was read.
    try {
        // LoadSettings reads in a fixed order. If, say, the console read throws, the reads after
        // it stay undone, and the form opens showing what was read before it.
        LoadSettings();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }

    // Binding lifts the maximum lengths; they are set once bound.
    for (VtEdit* e : {Ed_Usr, Ed_OPwd, Ed_NPwd, Ed_CNP})
        ScreenForm::setMaxLength(e, kAccountMaxLength);
    ScreenForm::setMaxLength(Ed_VID, kVidMaxLength);
    ScreenForm::setMaxLength(Ed_SysName, kSystemMaxLength);
    ScreenForm::setMaxLength(Ed_Location, kSystemMaxLength);

    // The console counts as on when either protocol switch reads Enable.
    CheckBox_Console->setChecked(CB_Telnet->currentIndex() == kEnableItem || CB_SHH->currentIndex() == kEnableItem);
    ClearRangeBoxes();
    Btn_Del->setEnabled(false);
    // The rules run after the load so that the enabled states follow what was read. ConsoleRule
    // also picks Telnet when the console is on with no protocol button checked.
    IpLimitRule();
    ConsoleRule();

    // An unchanged form saves the same password again.
    const QString password = Ed_Pwd->text();
    // Filling all three boxes makes the old-password check pass, and keeps New and Confirm equal,
    // when the user leaves them untouched.
    for (VtEdit* e : {Ed_OPwd, Ed_NPwd, Ed_CNP})
        e->setText(password);
}

void TFM_Admin2::BuildBlocking(VtSNMPRequest2Edits* request, int timeout)
{
    // With Asynchronous off, LoadSettings can read a combo's index right after that combo's Load.
    request->Asynchronous = false;
    request->Request.Timeout = timeout;
    // A failed read or write leaves its result line in the status bar.
    request->Request.OnResult = [this, request](VtSNMPError* result) {
        if (result->Code != 0)
            VtWriteResultLog(StatusBar, request->Kind(), result->Message);
    };
}

void TFM_Admin2::LoadSettings()
{
    LimitRequest->Request.VarList = VtSNMPVarList(AdminLimitVars, SVT_SV);
    BuildBlocking(LimitRequest, kAdminTimeout);
    LimitRequest->BindComboBox(ItemLimitMode, CB_managerIpAddressStatus);
    // The VLAN tag is shown as an unsigned decimal.
    LimitRequest->BindFormatted(ItemVlanTag, QStringLiteral("%u"), Ed_VID);
    LimitRequest->Load();

    VlanRequest->Request.VarList = VtSNMPVarList(AdminVlanVars, SVT_SV);
    BuildBlocking(VlanRequest, kAdminTimeout);
    VlanRequest->BindComboBox(0, CB_VlanStatus);
    VlanRequest->Load();

    NapRequest->Request.VarList = VtSNMPVarList(AdminNapVars, MVT_SV);
    BuildBlocking(NapRequest, kAdminTimeout);
    NapRequest->BindComboBox(0, CB_NapStatus);
    NapRequest->Load();

    // Sets both limit boxes from the mode just read. This runs before the AP array and AP mode
    // reads, so a lock they trigger can still turn the boxes off.
    SetBoxesFromMode(CB_managerIpAddressStatus->currentIndex());

    ConsoleRequest->Request.VarList = VtSNMPVarList(AdminConsoleVars, MVT_SV);
    BuildBlocking(ConsoleRequest, kAdminTimeout);
    // Every console save first opens the busy note. WriteSettings closes it with finishBusyNote
    // after its last write.
    ConsoleRequest->BeforeSave = [this] { ShowBusyNote(); };
    ConsoleRequest->BindComboBox(ItemTelnet, CB_Telnet);
    ConsoleRequest->BindComboBox(ItemSsh, CB_SHH);
    // The radio buttons follow the switches only after a successful read. If both switches read
    // Enable, SSH ends up checked, because it is checked second and the buttons are exclusive.
    if (ConsoleRequest->Load()) {
        if (CB_Telnet->currentIndex() == kEnableItem)
            RB_Telnet->setChecked(true);
        if (CB_SHH->currentIndex() == kEnableItem)
            RB_SHH->setChecked(true);
    }

    TimeoutRequest->Request.VarList = VtSNMPVarList(AdminTimeoutVars, SVT_SV);
    BuildBlocking(TimeoutRequest, kAdminTimeout);
    TimeoutRequest->BindComboBox(0, CB_Timeout);
    TimeoutRequest->Load();

    SystemRequest->Request.VarList = VtSNMPVarList(AdminSystemVars, SVT_SV);
    BuildBlocking(SystemRequest, kAdminTimeout);
    SystemRequest->BindFormatted(0, QStringLiteral("%s"), Ed_SysName);
    SystemRequest->BindFormatted(1, QStringLiteral("%s"), Ed_Location);
    SystemRequest->Load();

    AccountRequest->Request.VarList = VtSNMPVarList(AdminAccountVars, MVT_SV);
    BuildBlocking(AccountRequest, kAdminTimeout);
    AccountRequest->BindFormatted(0, QStringLiteral("%s"), Ed_Usr);
    AccountRequest->BindFormatted(1, QStringLiteral("%s"), Ed_Pwd);
    AccountRequest->Load();

    BuildRangeRequests();

    ApArrayRequest->Request.VarList = VtSNMPVarList(AdminApArrayVars, SVT_SV);
    BuildBlocking(ApArrayRequest, kAdminTimeout);
    ApArrayRequest->BindComboBox(0, CB_APArryStatus);
    ApArrayRequest->Load();
    // Either lock sets limitsLocked_, so any later SetBoxesFromMode keeps both boxes off.
    if (CB_APArryStatus->currentIndex() == kEnableItem)
        LockLimitBoxes();

    WebRedirectionRequest->Request.VarList = VtSNMPVarList(AdminWebRedirectionVars, SVT_SV);
    BuildBlocking(WebRedirectionRequest, kAdminTimeout);
    WebRedirectionRequest->BindControl(0, Ckb_WebRedirecitonStatus);
    WebRedirectionRequest->Load();

    ApModeRequest->Request.VarList = VtSNMPVarList(MainApModeVars, MVT_SV);
    BuildBlocking(ApModeRequest, kApModeTimeout);
    ApModeRequest->BindComboBox(0, CB_APModeForAdmin);
    ApModeRequest->Load();
    if (CB_APModeForAdmin->currentIndex() == kWirelessClientItem)
        LockLimitBoxes();
}

// Configures the asynchronous range walks and the delete request, then starts both walks.
// RangeList is only ever walked, so it gets no write hooks.
void TFM_Admin2::BuildRangeRequests()
{
    // A failed walk or write of the range table, or of the delete, is
    // reported in the status bar when it ends.
    auto reportFailure = [this](VtSNMPRequest2Controls* sender, VtSNMPError& result) {
        if (result.Code != 0)
            VtWriteResultLog(StatusBar, sender->Kind(), result.Message);
    };
    // Started from the event loop rather than inside the write's completion,
    // which is not over yet when its AfterSave runs.
    auto reloadLater = [this] { QTimer::singleShot(0, this, &TFM_Admin2::ReloadLists); };

    // Btn_AddClick and Btn_DelClick read Busy after Save to tell whether one of these two writes
    // has started.
    for (VtSNMPRequest2Edits* r : {RangeTable, DeleteRequest}) {
        r->Request.Timeout = kAdminTimeout;
        r->Request.OnResult = [this, r](VtSNMPError* result) {
            if (result->Code != 0)
                VtWriteResultLog(StatusBar, r->Kind(), result->Message);
        };
        r->OnLoadDone = reportFailure;
        r->OnSaveDone = reportFailure;
        // After each write, both lists are walked again, so they show the table as it is on the
        // device.
        r->AfterSave = reloadLater;
        r->SetLogTarget(StatusBar);
    }

    // The 1 gives the table one key, managerIpAddressIndex, which fills ColIndex.
    RangeTable->Request.VarList = VtSNMPVarList(AdminRangeTableVars, MVT_UMV, 1);
    RangeTable->BindListView(ListView_IpRange);
    // Binding the columns to the hidden fields lets a selected row's index, start and end pass
    // through them, so a save of the range table writes to the selected row.
    RangeTable->BindControl(ColIndex, LA_Index);
    RangeTable->BindFormatted(ColStart, QStringLiteral("%s"), Ed_From);
    RangeTable->BindFormatted(ColEnd, QStringLiteral("%s"), Ed_To);
    RangeTable->Load();

    RangeList->Request.VarList = VtSNMPVarList(AdminRangeListVars, MVT_UMV, 1);
    RangeList->Request.Timeout = kAdminTimeout;
    ListView_User->OnSelectItem = [this](int row, bool selected) { RangeListSelect(row, selected); };
    RangeList->BindListView(ListView_User);
    // ReloadLists repeats these three settings before every walk: row numbering from 1, the skip
    // text, and the start column as the column it is tested in.
    RangeList->RowNumber = 1;
    RangeList->SkipText = kNoAddress.toStdString();
    RangeList->TestColumn = ColStart;
    RangeList->Load();

    DeleteRequest->Request.VarList = VtSNMPVarList(AdminDeleteVars, SVT_SV);
    // DeleteRequest is never loaded. It only writes the index in Ed_delete.
    DeleteRequest->BindFormatted(0, QStringLiteral("%s"), Ed_delete);
}

void TFM_Admin2::ReloadLists()
{
    try {
        // Each list is emptied right before its walk. If starting the first walk throws, the
        // visible list is not reloaded.
        ListView_IpRange->clearRows();
        RangeTable->Load();
        ListView_User->clearRows();
        RangeList->RowNumber = 1;
        RangeList->SkipText = kNoAddress.toStdString();
        RangeList->TestColumn = ColStart;
        RangeList->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TFM_Admin2::ShowBusyNote()
{
    // Destroyed by TFM_Waiting::finishBusyNote once the writes are done.
    auto* note = new TFM_Waiting;
    ScreenForm::centreOnMainWindow(note);
    note->showBusyNote(this, QStringLiteral("Please wait..."), QStringLiteral("The settings are saving now."));
}

// ---------------------------------------------------------------------------
// The rules that lock and unlock controls

void TFM_Admin2::IpLimitRule()
{
    // Only the range boxes and Add follow the checkbox. The list and Delete keep their state.
    const bool on = CkBx_ManagerState->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Ed_FromIP, Ed_ToIP, Btn_Add})
        w->setEnabled(on);
}

void TFM_Admin2::VidRule()
{
    const bool on = CheckBox_VID->isChecked();
    Ed_VID->setEnabled(on);
    // The screen only warns; it changes neither feature.
    const bool conflicts = Ckb_WebRedirecitonStatus->isChecked() || CB_NapStatus->currentIndex() == kEnableItem ||
                           CB_VlanStatus->currentIndex() == kEnableItem;
    // Runs only from the VLAN box's click, and warns only when the box is turned on while any of
    // the three features reads as enabled.
    if (on && conflicts)
        Dialogs::messageBox(this,
                            QStringLiteral("If Limit Administrator Status enable, VLAN Status and \nNetwork Access "
                                           "Protection Status will be disable!"),
                            QString::fromLatin1(kWarning));
}

void TFM_Admin2::ConsoleRule()
{
    const bool on = CheckBox_Console->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{RB_Telnet, RB_SHH, CB_Timeout})
        w->setEnabled(on);
    // Turning the console on with no protocol chosen checks Telnet, whose toggled signal then sets
    // CB_Telnet to Enable. Turning it off resets both switches, while the radio buttons stay
    // checked but disabled.
    if (on) {
        if (!RB_Telnet->isChecked() && !RB_SHH->isChecked())
            RB_Telnet->setChecked(true);
    } else {
        CB_Telnet->setCurrentIndex(0);
        CB_SHH->setCurrentIndex(0);
    }
}

void TFM_Admin2::LockLimitBoxes()
{
    // The AP array and the wireless-client mode manage access themselves:
    // no limit can be set while the dialog is open.
    limitsLocked_ = true;
    for (QCheckBox* box : {CheckBox_VID, CkBx_ManagerState}) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    Ed_VID->setEnabled(false);
}

int TFM_Admin2::ModeFromBoxes() const
{
    // Each box contributes its own mode bit. WriteLimitMode uses the result directly as the
    // limit-mode combo index.
    return (CheckBox_VID->isChecked() ? ModeVlanId : 0) | (CkBx_ManagerState->isChecked() ? ModeIpAddress : 0);
}

void TFM_Admin2::SetBoxesFromMode(int mode)
{
    // A mode that could not be read counts as none; locked boxes stay off.
    if (mode < 0 || mode > ModeBoth || limitsLocked_)
        mode = ModeDisable;
    // The mode is read as bits: ModeVlanId ticks the VLAN box, and ModeIpAddress ticks the address
    // box. Only Ed_VID's enabled state follows here; the range boxes wait for IpLimitRule.
    CheckBox_VID->setChecked((mode & ModeVlanId) != 0);
    CkBx_ManagerState->setChecked((mode & ModeIpAddress) != 0);
    Ed_VID->setEnabled(CheckBox_VID->isChecked());
}

void TFM_Admin2::CheckBox_ConsoleClick()
{
    ConsoleRule();
}

void TFM_Admin2::RB_ConsoleClick()
{
    // Each run sets both switches from the current buttons, so the two toggled signals of one
    // change leave the same result.
    CB_Telnet->setCurrentIndex(RB_Telnet->isChecked() ? kEnableItem : 0);
    CB_SHH->setCurrentIndex(RB_SHH->isChecked() ? kEnableItem : 0);
}

void TFM_Admin2::CheckBox_VIDClick()
{
    VidRule();
}

void TFM_Admin2::CkBx_ManagerStateClick()
{
    IpLimitRule();
}

void TFM_Admin2::RangeListSelect(int, bool selected)
{
    // Delete follows the selection. Selecting a row also reapplies the address-limit rule to the
    // range boxes.
    Btn_Del->setEnabled(selected);
    if (selected)
        IpLimitRule();
}

// ---------------------------------------------------------------------------
// Writes

bool TFM_Admin2::WriteLimitMode()
{
    // The index is built from the boxes, so the device receives disable, vlanID, ipaddress or
    // both, whatever the combo held before.
    CB_managerIpAddressStatus->setCurrentIndex(ModeFromBoxes());
    VtSNMPVarItem& tag = LimitRequest->Request.VarList.Item(ItemVlanTag);
    // With the VLAN box off, the tag's access is set to invalid so that it stays out of this
    // write. Access is made writable again right after the Save returns.
    tag.Access = CheckBox_VID->isChecked() ? VT_ACCESS_READWRITE : VT_ACCESS_INVALID;
    const bool ok = LimitRequest->Save(true, true);
    tag.Access = VT_ACCESS_READWRITE;
    return ok;
}

void TFM_Admin2::ClearRangeBoxes()
{
    Ed_FromIP->clear();
    Ed_ToIP->clear();
}

void TFM_Admin2::CancelClick()
{
    reject();
}

bool TFM_Admin2::CheckSaveInput()
{
    using ScreenForm::passChecks;
    // The texts are copied once, and the checks below test these copies.
    const QString vid = Ed_VID->text();
    const QString name = Ed_SysName->text();
    const QString location = Ed_Location->text();
    const QString user = Ed_Usr->text();
    // The new password. The old password is compared with Ed_Pwd, which holds the value read at
    // load, or after a Save the password that Save sent.
    const QString password = Ed_NPwd->text();
    const QChar blank = QLatin1Char(' ');

    // The VLAN ID box is emptied; the other first checks leave the box as
    // typed.
    if (!passChecks(this,
                    {{CheckBox_VID->isChecked() && (vid.isEmpty() || !vlanIdInRange(vid)),
                      "Please input a number between 0 and 4095!", kWarning, Ed_VID}},
                    true) ||
        !passChecks(this,
                    {
                        {CkBx_ManagerState->isChecked() && ListView_User->rowCount() == 0,
                         "Please add Limit Admin IP rule!", kWarning, Ed_FromIP},
                        {name.isEmpty(), "The System Name field can not be blank!", kWarning, Ed_SysName},
                        {name.startsWith(blank), "The first character of System Name can't be blank.", kWarning,
                         Ed_SysName},
                        {location.startsWith(blank), "The first character of Location can't be blank.", kWarning,
                         Ed_Location},
                        {user.isEmpty(), "Please input the Login Name.", kWarning, Ed_Usr},
                        {Ed_OPwd->text() != Ed_Pwd->text(), "Please input the current password correctly!", kWarning,
                         nullptr},
                    },
                    false))
        return false;

    // The account checks also empty the range boxes and lock "Delete".
    const bool passed =
        passChecks(this,
                   {
                       {user.size() > kAccountMaxLength, "Please limit user name to 64 characters!", kWarning, Ed_Usr},
                       {!validUserName(user), "Invaild UserName!", kWarning, Ed_Usr},
                       {password.size() > kAccountMaxLength, "Please limit password to 64 characters!", kWarning,
                        Ed_NPwd},
                   },
                   true) &&
        passChecks(this,
                   {{password != Ed_CNP->text(), "Please input the confirm new password correctly!", kWarning,
                     Ed_NPwd}},
                   false);
    if (!passed) {
        ClearRangeBoxes();
        Btn_Del->setEnabled(false);
    }
    return passed;
}

void TFM_Admin2::OKClick()
{
    // Nothing is written unless every check has passed.
    if (!CheckSaveInput())
        return;
    // False means at least one write failed. The other writes have still been made, since
    // WriteSettings runs them all.
    if (!WriteSettings()) {
        ShowStatus(QStringLiteral("Setting Error!"));
        return;
    }
    ClearRangeBoxes();
    Btn_Del->setEnabled(false);
    try {
        // The re-read shows both switches as the device now holds them, since WriteSettings may
        // have written only one of them.
        ConsoleRequest->Load();
    } catch (const std::exception&) {
        // The settings were written; the switches keep what was chosen.
    }
    ShowStatus(QStringLiteral("Set OK!"));
}

bool TFM_Admin2::WriteSettings()
{
    // Every write runs whatever the one before it gave; an exception counts
    // as a failure of its step.
    auto step = [](const std::function<bool()>& write) {
        try {
            return write();
        } catch (const std::exception&) {
            return false;
        }
    };
    auto save = [&step](VtSNMPRequest2Edits* request) { return step([request] { return request->Save(true, true); }); };

    // The account write sends the new password.
    Ed_Pwd->setText(Ed_NPwd->text());

    // The console goes with only the chosen protocol switched on, or with
    // both off; the time-out only while the console is on. The console
    // write opens the busy note.
    bool ok = true;
    VtSNMPVarList& console = ConsoleRequest->Request.VarList;
    if (!CheckBox_Console->isChecked()) {
        CB_Telnet->setCurrentIndex(0);
        CB_SHH->setCurrentIndex(0);
        ok = save(ConsoleRequest);
    } else if (RB_Telnet->isChecked() || RB_SHH->isChecked()) {
        const bool telnet = RB_Telnet->isChecked();
        // Example: with Telnet chosen, the SSH item is set to invalid access, so only the telnet
        // item, set to Enable, goes in the write.
        console.Item(ItemTelnet).Access = telnet ? VT_ACCESS_READWRITE : VT_ACCESS_INVALID;
        console.Item(ItemSsh).Access = telnet ? VT_ACCESS_INVALID : VT_ACCESS_READWRITE;
        (telnet ? CB_Telnet : CB_SHH)->setCurrentIndex(kEnableItem);
        ok = save(ConsoleRequest);
        // The save comes before "&& ok", so it always runs: an earlier failure never skips a later
        // write. The same pattern holds for every step below.
        ok = save(TimeoutRequest) && ok;
    }
    // Both items are made writable again whichever branch ran, ready for the next load or save.
    console.Item(ItemTelnet).Access = VT_ACCESS_READWRITE;
    console.Item(ItemSsh).Access = VT_ACCESS_READWRITE;

    ok = save(AccountRequest) && ok;
    ok = save(SystemRequest) && ok;
    ok = step([this] { return WriteLimitMode(); }) && ok;
    // Closes the note the console write opened, after every write has run, whether or not a step
    // failed.
    TFM_Waiting::finishBusyNote(this);
    return ok;
}

// ---------------------------------------------------------------------------
// The range list

void TFM_Admin2::Btn_AddClick()
{
    using ScreenForm::passChecks;
    // MaxRanges is compared with the visible rows, which leave out free slots. When the list is
    // full, the entered addresses are discarded.
    if (!passChecks(this, {{ListView_User->rowCount() >= MaxRanges, "Maximum number of IP Range List is 4!!",
                            kWarning, nullptr}},
                    false)) {
        ClearRangeBoxes();
        return;
    }

    const QString from = Ed_FromIP->text();
    const QString to = Ed_ToIP->text();
    // Each address is checked on its own first. The order, network and overlap checks come after
    // the scan of the hidden list.
    if (!passChecks(this,
                    {
                        {!SharedChecks::hostAddress(from), "Please input valid IP address", kWarning, Ed_FromIP},
                        {!SharedChecks::hostAddress(to), "Please input valid IP address", kWarning, Ed_ToIP},
                    },
                    true))
        return;

    // The first row that holds From or To refuses the range; otherwise the
    // first free row takes it. Rows after the first free one are not looked at.
    const uint32_t low = addressNumber(from);
    const uint32_t high = addressNumber(to);
    bool overlaps = false;
    int freeRow = -1;
    for (int row = 0; row < ListView_IpRange->rowCount() && !overlaps && freeRow < 0; ++row) {
        const QString start = ListView_IpRange->cell(row, ColStart);
        const QString end = ListView_IpRange->cell(row, ColEnd);
        const uint32_t first = addressNumber(start);
        const uint32_t last = addressNumber(end);
        overlaps = (low >= first && low <= last) || (high >= first && high <= last);
        if (!overlaps && start == kNoAddress && end == kNoAddress)
            freeRow = row;
    }
    // With no free row left on the device nothing is written: a row in use
    // would be overwritten.
    if (!passChecks(this,
                    {
                        {high < low, "Invalid IP address range for Administrator!", kWarning, Ed_FromIP},
                        {SharedChecks::networkOf(from, kClassC) != SharedChecks::networkOf(to, kClassC),
                         "The IP range is not right!\nPlease check.", kWarning, Ed_ToIP},
                        {overlaps, "Invalid IP address range for Administrator!", kWarning, Ed_FromIP},
                        {freeRow < 0, "The IP range list is full!", kWarning, nullptr},
                    },
                    false))
        return;

    // Selecting the free row puts its index into LA_Index, the key the write
    // goes to.
    ListView_IpRange->setSelectedRow(freeRow);
    Ed_From->setText(from);
    Ed_To->setText(to);
    bool started = false;
    try {
        // The write is asynchronous, so success here means Save returned true and the write is
        // still pending. A failure later shows through OnSaveDone, and the lists reload through
        // AfterSave.
        started = RangeTable->Save(false, true) && RangeTable->Busy;
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    try {
        // The limit mode is written with every added range, so a newly ticked address box reaches
        // the device without a Save.
        WriteLimitMode();
    } catch (const std::exception&) {
        // Reported through the request; the range write decides the outcome.
    }
    // The message reports whether the range write started. The range boxes keep their text when it
    // did not.
    if (started) {
        ClearRangeBoxes();
        ShowStatus(QStringLiteral("Set OK!"));
    } else {
        ShowStatus(QStringLiteral("Setting Error!"));
    }
}

void TFM_Admin2::Btn_DelClick()
{
    const int selected = ListView_User->selectedRow();
    if (selected < 0)
        return;

    // The visible list numbers its rows; the device's index comes from the
    // hidden list's row with the same range.
    const QString start = ListView_User->cell(selected, ColStart);
    const QString end = ListView_User->cell(selected, ColEnd);
    // Cleared first, so that a range with no match leaves Ed_delete empty and the check below
    // stops the delete.
    Ed_delete->clear();
    for (int row = 0; row < ListView_IpRange->rowCount(); ++row) {
        // The first hidden row with the same start and end supplies the device's index.
        if (ListView_IpRange->cell(row, ColStart) == start && ListView_IpRange->cell(row, ColEnd) == end) {
            Ed_delete->setText(ListView_IpRange->cell(row, ColIndex));
            break;
        }
    }
    // A range the device's table no longer holds has no row to delete.
    if (Ed_delete->text().isEmpty()) {
        ShowStatus(QStringLiteral("Delete Error!"));
        return;
    }

    const int mode = CB_managerIpAddressStatus->currentIndex();
    // Removing the last visible range while address limiting is on first writes a mode without the
    // address part. SetBoxesFromMode gets the read mode less ModeIpAddress.
    if (ListView_User->rowCount() == 1 && (mode == ModeIpAddress || mode == ModeBoth)) {
        Dialogs::messageBox(this,
                            QStringLiteral("Limit Admin IP will be disabled if the Limit Admin IP rule list is null!"),
                            QString::fromLatin1(kWarning));
        CkBx_ManagerState->setChecked(false);
        IpLimitRule();
        SetBoxesFromMode(mode - ModeIpAddress);
        try {
            WriteLimitMode();
        } catch (const std::exception&) {
            // Reported through the request; the delete goes ahead.
        }
    }

    bool started = false;
    try {
        // Runs whether or not the limit write succeeded. Like Add, it is asynchronous, so only the
        // start of the delete is reported here.
        started = DeleteRequest->Save(true, true) && DeleteRequest->Busy;
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    ShowStatus(started ? QStringLiteral("Delete OK!") : QStringLiteral("Delete Error!"));
}

void TFM_Admin2::ShowStatus(const QString& text)
{
    StatusBar->setSimpleText(text);
}
