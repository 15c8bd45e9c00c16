#include "Dhcp.h"

#include "Dialogs.h"
#include "MainArrays.h"
#include "Newrequest.h"
#include "ScreenForm.h"
#include "SharedChecks.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each option table ends with an entry whose text is null, which marks its end.
const VtOptionPair DhcpSwitchTable[] = {
    {0, "Disable"},
    {1, "Enable"},
    {0, nullptr},
};
const VtOptionList DhcpOptSwitch(DhcpSwitchTable);

// The device reports this status read-only; ApplyDomainNameRule and the two saves use it to decide
// which domain-name box and which domain variable are in use.
const VtOptionPair DhcpDomainNameStatusTable[] = {
    {0, "both"},
    {1, "dynamic"},
    {2, "static"},
    {0, nullptr},
};
const VtOptionList DhcpOptDomainNameStatus(DhcpDomainNameStatusTable);

// Item 1, kRefresh, is the only value RefreshCurrentLists writes.
const VtOptionPair DhcpRefreshTable[] = {
    {0, "nothing"},
    {1, "refresh"},
    {0, nullptr},
};
const VtOptionList DhcpOptRefresh(DhcpRefreshTable);

// Scalar list.
const VtSNMPVariable DhcpServerSwitchVars[] = {
    {VT_DEVICE_ROOT ".3.1.1", "dhcpServerControl", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &DhcpOptSwitch},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Fixed list: row 1 of the pool table, in the order of the page-1 boxes.
const VtSNMPVariable DhcpPoolVars[] = {
    {VT_DEVICE_ROOT ".3.1.2.2.1.3.1", "dynamicIpPoolStart", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.2.2.1.4.1", "dynamicIpPoolEnd", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.2.2.1.6.1", "dynamicMask", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.2.2.1.7.1", "dynamicGateway", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.2.2.1.8.1", "dynamicWins", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.2.2.1.9.1", "dynamicDns", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.2.2.1.10.1", "dynamicDomainName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.2.2.1.11.1", "dynamicLeaseTime", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Position of dynamicDomainName in DhcpPoolVars (start 0, end 1, mask 2, gateway 3, WINS 4, DNS 5,
// domain 6); SaveServerEnabled changes this item's access before each pool write.
constexpr int kPoolDomainName = 6;

// Scalar list.
const VtSNMPVariable DhcpDomainNameStatusVars[] = {
    {VT_DEVICE_ROOT ".3.1.2.3", "dhcpServerDomainNameStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     &DhcpOptDomainNameStatus},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list.
const VtSNMPVariable DhcpStaticSwitchVars[] = {
    {VT_DEVICE_ROOT ".3.1.3.1", "dhcpServerStaticControl", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &DhcpOptSwitch},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table, one index column; the names are the hidden list's column captions.
const VtSNMPVariable DhcpStaticTableVars[] = {
    {VT_DEVICE_ROOT ".3.1.3.2.1.1", "Index", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".3.1.3.2.1.2", "Status", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &DhcpOptSwitch},
    {VT_DEVICE_ROOT ".3.1.3.2.1.3", "staticHostName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.3.2.1.4", "IP Address", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.3.2.1.5", "MAC Address", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.3.2.1.6", "Static Mask", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.3.2.1.7", "Static Gateway", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.3.2.1.8", "Static Dns", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.3.2.1.9", "Static Wins", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.3.2.1.10", "Static DomainName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list: writing a row index frees that row of the static table.
const VtSNMPVariable DhcpStaticDeleteVars[] = {
    {VT_DEVICE_ROOT ".3.1.3.3", "dhcpServerStaticDelete", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list: 1 makes the device rebuild its current dynamic leases.
const VtSNMPVariable DhcpDynamicRefreshVars[] = {
    {VT_DEVICE_ROOT ".3.1.4.1", "refreshCurrentDynamicList", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &DhcpOptRefresh},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table, one index column.
const VtSNMPVariable DhcpCurrentDynamicVars[] = {
    {VT_DEVICE_ROOT ".3.1.4.2.1.1", "currentDynamicIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".3.1.4.2.1.2", "currentDynamicHostName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.4.2.1.3", "Current Dynamic MAC", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.1.4.2.1.4", "Current Dynamic Assigned IP", VT_SYNTAX_IPADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.1.4.2.1.5", "Current Dynamic Lease", VT_SYNTAX_TIMETICKS, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list: 1 makes the device rebuild its current static leases.
const VtSNMPVariable DhcpStaticRefreshVars[] = {
    {VT_DEVICE_ROOT ".3.1.4.3", "refreshCurrentStaticList", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &DhcpOptRefresh},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table, one index column.
const VtSNMPVariable DhcpCurrentStaticVars[] = {
    {VT_DEVICE_ROOT ".3.1.4.4.1.1", "currentStaticIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".3.1.4.4.1.2", "currentStaticHostName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.1.4.4.1.3", "Current Static MAC", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.1.4.4.1.4", "Current Static Assigned IP", VT_SYNTAX_IPADDRESS, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

constexpr int kOpenTimeout = 10000;  // 100 s per try
constexpr int kPageTimeout = 3000;   // 30 s per try, once a page change rebuilt the request
constexpr int kAddressMaxLength = 15;
constexpr int kRangeMaxLength = 3;
constexpr int kDomainMaxLength = 30;
constexpr int kLeaseMaxLength = 8;
constexpr int kHostNameMaxLength = 20;
constexpr int kMacMaxLength = 12;
// Bounds of CheckDynamic's lease check, in seconds; both ends are allowed.
constexpr int kLeaseMinimum = 60;
constexpr int kLeaseMaximum = 31536000;
constexpr int kLastNumberLimit = 256;  // a computed last number this high leaves the range box as it is

// Besides meaning an unset address, an IP cell with this text marks a free row of the static table
// (see StaticWalkDone and RebuildUserList).
const QString kNoAddress = QStringLiteral("0.0.0.0");
// IP and MAC columns of User_ListView.
constexpr int kEntryIp = 1;
// Items of the refresh boxes.
constexpr int kRefresh = 1;

// The number after the last dot (the whole text when it has none); 0 when it
// is not a number.
int lastNumber(const QString& address)
{
    return address.section(QLatin1Char('.'), -1).toInt();
}

// The number before the first dot; 0 when it is not a number.
int firstNumber(const QString& address)
{
    return address.section(QLatin1Char('.'), 0, 0).toInt();
}

// The address's first number lies below the mask's, and the two make a
// usable host address (network part neither zero nor the mask, host part
// neither all zeros nor all ones).
bool fitsMask(const QString& address, const QString& mask)
{
    return firstNumber(address) < firstNumber(mask) && SharedChecks::addressAndMask(address, mask);
}

// Address boxes show no "0.0.0.0" (the device's "none") ...
void clearNoAddress(std::initializer_list<VtEdit*> boxes)
{
    // Runs after each load of the pool or static boxes, so that an empty box means none;
    // fillNoAddress reverses this before a write.
    for (VtEdit* box : boxes)
        if (box->text() == kNoAddress)
            box->clear();
}

// ... and an empty one is written as "0.0.0.0".
void fillNoAddress(std::initializer_list<VtEdit*> boxes)
{
    for (VtEdit* box : boxes)
        if (box->text().isEmpty())
            box->setText(kNoAddress);
}

// A report list with fixed columns.
VtListView* newList(QWidget* parent, const char* name, std::initializer_list<std::pair<const char*, int>> columns)
{
    auto* list = new VtListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setReportStyle();
    // The minimum width is the sum of the column widths plus 4. User_ListView (160 + 120 + 80) is
    // at least 364 wide; the hidden holders, which have no columns, get 4.
    int width = 0;
    for (const auto& [caption, columnWidth] : columns) {
        list->addColumn(QLatin1String(caption), columnWidth);
        width += columnWidth;
    }
    list->setMinimumWidth(width + 4);
    return list;
}

// "DHCP Server Control" with its one switch.
QGroupBox* switchGroup(QComboBox* box)
{
    auto* group = new QGroupBox(QStringLiteral("DHCP Server Control"));
    auto* grid = new QGridLayout(group);
    ScreenForm::addRow(grid, 0, QStringLiteral("Function Enable/Disable"), box);
    // Column 1 holds the box and takes all the spare width.
    grid->setColumnStretch(1, 1);
    return group;
}

// "caption: box" rows of edit boxes, created with their names.
struct EditRow {
    // Where the new box is stored, so that the caller's member pointer is set.
    VtEdit** edit;
    const char* name;
    const char* caption;
};
// Rows are laid out in list order from row 0, and every box gets the same width.
QGridLayout* newEditRows(QWidget* page, int width, std::initializer_list<EditRow> rows)
{
    QGridLayout* grid = ScreenForm::newFieldGrid();
    int row = 0;
    for (const EditRow& r : rows) {
        *r.edit = ScreenForm::newEdit(page, r.name, width);
        ScreenForm::addRow(grid, row++, QLatin1String(r.caption), *r.edit);
    }
    return grid;
}

// A page: its content above, its status bar along the bottom edge.
QVBoxLayout* pageLayout(QWidget* page, VtStatusBar* bar)
{
    // The outer layout has no margins or spacing, so the status bar meets the page edges; the
    // inner layout that is returned carries the margins and all the stretch.
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 8);
    outer->addLayout(body, 1);
    outer->addWidget(bar);
    return body;
}

}  // namespace

// The pages are built before the layout and the connections because both use the widgets those
// calls create.
TFM_DHCP::TFM_DHCP(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_DHCP"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    BuildPage1();
    BuildPage2();
    BuildPage3();
    BuildHidden();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(PageControl1);

    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\ DHCP Server"));
    ScreenForm::centreOnMainWindow(this);

    // activated: the user's choice only, not the item a load selects.
    connect(CB_Fuction1, &QComboBox::activated, this, &TFM_DHCP::CB_Fuction1Change);
    connect(CB_Fuction2, &QComboBox::activated, this, &TFM_DHCP::CB_Fuction2Change);
    connect(Bt_Apply, &QPushButton::clicked, this, &TFM_DHCP::Bt_ApplyClick);
    connect(Bt_Cancel, &QPushButton::clicked, this, &TFM_DHCP::Bt_CancelClick);
    connect(Bt_RefreshStaticPool, &QPushButton::clicked, this, &TFM_DHCP::Bt_RefreshStaticPoolClick);
    connect(Btn_Add, &QPushButton::clicked, this, &TFM_DHCP::Btn_AddClick);
    connect(Btn_Del, &QPushButton::clicked, this, &TFM_DHCP::Btn_DelClick);
    connect(Bt_Edit, &QPushButton::clicked, this, &TFM_DHCP::Bt_EditClick);
    // Selection changes arrive with the row and with whether it gained or lost the selection;
    // User_ListViewSelectItem uses both.
    User_ListView->OnSelectItem = [this](int row, bool selected) { User_ListViewSelectItem(row, selected); };
    // A click on either list loads the clicked entry into the boxes through User_ListViewClick.
    for (VtListView* list : {User_ListView, LV_StaticPoolSet})
        connect(list, &QTreeWidget::itemClicked, this, &TFM_DHCP::User_ListViewClick);

    // FormCreate needs every widget and handler above, because its loads fill bound boxes and the
    // end of its first walk enables buttons.
    FormCreate();
    // Connected last: opening shows page 1 without the work of a page change.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFM_DHCP::PageControl1Change);
}

TFM_DHCP::~TFM_DHCP()
{
    // This lambda captures the form, so it is cleared along with the request callbacks below.
    User_ListView->OnSelectItem = nullptr;
    // The requests outlive this part of the form (they are child objects) and
    // may still be waiting for answers: nothing may call back into the form.
    for (VtSNMPRequest2Edits* r : {StaticTableRequest, DynamicRefreshRequest, StaticRefreshRequest,
                                   static_cast<VtSNMPRequest2Edits*>(CurrentDynamicRequest),
                                   static_cast<VtSNMPRequest2Edits*>(CurrentStaticRequest)}) {
        r->OnLoadDone = nullptr;
        r->OnSaveDone = nullptr;
        r->Request.OnResult = nullptr;
    }
}

void TFM_DHCP::BuildPage1()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    CB_Fuction1 = ScreenForm::newList(TabSheet1, "CB_Fuction1");
    // The rows follow the order BindPool binds in. The second row, "The Range of Pool", holds a
    // count while it is edited but the pool's end address around a load or save.
    QGridLayout* grid = newEditRows(TabSheet1, 150,
                                    {{&Ed_IPAF, "Ed_IPAF", "IP Assigned From"},
                                     {&Ed_PoolRan, "Ed_PoolRan", "The Range of Pool (1-254)"},
                                     {&Ed_SubMask, "Ed_SubMask", "Subnet Mask"},
                                     {&Ed_Gateway, "Ed_Gateway", "Gateway"},
                                     {&Ed_Wins, "Ed_Wins", "Wins"},
                                     {&Ed_DNS, "Ed_DNS", "DNS"},
                                     {&Ed_DomNa, "Ed_DomNa", "Domain Name"},
                                     {&Ed_Lease, "Ed_Lease", "Lease Time (60 - 31536000 sec)"}});
    Bt_Apply = ScreenForm::newButton(TabSheet1, "Bt_Apply", QStringLiteral("Save"));
    Bt_Cancel = ScreenForm::newButton(TabSheet1, "Bt_Cancel", QStringLiteral("Cancel"));
    StatusBar1 = ScreenForm::newPanelBar(TabSheet1, "StatusBar1");

    QVBoxLayout* body = pageLayout(TabSheet1, StatusBar1);
    body->addWidget(switchGroup(CB_Fuction1));
    body->addSpacing(6);
    body->addLayout(grid);
    body->addStretch(1);
    body->addLayout(ScreenForm::newButtonRow({Bt_Apply, Bt_Cancel}));
    PageControl1->addTab(TabSheet1, QStringLiteral(" Dynamic Pool Settings "));

    ScreenForm::setTabOrder({CB_Fuction1, Ed_IPAF, Ed_PoolRan, Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS, Ed_DomNa,
                             Ed_Lease, Bt_Apply, Bt_Cancel});
}

void TFM_DHCP::BuildPage2()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    CB_Fuction2 = ScreenForm::newList(TabSheet2, "CB_Fuction2");
    // This row order is for display only; FormCreate binds these boxes in the static table's
    // column order, in which DNS comes before WINS.
    QGridLayout* grid = newEditRows(TabSheet2, 130,
                                    {{&ED_StaticHostName, "ED_StaticHostName", "Host Name"},
                                     {&ED_StaticAssignIP, "ED_StaticAssignIP", "Assigned IP"},
                                     {&ED_StaticAssignMAC, "ED_StaticAssignMAC", "Assigned MAC Address"},
                                     {&ED_StaticSubMask, "ED_StaticSubMask", "Subnet Mask "},
                                     {&ED_StaticGateway, "ED_StaticGateway", "Gateway "},
                                     {&ED_StaticWins, "ED_StaticWins", "Wins "},
                                     {&ED_StaticDNS, "ED_StaticDNS", "DNS "},
                                     {&ED_StaticDoname, "ED_StaticDoname", "Domain Name "}});
    Btn_Add = ScreenForm::newButton(TabSheet2, "Btn_Add", QStringLiteral("Save"));
    Btn_Del = ScreenForm::newButton(TabSheet2, "Btn_Del", QStringLiteral("Del"));
    // Only occupied leases are shown here; RebuildUserList rebuilds the list from
    // LV_StaticPoolSet, and the IP column (kEntryIp) leads an entry back to its row.
    User_ListView = newList(TabSheet2, "User_ListView", {{"MAC Address", 160}, {"IP Address", 120}, {"Host Name", 80}});
    User_ListView->setFixedHeight(190);
    StatusBar2 = ScreenForm::newPanelBar(TabSheet2, "StatusBar2");

    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addStretch(1);
    left->addLayout(ScreenForm::newButtonRow({Btn_Add, Btn_Del}));
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(10);
    columns->addWidget(User_ListView, 1, Qt::AlignTop);

    QVBoxLayout* body = pageLayout(TabSheet2, StatusBar2);
    body->addWidget(switchGroup(CB_Fuction2));
    body->addSpacing(6);
    body->addLayout(columns, 1);
    PageControl1->addTab(TabSheet2, QStringLiteral("Static Pool Settings  "));

    ScreenForm::setTabOrder({CB_Fuction2, ED_StaticHostName, ED_StaticAssignIP, ED_StaticAssignMAC, ED_StaticSubMask,
                             ED_StaticGateway, ED_StaticWins, ED_StaticDNS, ED_StaticDoname, Btn_Add, Btn_Del,
                             User_ListView});
}

void TFM_DHCP::BuildPage3()
{
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    // Visible copies of the walked holders LV_Dy and LV_Static, filled by RebuildCurrentLists.
    LV_DynPool = newList(TabSheet3, "LV_DynPool",
                         {{"Host Name", 80}, {"Binding MAC Address", 110}, {"Assigned IP Address", 100},
                          {"Lease time ", 78}});
    LV_StaticPool = newList(TabSheet3, "LV_StaticPool",
                            {{"Host Name", 100}, {"Binding MAC Address ", 153}, {"Assigned IP Address ", 115}});
    Bt_RefreshStaticPool = ScreenForm::newButton(TabSheet3, "Bt_RefreshStaticPool", QStringLiteral("Refresh"));
    StatusBar4 = ScreenForm::newPanelBar(TabSheet3, "StatusBar4");
    for (VtListView* list : {LV_DynPool, LV_StaticPool})
        list->setFixedHeight(110);

    QVBoxLayout* body = pageLayout(TabSheet3, StatusBar4);
    for (const auto& [caption, list] : {std::pair{"Current DHCP Dynamic Pools", LV_DynPool},
                                        std::pair{"Current DHCP Static Pools", LV_StaticPool}}) {
        auto* group = new QGroupBox(QLatin1String(caption));
        auto* inGroup = new QVBoxLayout(group);
        inGroup->addWidget(list);
        body->addWidget(group);
    }
    body->addLayout(ScreenForm::newButtonRow({Bt_RefreshStaticPool}));
    PageControl1->addTab(TabSheet3, QStringLiteral(" Current IP Mapping List  "));
}

// Holders that requests bind to but that are never shown: the AP mode, the domain-name status, the
// static row's status, the two refresh values, the full static table, the two walked lease lists,
// the selected row's index and a third status bar.
void TFM_DHCP::BuildHidden()
{
    using ScreenForm::hidden;
    CB_APMode = hidden(ScreenForm::newList(this, "CB_APMode"));
    CB_DNStatus = hidden(ScreenForm::newList(this, "CB_DNStatus"));
    CB_StaticStatus = hidden(ScreenForm::newList(this, "CB_StaticStatus"));
    CoboxDynamic = hidden(ScreenForm::newList(this, "CoboxDynamic"));
    CoboxStatic = hidden(ScreenForm::newList(this, "CoboxStatic"));
    LV_StaticPoolSet = hidden(newList(this, "LV_StaticPoolSet", {}));
    LV_Dy = hidden(newList(this, "LV_Dy", {}));
    LV_Static = hidden(newList(this, "LV_Static", {}));
    Lb_Index = hidden(new QLabel(this));
    Lb_Index->setObjectName(QStringLiteral("Lb_Index"));
    Bt_Edit = hidden(ScreenForm::newButton(this, "Bt_Edit", QStringLiteral("Edit")));
    StatusBar3 = hidden(ScreenForm::newPanelBar(this, "StatusBar3"));
}

// ---------------------------------------------------------------------------
// Opening

VtSNMPRequest2Edits* TFM_DHCP::NewRequest(const VtSNMPVariable* vars, uint8_t itemType, int32_t keyCount,
                                          bool asynchronous, int timeout)
{
    // Created as a child of the dialog; the caller sets its completions.
    auto* request = new VtSNMPRequest2Edits(this);
    // keyCount is 1 for the tables, which have one index column, and 0 for the scalar lists.
    request->Request.VarList = VtSNMPVarList(vars, itemType, keyCount);
    request->Asynchronous = asynchronous;
    request->Request.Timeout = timeout;
    return request;
}

// Called at opening and on each page change, so every blocking request carries the timeout of its
// latest call. The pointer passed in must be null or a live request, because delete runs on it.
void TFM_DHCP::Rebuild(VtSNMPRequest2Edits*& request, const VtSNMPVariable* vars, uint8_t itemType, int timeout,
                       VtStatusBar* bar)
{
    // The old object goes first: it hands its boxes back (input checkers
    // included) before the new one takes them.
    delete request;
    // A failed answer shows in the bar.
    request = ScreenForm::newBlockingRequest(this, VtSNMPVarList(vars, itemType), timeout, bar);
}

void TFM_DHCP::FormCreate()
{
    CB_Fuction2->addItems({QStringLiteral("Disable"), QStringLiteral("Enable")});
    // Until the first static walk ends, the static lists are inert and Save and Cancel are
    // disabled; Busy keeps the dialog open meanwhile.
    SetStaticListsEnabled(false);
    ScreenForm::setEnabled({Bt_Apply, Bt_Cancel}, false);
    Busy = true;
    // No entry is selected yet, so Btn_DelClick returns at once.
    NewEntry = true;

    // Every request exists whatever fails below, so no handler meets a
    // missing one.
    ApModeRequest = NewRequest(MainApModeVars, MVT_SV, 0, false, VtSNMPDefaultTimeout);
    // Set to null so that each Rebuild below has nothing to delete.
    PoolRequest = nullptr;
    SwitchRequest = nullptr;
    DomainStatusRequest = nullptr;
    StaticSwitchRequest = nullptr;
    StaticDeleteRequest = nullptr;
    Rebuild(PoolRequest, DhcpPoolVars, MVT_SV, kOpenTimeout, StatusBar1);
    Rebuild(SwitchRequest, DhcpServerSwitchVars, SVT_SV, kOpenTimeout, StatusBar1);
    Rebuild(StaticSwitchRequest, DhcpStaticSwitchVars, SVT_SV, kOpenTimeout, StatusBar2);
    Rebuild(DomainStatusRequest, DhcpDomainNameStatusVars, SVT_SV, kOpenTimeout, StatusBar1);
    Rebuild(StaticDeleteRequest, DhcpStaticDeleteVars, SVT_SV, kOpenTimeout, StatusBar2);

    // The static table is walked asynchronously into LV_StaticPoolSet and written one row at a
    // time; the two outcomes go to StaticWalkDone and StaticWriteDone.
    StaticTableRequest = NewRequest(DhcpStaticTableVars, MVT_FMV, 1, true, kOpenTimeout);
    SetCompletions(StaticTableRequest, &TFM_DHCP::StaticWalkDone, &TFM_DHCP::StaticWriteDone);
    // The refresh requests are only written, so they get a save completion and no load completion.
    DynamicRefreshRequest = NewRequest(DhcpDynamicRefreshVars, SVT_SV, 0, true, kOpenTimeout);
    SetCompletions(DynamicRefreshRequest, nullptr, &TFM_DHCP::DynamicRefreshDone);
    StaticRefreshRequest = NewRequest(DhcpStaticRefreshVars, SVT_SV, 0, true, kOpenTimeout);
    SetCompletions(StaticRefreshRequest, nullptr, &TFM_DHCP::StaticRefreshDone);
    // The two current-lease walks use New_req2Edit with a running row number. Both end in
    // CurrentListsDone, which rebuilds both visible lists whichever walk ended.
    for (auto [request, vars] : {std::pair{&CurrentDynamicRequest, DhcpCurrentDynamicVars},
                                 std::pair{&CurrentStaticRequest, DhcpCurrentStaticVars}}) {
        auto* current = new New_req2Edit(this);
        current->Request.VarList = VtSNMPVarList(vars, MVT_UMV, 1);
        current->Request.Timeout = kOpenTimeout;
        // Every walked row is listed: no host name reads like this.
        current->SkipText = "000000000000";
        current->TestColumn = 1;
        SetCompletions(current, &TFM_DHCP::CurrentListsDone, nullptr);
        *request = current;
    }

    // An exception skips every later bind and load in this block. The code after the block still
    // runs, so box lengths, button states and the first walk are set up either way.
    try {
        ApModeRequest->BindComboBox(0, CB_APMode);
        ApModeRequest->Load();

        BindPool();
        ShowStatus(StatusBar1, QStringLiteral("Listing data ... "));
        if (LoadPool())
            ShowStatus(StatusBar1, QStringLiteral("Get OK!"));

        SwitchRequest->BindComboBox(0, CB_Fuction1);
        StaticSwitchRequest->BindComboBox(0, CB_Fuction2);
        // Both switches are read before the lock, so that ApplyWirelessClientLock can override
        // what they show.
        const bool serverRead = SwitchRequest->Load();
        const bool staticRead = StaticSwitchRequest->Load();
        // The static page's switch shows what the server switch holds.
        if (serverRead && staticRead)
            CB_Fuction2->setCurrentIndex(CB_Fuction1->currentIndex());
        ApplyWirelessClientLock();
        if (serverRead && staticRead)
            ApplyEnablingRule();

        DomainStatusRequest->BindComboBox(0, CB_DNStatus);
        DomainStatusRequest->Load();

        StaticTableRequest->SetLogTarget(StatusBar2->panel(0));
        StaticTableRequest->BindListView(LV_StaticPoolSet);
        // Lb_Index receives the selected row's index; StaticDeleteRequest, bound to the same
        // label, writes it to free that row.
        StaticTableRequest->BindControl(ColIndex, Lb_Index);
        StaticTableRequest->BindComboBox(ColStatus, CB_StaticStatus);
        VtEdit* const staticBoxes[] = {ED_StaticHostName, ED_StaticAssignIP, ED_StaticAssignMAC, ED_StaticSubMask,
                                       ED_StaticGateway,  ED_StaticDNS,      ED_StaticWins,      ED_StaticDoname};
        // The eight boxes follow the table's columns from the host name on: host, address, MAC,
        // mask, gateway, DNS, WINS, domain. Only the MAC column gets "%h".
        for (int i = 0; i < 8; ++i) {
            const int column = ColHostName + i;
            StaticTableRequest->BindFormatted(column, column == ColMac ? QStringLiteral("%h") : QStringLiteral("%s"),
                                              staticBoxes[i]);
        }
        ShowStatus(StatusBar2, QStringLiteral("Listing data ... "));

        StaticDeleteRequest->BindControl(0, Lb_Index);

        // In wireless-client mode the user can change neither switch and cannot refresh page 3.
        const bool locked = WirelessClient();
        ScreenForm::setEnabled({CB_Fuction1, CB_Fuction2, Bt_RefreshStaticPool}, !locked);

        SetStaticMaxLengths();

        DynamicRefreshRequest->BindComboBox(0, CoboxDynamic);
        StaticRefreshRequest->BindComboBox(0, CoboxStatic);

        CurrentDynamicRequest->BindListView(LV_Dy);
        CurrentStaticRequest->BindListView(LV_Static);
        CurrentStaticRequest->SetLogTarget(StatusBar4->panel(0));
        // Only starts the refresh writes and the lease walks; their answers arrive later through
        // the completions.
        RefreshCurrentLists();
    } catch (const std::exception& e) {
        // StatusBar3 is hidden, so on screen the error appears in the first two pages' bars.
        ShowError({StatusBar1, StatusBar2, StatusBar3}, e);
    }

    SetDynamicMaxLengths();
    ScreenForm::setEnabled({Btn_Del, Bt_Edit}, false);
    Btn_Add->setEnabled(true);
    SetStaticBoxesEnabled(false);
    PageControl1->setCurrentIndex(0);
    // Its end ends the busy state.
    Walk(StaticTableRequest);
}

void TFM_DHCP::BindPool()
{
    // The boxes follow DhcpPoolVars, so Ed_PoolRan is bound to dynamicIpPoolEnd and holds the end
    // address after a load. PoolEndToRange turns that address into a count for editing.
    VtEdit* const boxes[] = {Ed_IPAF, Ed_PoolRan, Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS, Ed_DomNa, Ed_Lease};
    for (int i = 0; i < 8; ++i)
        PoolRequest->BindFormatted(i, boxes[i] == Ed_Lease ? QStringLiteral("%u") : QStringLiteral("%s"), boxes[i]);
    PoolRequest->SetLogTarget(StatusBar1->panel(0));
}

bool TFM_DHCP::LoadPool()
{
    // A failed read skips both the conversion and the blanking.
    if (!PoolRequest->Load())
        return false;
    PoolEndToRange();
    clearNoAddress({Ed_Gateway, Ed_Wins, Ed_DNS});
    return true;
}

bool TFM_DHCP::WirelessClient() const
{
    // CB_APMode holds the mode that ApModeRequest read when the form opened.
    return CB_APMode->currentIndex() == ApWirelessClient;
}

void TFM_DHCP::ApplyWirelessClientLock()
{
    // The mode is read once; a switch read again stays at "Disable" in it.
    if (WirelessClient()) {
        // This changes only what the switches show; nothing is written.
        CB_Fuction1->setCurrentIndex(ItemDisable);
        CB_Fuction2->setCurrentIndex(ItemDisable);
    }
}

// ---------------------------------------------------------------------------
// Asynchronous work

void TFM_DHCP::SetCompletions(VtSNMPRequest2Edits* request, Completion walked, Completion written)
{
    // walked is null for the refresh requests, which then get no load completion.
    if (walked)
        request->OnLoadDone = [this, walked](VtSNMPRequest2Controls* sender, VtSNMPError& result) {
            // A walk asked for while this one ran starts now, and its end is
            // the one reported.
            if (walkAgain_.remove(sender)) {
                Walk(static_cast<VtSNMPRequest2Edits*>(sender));
                return;
            }
            (this->*walked)(result);
        };
    if (written)
        request->OnSaveDone = [this, written](VtSNMPRequest2Controls*, VtSNMPError& result) {
            (this->*written)(result);
        };
    // A send that fails at once is reported here and no answer will follow:
    // it ends the operation as a failed answer would.
    request->Request.OnResult = [request](VtSNMPError* result) {
        // Successful sends, and failures that arrive after the request has already finished, are
        // left to the normal completions.
        if (result->Code == 0 || !request->Busy)
            return;
        // Busy is cleared before the completion is called, so a walk that the completion starts or
        // queues does not find the request still running.
        request->Busy = false;
        // Kind() 0 marks a load, so its failure goes to the load completion; any other kind goes
        // to the save completion.
        const auto& done = request->Kind() == 0 ? request->OnLoadDone : request->OnSaveDone;
        if (done)
            done(request, *result);
    };
}

void TFM_DHCP::Walk(VtSNMPRequest2Edits* request)
{
    // Two walks of one table at once would mix their rows.
    if (request->Busy) {
        // walkAgain_ holds each request only once, so any number of walks asked for during one run
        // collapse into a single repeat.
        walkAgain_.insert(request);
        return;
    }
    // The current-lease walks restart their running number at 1 on every walk.
    if (auto* numbered = qobject_cast<New_req2Edit*>(request))
        numbered->RowNumber = 1;
    try {
        request->Load();
    } catch (const std::exception& e) {
        // A Load that throws is reported through the same completion as a failed answer,
        // walkAgain_ check included, so callers need no error path of their own.
        VtSNMPError failed = VtFailureOf(e);
        if (request->OnLoadDone)
            request->OnLoadDone(request, failed);
    }
}

void TFM_DHCP::Write(VtSNMPRequest2Edits* request, bool reload)
{
    try {
        request->Save(reload, true);
    } catch (const std::exception& e) {
        // A Save that throws is reported to OnSaveDone as a failure; every request passed here has
        // one, so the error reaches a status bar.
        VtSNMPError failed = VtFailureOf(e);
        if (request->OnSaveDone)
            request->OnSaveDone(request, failed);
    }
}

void TFM_DHCP::RefreshCurrentLists()
{
    ShowStatus(StatusBar4, QStringLiteral("Refresh..."));
    CoboxDynamic->setCurrentIndex(kRefresh);
    Write(DynamicRefreshRequest, true);
    // The walk starts without waiting for the write. DynamicRefreshDone walks again, and if this
    // walk is still running, that repeat is queued through walkAgain_.
    Walk(CurrentDynamicRequest);
    ShowStatus(StatusBar4, QStringLiteral("Refresh..."));
    CoboxStatic->setCurrentIndex(kRefresh);
    Write(StaticRefreshRequest, true);
    Walk(CurrentStaticRequest);
    // These texts are set as soon as the work has started; the completions overwrite them when the
    // answers arrive.
    ShowStatus(StatusBar4, QStringLiteral("Get OK"));
}

void TFM_DHCP::StaticWalkDone(VtSNMPError& result)
{
    // Undoes the setEnabled(false) made by Btn_AddClick and by the change to page 2.
    setEnabled(true);
    // Whatever the answer, closing is allowed from now on.
    Bt_Cancel->setEnabled(true);
    // On a failure Busy is cleared as well and no row stays selected, so a later Btn_AddClick
    // reports the pool as full.
    if (result.Code != 0) {
        ShowStatus(StatusBar1, QString::fromStdString(result.Message));
        Busy = false;
        LV_StaticPoolSet->setSelectedRow(-1);
        return;
    }
    // The boxes describe the first free slot: a new lease goes there.
    for (int row = 0; row < LV_StaticPoolSet->rowCount(); ++row) {
        if (LV_StaticPoolSet->cell(row, ColIp) == kNoAddress) {
            LV_StaticPoolSet->setSelectedRow(row);
            break;
        }
    }
    // The free slot's address and MAC are blanked, so a new lease starts with both boxes empty.
    ED_StaticAssignIP->clear();
    ED_StaticAssignMAC->clear();
    SetStaticListsEnabled(true);
    ScreenForm::setEnabled({Bt_Apply, Btn_Add}, true);
    Bt_Edit->setEnabled(false);
    ApplyEnablingRule();
    RebuildUserList();
    ED_StaticAssignIP->clear();
    ED_StaticAssignMAC->clear();
    clearNoAddress({ED_StaticGateway, ED_StaticWins, ED_StaticDNS});
    ShowStatus(StatusBar2, QStringLiteral("Get OK!"));
    // Closing becomes possible only now, once the table and the user list are in place.
    Busy = false;
}

void TFM_DHCP::StaticWriteDone(VtSNMPError& result)
{
    // The device's answer text goes to both page bars, whether the write succeeded or not.
    const QString text = QString::fromStdString(result.Message);
    ShowStatus(StatusBar1, text);
    ShowStatus(StatusBar2, text);
    if (result.Code != 0) {
        // The lease can be corrected and saved again.
        setEnabled(true);
        // Btn_AddClick disabled the buttons, the boxes and the form before the write.
        SetStaticEditingEnabled(true);
        ApplyEnablingRule();
        return;
    }
    // The old rows are dropped so that the walk fills the list afresh with nothing selected; Busy
    // keeps the dialog open until StaticWalkDone.
    LV_StaticPoolSet->clearRows();
    Busy = true;
    Walk(StaticTableRequest);
    // Shown while the walk runs; StaticWalkDone later shows "Get OK!".
    ShowStatus(StatusBar2, QStringLiteral("Setting Success!"));
}

void TFM_DHCP::RebuildUserList()
{
    // Clearing the list drops its selection without a selection event.
    const bool hadEntry = User_ListView->selectedRow() >= 0;
    User_ListView->clearRows();
    for (int row = 0; row < LV_StaticPoolSet->rowCount(); ++row)
        if (LV_StaticPoolSet->cell(row, ColIp) != kNoAddress)
            User_ListView->addRow({LV_StaticPoolSet->cell(row, ColMac), LV_StaticPoolSet->cell(row, ColIp),
                                   LV_StaticPoolSet->cell(row, ColHostName)});
    // Called by hand with row -1 so that the buttons follow the selection that was lost.
    if (hadEntry)
        User_ListViewSelectItem(-1, false);
}

void TFM_DHCP::DynamicRefreshDone(VtSNMPError& result)
{
    // Messages from the dynamic refresh go to the hidden StatusBar3, while the static refresh uses
    // page 3's bar.
    if (result.Code != 0) {
        ShowStatus(StatusBar3, QStringLiteral("Setting Error!"));
        return;
    }
    ShowStatus(StatusBar3, QStringLiteral("Setting Sucess!"));
    // A second walk after the device has rebuilt its list; if the walk started by
    // RefreshCurrentLists is still running, this one is queued.
    Walk(CurrentDynamicRequest);
    ShowStatus(StatusBar3, QStringLiteral("Get OK"));
}

void TFM_DHCP::StaticRefreshDone(VtSNMPError& result)
{
    if (result.Code != 0) {
        ShowStatus(StatusBar4, QStringLiteral("Setting Error!"));
        return;
    }
    ShowStatus(StatusBar4, QStringLiteral("Setting Sucess!"));
    Walk(CurrentStaticRequest);
    ShowStatus(StatusBar4, QStringLiteral("Get OK"));
}

void TFM_DHCP::CurrentListsDone(VtSNMPError& result)
{
    // A failure of either walk leaves both visible lists as they were.
    if (result.Code != 0) {
        ShowStatus(StatusBar4, QStringLiteral("Setting Error!"));
        return;
    }
    RebuildCurrentLists();
    ShowStatus(StatusBar4, QStringLiteral("Get OK"));
}

void TFM_DHCP::RebuildCurrentLists()
{
    // The walked rows start with their running number; then host name, MAC
    // address, assigned address (and lease).
    LV_DynPool->clearRows();
    for (int row = 0; row < LV_Dy->rowCount(); ++row) {
        // Example: a lease of "0" or "0:00:00.00" is listed as "TimeOut"; any other text is listed
        // unchanged.
        QString lease = LV_Dy->cell(row, 4);
        // A lease that has run out; time ticks show zero as "0:00:00.00".
        if (lease == QLatin1String("0") || lease == QLatin1String("0:00:00.00"))
            lease = QStringLiteral("TimeOut");
        LV_DynPool->addRow({LV_Dy->cell(row, 1), LV_Dy->cell(row, 2), LV_Dy->cell(row, 3), lease});
    }
    LV_StaticPool->clearRows();
    for (int row = 0; row < LV_Static->rowCount(); ++row)
        LV_StaticPool->addRow({LV_Static->cell(row, 1), LV_Static->cell(row, 2), LV_Static->cell(row, 3)});
}

// ---------------------------------------------------------------------------
// Page 1

void TFM_DHCP::Bt_ApplyClick()
{
    try {
        // Enable runs the checks, then writes the switch and the whole pool; Disable writes only
        // the switch, and the pool is not written.
        switch (CB_Fuction1->currentIndex()) {
        case ItemEnable:
            SaveServerEnabled();
            break;
        case ItemDisable:
            if (SwitchRequest->Save(true, true))
                ShowStatus(StatusBar1, QStringLiteral("Setting Success!"));
            break;
        }
    } catch (const std::exception& e) {
        ShowError({StatusBar1}, e);
    }
}

void TFM_DHCP::SaveServerEnabled()
{
    if (!CheckDynamic())
        return;
    fillNoAddress({Ed_Gateway, Ed_Wins, Ed_DNS});
    // Ed_PoolRan is bound to the pool's end variable, so its count has to become an address before
    // the write.
    PoolRangeToEnd();
    // Both writes are made, whatever the first one's outcome.
    const bool switchWritten = SwitchRequest->Save(true, true);
    // The device keeps its own dynamic domain name while it uses only the
    // static one.
    PoolRequest->Request.VarList.Item(kPoolDomainName).Access =
        CB_DNStatus->currentIndex() == DomainStatic ? VT_ACCESS_READONLY : VT_ACCESS_READWRITE;
    const bool poolWritten = PoolRequest->Save(true, true);
    if (switchWritten && poolWritten) {
        LoadPool();
        ShowStatus(StatusBar1, QStringLiteral("Setting Success!"));
    } else {
        // Without a reload the end address is turned back into the count, so the user edits the
        // same count again, while the filled boxes keep 0.0.0.0. Example: 59 - 10 + 1 = 50.
        PoolEndToRange();
    }
}

bool TFM_DHCP::CheckDynamic()
{
    // Every box is read once and every condition is computed before passChecks runs; the list
    // checks the address before the range that depends on it, and the mask before the mask fit.
    const QString start = Ed_IPAF->text();
    const QString range = Ed_PoolRan->text();
    const QString mask = Ed_SubMask->text();
    const QString gateway = Ed_Gateway->text();
    const QString wins = Ed_Wins->text();
    const QString dns = Ed_DNS->text();
    const QString domain = Ed_DomNa->text();
    const QString lease = Ed_Lease->text();
    const int count = range.toInt();  // text that is no number counts as 0
    bool leaseIsNumber = false;
    // Example: "59" is a number below 60 and is refused; "abc" leaves leaseIsNumber false and is
    // refused with the same message.
    const qlonglong seconds = lease.toLongLong(&leaseIsNumber);
    const char* leaseMessage = "Please input a number between 60 and 31536000.";
    // The rows that keep their box keep an empty one, so every failure may
    // clear its box.
    return ScreenForm::passChecks(
        this,
        {
            {start.isEmpty(), "Please input valid IP address", "Warning", Ed_IPAF},
            {!SharedChecks::hostAddress(start), "Please input valid IP address", "Warning", Ed_IPAF},
            {range.isEmpty(), "Invalid IP range!", "Warning", Ed_PoolRan},
            {count < 1 || count > 254, "Invalid IP range!.", "Warning", Ed_PoolRan},
            {lastNumber(start) + count >= kLastNumberLimit, "Invaild IP range!", "Warning", Ed_PoolRan},
            {!SharedChecks::subnetMask(mask) || mask.isEmpty() || mask == kNoAddress, "Please input valid SubMask.",
             "Warning", Ed_SubMask},
            {!fitsMask(start, mask), "Please input valid IP Address.", "Warning", Ed_IPAF},
            {!gateway.isEmpty() && !SharedChecks::hostAddress(gateway), "Please input valid Gateway.", "Warning",
             Ed_Gateway},
            {!wins.isEmpty() && !SharedChecks::hostAddress(wins), "Invalid WINS!", "Warning", Ed_Wins},
            {!dns.isEmpty() && !SharedChecks::hostAddress(dns), "Please input valid DNS!", "Warning", Ed_DNS},
            {!domain.isEmpty() && !SharedChecks::nameText(domain), "Invaild Domain Name!", "Warning", Ed_DomNa},
            // A lease that is no number is refused like one out of range.
            {!lease.isEmpty() && (!leaseIsNumber || seconds < kLeaseMinimum || seconds > kLeaseMaximum),
             leaseMessage, "Warning", Ed_Lease},
            {lease.isEmpty(), leaseMessage, "Warning", Ed_Lease},
        },
        true);
}

void TFM_DHCP::PoolEndToRange()
{
    const int range = lastNumber(Ed_PoolRan->text()) - lastNumber(Ed_IPAF->text()) + 1;
    if (range < kLastNumberLimit)
        Ed_PoolRan->setText(QString::number(range));
}

void TFM_DHCP::PoolRangeToEnd()
{
    // The end address shares the first three numbers of the start address.
    const QString start = Ed_IPAF->text();
    const int end = lastNumber(start) + Ed_PoolRan->text().toInt() - 1;
    if (end < kLastNumberLimit)
        Ed_PoolRan->setText(start.left(start.lastIndexOf(QLatin1Char('.')) + 1) + QString::number(end));
}

void TFM_DHCP::Bt_CancelClick()
{
    // This calls the overridden reject, so Cancel does nothing while Busy is set.
    reject();
}

void TFM_DHCP::CB_Fuction1Change()
{
    ApplyEnablingRule();
    // Only Enable changes Save here; choosing Disable leaves Save as it was.
    if (CB_Fuction1->currentIndex() == ItemEnable)
        Bt_Apply->setEnabled(true);
}

void TFM_DHCP::CB_Fuction2Change()
{
    ApplyEnablingRule();
}

// ---------------------------------------------------------------------------
// Page 2

void TFM_DHCP::Btn_AddClick()
{
    // Set on every press, so Delete stays inert until an entry is selected again.
    NewEntry = true;
    try {
        // With the static switch at Disable only the switch is written, and CB_Fuction1Change
        // applies the rules again, enabling Save when the server switch is at Enable.
        if (CB_Fuction2->currentIndex() == ItemDisable) {
            ShowStatus(StatusBar2, StaticSwitchRequest->Save(true, true) ? QStringLiteral("Setting Success!")
                                                                        : QStringLiteral("Setting Error!"));
            CB_Fuction1Change();
            return;
        }
        // Without a free slot there is no row for a new lease.
        if (LV_StaticPoolSet->selectedRow() < 0) {
            Dialogs::messageBox(this, QStringLiteral("The Static Pool is full!"), QStringLiteral("Warning"));
            return;
        }
        if (!CheckStatic())
            return;
        // From here the buttons and boxes stay off until a rejection or a completion turns them
        // back on; a CheckStatic failure returns before this and leaves them enabled.
        SetStaticEditingEnabled(false);
        if (!CheckDuplicates())
            return;
        // Every column from the status to WINS is made writable on each press; the domain column's
        // access is decided separately below.
        VtSNMPVarList& row = StaticTableRequest->Request.VarList;
        for (int column = ColStatus; column <= ColWins; ++column)
            row.Item(column).Access = VT_ACCESS_READWRITE;
        // The static switch is written before the row.
        StaticSwitchRequest->Save(true, true);
        // The device keeps its own static domain name while it uses only the
        // dynamic one.
        row.Item(ColDomain).Access =
            CB_DNStatus->currentIndex() == DomainDynamic ? VT_ACCESS_READONLY : VT_ACCESS_READWRITE;
        fillNoAddress({ED_StaticGateway, ED_StaticWins, ED_StaticDNS});
        CB_StaticStatus->setCurrentIndex(ItemEnable);
        // The row Lb_Index names; the completion walks the table again.
        setEnabled(false);
        // reload is false here; StaticWriteDone walks the whole table again instead.
        Write(StaticTableRequest, false);
    } catch (const std::exception& e) {
        // When something throws before the write, the form itself is still enabled, because
        // setEnabled(false) comes only just before Write.
        ShowError({StatusBar2}, e);
        SetStaticEditingEnabled(true);
        ApplyEnablingRule();
    }
}

bool TFM_DHCP::CheckStatic()
{
    const QString host = ED_StaticHostName->text();
    const QString ip = ED_StaticAssignIP->text();
    const QString mac = ED_StaticAssignMAC->text();
    const QString mask = ED_StaticSubMask->text();
    const QString gateway = ED_StaticGateway->text();
    const QString wins = ED_StaticWins->text();
    const QString dns = ED_StaticDNS->text();
    const QString domain = ED_StaticDoname->text();
    // Example: "00A0C9123456" passes the length check of 12 and goes on to
    // SharedChecks::macAddress; "000000000000" and any text that is not 12 long are refused at
    // once.
    const char* invalidMac = "Please input valid MAC address.";
    // Each table keeps or clears its boxes; the MAC-address check shows its
    // own box first, so it runs between two tables.
    if (!ScreenForm::passChecks(this,
                                {
                                    {host.isEmpty(), "Invalid Host Name!", "Warning", ED_StaticHostName},
                                    {!SharedChecks::nameText(host), "Invalid Host Name!", "Warning", ED_StaticHostName},
                                },
                                false))
        return false;
    if (!ScreenForm::passChecks(
            this,
            {
                {ip.isEmpty(), "Please input valid IP address", "Warning", ED_StaticAssignIP},
                {!SharedChecks::hostAddress(ip), "Please input valid IP address", "Warning", ED_StaticAssignIP},
                {mac == QLatin1String("000000000000") || mac.isEmpty() || mac.size() != kMacMaxLength, invalidMac,
                 "Warning", ED_StaticAssignMAC},
            },
            true))
        return false;
    // When macAddress refuses the text, the MAC message is shown through passChecks with a
    // condition that always holds, so the box is handled as in the call above.
    if (!SharedChecks::macAddress(this, mac)) {
        ScreenForm::passChecks(this, {{true, invalidMac, "Warning", ED_StaticAssignMAC}}, true);
        return false;
    }
    // The mask is checked before the address fit, so fitsMask runs only after the mask has passed.
    if (!ScreenForm::passChecks(
            this,
            {
                {!SharedChecks::subnetMask(mask) || mask.isEmpty() || mask == kNoAddress, "Please input valid SubMask.",
                 "Warning", ED_StaticSubMask},
                {!fitsMask(ip, mask), "Please input valid IP Address.", "Warning", ED_StaticAssignIP},
                {!gateway.isEmpty() && !SharedChecks::hostAddress(gateway), "Please input valid Gateway.", "Warning",
                 ED_StaticGateway},
                {!wins.isEmpty() && !SharedChecks::hostAddress(wins), "Please input valid Wins.", "Warning",
                 ED_StaticWins},
                {!dns.isEmpty() && !SharedChecks::hostAddress(dns), "Please input valid DNS.", "Warning",
                 ED_StaticDNS},
            },
            true))
        return false;
    // The domain name is optional; an empty one passes.
    return ScreenForm::passChecks(
        this, {{!domain.isEmpty() && !SharedChecks::nameText(domain), "Invalid Domain Name!", "Warning", ED_StaticDoname}},
        false);
}

bool TFM_DHCP::CheckDuplicates()
{
    // The row being written is skipped: an edited lease may keep its own
    // address and MAC.
    const int own = LV_StaticPoolSet->selectedRow();
    const QString ip = ED_StaticAssignIP->text().trimmed();
    // Only the box is upper-cased, so a MAC match needs the list's cells to be in upper case too.
    const QString mac = ED_StaticAssignMAC->text().toUpper();
    for (int row = 0; row < LV_StaticPoolSet->rowCount(); ++row) {
        if (row == own)
            continue;
        // When a row matches both the address and the MAC, the address message is the one shown.
        const bool sameIp = LV_StaticPoolSet->cell(row, ColIp) == ip;
        if (!sameIp && LV_StaticPoolSet->cell(row, ColMac) != mac)
            continue;
        // Turns back on what Btn_AddClick turned off before this check, so the rejected lease can
        // be corrected.
        SetStaticEditingEnabled(true);
        ScreenForm::passChecks(this,
                               {{sameIp, "Reject: The IP Address has already existed in Static pool.", "Warning",
                                 ED_StaticAssignIP},
                                {!sameIp, "Reject: The MAC has already existed in Static pool.", "Warning",
                                 ED_StaticAssignMAC}},
                               false);
        return false;
    }
    return true;
}

void TFM_DHCP::Btn_DelClick()
{
    // Nothing happens while the table is being walked, nor after a press of Save until an entry is
    // selected again.
    if (StaticTableRequest->Busy || NewEntry)
        return;
    // Lb_Index holds the index of the row that SelectStaticRowOfEntry selected, and
    // StaticDeleteRequest writes that index.
    if (User_ListView->selectedRow() >= 0 && !Lb_Index->text().isEmpty() &&
        Dialogs::confirm(this, QStringLiteral("Are you sure that you want to delete this entry?"),
                         QStringLiteral("Warning"))) {
        try {
            // A refused delete leaves the list as it is; its error text is
            // already in the bar.
            if (StaticDeleteRequest->Save(true, true)) {
                // The walk rereads the table; this text shows at once and StaticWalkDone later
                // replaces it with "Get OK!".
                Walk(StaticTableRequest);
                ShowStatus(StatusBar2, QStringLiteral("Delete OK!"));
            }
        } catch (const std::exception& e) {
            ShowError({StatusBar2}, e);
        }
    }
    // Runs whether the delete was declined, refused or failed.
    SetStaticListsEnabled(true);
}

void TFM_DHCP::User_ListViewSelectItem(int, bool selected)
{
    // With nothing selected, Delete turns off and Edit and Save turn on.
    if (User_ListView->selectedRow() < 0) {
        Btn_Del->setEnabled(false);
        ScreenForm::setEnabled({Bt_Edit, Btn_Add}, true);
        return;
    }
    if (!selected)
        return;  // the entry that lost the selection; the new one follows
    NewEntry = false;
    // Selecting the entry's row in the hidden table fills the bound boxes and Lb_Index with that
    // lease.
    SelectStaticRowOfEntry();
    ScreenForm::setEnabled({Btn_Del, Bt_Edit, Btn_Add}, true);
}

void TFM_DHCP::User_ListViewClick()
{
    // Reached from a click on either list; the click loads the entry even when it was already
    // selected.
    Bt_Edit->setEnabled(true);
    Bt_EditClick();
}

void TFM_DHCP::Bt_EditClick()
{
    // Without a selected entry there is nothing to load.
    if (User_ListView->selectedRow() < 0)
        return;
    SelectStaticRowOfEntry();
    clearNoAddress({ED_StaticGateway, ED_StaticWins, ED_StaticDNS});
    // When domain names are dynamic only, the static domain box stays off, as in
    // ApplyDomainNameRule.
    if (CB_DNStatus->currentIndex() == DomainDynamic)
        ED_StaticDoname->setEnabled(false);
}

void TFM_DHCP::SelectStaticRowOfEntry()
{
    // The entry's address leads back to its row: the first row with that address is selected, and
    // when no row has it, the selection stays as it was.
    const QString ip = User_ListView->cell(User_ListView->selectedRow(), kEntryIp);
    for (int row = 0; row < LV_StaticPoolSet->rowCount(); ++row) {
        if (LV_StaticPoolSet->cell(row, ColIp) == ip) {
            LV_StaticPoolSet->setSelectedRow(row);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Page changes and page 3

void TFM_DHCP::PageControl1Change(int page)
{
    if (page == 0) {
        try {
            // Each return to page 1 recreates its blocking requests with the shorter kPageTimeout;
            // the pool is bound again because the new request has no boxes.
            Rebuild(PoolRequest, DhcpPoolVars, MVT_SV, kPageTimeout, StatusBar1);
            BindPool();
            const bool poolRead = PoolRequest->Load();
            Rebuild(SwitchRequest, DhcpServerSwitchVars, SVT_SV, kPageTimeout, StatusBar1);
            SwitchRequest->BindComboBox(0, CB_Fuction1);
            SwitchRequest->Load();
            // The lock runs after the switch read, so wireless-client mode keeps Disable on
            // screen.
            ApplyWirelessClientLock();
            Rebuild(DomainStatusRequest, DhcpDomainNameStatusVars, SVT_SV, kPageTimeout, StatusBar1);
            DomainStatusRequest->BindComboBox(0, CB_DNStatus);
            DomainStatusRequest->Load();
            ApplyEnablingRule();
            // The conversion and blanking happen only after a successful read, so a failed read
            // leaves the boxes as they were.
            if (poolRead) {
                PoolEndToRange();
                clearNoAddress({Ed_Gateway, Ed_Wins, Ed_DNS});
            }
        } catch (const std::exception& e) {
            ShowError({StatusBar1}, e);
        }
        SetDynamicMaxLengths();
        // Page 3's lists are also refreshed each time page 1 is shown.
        RefreshCurrentLists();
    } else if (page == 1) {
        // No row is selected until StaticWalkDone picks the first free one.
        LV_StaticPoolSet->setSelectedRow(-1);
        // The walk's end enables the form again.
        setEnabled(false);
        // The walk is started first, and the blocking reads below follow without waiting for it.
        Walk(StaticTableRequest);
        try {
            Rebuild(StaticSwitchRequest, DhcpStaticSwitchVars, SVT_SV, kPageTimeout, StatusBar2);
            StaticSwitchRequest->BindComboBox(0, CB_Fuction2);
            StaticSwitchRequest->Load();
            ApplyWirelessClientLock();
            Rebuild(DomainStatusRequest, DhcpDomainNameStatusVars, SVT_SV, kPageTimeout, StatusBar2);
            DomainStatusRequest->BindComboBox(0, CB_DNStatus);
            DomainStatusRequest->Load();
        } catch (const std::exception& e) {
            ShowError({StatusBar2}, e);
        }
        // Runs even after a failed read, using whatever the switch and status boxes hold.
        ApplyEnablingRule();
        SetStaticMaxLengths();
    } else if (page == 2) {
        RefreshCurrentLists();
    }
}

void TFM_DHCP::Bt_RefreshStaticPoolClick()
{
    RefreshCurrentLists();
}

// ---------------------------------------------------------------------------
// Rules

void TFM_DHCP::ApplyEnablingRule()
{
    switch (CB_Fuction1->currentIndex()) {
    case ItemDisable:
        ScreenForm::setEnabled({Ed_IPAF, Ed_PoolRan, Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS, Ed_DomNa, Ed_Lease},
                               false);
        break;
    case ItemEnable:
        // Ed_DomNa is left out of this list because ApplyDomainNameRule decides it.
        ScreenForm::setEnabled({Ed_IPAF, Ed_PoolRan, Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS, Ed_Lease}, true);
        ApplyDomainNameRule();
        break;
    }
    // The static switch is handled second, so its Disable turns off the static domain box even if
    // the server branch's ApplyDomainNameRule enabled it.
    switch (CB_Fuction2->currentIndex()) {
    case ItemDisable:
        SetStaticBoxesEnabled(false);
        SetStaticListsEnabled(false);
        break;
    case ItemEnable:
        ScreenForm::setEnabled({ED_StaticAssignIP, ED_StaticAssignMAC, ED_StaticSubMask, ED_StaticGateway,
                                ED_StaticWins, ED_StaticDNS, ED_StaticHostName},
                               true);
        ApplyDomainNameRule();
        SetStaticListsEnabled(true);
        break;
    }
    // Set again on every call, to the same values SetDynamicMaxLengths uses.
    ScreenForm::setMaxLength(Ed_PoolRan, kRangeMaxLength);
    ScreenForm::setMaxLength(Ed_Lease, kLeaseMaxLength);
}

void TFM_DHCP::ApplyDomainNameRule()
{
    // Each status enables one or both domain boxes; any other index leaves both as they are.
    switch (CB_DNStatus->currentIndex()) {
    case DomainBoth:
        ScreenForm::setEnabled({Ed_DomNa, ED_StaticDoname}, true);
        break;
    case DomainDynamic:
        Ed_DomNa->setEnabled(true);
        ED_StaticDoname->setEnabled(false);
        break;
    case DomainStatic:
        Ed_DomNa->setEnabled(false);
        ED_StaticDoname->setEnabled(true);
        break;
    }
}

void TFM_DHCP::SetDynamicMaxLengths()
{
    for (VtEdit* box : {Ed_IPAF, Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS})
        ScreenForm::setMaxLength(box, kAddressMaxLength);
    ScreenForm::setMaxLength(Ed_PoolRan, kRangeMaxLength);
    ScreenForm::setMaxLength(Ed_DomNa, kDomainMaxLength);
    ScreenForm::setMaxLength(Ed_Lease, kLeaseMaxLength);
}

void TFM_DHCP::SetStaticMaxLengths()
{
    ScreenForm::setMaxLength(ED_StaticHostName, kHostNameMaxLength);
    for (VtEdit* box : {ED_StaticAssignIP, ED_StaticSubMask, ED_StaticGateway, ED_StaticWins, ED_StaticDNS})
        ScreenForm::setMaxLength(box, kAddressMaxLength);
    ScreenForm::setMaxLength(ED_StaticAssignMAC, kMacMaxLength);
    ScreenForm::setMaxLength(ED_StaticDoname, kDomainMaxLength);
}

void TFM_DHCP::SetStaticBoxesEnabled(bool enabled)
{
    ScreenForm::setEnabled({ED_StaticHostName, ED_StaticAssignIP, ED_StaticAssignMAC, ED_StaticSubMask,
                            ED_StaticGateway, ED_StaticWins, ED_StaticDNS, ED_StaticDoname},
                           enabled);
}

void TFM_DHCP::SetStaticEditingEnabled(bool enabled)
{
    // Btn_AddClick, StaticWriteDone and CheckDuplicates use this to lock or unlock the whole
    // static editor at once.
    ScreenForm::setEnabled({Btn_Del, Btn_Add, Bt_Edit}, enabled);
    SetStaticBoxesEnabled(enabled);
}

void TFM_DHCP::SetStaticListsEnabled(bool enabled)
{
    ScreenForm::setEnabled({User_ListView, LV_StaticPoolSet}, enabled);
    // Drawn in the window colour when usable, in the button-face colour when not.
    QPalette p = User_ListView->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, enabled ? palette().color(group, QPalette::Base)
                                                  : palette().color(group, QPalette::Button));
    // Only the list's palette changes; the dialog's palette stays the source of the colours for
    // both states.
    User_ListView->setPalette(p);
}

// ---------------------------------------------------------------------------
// Closing and status texts

void TFM_DHCP::reject()
{
    // Busy is set from opening until the first static walk ends, and again during each walk that
    // follows a successful row write; meanwhile Esc and Cancel do nothing.
    if (Busy)
        return;
    QDialog::reject();
}

void TFM_DHCP::closeEvent(QCloseEvent* event)
{
    // The window's close button is refused under the same rule.
    if (Busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFM_DHCP::ShowStatus(VtStatusBar* bar, const QString& text)
{
    // Every message goes to panel 0.
    bar->setPanelText(0, text);
}

void TFM_DHCP::ShowError(std::initializer_list<VtStatusBar*> bars, const std::exception& e)
{
    // The same exception text goes to every bar given.
    for (VtStatusBar* bar : bars)
        ShowStatus(bar, QString::fromStdString(e.what()));
}
