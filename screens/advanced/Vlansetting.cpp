/*
 * Builds a dialog that reads and writes a device's VLAN settings over SNMP: the VLAN switch and
 * mode, an 18-slot VLAN table, one PVID per port and a read-only per-port table. Each variable
 * list belongs to a VtSNMPRequest2Edits made in FormCreate and bound to hidden combo boxes, labels
 * or list views. Walks fill the hidden lists LV_VlanList and LV_PortList, and RebuildVlanList and
 * RebuildPortList derive the visible lists from them. Before the VLAN request saves the selected
 * slot, CollectMemberships copies the Add/Edit page's radio buttons into the hidden per-port combo
 * boxes, and SetVlanColumnAccess switches columns off so only the wanted ones are written.
 * StatusRule, LockRule and PvidAutoRule decide which controls are enabled from the switch, the
 * mode, the auto-assign choice and the Editing flag.
 */
#include "Vlansetting.h"

#include "Dialogs.h"
#include "MainArrays.h"
#include "MainSeam.h"
#include "ScreenForm.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>


namespace {

// Each table pairs a value with its text and ends with a null-text entry. VlanOptDisableEnable
// serves both the VLAN switch and the PVID auto-assign status, and Enabled() takes item 1
// ("Enable") as on.
const VtOptionPair VlanDisableEnableTable[] = {{0, "Disable"}, {1, "Enable"}, {0, nullptr}};
const VtOptionList VlanOptDisableEnable(VlanDisableEnableTable);

// The mode variable that uses these options is read-only. Its combo box only feeds Dynamic() and
// the text of LB_VlanMode.
const VtOptionPair VlanModeTable[] = {{0, "static"}, {1, "dynamic"}, {0, nullptr}};
const VtOptionList VlanOptMode(VlanModeTable);

// ShowEnablingWarnings compares CB_LimitVidStatus's item index with LimitDisable .. LimitBoth, and
// those constants follow this table's order.
const VtOptionPair VlanLimitTable[] = {{0, "disable"}, {1, "vlanID"}, {2, "ipaddress"}, {3, "both"}, {0, nullptr}};
const VtOptionList VlanOptLimit(VlanLimitTable);

// RebuildVlanList and Btn_VlanEditClick compare the hidden list's cells with the texts "tag" and
// "untag". Any other text counts as not a member.
const VtOptionPair VlanMemberTable[] = {{0, "none"}, {1, "tag"}, {2, "untag"}, {0, nullptr}};
const VtOptionList VlanOptMember(VlanMemberTable);

// Btn_VlanDeleteClick selects item 1 of CB_VlanItemDel and then writes this column alone for the
// selected slot.
const VtOptionPair VlanDeleteTable[] = {{0, "nothing"}, {1, "delete"}, {0, nullptr}};
const VtOptionList VlanOptDelete(VlanDeleteTable);

// Scalar list: the limit of administrator access, which enabling VLANs
// switches off when it is VLAN-based.
const VtSNMPVariable VlanLimitVars[] = {
    {VT_DEVICE_ROOT ".4.10.1.1", "managerIpAddressStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &VlanOptLimit},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list: the VLAN switch and the device's assignment mode (read-only,
// so a write of this list carries the switch alone).
const VtSNMPVariable VlanStatusVars[] = {
    {VT_DEVICE_ROOT ".3.6.1.1", "dot11VlanStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &VlanOptDisableEnable},
    {VT_DEVICE_ROOT ".3.6.1.2", "dot11VlanMode", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, &VlanOptMode},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table list, one key: the 18 VLAN slots. Positions are TFM_VlanSetting::Col*.
#define VLAN_MEMBER(n, name) \
    {VT_DEVICE_ROOT ".3.6.1.3.1." #n, name, VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &VlanOptMember}
// VLAN_MEMBER(n, name) appends n to the column OID. For example, VLAN_MEMBER(4, ...) gives
// ".3.6.1.3.1.4", and every port column carries the none/tag/untag options. SetVlanColumnAccess
// indexes this array directly, so inserting or reordering an entry shifts every Col* position the
// class relies on.
const VtSNMPVariable VlanTableVars[] = {
    {VT_DEVICE_ROOT ".3.6.1.3.1.1", "dot11GroupVlanListIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".3.6.1.3.1.2", "dot11GroupVlanListVid", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.6.1.3.1.3", "dot11GroupVlanListName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    VLAN_MEMBER(4, "dot11GroupVlanListMgmt"),
    VLAN_MEMBER(5, "dot11GroupVlanListLan"),
    VLAN_MEMBER(6, "dot11GroupVlanListPrimary"),
    VLAN_MEMBER(7, "dot11GroupVlanListMssid1"),
    VLAN_MEMBER(8, "dot11GroupVlanListMssid2"),
    VLAN_MEMBER(9, "dot11GroupVlanListMssid3"),
    VLAN_MEMBER(10, "dot11GroupVlanListMssid4"),
    VLAN_MEMBER(11, "dot11GroupVlanListMssid5"),
    VLAN_MEMBER(12, "dot11GroupVlanListMssid6"),
    VLAN_MEMBER(13, "dot11GroupVlanListMssid7"),
    VLAN_MEMBER(14, "dot11GroupVlanListWds1"),
    VLAN_MEMBER(15, "dot11GroupVlanListWds2"),
    VLAN_MEMBER(16, "dot11GroupVlanListWds3"),
    VLAN_MEMBER(17, "dot11GroupVlanListWds4"),
    VLAN_MEMBER(18, "dot11GroupVlanListWds5"),
    VLAN_MEMBER(19, "dot11GroupVlanListWds6"),
    VLAN_MEMBER(20, "dot11GroupVlanListWds7"),
    VLAN_MEMBER(21, "dot11GroupVlanListWds8"),
    {VT_DEVICE_ROOT ".3.6.1.3.1.22", "dot11VlanListSurveydelete", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &VlanOptDelete},
    {nullptr, nullptr, 0, 0, nullptr},
};
#undef VLAN_MEMBER

// Only CB_PortListRefresh uses these options. FormCreate step 8 and RefreshPortList set it to item
// 1 before saving.
const VtOptionPair VlanRefreshTable[] = {{0, "nothing"}, {1, "refresh"}, {0, nullptr}};
const VtOptionList VlanOptRefresh(VlanRefreshTable);

// Scalar list: whether the device assigns the PVIDs itself.
const VtSNMPVariable VlanPvidAutoVars[] = {
    {VT_DEVICE_ROOT ".3.6.2.1", "dot11PvidAutoAssignStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &VlanOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Fixed list: the 18 PVIDs in port order.
#define VLAN_PVID(n, name) {VT_DEVICE_ROOT ".3.6.2.2.1." #n ".1", name, VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr}
// VLAN_PVID(n, name) adds a trailing ".1" instance. For example, VLAN_PVID(2, ...) gives
// ".3.6.2.2.1.2.1". FormCreate binds position i to PvidBoxes[i], so the entries must keep kPorts
// order.
const VtSNMPVariable VlanPvidVars[] = {
    VLAN_PVID(2, "dot11PvidSettingMgmt"),    VLAN_PVID(3, "dot11PvidSettingLan"),
    VLAN_PVID(4, "dot11PvidSettingPrimary"), VLAN_PVID(5, "dot11PvidSettingMssid1"),
    VLAN_PVID(6, "dot11PvidSettingMssid2"),  VLAN_PVID(7, "dot11PvidSettingMssid3"),
    VLAN_PVID(8, "dot11PvidSettingMssid4"),  VLAN_PVID(9, "dot11PvidSettingMssid5"),
    VLAN_PVID(10, "dot11PvidSettingMssid6"), VLAN_PVID(11, "dot11PvidSettingMssid7"),
    VLAN_PVID(12, "dot11PvidSettingWds1"),   VLAN_PVID(13, "dot11PvidSettingWds2"),
    VLAN_PVID(14, "dot11PvidSettingWds3"),   VLAN_PVID(15, "dot11PvidSettingWds4"),
    VLAN_PVID(16, "dot11PvidSettingWds5"),   VLAN_PVID(17, "dot11PvidSettingWds6"),
    VLAN_PVID(18, "dot11PvidSettingWds7"),   VLAN_PVID(19, "dot11PvidSettingWds8"),
    {nullptr, nullptr, 0, 0, nullptr},
};
#undef VLAN_PVID

// Scalar list: writing "refresh" makes the device recompute its port table.
const VtSNMPVariable VlanRefreshVars[] = {
    {VT_DEVICE_ROOT ".3.6.3.1", "dot11PortListRefresh", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &VlanOptRefresh},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table list, one key: per port (in port order) the VIDs it carries tagged
// and untagged, as text, and its name. Positions are TFM_VlanSetting::PortCol*.
const VtSNMPVariable VlanPortTableVars[] = {
    {VT_DEVICE_ROOT ".3.6.3.2.1.1", "dot11PortListIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".3.6.3.2.1.2", "dot11PortListTagVid", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.6.3.2.1.3", "dot11PortListUntagVid", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.6.3.2.1.4", "dot11PortLisPortName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Both values go into Request.Timeout. The longer one is used for the VLAN table, the port table
// and every blocking request.
constexpr int kApModeTimeout = 2000;  // 20 s per try
constexpr int kVlanTimeout = 10000;   // 100 s per try
// The length limits are applied in FormCreate. Four digits hold any VID up to kMaxVid but also
// allow 4095 .. 9999, which the range checks then reject.
constexpr int kVidMaxLength = 4;
constexpr int kNameMaxLength = 32;
constexpr int kPvidMaxLength = 4;
// This is the upper bound in both CheckVlanInput and CheckPvidInput. The lower bound there is 1,
// so 0 is rejected as well.
constexpr int kMaxVid = 4094;
// The order in which PVID Save checks the boxes (and the PVID page shows
// them, reading down its columns).
constexpr int kPvidCheckOrder[TFM_VlanSetting::PortCount] = {0, 1, 2,  3,  4,  5,  10, 11, 12,
                                                             13, 6, 7, 8, 9, 14, 15, 16, 17};

// Items of CB_APMode (dot11ApMode 1 .. 4) and CB_LimitVidStatus.
enum { ApAccessPoint = 0, ApWdsWithAp = 1, ApWds = 2, ApWirelessClient = 3 };
// These values are item indices of CB_LimitVidStatus, in the order of VlanLimitTable.
enum { LimitDisable = 0, LimitVlanId = 1, LimitIpAddress = 2, LimitBoth = 3 };
// Groups of the Add/Edit page and columns of its radio buttons.
enum { GroupPort = 0, GroupMssid = 1, GroupWds = 2 };
// The column picks the radio in CheckGroup, the "All" button in allButtons[g][c] and grid column c
// + 1.
enum { ColumnUntag = 0, ColumnTag = 1, ColumnNot = 2 };

// The 18 ports in port order, with the controls that stand for them.
struct PortDef {
    // This text also names the port in the visible VLAN list's member columns and labels its PVID
    // box.
    const char* name;     // as the lists show it
    // The stem also forms the frame name "GB_<stem>" and the hidden box name "CB_Port<stem>".
    const char* stem;     // RB_<stem>Untag, RB_<stem>Tag, RB_<stem>Not
    // This is the object name given to the port's PVID edit in BuildPvidPage.
    const char* pvidBox;  // Ed_Pvid...
    // The group chooses the port's group box, its block in the tab order, and whether LockRule
    // disables its Tag button.
    int group;
    // These are pointers to members, so BuildEditPage can store each new button in its named
    // member as well as in Radios.
    QRadioButton* TFM_VlanSetting::*untag;
    QRadioButton* TFM_VlanSetting::*tag;
    QRadioButton* TFM_VlanSetting::*notMember;
    // BuildPvidPage stores the port's PVID edit through this pointer.
    VtEdit* TFM_VlanSetting::*pvid;
};

// For example, PORT("S-1", MssidS1, MssidS1, GroupMssid) gives stem "MssidS1", box name
// "Ed_PvidMssidS1", and the members RB_MssidS1Untag, RB_MssidS1Tag, RB_MssidS1Not and
// Ed_PvidMssidS1.
#define PORT(name, stem, pvid, group)                                                                  \
    {name, #stem, "Ed_Pvid" #pvid, group, &TFM_VlanSetting::RB_##stem##Untag,                         \
     &TFM_VlanSetting::RB_##stem##Tag, &TFM_VlanSetting::RB_##stem##Not, &TFM_VlanSetting::Ed_Pvid##pvid}
// The index into this array is the port index everywhere. Radios, PortBoxes, PvidBoxes, the
// VlanPvidVars positions, ColFirstPort + i and the rows of the device's port table all follow it.
const PortDef kPorts[TFM_VlanSetting::PortCount] = {
    PORT("Mgmt", PortMgmt, Mgmt, GroupPort),
    PORT("LAN", PortLan, Lan, GroupPort),
    PORT("Primary", MssidPrimary, MssidPrimary, GroupMssid),
    PORT("S-1", MssidS1, MssidS1, GroupMssid),
    PORT("S-2", MssidS2, MssidS2, GroupMssid),
    PORT("S-3", MssidS3, MssidS3, GroupMssid),
    PORT("S-4", MssidS4, MssidS4, GroupMssid),
    PORT("S-5", MssidS5, MssidS5, GroupMssid),
    PORT("S-6", MssidS6, MssidS6, GroupMssid),
    PORT("S-7", MssidS7, MssidS7, GroupMssid),
    PORT("W-1", WdsW1, WdsW1, GroupWds),
    PORT("W-2", WdsW2, WdsW2, GroupWds),
    PORT("W-3", WdsW3, WdsW3, GroupWds),
    PORT("W-4", WdsW4, WdsW4, GroupWds),
    PORT("W-5", WdsW5, WdsW5, GroupWds),
    PORT("W-6", WdsW6, WdsW6, GroupWds),
    PORT("W-7", WdsW7, WdsW7, GroupWds),
    PORT("W-8", WdsW8, WdsW8, GroupWds),
};
#undef PORT

// Width of one radio column (head, radio buttons, "All" button).
constexpr int kRadioColumnWidth = 84;

// The page has no parent yet. addTab in BuildForm reparents it to the tab widget.
QWidget* newPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    return page;
}

// Adds the captions in the given order. BuildForm passes an empty column list for the hidden
// holders.
VtListView* newList(QWidget* parent, const char* name, std::initializer_list<std::pair<const char*, int>> columns)
{
    auto* list = new VtListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setReportStyle();
    for (const auto& [caption, width] : columns)
        list->addColumn(QString::fromLatin1(caption), width);
    return list;
}

// A VID or PVID as the user typed it: decimal digits only; 0 otherwise.
int decimalValue(const QString& text)
{
    // Empty text gives 0. Text longer than nine characters gives -1, because nine digits always
    // fit an int. Any non-digit gives 0. For example, "4094" gives 4094, "12a" gives 0 and ten
    // digits give -1. Both 0 and -1 fail every 1 .. 4094 range check.
    if (text.isEmpty() || text.size() > 9)
        return text.isEmpty() ? 0 : -1;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return text.toInt();
}

// Looks at UTF-16 code units, so each half of a surrogate pair also counts as above 127.
// CheckVlanInput uses this to reject VLAN names.
bool hasNonAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 127)
            return true;
    return false;
}

}  // namespace

// BuildForm must come first, because FormCreate binds the requests to widgets that BuildForm
// creates.
TFM_VlanSetting::TFM_VlanSetting(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_VlanSetting"));
    BuildForm();
    FormCreate();
}

TFM_VlanSetting::~TFM_VlanSetting()
{
    // The list view is a child and still exists here, so the filters that point back at the form
    // are removed first.
    LV_VlanListUser->viewport()->removeEventFilter(this);
    LV_VlanListUser->removeEventFilter(this);
    // The requests are children of the form and may still wait for answers:
    // nothing may call back into the form once it is going.
    for (VtSNMPRequest2Edits* r : {ApModeRequest, LimitRequest, StatusRequest, PvidAutoRequest, PvidRequest,
                                   RefreshRequest, PortRequest, VlanRequest}) {
        // Only these callbacks are cleared. The requests themselves are deleted later with the
        // form's children.
        r->OnLoadDone = nullptr;
        r->OnSaveDone = nullptr;
        r->Request.OnResult = nullptr;
    }
}

// ---------------------------------------------------------------------------
// The form

void TFM_VlanSetting::BuildForm()
{
    // The visible top row holds the switch, the mode label and Save. The status bar has one
    // 400-pixel panel, and every message goes to panel 0.
    CB_VlanStatus = ScreenForm::newList(this, "CB_VlanStatus");
    CB_VlanStatus->addItems({QStringLiteral("Disable"), QStringLiteral("Enable")});
    LB_VlanMode = new QLabel(this);
    LB_VlanMode->setObjectName(QStringLiteral("LB_VlanMode"));
    LB_VlanMode->setMinimumWidth(60);
    Btn_Save = ScreenForm::newButton(this, "Btn_Save", QStringLiteral("Save"));
    StatusBar = ScreenForm::newStatusBar(this);
    StatusBar->addPanel(400);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(BuildVlanListPage(), QStringLiteral("VLAN List"));
    PageControl1->addTab(BuildPortListPage(), QStringLiteral("Port List"));
    PageControl1->addTab(BuildEditPage(), QStringLiteral("Add/Edit VLAN"));
    PageControl1->addTab(BuildPvidPage(), QStringLiteral("PVID Setting"));
    // This is set before currentChanged is connected below, so PageControl1Change does not run
    // while the form is being built.
    PageControl1->setCurrentIndex(PageVlanList);

    // Hidden holders, outside the layout.
    using ScreenForm::hidden;
    // These widgets are never shown. The requests bind to them, and the visible lists and radio
    // buttons are derived from or copied into them.
    LV_VlanList = hidden(newList(this, "LV_VlanList", {}));
    LV_PortList = hidden(newList(this, "LV_PortList", {}));
    LB_Index = hidden(new QLabel(this));
    LB_Index->setObjectName(QStringLiteral("LB_Index"));
    // For example, port 3 gets a box named "CB_PortMssidS1". Position i of the hidden boxes
    // matches column ColFirstPort + i.
    for (int i = 0; i < PortCount; ++i)
        PortBoxes[i] = hidden(ScreenForm::newList(this, (QByteArray("CB_Port") + kPorts[i].stem).constData()));
    CB_VlanItemDel = hidden(ScreenForm::newList(this, "CB_VlanItemDel"));
    CB_PortListRefresh = hidden(ScreenForm::newList(this, "CB_PortListRefresh"));
    CB_VlanMode = hidden(ScreenForm::newList(this, "CB_VlanMode"));
    CB_APMode = hidden(ScreenForm::newList(this, "CB_APMode"));
    CB_LimitVidStatus = hidden(ScreenForm::newList(this, "CB_LimitVidStatus"));
    Btn_VlanApply = hidden(ScreenForm::newButton(TabSheet_EditVlan, "Btn_VlanApply", QStringLiteral("Save")));
    Btn_VlanApply->setEnabled(false);

    auto* grid = new QGridLayout;
    auto* top = new QHBoxLayout;
    QGridLayout* statusRow = ScreenForm::newFieldGrid();
    ScreenForm::addRow(statusRow, 0, QStringLiteral(" VLAN Status  :"), CB_VlanStatus);
    ScreenForm::addRow(statusRow, 1, QStringLiteral(" VLAN Mode  : "), LB_VlanMode);
    top->addLayout(statusRow);
    top->addStretch(1);
    top->addWidget(Btn_Save, 0, Qt::AlignBottom);
    grid->addLayout(top, 0, 0);
    grid->addWidget(PageControl1, 1, 0);
    ScreenForm::layOut(this, grid, {}, StatusBar);

    // Tab order runs over the top row, the list page, the VID and name boxes, then, for each
    // group, its ports' three radios in kPorts order followed by that group's three "All" buttons,
    // then the Add/Edit Save, the PVID page's controls, and the PVID boxes in kPvidCheckOrder.
    std::vector<QWidget*> order = {CB_VlanStatus, Btn_Save, PageControl1, LV_VlanListUser, Btn_VlanEdit,
                                   Btn_VlanDelete, LV_PortListUser, Ed_VlanID, Ed_VlanName};
    for (int group = GroupPort; group <= GroupWds; ++group) {
        for (int i = 0; i < PortCount; ++i)
            if (kPorts[i].group == group)
                order.insert(order.end(), {Radios[i].Untag, Radios[i].Tag, Radios[i].Not});
        const std::array<std::array<QPushButton*, 3>, 3> all = {{
            {Btn_VlanPortUntagAll, Btn_VlanPortTagAll, Btn_VlanPortNotAll},
            {Btn_VlanMssidUntagAll, Btn_VlanMssidTagAll, Btn_VlanMssidNotAll},
            {Btn_VlanWdsUntagAll, Btn_VlanWdsTagAll, Btn_VlanWdsNotAll},
        }};
        order.insert(order.end(), all[group].begin(), all[group].end());
    }
    order.insert(order.end(), {AddButton, CB_PvidAutoStatus, Btn_PvidApply});
    for (int i : kPvidCheckOrder)
        order.push_back(PvidBoxes[i]);
    // Chains each pair of neighbours, so order[0] leads to order[1], order[1] to order[2], and so
    // on.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\ VLAN"));
    ScreenForm::centreOnMainWindow(this);

    // activated: the user's choices only, not what a load shows.
    connect(CB_VlanStatus, &QComboBox::activated, this, &TFM_VlanSetting::CB_VlanStatusChange);
    connect(CB_PvidAutoStatus, &QComboBox::activated, this, &TFM_VlanSetting::CB_PvidAutoStatusChange);
    // The flag is set by ShowPage. Page switches made by the code therefore neither clear the edit
    // boxes nor refresh the port list.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!showingPage_)
            PageControl1Change();
    });
    connect(Btn_Save, &QPushButton::clicked, this, &TFM_VlanSetting::Btn_SaveClick);
    connect(Btn_VlanEdit, &QPushButton::clicked, this, &TFM_VlanSetting::Btn_VlanEditClick);
    connect(Btn_VlanDelete, &QPushButton::clicked, this, &TFM_VlanSetting::Btn_VlanDeleteClick);
    connect(AddButton, &QPushButton::clicked, this, &TFM_VlanSetting::AddButtonClick);
    connect(Btn_PvidApply, &QPushButton::clicked, this, &TFM_VlanSetting::Btn_PvidApplyClick);
    // A click on the list (an entry or the empty space below the entries)
    // and moving through it with the keys.
    LV_VlanListUser->viewport()->installEventFilter(this);
    LV_VlanListUser->installEventFilter(this);
}

QWidget* TFM_VlanSetting::BuildVlanListPage()
{
    TabSheet_VlanList = newPage("TabSheet_VlanList");
    // These are the visible list's columns. RebuildVlanList fills them as VID, name, untagged
    // ports and tagged ports.
    LV_VlanListUser = newList(TabSheet_VlanList, "LV_VlanListUser",
                              {{"VID", 30}, {"VLAN Name ", 100}, {"Untag VLAN Ports ", 205}, {"Tag VLAN Ports ", 205}});
    LV_VlanListUser->setMinimumSize(560, 300);
    Btn_VlanEdit = ScreenForm::newButton(TabSheet_VlanList, "Btn_VlanEdit", QStringLiteral("Edit"));
    Btn_VlanDelete = ScreenForm::newButton(TabSheet_VlanList, "Btn_VlanDelete", QStringLiteral("Delete"));

    auto* box = new QVBoxLayout(TabSheet_VlanList);
    box->addWidget(LV_VlanListUser);
    box->addLayout(ScreenForm::newButtonRow({Btn_VlanEdit, Btn_VlanDelete}, Qt::AlignRight));
    return TabSheet_VlanList;
}

QWidget* TFM_VlanSetting::BuildPortListPage()
{
    TabSheet_PortList = newPage("TabSheet_PortList");
    LV_PortListUser = newList(TabSheet_PortList, "LV_PortListUser",
                              {{"Port Name ", 100}, {"Tag VID", 200}, {"Untag VID ", 200}, {"PVID ", 40}});
    auto* box = new QVBoxLayout(TabSheet_PortList);
    box->addWidget(LV_PortListUser);
    return TabSheet_PortList;
}

// Each group box gets its own grid. Row 0 holds the column heads in columns 1-3, then comes one
// row per port, and the last row holds the "All" buttons. Column 0 holds the port names, and
// column 4 takes up spare width.
QWidget* TFM_VlanSetting::BuildEditPage()
{
    TabSheet_EditVlan = newPage("TabSheet_EditVlan");
    Ed_VlanID = ScreenForm::newEdit(TabSheet_EditVlan, "Ed_VlanID", 60);
    Ed_VlanName = ScreenForm::newEdit(TabSheet_EditVlan, "Ed_VlanName", 220);
    AddButton = ScreenForm::newButton(TabSheet_EditVlan, "AddButton", QStringLiteral("Save"));

    GB_Port = ScreenForm::newGroup(TabSheet_EditVlan, "GB_Port", QStringLiteral("Port"));
    GB_MssidPort = ScreenForm::newGroup(TabSheet_EditVlan, "GB_MssidPort", QStringLiteral("MSSID Port"));
    GB_WdsPort = ScreenForm::newGroup(TabSheet_EditVlan, "GB_WdsPort", QStringLiteral("WDS Port"));
    QGroupBox* const groups[] = {GB_Port, GB_MssidPort, GB_WdsPort};

    // Column heads, then one row per port, then the "All" buttons.
    std::array<QGridLayout*, 3> grids{};
    std::array<int, 3> rows{};
    for (int g = GroupPort; g <= GroupWds; ++g) {
        grids[g] = new QGridLayout(groups[g]);
        grids[g]->setHorizontalSpacing(0);
        // Starts at column 1 because column 0 holds the port names.
        int c = 1;
        for (const char* head : {"Untag", "Tag", "Not Member"}) {
            auto* label = new QLabel(QString::fromLatin1(head), groups[g]);
            label->setFixedWidth(kRadioColumnWidth);
            grids[g]->addWidget(label, 0, c++);
        }
        rows[g] = 1;
    }
    for (int i = 0; i < PortCount; ++i) {
        const PortDef& port = kPorts[i];
        QGroupBox* group = groups[port.group];
        // The port's three buttons in a frame of their own: they exclude
        // each other and nothing else.
        auto* frame = new QWidget(group);
        // For example, the frame of port 0 is named "GB_PortMgmt".
        frame->setObjectName(QStringLiteral("GB_%1").arg(QLatin1String(port.stem)));
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        QRadioButton* buttons[3];
        const char* suffixes[] = {"Untag", "Tag", "Not"};
        for (int c = 0; c < 3; ++c) {
            buttons[c] = new QRadioButton(frame);
            buttons[c]->setObjectName(
                QStringLiteral("RB_%1%2").arg(QLatin1String(port.stem), QLatin1String(suffixes[c])));
            // As wide as its mark, so that a click beside it misses it as
            // it would beside a captioned button.
            const int mark = buttons[c]->sizeHint().width();
            buttons[c]->setFixedWidth(mark);
            row->addWidget(buttons[c]);
            // The spacing pads each button to kRadioColumnWidth so it sits under its head label.
            // For example, a 20-pixel mark gets 64 pixels of space after it.
            row->addSpacing(kRadioColumnWidth - mark);
        }
        // The rest of the code reaches the buttons through Radios. The member pointers also fill
        // the named RB_ members.
        Radios[i] = {buttons[0], buttons[1], buttons[2]};
        this->*port.untag = buttons[0];
        this->*port.tag = buttons[1];
        this->*port.notMember = buttons[2];
        // Rows count per group from 1. The two Port ports take rows 1-2 with their "All" row at 3.
        // The eight MSSID ports and the eight WDS ports each take rows 1-8 with "All" at row 9.
        const int r = rows[port.group]++;
        auto* name = new QLabel(QString::fromLatin1(port.name), group);
        name->setMinimumWidth(60);
        name->setBuddy(buttons[0]);
        grids[port.group]->addWidget(name, r, 0);
        // The frame spans columns 1-3, so its three padded buttons line up under the three heads.
        grids[port.group]->addWidget(frame, r, 1, 1, 3);
    }
    QPushButton** const allButtons[3][3] = {
        {&Btn_VlanPortUntagAll, &Btn_VlanPortTagAll, &Btn_VlanPortNotAll},
        {&Btn_VlanMssidUntagAll, &Btn_VlanMssidTagAll, &Btn_VlanMssidNotAll},
        {&Btn_VlanWdsUntagAll, &Btn_VlanWdsTagAll, &Btn_VlanWdsNotAll},
    };
    const char* const allNames[3][3] = {
        {"Btn_VlanPortUntagAll", "Btn_VlanPortTagAll", "Btn_VlanPortNotAll"},
        {"Btn_VlanMssidUntagAll", "Btn_VlanMssidTagAll", "Btn_VlanMssidNotAll"},
        {"Btn_VlanWdsUntagAll", "Btn_VlanWdsTagAll", "Btn_VlanWdsNotAll"},
    };
    for (int g = GroupPort; g <= GroupWds; ++g)
        for (int c = ColumnUntag; c <= ColumnNot; ++c) {
            QPushButton* all = ScreenForm::newButton(groups[g], allNames[g][c], QStringLiteral("All"));
            // Each "All" button is 60 pixels wide (84 - 24) and sits at the left of its column.
            all->setFixedWidth(kRadioColumnWidth - 24);
            *allButtons[g][c] = all;
            grids[g]->addWidget(all, rows[g], c + 1, Qt::AlignLeft);
            // Group and column are captured by value, so each of the nine buttons calls
            // AllButtonClick with its own pair.
            connect(all, &QPushButton::clicked, this, [this, g, c] { AllButtonClick(g, c); });
        }
    for (QGridLayout* grid : grids)
        grid->setColumnStretch(4, 1);

    QGridLayout* fields = ScreenForm::newFieldGrid();
    ScreenForm::addRow(fields, 0, QStringLiteral(" VLAN ID (VID)"), Ed_VlanID);
    ScreenForm::addRow(fields, 1, QStringLiteral("VLAN Name"), Ed_VlanName);
    fields->setColumnStretch(2, 1);
    for (QWidget* w : {static_cast<QWidget*>(Ed_VlanID), static_cast<QWidget*>(Ed_VlanName)})
        fields->setAlignment(w, Qt::AlignLeft);

    auto* left = new QVBoxLayout;
    left->addWidget(GB_Port);
    left->addWidget(GB_MssidPort);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(GB_WdsPort);
    right->addStretch(1);
    right->addLayout(ScreenForm::newButtonRow({AddButton}, Qt::AlignRight));
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* box = new QVBoxLayout(TabSheet_EditVlan);
    box->addLayout(fields);
    box->addLayout(columns);
    return TabSheet_EditVlan;
}

QWidget* TFM_VlanSetting::BuildPvidPage()
{
    TabSheet_PvidSetting = newPage("TabSheet_PvidSetting");
    CB_PvidAutoStatus = ScreenForm::newList(TabSheet_PvidSetting, "CB_PvidAutoStatus");
    CB_PvidAutoStatus->addItems({QStringLiteral("Disable"), QStringLiteral("Enable")});
    Btn_PvidApply = ScreenForm::newButton(TabSheet_PvidSetting, "Btn_PvidApply", QStringLiteral("Save"));

    auto* autoRow = new QHBoxLayout;
    QGridLayout* autoGrid = ScreenForm::newFieldGrid();
    ScreenForm::addRow(autoGrid, 0, QStringLiteral(" PVID Auto Assign Status  "), CB_PvidAutoStatus);
    autoRow->addLayout(autoGrid);
    autoRow->addStretch(1);
    autoRow->addWidget(Btn_PvidApply);

    // Three columns read top to bottom: Mgmt .. S-3, W-1 .. W-4 S-4 S-5,
    // S-6 S-7 W-5 .. W-8 (the order in which Save checks the boxes).
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Entry k of kPvidCheckOrder goes to row k % 6, in a column block starting at (k / 6) * 4. For
    // example, k = 6 is W-1 at row 0, columns 4-6, and k = 10 is S-4 at row 4 of the same block.
    // Each block holds a name, a "PVID" caption, the box and a spacer column of at least 24
    // pixels.
    for (int k = 0; k < PortCount; ++k) {
        const int i = kPvidCheckOrder[k];
        VtEdit* box = ScreenForm::newEdit(TabSheet_PvidSetting, kPorts[i].pvidBox, 50);
        box->setMaximumWidth(60);
        // The box is stored by port index i, not by k, so PvidBoxes keeps VlanPvidVars order while
        // the page shows the reading order.
        PvidBoxes[i] = box;
        this->*kPorts[i].pvid = box;
        const int row = k % 6;
        const int column = (k / 6) * 4;
        grid->addWidget(new QLabel(QString::fromLatin1(kPorts[i].name), TabSheet_PvidSetting), row, column);
        auto* caption = new QLabel(QStringLiteral("PVID"), TabSheet_PvidSetting);
        caption->setBuddy(box);
        grid->addWidget(caption, row, column + 1);
        grid->addWidget(box, row, column + 2);
        grid->setColumnMinimumWidth(column + 3, 24);
    }
    // Column 12 lies past the three blocks (0-3, 4-7 and 8-11), so spare width collects at the
    // right.
    grid->setColumnStretch(12, 1);

    auto* box = new QVBoxLayout(TabSheet_PvidSetting);
    box->addLayout(autoRow);
    box->addSpacing(12);
    box->addLayout(grid);
    box->addStretch(1);
    return TabSheet_PvidSetting;
}

// ---------------------------------------------------------------------------
// Opening

VtSNMPRequest2Edits* TFM_VlanSetting::NewBlockingRequest(bool reportsToStatusBar)
{
    // Asynchronous is switched off, so Load and Save finish before they return and their boolean
    // results can be tested by the callers.
    auto* request = new VtSNMPRequest2Edits(this);
    request->Asynchronous = false;
    request->Request.Timeout = kVlanTimeout;
    if (reportsToStatusBar) {
        // Only non-zero result codes are written to the status panel, together with the request's
        // kind and message.
        request->Request.OnResult = [this, request](VtSNMPError* result) {
            if (result->Code != 0)
                VtWriteResultLog(StatusBar->panel(0), request->Kind(), result->Message);
        };
        request->SetLogTarget(StatusBar->panel(0));
    }
    return request;
}

void TFM_VlanSetting::FormCreate()
{
    // Every object exists whatever happens below, so no handler meets a
    // missing request.
    ApModeRequest = new VtSNMPRequest2Edits(this);
    // LimitRequest is the only blocking request made without reporting, so it gets neither the
    // result logger nor a log target.
    LimitRequest = NewBlockingRequest(false);
    StatusRequest = NewBlockingRequest(true);
    PvidAutoRequest = NewBlockingRequest(true);
    PvidRequest = NewBlockingRequest(true);
    RefreshRequest = NewBlockingRequest(true);
    PortRequest = new VtSNMPRequest2Edits(this);
    VlanRequest = new VtSNMPRequest2Edits(this);

    // 1.
    Btn_VlanEdit->setEnabled(false);
    Btn_VlanDelete->setEnabled(false);
    Editing = false;

    // 2. The access point's mode, read alone.
    ScreenForm::guarded(StatusBar, [this] {
        // Only variable 0 is bound. Its item index in CB_APMode is compared with ApAccessPoint ..
        // ApWirelessClient by WirelessClient and ShowEnablingWarnings.
        ApModeRequest->Request.VarList = VtSNMPVarList(MainApModeVars, MVT_SV);
        // This timeout is shorter than the others.
        ApModeRequest->Request.Timeout = kApModeTimeout;
        ApModeRequest->BindComboBox(0, CB_APMode);
        ApModeRequest->SetLogTarget(StatusBar->panel(0));
        ApModeRequest->Load();
    });
    // 3.
    ScreenForm::guarded(StatusBar, [this] {
        LimitRequest->Request.VarList = VtSNMPVarList(VlanLimitVars, SVT_SV);
        LimitRequest->BindComboBox(0, CB_LimitVidStatus);
        LimitRequest->Load();
    });
    // 4.
    ScreenForm::guarded(StatusBar, [this] {
        StatusRequest->Request.VarList = VtSNMPVarList(VlanStatusVars, SVT_SV);
        StatusRequest->BindComboBox(0, CB_VlanStatus);
        StatusRequest->BindComboBox(1, CB_VlanMode);
        // The label is set only when the load returns true. Otherwise it keeps the empty text it
        // was created with.
        if (StatusRequest->Load())
            LB_VlanMode->setText(CB_VlanMode->currentIndex() == 0 ? QStringLiteral("Static")
                                                                  : QStringLiteral("Dynamic"));
    });
    // 5.
    ScreenForm::guarded(StatusBar, [this] {
        PvidAutoRequest->Request.VarList = VtSNMPVarList(VlanPvidAutoVars, SVT_SV);
        PvidAutoRequest->BindComboBox(0, CB_PvidAutoStatus);
        // The PVID boxes are locked or unlocked only after the auto-assign status has actually
        // been read.
        if (PvidAutoRequest->Load())
            PvidAutoRule();
    });
    // 6.
    ScreenForm::guarded(StatusBar, [this] {
        PvidRequest->Request.VarList = VtSNMPVarList(VlanPvidVars, MVT_SV);
        for (int i = 0; i < PortCount; ++i)
            PvidRequest->BindFormatted(i, QStringLiteral("%s"), PvidBoxes[i]);
        PvidRequest->Load();
    });
    // 7.
    ScreenForm::guarded(StatusBar, [this] {
        RefreshRequest->Request.VarList = VtSNMPVarList(VlanRefreshVars, SVT_SV);
        RefreshRequest->BindComboBox(0, CB_PortListRefresh);
        RefreshRequest->Load();
    });
    // 8. The device recomputes its port table, which is then walked into
    // its hidden list.
    ScreenForm::guarded(StatusBar, [this] {
        PortRequest->Request.VarList = VtSNMPVarList(VlanPortTableVars, MVT_UMV, 1);
        PortRequest->Request.Timeout = kVlanTimeout;
        PortRequest->OnLoadDone = [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { PortWalkDone(s, r); };
        PortRequest->BindListView(LV_PortList);
        PortRequest->SetLogTarget(StatusBar->panel(0));
        // Index 1 means "refresh". The write of the refresh variable comes before the walk, so the
        // walk reads the recomputed table. The write's result is not tested here, whereas
        // RefreshPortList walks only after a successful write.
        CB_PortListRefresh->setCurrentIndex(1);
        RefreshRequest->Save(true, true);
        PortRequest->Load();
    });
    // 9. The VLAN table into its hidden list; a selected row fills the
    // Add/Edit page's boxes and the port boxes.
    ScreenForm::guarded(StatusBar, [this] {
        VlanRequest->Request.VarList = VtSNMPVarList(VlanTableVars, MVT_UMV, 1);
        VlanRequest->Request.Timeout = kVlanTimeout;
        VlanRequest->OnLoadDone = [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { VlanWalkDone(s, r); };
        VlanRequest->OnSaveDone = [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { VlanWriteDone(s, r); };
        VlanRequest->BindListView(LV_VlanList);
        // The selected row of LV_VlanList shows in LB_Index, Ed_VlanID, Ed_VlanName, the port
        // boxes and CB_VlanItemDel. AddButtonClick and Btn_VlanDeleteClick fill these controls and
        // then save VlanRequest for that row.
        VlanRequest->BindControl(ColIndex, LB_Index);
        VlanRequest->BindFormatted(ColVid, QStringLiteral("%u"), Ed_VlanID);
        VlanRequest->BindFormatted(ColName, QStringLiteral("%s"), Ed_VlanName);
        for (int i = 0; i < PortCount; ++i)
            VlanRequest->BindComboBox(ColFirstPort + i, PortBoxes[i]);
        VlanRequest->BindComboBox(ColDelete, CB_VlanItemDel);
        VlanRequest->SetLogTarget(StatusBar->panel(0));
        VlanRequest->Load();
    });

    // 10.
    StatusRule();
    Ed_VlanID->clear();
    Ed_VlanName->clear();
    // A new VLAN starts with every port untagged.
    CheckAllPorts(ColumnUntag);
    ScreenForm::setMaxLength(Ed_VlanID, kVidMaxLength);
    ScreenForm::setMaxLength(Ed_VlanName, kNameMaxLength);
    for (VtEdit* box : PvidBoxes)
        ScreenForm::setMaxLength(box, kPvidMaxLength);
    // 11.
    WarningPending = true;
}

// ---------------------------------------------------------------------------
// Completions

void TFM_VlanSetting::VlanWalkDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // On failure only the message is shown. The visible list, the slot and the buttons stay as
    // they were.
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        return;
    }
    EntryMode = EntryNew;
    RebuildVlanList();
    // The visible list holds only the slots in use, so its row count is the number of VLANs
    // defined.
    VlansInUse = LV_VlanListUser->rowCount();
    if (Enabled()) {
        if (VlansInUse < MaxVlans) {
            // Preselects the first free slot, so a Save on the Add/Edit page writes a new VLAN
            // there. The boxes are cleared afterwards because showing the slot fills them from its
            // cells.
            SelectNextFreeSlot();
            Ed_VlanID->clear();
            Ed_VlanName->clear();
        } else {
            // With every slot used, EntryFull is set and no slot is selected for a new entry.
            EntryMode = EntryFull;
        }
    }
    // ShowPage keeps PageControl1Change from running, so this switch does not clear the boxes or
    // refresh the port list.
    ShowPage(PageVlanList);
    Btn_VlanEdit->setEnabled(false);
    Btn_VlanDelete->setEnabled(false);
    ShowStatus(QStringLiteral("Get OK!"));
}

void TFM_VlanSetting::PortWalkDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        return;
    }
    RebuildPortList();
    ShowStatus(QStringLiteral("Get OK!"));
}

void TFM_VlanSetting::VlanWriteDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // Whatever the answer, the next walk reads every column again (a
    // column left switched off would be missing from the hidden list).
    SetVlanColumnAccess(ColVid, ColDelete, VT_ACCESS_READWRITE);
    // The column access is restored before the result is checked, so a failed write also leaves
    // every column readable.
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        return;
    }
    // The binding walks the table again right after this.
    ShowStatus(QStringLiteral("Get OK!"));
}

// ---------------------------------------------------------------------------
// Rules

bool TFM_VlanSetting::Enabled() const
{
    // Item 1 is "Enable", both in the items added in BuildForm and in VlanOptDisableEnable.
    return CB_VlanStatus->currentIndex() == 1;
}

bool TFM_VlanSetting::Dynamic() const
{
    // Item 1 of CB_VlanMode is "dynamic".
    return CB_VlanMode->currentIndex() == 1;
}

bool TFM_VlanSetting::WirelessClient() const
{
    // Index 3 is the fourth AP mode item, dot11ApMode value 4.
    return CB_APMode->currentIndex() == ApWirelessClient;
}

void TFM_VlanSetting::StatusRule()
{
    // While an entry is being edited its slot stays selected. Otherwise the count is taken again
    // and, with the switch on, a free slot is chosen or EntryFull is set.
    if (!Editing) {
        VlansInUse = LV_VlanListUser->rowCount();
        if (Enabled()) {
            if (VlansInUse < MaxVlans) {
                SelectNextFreeSlot();
                // Selecting the slot fills the bound boxes from its cells, so they are cleared for
                // a new entry.
                Ed_VlanID->clear();
                Ed_VlanName->clear();
                EntryMode = EntryNew;
            } else {
                EntryMode = EntryFull;
            }
        }
    }
    // LockRule runs after any slot selection, because showing a row enables the controls bound to
    // it.
    LockRule();
    if (!Dynamic() && Enabled() && !Editing) {
        Ed_VlanID->clear();
        Ed_VlanName->clear();
    }
    // The warnings wait for the switch to be turned on, whatever the user
    // looks at before.
    if (WarningPending && Enabled()) {
        // The limit is read again first, so the warning reflects the current limit setting.
        ScreenForm::guarded(StatusBar, [this] { LimitRequest->Load(); });
        ShowEnablingWarnings();
        WarningPending = false;
    }
}

// There are three cases. In dynamic mode everything, including the PVID boxes and the PVID Save,
// is disabled. With the switch off in static mode the same happens except for the PVID Save. With
// the switch on in static mode the editing controls are enabled, with exceptions for the VID box,
// the PVID boxes and the SSID Tag column. Btn_VlanEdit and Btn_VlanDelete are left to their
// callers.
void TFM_VlanSetting::LockRule()
{
    std::vector<QWidget*> radios;
    for (const PortRadios& r : Radios)
        radios.insert(radios.end(), {r.Untag, r.Tag, r.Not});
    const std::initializer_list<QWidget*> allButtons = {
        Btn_VlanPortUntagAll,  Btn_VlanPortTagAll,  Btn_VlanPortNotAll, Btn_VlanMssidUntagAll, Btn_VlanMssidTagAll,
        Btn_VlanMssidNotAll, Btn_VlanWdsUntagAll, Btn_VlanWdsTagAll, Btn_VlanWdsNotAll};
    auto setEditing = [&](bool enabled) {
        ScreenForm::setEnabled({AddButton, CB_PvidAutoStatus, Ed_VlanID, Ed_VlanName}, enabled);
        for (QWidget* w : radios)
            w->setEnabled(enabled);
        ScreenForm::setEnabled(allButtons, enabled);
    };

    if (Dynamic()) {
        // The device assigns the VLANs: nothing here can be changed.
        setEditing(false);
        for (VtEdit* box : PvidBoxes)
            box->setEnabled(false);
        Btn_PvidApply->setEnabled(false);
        return;
    }
    // The PVID Save stays usable with VLANs off, because Btn_PvidApplyClick's disabled branch
    // writes the switch alone.
    Btn_PvidApply->setEnabled(true);
    if (!Enabled()) {
        setEditing(false);
        for (VtEdit* box : PvidBoxes)
            box->setEnabled(false);
        return;
    }
    setEditing(true);
    // PvidAutoRule decides whether the PVID boxes are enabled, after setEditing has enabled the
    // rest.
    PvidAutoRule();
    // While an existing entry is edited its VID is fixed, because the VID also identifies the
    // entry in CheckVlanInput's duplicate test.
    Ed_VlanID->setEnabled(!Editing);
    // SSID ports can never be tagged members while VLANs are on.
    for (int i = 0; i < PortCount; ++i)
        if (kPorts[i].group == GroupMssid)
            Radios[i].Tag->setEnabled(false);
    Btn_VlanMssidTagAll->setEnabled(false);
}

void TFM_VlanSetting::PvidAutoRule()
{
    // The boxes are locked in dynamic mode or when auto assign is item 1 ("Enable"). The switch is
    // not checked here, since LockRule disables the boxes itself when VLANs are off.
    const bool locked = Dynamic() || CB_PvidAutoStatus->currentIndex() == 1;
    for (VtEdit* box : PvidBoxes)
        box->setEnabled(!locked);
}

void TFM_VlanSetting::ShowEnablingWarnings()
{
    if (!Enabled())
        return;
    // For example, mode 2 (WDS) with limit 2 (ipaddress) gives the combined message. Mode 0 with
    // limit 3 gives the limit message alone. Mode 1 (WDS with AP), or mode 0 with limit 0 or 2,
    // gives no message.
    const int mode = CB_APMode->currentIndex();
    const int limit = CB_LimitVidStatus->currentIndex();
    const char* text = nullptr;
    if (mode == ApWirelessClient || mode == ApWds)
        text = limit != LimitDisable ? "If you enable VLAN, AP Mode will be set to 'Access Point' \n"
                                       "and Limit Administrator Status will be disable!"
                                     : "If you enable VLAN, AP Mode will be set to 'Access Point'!";
    else if (mode == ApAccessPoint && (limit == LimitVlanId || limit == LimitBoth))
        text = "If you enable VLAN, Limit Administrator Status will be disable!";
    if (text)
        Dialogs::messageBox(this, QString::fromLatin1(text), QStringLiteral("Warning"));
}

// ---------------------------------------------------------------------------
// The lists

bool TFM_VlanSetting::RowInUse(int row) const
{
    // A slot counts as used only when its VID cell is not "0" and its name is not empty. For
    // example, VID "10" with an empty name is still free.
    return LV_VlanList->cell(row, ColVid) != QLatin1String("0") && !LV_VlanList->cell(row, ColName).isEmpty();
}

void TFM_VlanSetting::RebuildVlanList()
{
    LV_VlanListUser->clearRows();
    // entryRows_ maps each visible entry to its hidden row. For example, if hidden rows 0 and 3
    // are used, entryRows_ is {0, 3} and visible entry 1 is slot 3.
    entryRows_.clear();
    for (int row = 0; row < LV_VlanList->rowCount(); ++row) {
        if (!RowInUse(row))
            continue;
        QStringList untagged;
        QStringList tagged;
        for (int i = 0; i < PortCount; ++i) {
            const QString member = LV_VlanList->cell(row, ColFirstPort + i);
            if (member == QLatin1String("untag"))
                untagged << QString::fromLatin1(kPorts[i].name);
            else if (member == QLatin1String("tag"))
                tagged << QString::fromLatin1(kPorts[i].name);
        }
        // Member ports are joined with commas in kPorts order, for example "Mgmt,LAN". Ports that
        // are not members appear in neither column.
        LV_VlanListUser->addRow({LV_VlanList->cell(row, ColVid), LV_VlanList->cell(row, ColName),
                                 untagged.join(QLatin1Char(',')), tagged.join(QLatin1Char(','))});
        entryRows_.push_back(row);
    }
}

void TFM_VlanSetting::RebuildPortList()
{
    LV_PortListUser->clearRows();
    // A table of another length cannot be matched to the ports.
    if (LV_PortList->rowCount() != PortCount)
        return;
    for (int row = 0; row < PortCount; ++row)
        LV_PortListUser->addRow({LV_PortList->cell(row, PortColName), LV_PortList->cell(row, PortColTag),
                                 LV_PortList->cell(row, PortColUntag), QString()});
    FillPvidColumn();
}

void TFM_VlanSetting::FillPvidColumn()
{
    // The device lists its ports in port order.
    if (LV_PortListUser->rowCount() != PortCount)
        return;
    // Column 3 is the visible list's "PVID" column. Row i is port i, which is why the row count
    // was checked first.
    for (int i = 0; i < PortCount; ++i)
        LV_PortListUser->setCell(i, 3, PvidBoxes[i]->text());
}

void TFM_VlanSetting::RefreshPortList()
{
    CB_PortListRefresh->setCurrentIndex(1);
    bool refreshed = false;
    // The refresh variable is written first. Only a write that returns true leads to the walk
    // below.
    ScreenForm::guarded(StatusBar, [&] { refreshed = RefreshRequest->Save(true, true); });
    ScreenForm::guarded(StatusBar, [this] {
        LimitRequest->Load();
        // These reloads bring the limit, the refresh variable and the PVID boxes up to date before
        // the walk, so PortWalkDone's FillPvidColumn copies PVIDs that were just read.
        RefreshRequest->Load();
        PvidRequest->Load();
    });
    // One walk at a time: a second one would mix its rows into the first.
    if (refreshed && !PortRequest->Busy)
        ScreenForm::guarded(StatusBar, [this] { PortRequest->Load(); });
}

int TFM_VlanSetting::RowOfEntry(int entry) const
{
    // Returns -1 for any index out of range, including the -1 of no selection.
    return entry >= 0 && entry < static_cast<int>(entryRows_.size()) ? entryRows_[entry] : -1;
}

int TFM_VlanSetting::FirstFreeRow() const
{
    // Returns the first hidden row not in use, or -1 when every row is used or the table is empty.
    for (int row = 0; row < LV_VlanList->rowCount(); ++row)
        if (!RowInUse(row))
            return row;
    return -1;
}

void TFM_VlanSetting::SelectVlanRow(int row)
{
    // Selected anew, so the bound controls show the row even when it was
    // selected already.
    LV_VlanList->setSelectedRow(-1);
    LV_VlanList->setSelectedRow(row);
    // Showing a row enables the controls bound to it; the rule decides.
    LockRule();
}

void TFM_VlanSetting::SelectNextFreeSlot()
{
    const int row = FirstFreeRow();
    // Does nothing when no slot is free, so the previous selection stays.
    if (row >= 0)
        SelectVlanRow(row);
}

bool TFM_VlanSetting::SelectRowOfSelectedEntry()
{
    // Returns false when no visible entry is selected, and leaves the hidden selection unchanged.
    const int row = RowOfEntry(LV_VlanListUser->selectedRow());
    if (row < 0)
        return false;
    SelectVlanRow(row);
    return true;
}

// ---------------------------------------------------------------------------
// The radio buttons

void TFM_VlanSetting::CheckGroup(int group, int column)
{
    // Qt radio buttons are auto-exclusive among siblings, so checking one in a port's frame
    // unchecks the other two of that port only.
    for (int i = 0; i < PortCount; ++i) {
        if (kPorts[i].group != group)
            continue;
        const PortRadios& r = Radios[i];
        (column == ColumnUntag ? r.Untag : column == ColumnTag ? r.Tag : r.Not)->setChecked(true);
    }
}

void TFM_VlanSetting::CheckAllPorts(int column)
{
    for (int group = GroupPort; group <= GroupWds; ++group)
        CheckGroup(group, column);
}

void TFM_VlanSetting::AllButtonClick(int group, int column)
{
    CheckGroup(group, column);
}

void TFM_VlanSetting::CollectMemberships()
{
    for (int i = 0; i < PortCount; ++i) {
        const PortRadios& r = Radios[i];
        // Tag gives MemberTag and Not gives MemberNone. Untag, or no button checked, gives
        // MemberUntag. This must run before VlanRequest is saved, because the save writes the port
        // boxes, not the radios.
        PortBoxes[i]->setCurrentIndex(r.Tag->isChecked() ? MemberTag : r.Not->isChecked() ? MemberNone : MemberUntag);
    }
}

// ---------------------------------------------------------------------------
// User actions

bool TFM_VlanSetting::eventFilter(QObject* watched, QEvent* event)
{
    // Uses the release, by which time the press has already moved the selection. A release on
    // empty space below the entries ends up choosing a free slot in LV_VlanListUserClick.
    if (watched == LV_VlanListUser->viewport() && event->type() == QEvent::MouseButtonRelease)
        LV_VlanListUserClick();
    if (watched == LV_VlanListUser && event->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Space:
            LV_VlanListUserClick();
            break;
        default:
            break;
        }
    }
    // The base class still receives the event, so the list handles clicks and keys as usual.
    return QDialog::eventFilter(watched, event);
}

void TFM_VlanSetting::CB_VlanStatusChange()
{
    StatusRule();
}

void TFM_VlanSetting::CB_PvidAutoStatusChange()
{
    PvidAutoRule();
}

void TFM_VlanSetting::PageControl1Change()
{
    // Leaving for another page without editing resets the entry to a blank all-untagged one.
    // StatusRule may then replace EntryPageChanged with EntryNew or EntryFull.
    if (!Editing) {
        Ed_VlanID->clear();
        Ed_VlanName->clear();
        CheckAllPorts(ColumnUntag);
        EntryMode = EntryPageChanged;
    }
    StatusRule();
    // Every switch to the Port List page writes the refresh variable and walks the port table
    // again.
    if (PageControl1->currentIndex() == PagePortList)
        RefreshPortList();
}

void TFM_VlanSetting::LV_VlanListUserClick()
{
    // A selected entry shows its slot, fixes its VID and enables Edit and Delete.
    if (SelectRowOfSelectedEntry()) {
        Ed_VlanID->setEnabled(false);
        Btn_VlanEdit->setEnabled(true);
        Btn_VlanDelete->setEnabled(true);
        EntryMode = EntrySelected;
        return;
    }
    Btn_VlanEdit->setEnabled(false);
    Btn_VlanDelete->setEnabled(false);
    const int row = FirstFreeRow();
    // Without a selected entry, the first free slot becomes a new entry. If none is free,
    // EntryMode stays as it was.
    if (row >= 0) {
        SelectVlanRow(row);
        EntryMode = EntryNew;
    }
}

void TFM_VlanSetting::Btn_VlanEditClick()
{
    // This turns the switch on only in the combo box; it reaches the device on the next save.
    // setCurrentIndex does not emit activated, so CB_VlanStatusChange does not run, which is why
    // the warnings are handled right here.
    if (!Enabled())
        CB_VlanStatus->setCurrentIndex(1);
    if (WarningPending) {
        ScreenForm::guarded(StatusBar, [this] { LimitRequest->Load(); });
        ShowEnablingWarnings();
        WarningPending = false;
    }
    ShowPage(PageEditVlan);
    EntryMode = EntrySelected;

    // The VLAN the list shows selected, whatever slot the pages selected since.
    SelectRowOfSelectedEntry();
    // The row is whatever slot LV_VlanList has selected. For -1 the page is reset to a blank
    // all-untagged entry and Editing stays as it was.
    const int row = LV_VlanList->selectedRow();
    if (row >= 0) {
        Ed_VlanID->setText(LV_VlanList->cell(row, ColVid));
        Ed_VlanID->setEnabled(false);
        Ed_VlanName->setText(LV_VlanList->cell(row, ColName));
        for (int i = 0; i < PortCount; ++i) {
            const QString member = LV_VlanList->cell(row, ColFirstPort + i);
            const PortRadios& r = Radios[i];
            (member == QLatin1String("tag") ? r.Tag : member == QLatin1String("untag") ? r.Untag : r.Not)
                ->setChecked(true);
        }
        // With Editing set, StatusRule below keeps this slot selected and LockRule disables the
        // VID box.
        Editing = true;
    } else {
        Ed_VlanID->clear();
        Ed_VlanName->clear();
        CheckAllPorts(ColumnUntag);
    }
    StatusRule();
}

void TFM_VlanSetting::Btn_VlanDeleteClick()
{
    // Does nothing when no entry is selected. A visible entry always maps to a row, so the check
    // on the next lines only guards the mapping.
    if (LV_VlanListUser->selectedRow() < 0)
        return;
    SelectRowOfSelectedEntry();
    const int row = LV_VlanList->selectedRow();
    if (row >= 0) {
        const QString question =
            QStringLiteral("Are you sure you want to delete ") + LV_VlanList->cell(row, ColName) + QLatin1Char('?');
        if (Dialogs::confirm(this, question, QStringLiteral("warning"))) {
            // Only the delete column goes, at the row's index.
            SetVlanColumnAccess(ColVid, ColLastPort, VT_ACCESS_INVALID);
            SetVlanColumnAccess(ColDelete, ColDelete, VT_ACCESS_READWRITE);
            // Item 1 is "delete" in VlanOptDelete.
            CB_VlanItemDel->setCurrentIndex(1);
            try {
                VlanRequest->Save(true, true);
            } catch (const std::exception& e) {
                SetVlanColumnAccess(ColVid, ColDelete, VT_ACCESS_READWRITE);
                ShowStatus(QString::fromStdString(e.what()));
            }
        }
    }
    // This runs whether or not the user confirmed, so a cancelled delete also clears the
    // selection.
    Editing = false;
    LV_VlanListUser->setSelectedRow(-1);
    // Both act on the selected entry, and none is selected now.
    Btn_VlanEdit->setEnabled(false);
    Btn_VlanDelete->setEnabled(false);
}

bool TFM_VlanSetting::CheckVlanInput()
{
    const QString vidText = Ed_VlanID->text();
    const int vid = decimalValue(vidText);
    bool listed = false;
    // listed is true when any visible entry has the typed VID. For example, typing "10" while
    // entry "10" exists sets it.
    for (int entry = 0; entry < LV_VlanListUser->rowCount(); ++entry)
        listed = listed || decimalValue(LV_VlanListUser->cell(entry, 0)) == vid;
    const QString name = Ed_VlanName->text();
    // Each check pairs a failing condition with its message, title and the control it concerns, or
    // none. They are handed to ScreenForm::passChecks in this order. The 18-slot limit is skipped
    // while editing, and a duplicate VID passes only in EntrySelected mode. For example, VID
    // "5000" fails the range check and a name of " lan" fails the leading-blank check.
    return ScreenForm::passChecks(
        this,
        {
            {!Editing && LV_VlanListUser->rowCount() >= MaxVlans, "Maximum number of VLAN List is 18!", "Warning",
             nullptr},
            {vid == 0, "The VID value range is 1~4094.", "Warning", Ed_VlanID},
            {vid < 1 || vid > kMaxVid, "The VID value range is 1~4094.", "Warning", Ed_VlanID},
            {listed && EntryMode != EntrySelected,
             "There is an existent entry with the same VID.\nPlease change the VID.", "Warning", nullptr},
            {name.isEmpty(), "The Name field can not be blank.", "Warning", Ed_VlanName},
            {name.startsWith(QLatin1Char(' ')), "The first character can't be blank.", "Error", Ed_VlanName},
            {hasNonAscii(name), "There are some invalid characters in the VLAN Name faild.please check it", "Error",
             Ed_VlanName},
        },
        false);
}

void TFM_VlanSetting::AddButtonClick()
{
    if (!CheckVlanInput())
        return;
    // The port boxes are filled from the radios before anything is written.
    CollectMemberships();
    // The delete column is switched off so a new or edited VLAN is written without it.
    // VlanWriteDone, or the catch below, switches it back on.
    SetVlanColumnAccess(ColDelete, ColDelete, VT_ACCESS_INVALID);
    Ed_VlanID->setEnabled(true);
    Editing = false;
    ShowArpItemOnClient();
    // The switch is written before the table, as the slot is written with VLANs on. Its result is
    // not tested here.
    Write(StatusRequest);
    bool started = false;
    try {
        // The blocking flag is not set on VlanRequest, so the outcome arrives in VlanWriteDone,
        // which is followed by a new walk.
        VlanRequest->Save(true, true);
        started = true;
    } catch (const std::exception& e) {
        SetVlanColumnAccess(ColVid, ColDelete, VT_ACCESS_READWRITE);
        ShowStatus(QString::fromStdString(e.what()));
    }
    // The list page is shown only when Save returned without throwing, whatever it returned.
    if (started)
        ShowPage(PageVlanList);
    Btn_VlanEdit->setEnabled(false);
    Btn_VlanDelete->setEnabled(false);
}

void TFM_VlanSetting::Btn_SaveClick()
{
    if (Enabled())
        ShowArpItemOnClient();
    // Writes the switch. The mode variable is declared read-only, so it is not written.
    Write(StatusRequest);
    BackToVlanList();
}

bool TFM_VlanSetting::CheckPvidInput()
{
    // Checks in kPvidCheckOrder, the page's reading order, and stops at the first box outside 1 ..
    // 4094. For example, an empty box gives 0, so the warning is shown, the box is set to "1" and
    // false is returned.
    for (int i : kPvidCheckOrder) {
        VtEdit* box = PvidBoxes[i];
        const int pvid = decimalValue(box->text());
        if (pvid >= 1 && pvid <= kMaxVid)
            continue;
        ScreenForm::passChecks(this, {{true, "The PVID value range is 1~4094.", "Warning", box}}, false);
        box->setText(QStringLiteral("1"));
        return false;
    }
    return true;
}

void TFM_VlanSetting::Btn_PvidApplyClick()
{
    // Every branch writes the switch alone.
    VtSNMPVarList& status = StatusRequest->Request.VarList;
    // Item 0 is the switch. Item 1, the mode, is switched off for these writes and put back to
    // read-only at the end.
    status.Item(0).Access = VT_ACCESS_READWRITE;
    status.Item(1).Access = VT_ACCESS_INVALID;

    if (!Enabled()) {
        if (Write(StatusRequest))
            BackToVlanList();
    } else if (CB_PvidAutoStatus->currentIndex() == 1) {
        // The device assigns the PVIDs: the boxes are not written.
        ShowArpItemOnClient();
        bool ok = Write(StatusRequest);
        // Each Write comes before "&& ok", so every request is written even after an earlier one
        // fails, and ok is true only if all of them succeeded.
        ok = Write(PvidAutoRequest) && ok;
        ShowStatus(ok ? QStringLiteral("Set OK!") : QStringLiteral("Set Error!"));
        BackToVlanList();
    } else if (CheckPvidInput()) {
        ShowArpItemOnClient();
        bool ok = Write(StatusRequest);
        ok = Write(PvidAutoRequest) && ok;
        ok = Write(PvidRequest) && ok;
        if (ok) {
            // The PVIDs are read back and copied into the Port List's PVID column only when every
            // write succeeded.
            ScreenForm::guarded(StatusBar, [this] { PvidRequest->Load(); });
            FillPvidColumn();
        }
        ShowStatus(ok ? QStringLiteral("Set OK!") : QStringLiteral("Set Error!"));
        BackToVlanList();
    }
    // Restored to read-only, as VlanStatusVars declares it, so later loads read the mode again and
    // later writes still carry the switch alone.
    status.Item(1).Access = VT_ACCESS_READONLY;
}

// ---------------------------------------------------------------------------
// Helpers

void TFM_VlanSetting::ShowArpItemOnClient()
{
    // The main window hides the item for wireless clients; enabling VLANs
    // ends client operation.
    if (WirelessClient())
        mainSeam().setArpSpoofingVisible(true);
}

bool TFM_VlanSetting::Write(VtSNMPRequest2Edits* request)
{
    // Returns what ScreenForm::guarded hands back from Save, which Btn_PvidApplyClick combines
    // into its "Set OK!" or "Set Error!" status.
    return ScreenForm::guarded(StatusBar, [request] { return request->Save(true, true); });
}

void TFM_VlanSetting::SetVlanColumnAccess(int first, int last, int access)
{
    // The range is inclusive. For example, (ColVid, ColLastPort) covers the VID, the name and all
    // 18 port columns.
    for (int i = first; i <= last; ++i)
        VlanRequest->Request.VarList.Item(i).Access = access;
}

void TFM_VlanSetting::ShowPage(int page)
{
    // The flag is true only for the duration of this call, so the currentChanged handler skips
    // PageControl1Change for switches made by the code.
    showingPage_ = true;
    PageControl1->setCurrentIndex(page);
    showingPage_ = false;
}

void TFM_VlanSetting::BackToVlanList()
{
    // Ends any edit and clears the visible selection, so Edit and Delete stay disabled until an
    // entry is chosen again.
    Editing = false;
    LV_VlanListUser->setSelectedRow(-1);
    ShowPage(PageVlanList);
    Btn_VlanEdit->setEnabled(false);
    Btn_VlanDelete->setEnabled(false);
}

void TFM_VlanSetting::ShowStatus(const QString& text)
{
    // Every message shows in panel 0, the only panel BuildForm adds, and replaces the previous
    // text.
    StatusBar->setPanelText(0, text);
}
