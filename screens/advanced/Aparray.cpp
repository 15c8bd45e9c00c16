/*
 * Runs the AP Array screen: it reads and writes the access point's array settings over SNMP
 * through seven requests built in FormCreate, each bound in BindRequests to a visible or hidden
 * control. Four requests block while reading: access-point mode, array settings, scan status and
 * sync switches. The scan trigger, the scan list and the member table run asynchronously and
 * report to ScanDone, ScanListDone and MembersDone. The 33 sync switches are tied to their check
 * boxes by position: item i of ArraySyncVars, entry i of kSyncBoxes and SyncBoxes[i] describe one
 * setting. ApplyArrayRule recomputes which controls are enabled after the loads, a click on the
 * array check box and a save.
 */
#include "Aparray.h"

#include "ListRefresh.h"
#include "MainArrays.h"
#include "Newrequest.h"
#include "ScreenForm.h"
#include "SharedChecks.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtRadioGroup.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>
#include <string>

namespace {

// Like every option table in this file, it ends with a pair whose caption is null, which closes
// the list.
const VtOptionPair ArrayStatusTable[] = {{0, "Disable"}, {1, "Enable"}, {0, nullptr}};
const VtOptionList ArrayOptStatus(ArrayStatusTable);

// Role values start at 1 (Master), while the radio group's items are indexed from 0.
// Cbox_ArrayMode, bound to this list, carries the value, and ShowRole and Bt_ArraySaveClick copy
// item indexes, not values, between the two controls.
const VtOptionPair ArrayRoleTable[] = {{1, "Master"}, {2, "Backup Master"}, {3, "Slave"}, {0, nullptr}};
const VtOptionList ArrayOptRole(ArrayRoleTable);

// Scan status and sync switches.
const VtOptionPair ArrayEnableTable[] = {{0, "disable"}, {1, "enable"}, {0, nullptr}};
// Shared by the scan status, which decides whether Bt_Scan can be enabled, and by each of the 33
// sync switches; in CB_ScanStatus, index 1 is ScanEnabled.
const VtOptionList ArrayOptEnable(ArrayEnableTable);

// Index 1 is ScanRefresh, the item Bt_ScanClick selects in Cbox_Scan before writing the trigger.
const VtOptionPair ArrayScanTable[] = {{0, "nothing"}, {1, "refresh"}, {0, nullptr}};
const VtOptionList ArrayOptScan(ArrayScanTable);

// Scalar list.
const VtSNMPVariable ArraySettingsVars[] = {
    {VT_DEVICE_ROOT ".3.11.1.1.1", "dot11APArrayStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &ArrayOptStatus},
    {VT_DEVICE_ROOT ".3.11.1.1.2", "dot11APArrayModeSelect", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &ArrayOptRole},
    {VT_DEVICE_ROOT ".3.11.1.1.3", "dot11ApArrayName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.11.1.1.4", "dot11ApArrayPassword", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Positions of the items in ArraySettingsVars, used both for binding the controls and for changing
// an item's access before a save; they must follow the table's order.
enum { ItemStatus = 0, ItemRole, ItemName, ItemPassword };

// Fixed list.
const VtSNMPVariable ArrayScanStatusVars[] = {
    {VT_DEVICE_ROOT ".3.11.1.2.1.2.0", "dot11ApArrayScanStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     &ArrayOptEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Fixed list: 1 makes the device scan; it answers once both lists are new.
const VtSNMPVariable ArrayScanVars[] = {
    {VT_DEVICE_ROOT ".3.11.1.2.1.1.0", "dot11ApArrayScan", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &ArrayOptScan},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Each column OID is this prefix followed by the column number: column 3, for example, is the
// prefix followed by "3".
#define ARRAY_SCAN VT_DEVICE_ROOT ".3.11.1.2.1.3.1.1."
// Table, one index column (named by a single blank); nothing writable.
const VtSNMPVariable ArrayScanListVars[] = {
    {ARRAY_SCAN "1", " ", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {ARRAY_SCAN "2", "Array Name", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {ARRAY_SCAN "3", "Master IP", VT_SYNTAX_IPADDRESS, VT_ACCESS_READONLY, nullptr},
    {ARRAY_SCAN "4", "MAC", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {ARRAY_SCAN "5", "Master", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {ARRAY_SCAN "6", "Backup Master", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {ARRAY_SCAN "7", "Slaver", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {ARRAY_SCAN "8", "Total", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
#undef ARRAY_SCAN

// Table, one index column; a free row's role reads 0.
const VtSNMPVariable ArrayMemberVars[] = {
    {VT_DEVICE_ROOT ".3.11.2.1.1.1", "dot11APArrayMeberListIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".3.11.2.1.1.3", "dot11APArrayMeberListRole", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     &ArrayOptRole},
    {VT_DEVICE_ROOT ".3.11.2.1.1.4", "dot11APArrayMeberListIP", VT_SYNTAX_IPADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.11.2.1.1.5", "dot11APArrayMeberListMac", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.11.2.1.1.6", "dot11APArrayMeberListLoacation", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY,
     nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Position of the role column in ArrayMemberVars, after the index at 0; MemberRequest compares
// this column with its SkipText.
constexpr int kMemberRole = 1;

// Builds one sync switch from its column number n, stringised into the OID: ARRAY_SYNC(2, ...)
// yields VT_DEVICE_ROOT followed by .3.11.3.1.1.2.1. Every switch shares the enable/disable
// options and is read-write.
#define ARRAY_SYNC(n, name) \
    {VT_DEVICE_ROOT ".3.11.3.1.1." #n ".1", name, VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &ArrayOptEnable}
// Fixed list, in OID order.
const VtSNMPVariable ArraySyncVars[] = {
    ARRAY_SYNC(2, "dot11APArraySyncSSIDStatus"),
    ARRAY_SYNC(3, "dot11APArraySyncSsidHiddenStatus"),
    ARRAY_SYNC(4, "dot11APArraySyncAutoChannelStatus"),
    ARRAY_SYNC(5, "dot11APArraySyncChannelWidthStatus"),
    ARRAY_SYNC(6, "dot11APArraySyncSecurityStatus"),
    ARRAY_SYNC(7, "dot11APArraySyncFixedRateStatus"),
    ARRAY_SYNC(8, "dot11APArraySyncBeaconIntervalStatus"),
    ARRAY_SYNC(9, "dot11APArraySyncDtimStatus"),
    ARRAY_SYNC(10, "dot11APArraySyncTxPowerStatus"),
    ARRAY_SYNC(11, "dot11APArraySyncWMMStatus"),
    ARRAY_SYNC(12, "dot11APArraySyncAckTimeoutStatus"),
    ARRAY_SYNC(13, "dot11APArraySyncShortGIStatus"),
    ARRAY_SYNC(14, "dot11APArraySyncIgmpSnoopStatus"),
    ARRAY_SYNC(15, "dot11APArraySyncConnectionLimitStatus"),
    ARRAY_SYNC(16, "dot11APArraySyncLinkIntegrityStatus"),
    ARRAY_SYNC(17, "dot11APArraySyncMultiSsidStatus"),
    ARRAY_SYNC(18, "dot11APArraySyncMultiSsidHiddenStatus"),
    ARRAY_SYNC(19, "dot11APArraySyncMultiSsidSecurityStatus"),
    ARRAY_SYNC(20, "dot11APArraySyncMultiSsidWMMStatus"),
    ARRAY_SYNC(21, "dot11APArraySyncQOSStatus"),
    ARRAY_SYNC(22, "dot11APArraySyncVlanStatus"),
    ARRAY_SYNC(23, "dot11APArraySyncScheduleStatus"),
    ARRAY_SYNC(24, "dot11APArraySyncTimeStatus"),
    ARRAY_SYNC(25, "dot11APArraySyncLogStatus"),
    ARRAY_SYNC(26, "dot11APArraySyncAdminLimitStatus"),
    ARRAY_SYNC(27, "dot11APArraySyncSystemStatus"),
    ARRAY_SYNC(28, "dot11APArraySyncConsoleProtocolStatus"),
    ARRAY_SYNC(29, "dot11APArraySyncSnmpStatus"),
    ARRAY_SYNC(30, "dot11APArraySyncPingCtlStatus"),
    ARRAY_SYNC(31, "dot11APArraySyncDhcpStatus"),
    ARRAY_SYNC(32, "dot11APArraySyncLoginStatus"),
    ARRAY_SYNC(33, "dot11APArraySyncAclStatus"),
    ARRAY_SYNC(34, "dot11APArraySyncBandStatus"),
    {nullptr, nullptr, 0, 0, nullptr},
};
#undef ARRAY_SYNC

// The check box of each sync item, in the items' order, with its page.
struct SyncBoxDesign {
    // Object name of the check box, looked up by SyncBox and matched against the names listed in
    // kSyncPages.
    const char* name;
    const char* caption;
    // Index of the tab in kSyncPages that owns the box; BuildForm compares it with the index
    // addTab returns, so it must follow the order of kSyncPages.
    int page;
    // False for the three boxes created hidden. A shown box must be named in its page's list in
    // kSyncPages and a hidden one must not, because BuildForm creates each SyncBoxes entry through
    // only one of those two paths.
    bool shown;
};
// Indexed like ArraySyncVars, so it follows OID order, not page order: that is why QoS (page 3)
// sits among page 2 entries, and DHCP (page 3) and ACL (page 1) come near the end.
const SyncBoxDesign kSyncBoxes[TFM_APArray::SyncCount] = {
    {"CheckBox1", "Network Name (SSID) ", 0, true},
    {"CheckBox4", "SSID Visibility ", 0, true},
    {"CheckBox2", "Auto Channel Selection ", 0, true},
    {"CheckBox5", "Channel width ", 0, true},
    {"CheckBox3", "Security ", 0, true},
    {"CheckBox6", "Data Rate ", 1, true},
    {"CheckBox12", "Beacon Interval ", 1, true},
    {"CheckBox7", "DTIM Interval ", 1, true},
    {"CheckBox13", "Transmit Power ", 1, true},
    {"CheckBox8", "WMM (Wi-Fi Multimedia)", 1, true},
    {"CheckBox14", "Ack Time Out ", 1, true},
    {"CheckBox9", "Short GI", 1, true},
    {"CheckBox15", "IGMP Snooping ", 1, true},
    {"CheckBox16", "Connection Limit ", 1, true},
    {"CheckBox10", "Link Integrity ", 1, true},
    {"CheckBox17", "SSID ", 2, true},
    {"CheckBox20", "SSID Visibility ", 2, true},
    {"CheckBox18", "Security ", 2, true},
    {"CheckBox21", "WMM ", 2, true},
    {"CheckBox25", "QoS Settings ", 3, true},
    {"CheckBox19", "VLAN ", 2, true},
    {"CheckBox22", "Schedule Settings ", 3, true},
    {"CheckBox24", "Time and Date Settings ", 3, true},
    {"CheckBox26", "Log Settings ", 3, true},
    {"CheckBox27", "Limit Administrator ", 4, false},
    {"CheckBox30", "System Name Settings ", 4, true},
    {"CheckBox31", "Console Settings ", 4, true},
    {"CheckBox29", "SNMP Settings ", 4, true},
    {"CheckBox32", "Ping Control Setting ", 4, false},
    {"CheckBox23", "DHCP server Settings ", 3, true},
    {"CheckBox28", "Login Settings ", 4, true},
    {"CheckBox11", "Wireless ACL ", 1, true},
    {"chk_Band", "Band", 0, false},
};

// The pages, and the order their check boxes are laid out in (two columns,
// row by row).
struct SyncPageDesign {
    // Tab caption; the page's position in kSyncPages is the page number used in kSyncBoxes.
    const char* title;
    // Object names in layout order; the k-th box goes to row k/2, column k%2.
    std::initializer_list<const char*> boxes;
};
const SyncPageDesign kSyncPages[] = {
    {"Wireless Basic ", {"CheckBox1", "CheckBox4", "CheckBox2", "CheckBox5", "CheckBox3"}},
    {"Wireless Advanced ",
     {"CheckBox6", "CheckBox12", "CheckBox7", "CheckBox13", "CheckBox8", "CheckBox14", "CheckBox9", "CheckBox15",
      "CheckBox16", "CheckBox10", "CheckBox11"}},
    // "&&" shows as one "&".
    {"Multiple SSID && VLAN  ", {"CheckBox17", "CheckBox20", "CheckBox18", "CheckBox21", "CheckBox19"}},
    {"Advanced Functions  ", {"CheckBox25", "CheckBox22", "CheckBox24", "CheckBox26", "CheckBox23"}},
    {"Administration", {"CheckBox30", "CheckBox31", "CheckBox29", "CheckBox28"}},
};

// Used by all seven requests of the screen.
constexpr int kTimeout = 10000;  // 100 s per try
// Both limits are applied in FormCreate, after the requests are bound.
constexpr int kNameMaxLength = 32;
constexpr int kPasswordMaxLength = 32;

// A caption above a list; the label is the list's buddy.
QVBoxLayout* titled(const char* caption, QWidget* list)
{
    // The caller adds the returned column to its own layout, which then owns it and the label.
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* label = new QLabel(QLatin1String(caption));
    label->setBuddy(list);
    column->addWidget(label);
    column->addWidget(list);
    return column;
}

}  // namespace

// Widgets are built before the handlers are connected to them. FormCreate, which loads from the
// device, runs last, so every control and connection exists when the first values arrive.
TFM_APArray::TFM_APArray(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_APArray"));
    BuildForm();
    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\  AP Array"));
    ScreenForm::centreOnMainWindow(this);

    connect(Chk_APArray, &QCheckBox::clicked, this, &TFM_APArray::Chk_APArrayClick);
    connect(Bt_Scan, &QPushButton::clicked, this, &TFM_APArray::Bt_ScanClick);
    connect(Btn_Clearall, &QPushButton::clicked, this, &TFM_APArray::Btn_ClearallClick);
    connect(Bt_ArraySave, &QPushButton::clicked, this, &TFM_APArray::Bt_ArraySaveClick);

    FormCreate();
}

TFM_APArray::~TFM_APArray()
{
    // The asynchronous requests outlive this part of the form (they are
    // child objects) and may still be waiting for answers.
    ListRefresh::detach({ScanRequest, ScanListRequest, MemberRequest});
}

// Linear search over the 33 names of kSyncBoxes. It returns the box at the same position, hidden
// ones included, and null for a name that is not listed.
QCheckBox* TFM_APArray::SyncBox(const char* name) const
{
    for (int i = 0; i < SyncCount; ++i)
        if (std::strcmp(kSyncBoxes[i].name, name) == 0)
            return SyncBoxes[i];
    return nullptr;
}

// Creates every control, then lays them out and sets the tab order; the hidden holders are created
// but never placed in a layout.
void TFM_APArray::BuildForm()
{
    Chk_APArray = ScreenForm::newCheckBox(this, "Chk_APArray", QStringLiteral("Enable AP Array "));
    RadioGroup1 = new VtRadioGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setColumns(3);
    RadioGroup1->setItems({QStringLiteral("Master"), QStringLiteral("Backup Master"), QStringLiteral("Slave")});
    Ed_APArrayName = ScreenForm::newEdit(this, "Ed_APArrayName", 180);
    Ed_APArrayPW = ScreenForm::newMaskedEdit(this, "Ed_APArrayPW", 180);
    Lb_ConnectStatus = new QLabel(this);
    Lb_ConnectStatus->setObjectName(QStringLiteral("Lb_ConnectStatus"));
    Bt_Scan = ScreenForm::newButton(this, "Bt_Scan", QStringLiteral("Scan"));
    // Visible copy of the scan list in seven columns, filled by ScanListDone from the hidden
    // LV_ApArrayList, which carries the walked index as an extra first column.
    LV_ApArrayListUser = ListRefresh::newReportList(this, "LV_ApArrayListUser",
                                                   {{"Array name ", 70}, {"Master IP ", 85}, {"MAC ", 98},
                                                    {"Master", 50}, {"Backup Master", 85}, {"Slave ", 45},
                                                    {"Total   ", 45}});
    LV_CurrentMem = ListRefresh::newReportList(this, "LV_CurrentMem",
                                              {{"Index ", 70}, {"Role", 85}, {"IP address ", 98},
                                               {"MAC address ", 135}, {"Location ", 100}});
    // Both lists are fixed at 80 pixels high, so the form's height does not depend on the row
    // count.
    for (VtListView* list : {LV_ApArrayListUser, LV_CurrentMem})
        list->setFixedHeight(80);

    PC_ParameterSet = new QTabWidget(this);
    PC_ParameterSet->setObjectName(QStringLiteral("PC_ParameterSet"));
    // Every page's tab in sight: the form is as wide as the five tabs.
    PC_ParameterSet->setUsesScrollButtons(false);
    // Collects the shown sync boxes in layout order, so the tab order runs through them page by
    // page after the tab widget.
    QList<QWidget*> syncTabOrder;
    for (const SyncPageDesign& design : kSyncPages) {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->setHorizontalSpacing(30);
        // Counts only the boxes placed so far on this page: with five boxes, the fifth (at 4)
        // lands on row 2, column 0.
        int at = 0;
        for (const char* name : design.boxes) {
            // Finds the box's position in kSyncBoxes, so SyncBoxes keeps the OID order even though
            // the page lists use layout order.
            for (int i = 0; i < SyncCount; ++i) {
                if (std::strcmp(kSyncBoxes[i].name, name) != 0)
                    continue;
                SyncBoxes[i] = ScreenForm::newCheckBox(page, name, QLatin1String(kSyncBoxes[i].caption));
                grid->addWidget(SyncBoxes[i], at / 2, at % 2);
                syncTabOrder << SyncBoxes[i];
                ++at;
            }
        }
        // An empty stretching row below the last one takes the spare height and keeps the boxes at
        // the top of the page.
        grid->setRowStretch(grid->rowCount(), 1);
        // Column 2 stays empty and stretches, so the two columns of boxes keep their natural
        // widths.
        grid->setColumnStretch(2, 1);
        // The boxes of this page that are never shown.
        const int index = PC_ParameterSet->addTab(page, QLatin1String(design.title));
        // Hidden boxes are created on the page kSyncBoxes gives them: CheckBox27 and CheckBox32 on
        // Administration, chk_Band on Wireless Basic. They exist for binding and for Clear all
        // without taking a place in the grid.
        for (int i = 0; i < SyncCount; ++i) {
            if (kSyncBoxes[i].shown || kSyncBoxes[i].page != index)
                continue;
            SyncBoxes[i] = ScreenForm::newCheckBox(page, kSyncBoxes[i].name, QLatin1String(kSyncBoxes[i].caption));
            SyncBoxes[i]->hide();
        }
    }
    Btn_Clearall = ScreenForm::newButton(this, "Btn_Clearall", QStringLiteral("Clear all"));
    Bt_ArraySave = ScreenForm::newButton(this, "Bt_ArraySave", QStringLiteral("Save"));
    StatusBar1 = ScreenForm::newPanelBar(this, "StatusBar1");

    // Hidden holders.
    using ScreenForm::hidden;
    // These combo boxes and the list are never shown; they hold the values the requests read and
    // write, and the handlers translate between them and the visible controls.
    Cbox_apmode = hidden(ScreenForm::newList(this, "Cbox_apmode"));
    Cbox_ArrayMode = hidden(ScreenForm::newList(this, "Cbox_ArrayMode"));
    CB_ScanStatus = hidden(ScreenForm::newList(this, "CB_ScanStatus"));
    Cbox_Scan = hidden(ScreenForm::newList(this, "Cbox_Scan"));
    Cbox_Role = hidden(ScreenForm::newList(this, "Cbox_Role"));
    LV_ApArrayList = hidden(ListRefresh::newReportList(this, "LV_ApArrayList", {}));

    auto* group = ScreenForm::newGroup(this, "GroupBox1", QStringLiteral("AP Array"));
    QGridLayout* fields = ScreenForm::newFieldGrid();
    ScreenForm::addRow(fields, 0, QStringLiteral("AP Array name "), Ed_APArrayName);
    ScreenForm::addRow(fields, 1, QStringLiteral("AP Array password "), Ed_APArrayPW);
    fields->addWidget(new QLabel(QStringLiteral("Connection Status")), 2, 0);
    fields->addWidget(Lb_ConnectStatus, 2, 1);
    ScreenForm::addRow(fields, 3, QStringLiteral("Scan AP Array List "), Bt_Scan);
    fields->setColumnStretch(2, 1);
    Bt_Scan->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* groupBody = new QVBoxLayout(group);
    groupBody->addWidget(Chk_APArray);
    groupBody->addWidget(RadioGroup1);
    groupBody->addLayout(fields);
    groupBody->addLayout(titled("AP Array List ", LV_ApArrayListUser));
    groupBody->addLayout(titled("Current Array Members ", LV_CurrentMem));
    groupBody->addLayout(titled("Synchronized Parameters Setting ", PC_ParameterSet));

    auto* content = new QGridLayout;
    content->addWidget(group, 0, 0);
    ScreenForm::layOut(this, content, {Btn_Clearall, Bt_ArraySave}, StatusBar1);

    // Each radio button is a separate tab stop, taken in item order from the radio group.
    QList<QWidget*> order = {Chk_APArray};
    for (int i = 0; i < RadioGroup1->count(); ++i)
        order << RadioGroup1->button(i);
    order << Ed_APArrayName << Ed_APArrayPW << Bt_Scan << LV_ApArrayListUser << LV_CurrentMem << PC_ParameterSet;
    // The shown sync boxes come after the tab widget and before the two bottom buttons.
    ScreenForm::setTabOrder(order << syncTabOrder << Btn_Clearall << Bt_ArraySave);
}

// ---------------------------------------------------------------------------
// Opening

void TFM_APArray::FormCreate()
{
    // All four blocking requests share the timeout and report to the status bar passed here.
    auto blocking = [this](const VtSNMPVariable* vars, uint8_t itemType) {
        return ScreenForm::newBlockingRequest(this, VtSNMPVarList(vars, itemType), kTimeout, StatusBar1);
    };
    ApModeRequest = blocking(MainApModeVars, MVT_SV);
    ArrayRequest = blocking(ArraySettingsVars, SVT_SV);
    ScanStatusRequest = blocking(ArrayScanStatusVars, MVT_SV);
    SyncRequest = blocking(ArraySyncVars, MVT_SV);
    // The callback receives the result of the asynchronous write that Bt_ScanClick starts.
    ScanRequest = ListRefresh::newRequest(this, VtSNMPVarList(ArrayScanVars, MVT_SV), kTimeout, true,
                                          [this](VtSNMPRequest2Controls*, VtSNMPError& result) { ScanDone(result); });
    // Walked into the hidden LV_ApArrayList; ScanListDone copies the rows to the visible list once
    // the walk ends.
    ScanListRequest =
        ListRefresh::newRequest(this, VtSNMPVarList(ArrayScanListVars, MVT_FMV, 1), kTimeout, false,
                                [this](VtSNMPRequest2Controls*, VtSNMPError& result) { ScanListDone(result); });
    // Unlike the other requests, this one fills the visible member list directly and numbers its
    // rows, starting from RowNumber.
    MemberRequest = new New_req2Edit(this);
    MemberRequest->Request.VarList = VtSNMPVarList(ArrayMemberVars, MVT_FMV, 1);
    MemberRequest->Request.Timeout = kTimeout;
    // A free row of the member table has no role.
    MemberRequest->SkipText = "0";
    // TestColumn is the role column, index 1 of ArrayMemberVars, whose text is compared with
    // SkipText.
    MemberRequest->TestColumn = kMemberRole;
    ListRefresh::follow(
        MemberRequest, [this](VtSNMPRequest2Controls*, VtSNMPError& result) { MembersDone(result); }, nullptr);

    // Wraps each step in the status-bar guard and returns the step's boolean; only the result of
    // the AP-mode step is used, to decide whether to lock the check box.
    auto step = [this](auto&& work) { return ScreenForm::guarded(StatusBar1, work); };
    // Binding comes first, so each load below fills its controls, and before the maximum lengths
    // are set, so the binding does not undo them.
    step([this] {
        BindRequests();
        return true;
    });
    ScreenForm::setMaxLength(Ed_APArrayName, kNameMaxLength);
    ScreenForm::setMaxLength(Ed_APArrayPW, kPasswordMaxLength);

    // Loads the status into Chk_APArray, the role into Cbox_ArrayMode and the name and password
    // into their edits.
    step([this] { return ArrayRequest->Load(); });
    step([this] { return ScanStatusRequest->Load(); });
    // If the mode step returns false, the condition stops there, and the check box stays as loaded
    // and enabled.
    if (step([this] { return ApModeRequest->Load(); }) && Cbox_apmode->currentIndex() != ApModeAccessPoint) {
        // Only an access point takes part in an array.
        Chk_APArray->setEnabled(false);
        Chk_APArray->setChecked(false);
        ApplyArrayRule();
    }
    // Runs after the settings load, so the radio group shows the role the device reported.
    ShowRole();
    step([this] { return SyncRequest->Load(); });
    // The trigger is read once, blocking; "Scan" writes it asynchronously.
    ScanRequest->Asynchronous = false;
    step([this] { return ScanRequest->Load(); });
    ScanRequest->Asynchronous = true;

    // Both walks start without waiting; their results arrive later in MembersDone and
    // ScanListDone.
    WalkMembers();
    WalkScanList();
    // Needed again after all loads: the check box and the scan status are only known now, and the
    // earlier call ran only when the mode is not access point.
    ApplyArrayRule();
}

void TFM_APArray::BindRequests()
{
    // Index 0 is the only item of each single-variable list bound below.
    ApModeRequest->BindComboBox(0, Cbox_apmode);
    ArrayRequest->BindControl(ItemStatus, Chk_APArray);
    ArrayRequest->BindComboBox(ItemRole, Cbox_ArrayMode);
    ArrayRequest->BindFormatted(ItemName, QStringLiteral("%s"), Ed_APArrayName);
    ArrayRequest->BindFormatted(ItemPassword, QStringLiteral("%s"), Ed_APArrayPW);
    ScanStatusRequest->BindComboBox(0, CB_ScanStatus);
    ScanRequest->BindComboBox(0, Cbox_Scan);
    // Item i of ArraySyncVars is bound to SyncBoxes[i], the three hidden boxes included, so their
    // values are read and written as well.
    for (int i = 0; i < SyncCount; ++i)
        SyncRequest->BindControl(i, SyncBoxes[i]);
    ScanListRequest->BindListView(LV_ApArrayList);
    ScanListRequest->SetLogTarget(StatusBar1->panel(0));
    MemberRequest->BindListView(LV_CurrentMem);
    MemberRequest->SetLogTarget(StatusBar1->panel(0));
}

void TFM_APArray::ShowRole()
{
    // Items of Cbox_ArrayMode and of RadioGroup1 are the roles in one order.
    RadioGroup1->setItemIndex(Cbox_ArrayMode->currentIndex());
}

// ---------------------------------------------------------------------------
// Rules

void TFM_APArray::Chk_APArrayClick()
{
    ApplyArrayRule();
}

void TFM_APArray::ApplyArrayRule()
{
    // The array check box itself is not disabled here; only the mode check in FormCreate disables
    // it.
    const bool on = Chk_APArray->isChecked();
    ScreenForm::setEnabled({Ed_APArrayName, Ed_APArrayPW, RadioGroup1, Btn_Clearall, PC_ParameterSet}, on);
    // Scanning also needs the device's scan status at index 1 (ScanEnabled); otherwise the button
    // stays disabled even with the array on.
    Bt_Scan->setEnabled(on && CB_ScanStatus->currentIndex() == ScanEnabled);
}

// ---------------------------------------------------------------------------
// Scanning

void TFM_APArray::Bt_ScanClick()
{
    // Selecting refresh in the bound combo box is what gives the write its value of 1.
    Cbox_Scan->setCurrentIndex(ScanRefresh);
    // Starts the asynchronous write of the trigger; ScanDone receives its result.
    ListRefresh::start(ScanRequest, true);
}

void TFM_APArray::ScanDone(VtSNMPError& result)
{
    // A failed write leaves both lists as they were.
    if (result.Code != 0)
        return;
    // Both lists are walked again; each walk is skipped while one of the same list is still
    // running.
    WalkScanList();
    WalkMembers();
}

// A list still being walked is not walked a second time beside it: the rows
// of the two walks would mix.
void TFM_APArray::WalkScanList()
{
    // Busy is true while the previous walk of this list is running; that walk then stands in for
    // this one.
    if (!ScanListRequest->Busy)
        ListRefresh::start(ScanListRequest, false);
}

void TFM_APArray::WalkMembers()
{
    // Same rule as WalkScanList, but here the check must come before clearing, or the rows of the
    // running walk would be removed halfway.
    if (MemberRequest->Busy)
        return;
    // The rows are cleared and the numbering restarts at 1, so the new walk rebuilds the list from
    // the first member.
    LV_CurrentMem->clearRows();
    MemberRequest->RowNumber = 1;
    ListRefresh::start(MemberRequest, false);
}

void TFM_APArray::ScanListDone(VtSNMPError& result)
{
    // A failed walk returns before the visible list is cleared, so the list keeps the rows of the
    // last good scan.
    if (result.Code != 0)
        return;
    // Each walked row has eight cells, and mid(1, 7) drops cell 0, the index. For example, a row
    // [4, name, ip, mac, 1, 0, 2, 3] becomes [name, ip, mac, 1, 0, 2, 3] for the seven visible
    // columns.
    LV_ApArrayListUser->clearRows();
    // Walked columns: index, then name, master address and MAC, the three
    // role counts and the total.
    for (int row = 0; row < LV_ApArrayList->rowCount(); ++row)
        LV_ApArrayListUser->addRow(LV_ApArrayList->rowCells(row).mid(1, 7));
}

void TFM_APArray::MembersDone(VtSNMPError&)
{
    // The result is ignored: an empty list, whether the walk failed or found no members, reads as
    // Disconnect, and one or more rows as Connect.
    Lb_ConnectStatus->setText(LV_CurrentMem->rowCount() == 0 ? QStringLiteral("Disconnect")
                                                             : QStringLiteral("Connect"));
}

// ---------------------------------------------------------------------------
// "Clear all" and "Save"

void TFM_APArray::Btn_ClearallClick()
{
    // Unchecks all 33 boxes, the hidden ones included; nothing reaches the device until Save
    // writes the sync switches.
    for (QCheckBox* box : SyncBoxes)
        box->setChecked(false);
}

bool TFM_APArray::CheckName()
{
    // The text is read once and tested against each rule; the two character-set checks share one
    // message.
    const QString name = Ed_APArrayName->text();
    const char* invalid = "There are some invalid characters in the AP Array Name field.Please check it.";
    return ScreenForm::passChecks(
        this,
        {
            {name.isEmpty(), "The AP Array Name field can not be blank.", "Warning", Ed_APArrayName},
            {name.startsWith(QLatin1Char(' ')), "The first character can't be blank.", "Error", Ed_APArrayName},
            {name.endsWith(QLatin1Char(' ')), "The first character and last character can't be blank.", "Error",
             Ed_APArrayName},
            {!SharedChecks::plainText(name), invalid, "Warning", Ed_APArrayName},
            {!SharedChecks::nameText(name), invalid, "Warning", Ed_APArrayName},
        },
        false);
}

void TFM_APArray::Bt_ArraySaveClick()
{
    // The radio group's index becomes the role combo's index, so the write below carries the
    // chosen role.
    Cbox_ArrayMode->setCurrentIndex(RadioGroup1->itemIndex());
    // An invalid name stops the whole save, and none of the three writes is sent.
    if (!CheckName())
        return;
    // Each write runs under the status-bar guard and yields the guard's boolean for that save.
    auto write = [this](VtSNMPRequest2Edits* request) {
        return ScreenForm::guarded(StatusBar1, [request] { return request->Save(true, true); });
    };
    // Access is changed on the request's own variable list, so the changes apply to the write
    // below.
    VtSNMPVarList& settings = ArrayRequest->Request.VarList;
    // The password item is set writable before every save.
    settings.Item(ItemPassword).Access = VT_ACCESS_READWRITE;
    // Without a role chosen (none read) the device keeps its own.
    settings.Item(ItemRole).Access = RadioGroup1->itemIndex() < 0 ? VT_ACCESS_READONLY : VT_ACCESS_READWRITE;
    // All three are written, whatever the ones before them gave.
    const bool arrayWritten = write(ArrayRequest);
    // Restores the role item to writable after the write, so the list keeps its declared access
    // after this save.
    settings.Item(ItemRole).Access = VT_ACCESS_READWRITE;
    // Nothing of the scan list is writable: the write carries no value, and
    // the list is walked again at once.
    ScanListRequest->Asynchronous = false;
    // This write blocks while it runs; the request then returns to asynchronous for the walks that
    // Scan starts.
    const bool scanWritten = write(ScanListRequest);
    ScanListRequest->Asynchronous = true;
    const bool syncWritten = write(SyncRequest);

    // Reloads the settings so the controls show what the device now holds; a failure shows its
    // message but does not stop the lines below.
    try {
        ArrayRequest->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromUtf8(e.what()));
    }
    // Re-evaluates the enabling, since the reload may have changed the array check box.
    ApplyArrayRule();
    // Shown last, so that the reload's own result does not hide it.
    ShowStatus(arrayWritten && scanWritten && syncWritten ? QStringLiteral("Save OK!") : QStringLiteral("Save fail!"));
}

void TFM_APArray::ShowStatus(const QString& text)
{
    // Panel 0 is also the log target of the two asynchronous walks, so their lines and these
    // messages replace each other.
    StatusBar1->setPanelText(0, text);
}
