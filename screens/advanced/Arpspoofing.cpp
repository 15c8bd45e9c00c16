/*
 * Runs the ARP Spoofing Prevention screen: a switch read and written by StatusRequest, and a list
 * of up to eight gateways walked by ListRequest into LV_ListViewUser. New gateways and deletions
 * go out through CommandRequest as an address, a MAC and an action (add or del), taken from the
 * two edit boxes and the hidden CB_Action. Changing a selected gateway writes its row through
 * ListRequest instead. AddFlag is set from the list selection and reset by each command or row
 * completion, and it chooses between those two paths when Add is clicked. A successful command
 * write starts a new walk, whose completion updates the delete buttons.
 */
#include "Arpspoofing.h"

#include "Dialogs.h"
#include "MainArrays.h"
#include "ScreenForm.h"
#include "SharedChecks.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Index 0 is Disable and 1 is Enable, matching SwitchDisable and SwitchEnable as used on
// CB_APPstatus.
const VtOptionPair ArpDisableEnableTable[] = {
    {0, "Disable"},
    {1, "Enable"},
    {0, nullptr},
};
const VtOptionList ArpOptDisableEnable(ArpDisableEnableTable);

// CB_Action's index picks the action sent: del is item 0 and add is item 1.
const VtOptionPair ArpActionTable[] = {
    {0, "del"},
    {1, "add"},
    {0, nullptr},
};
const VtOptionList ArpOptAction(ArpActionTable);

// Scalar lists: the variables go out with ".0".
const VtSNMPVariable ArpStatusVars[] = {
    {VT_DEVICE_ROOT ".3.15.1.1", "dot11ARPSpoofingPreventionStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &ArpOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Item positions are TFM_ARPSpoofing::Command*.
const VtSNMPVariable ArpCommandVars[] = {
    {VT_DEVICE_ROOT ".3.15.2.1", "dot11ARPSpoofingPreventionIpAddress", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE,
     nullptr},
    {VT_DEVICE_ROOT ".3.15.2.2", "dot11ARPSpoofingPreventionMacAddress", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE,
     nullptr},
    {VT_DEVICE_ROOT ".3.15.2.3", "dot11ARPSpoofingPreventionAction", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &ArpOptAction},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table list with one key, walked into LV_ListViewUser; item positions are
// TFM_ARPSpoofing::List*, and also the list's columns.
const VtSNMPVariable ArpListVars[] = {
    {VT_DEVICE_ROOT ".3.15.2.4.1.1", "dot11ARPSpoofingPreventionIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS,
     nullptr},
    {VT_DEVICE_ROOT ".3.15.2.4.1.2", "dot11ARPSpoofingPreventionListIpAddress", VT_SYNTAX_IPADDRESS,
     VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.15.2.4.1.3", "dot11ARPSpoofingPreventionListMacAddress", VT_SYNTAX_MACADDRESS,
     VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Shared by all four requests.
constexpr int kArpTimeout = 10000;  // 100 s per try
// The MAC edit takes exactly 12 characters; CheckGateway rejects any other length before the
// format check.
constexpr int kMacLength = 12;
enum { SwitchDisable = 0, SwitchEnable = 1 };

VtListView* newListView(QWidget* parent, const char* name)
{
    // The caller sets the columns and the style; the hidden LV_ListViewGet is left bare.
    auto* view = new VtListView(parent);
    view->setObjectName(QLatin1String(name));
    return view;
}

}  // namespace

TFM_ARPSpoofing::TFM_ARPSpoofing(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_ARPSpoofing"));

    CB_APPstatus = ScreenForm::newList(this, "CB_APPstatus");

    GB_AddGateway = ScreenForm::newGroup(this, "GB_AddGateway", QStringLiteral("Add Gateway Address"));
    Ed_IpAddress = ScreenForm::newEdit(GB_AddGateway, "Ed_IpAddress", 140);
    Ed_MacAddress = ScreenForm::newEdit(GB_AddGateway, "Ed_MacAddress", 140);
    Btn_Add = ScreenForm::newButton(GB_AddGateway, "Btn_Add", QStringLiteral("Add"));
    Btn_Clear = ScreenForm::newButton(GB_AddGateway, "Btn_Clear", QStringLiteral("Clear"));
    QGridLayout* addGrid = ScreenForm::newFieldGrid();
    ScreenForm::addRow(addGrid, 0, QStringLiteral("Gateway IP Address"), Ed_IpAddress);
    ScreenForm::addRow(addGrid, 1, QStringLiteral("Gateway MAC Address"), Ed_MacAddress);
    addGrid->setColumnStretch(2, 1);
    auto* addBox = new QVBoxLayout(GB_AddGateway);
    addBox->addLayout(addGrid);
    addBox->addLayout(ScreenForm::newButtonRow({Btn_Add, Btn_Clear}, Qt::AlignRight));

    GB_GatewayList = ScreenForm::newGroup(this, "GB_GatewayList", QStringLiteral("Gateway Address List"));
    LV_ListViewUser = newListView(GB_GatewayList, "LV_ListViewUser");
    LV_ListViewUser->addColumn(QStringLiteral("Index"), 40);
    LV_ListViewUser->addColumn(QStringLiteral("Gateway IP Address"), 150);
    LV_ListViewUser->addColumn(QStringLiteral("Gateway MAC Address"), 150);
    // The index column keeps its 40 pixels, while the address columns can be resized.
    LV_ListViewUser->header()->setSectionResizeMode(ListIndex, QHeaderView::Fixed);
    LV_ListViewUser->setReportStyle();
    // Room for the eight gateways the device keeps, and for the columns.
    LV_ListViewUser->setMinimumSize(40 + 150 + 150 + 24, 190);
    Btn_Del = ScreenForm::newButton(GB_GatewayList, "Btn_Del", QStringLiteral("Delete"));
    Btn_Delall = ScreenForm::newButton(GB_GatewayList, "Btn_Delall", QStringLiteral("Delete all"));
    auto* listBox = new QVBoxLayout(GB_GatewayList);
    listBox->addWidget(LV_ListViewUser);
    listBox->addLayout(ScreenForm::newButtonRow({Btn_Del, Btn_Delall}, Qt::AlignRight));

    Btn_Save = ScreenForm::newButton(this, "Btn_Save", QStringLiteral("Save"));
    StatusBar1 = ScreenForm::newStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSimplePanel(true);

    // Hidden holders, outside the layout.
    using ScreenForm::hidden;
    CB_ApMode = hidden(ScreenForm::newList(this, "CB_ApMode"));
    CB_Action = hidden(ScreenForm::newList(this, "CB_Action"));
    // Holds the selected row's index for ListRequest, which rewrites that row when a selected
    // gateway is changed.
    Ed_Index = hidden(ScreenForm::newEdit(this, "Ed_Index", 0));
    LV_ListViewGet = hidden(newListView(this, "LV_ListViewGet"));

    auto* grid = new QGridLayout;
    ScreenForm::addRow(grid, 0, QStringLiteral("ARP Spoofing Prevention"), CB_APPstatus);
    grid->addWidget(GB_AddGateway, 1, 0, 1, 3);
    grid->addWidget(GB_GatewayList, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    ScreenForm::layOut(this, grid, {Btn_Save}, StatusBar1);

    ScreenForm::setTabOrder({CB_APPstatus, Ed_IpAddress, Ed_MacAddress, Btn_Add, Btn_Clear, LV_ListViewUser, Btn_Del,
                             Btn_Delall, Btn_Save});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\ARP Spoofing Prevention"));
    ScreenForm::centreOnMainWindow(this);

    // activated: the user's choice only, not the item the load selects.
    connect(CB_APPstatus, &QComboBox::activated, this, &TFM_ARPSpoofing::CB_APPstatusChange);
    connect(Btn_Add, &QPushButton::clicked, this, &TFM_ARPSpoofing::Btn_AddClick);
    connect(Btn_Clear, &QPushButton::clicked, this, &TFM_ARPSpoofing::Btn_ClearClick);
    connect(Btn_Del, &QPushButton::clicked, this, &TFM_ARPSpoofing::Btn_DelClick);
    connect(Btn_Delall, &QPushButton::clicked, this, &TFM_ARPSpoofing::Btn_DelallClick);
    connect(Btn_Save, &QPushButton::clicked, this, &TFM_ARPSpoofing::Btn_SaveClick);
    // The selection handler runs before the binding fills the boxes from the row.
    LV_ListViewUser->OnSelectItem = [this](int, bool) { LV_ListViewUserClick(); };
    // Delete needs a selected gateway.
    Btn_Del->setEnabled(false);

    // Runs after the connections, so the handlers are in place before the first values are loaded.
    FormCreate();
}

TFM_ARPSpoofing::~TFM_ARPSpoofing()
{
    // Answers may still arrive while the requests wait for them: nothing may
    // call back into the form.
    for (VtSNMPRequest2Edits* r : {ApModeRequest, StatusRequest, CommandRequest, ListRequest}) {
        r->OnLoadDone = nullptr;
        r->OnSaveDone = nullptr;
        r->Request.OnResult = nullptr;
    }
    // The address and MAC boxes are watched by the command's and the
    // table's input checkers, the table's chained behind the command's:
    // they are taken down in the reverse order.
    delete ListRequest;
    delete CommandRequest;
    delete StatusRequest;
    delete ApModeRequest;
    LV_ListViewUser->OnSelectItem = nullptr;
}

void TFM_ARPSpoofing::FormCreate()
{
    // The four objects exist whatever happens below, so no handler meets a
    // missing request.
    ApModeRequest = new VtSNMPRequest2Edits(this);
    StatusRequest = new VtSNMPRequest2Edits(this);
    CommandRequest = new VtSNMPRequest2Edits(this);
    ListRequest = new VtSNMPRequest2Edits(this);
    // An exception from any step skips the ones after it, so a failed BuildRequests also skips
    // both loads and the walk.
    try {
        BuildRequests();
        ApModeRequest->Load();
        StatusRequest->Load();
        StartWalk();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }

    // In wireless-client mode the switch shows Disable and is locked; any other mode leaves it
    // editable.
    if (CB_ApMode->currentIndex() == ApModeWirelessClient) {
        CB_APPstatus->setCurrentIndex(SwitchDisable);
        CB_APPstatus->setEnabled(false);
    } else {
        CB_APPstatus->setEnabled(true);
    }
    // Called directly because setCurrentIndex does not emit activated, the only signal connected
    // to the switch.
    SwitchRule();
    // Binding lifts the maximum length; it is set once bound.
    ScreenForm::setMaxLength(Ed_MacAddress, kMacLength);
}

void TFM_ARPSpoofing::BuildRequests()
{
    // A failed read leaves its result line in the status bar.
    auto logFailure = [this](VtSNMPRequest2Edits* request) {
        request->Request.OnResult = [this, request](VtSNMPError* result) {
            if (result->Code != 0)
                VtWriteResultLog(StatusBar1, request->Kind(), result->Message);
        };
    };

    // Both reads block, so the mode and the switch are known when FormCreate checks them right
    // after loading.
    ApModeRequest->Request.VarList = VtSNMPVarList(MainApModeVars, MVT_SV);
    ApModeRequest->Asynchronous = false;
    ApModeRequest->Request.Timeout = kArpTimeout;
    logFailure(ApModeRequest);
    ApModeRequest->BindComboBox(0, CB_ApMode);

    StatusRequest->Request.VarList = VtSNMPVarList(ArpStatusVars, SVT_SV);
    StatusRequest->Asynchronous = false;
    StatusRequest->Request.Timeout = kArpTimeout;
    logFailure(StatusRequest);
    StatusRequest->BindComboBox(0, CB_APPstatus);

    CommandRequest->Request.VarList = VtSNMPVarList(ArpCommandVars, SVT_SV);
    CommandRequest->Request.Timeout = kArpTimeout;
    // A write that fails at once, and each blocking "del" of "Delete all",
    // reports here; the completion reports the others.
    CommandRequest->Request.OnResult = [this](VtSNMPError* result) {
        if (result->Code != 0)
            ShowStatus(QStringLiteral("Set Error!"));
    };
    // The completion clears the boxes and, on success, walks the list again.
    CommandRequest->OnSaveDone = [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { CommandSaveDone(s, r); };
    CommandRequest->BindFormatted(CommandIp, QStringLiteral("%s"), Ed_IpAddress);
    // The command and the list binding read this same MAC box with the same %h format.
    CommandRequest->BindFormatted(CommandMac, QStringLiteral("%h"), Ed_MacAddress);
    // CB_Action's index, set just before each write, is the action sent.
    CommandRequest->BindComboBox(CommandAction, CB_Action);
    CommandRequest->SetLogTarget(StatusBar1);

    // Not MVT_FMV: the boxes stay open for adding while nothing is selected.
    ListRequest->Request.VarList = VtSNMPVarList(ArpListVars, MVT_UMV, 1);
    ListRequest->Request.Timeout = kArpTimeout;
    ListRequest->Request.OnResult = [this](VtSNMPError* result) {
        if (result->Code != 0)
            ShowStatus(QString::fromStdString(result->Message));
    };
    // Load and save completions both end in ListDone.
    ListRequest->OnLoadDone = [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { ListLoadDone(s, r); };
    ListRequest->OnSaveDone = [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { ListSaveDone(s, r); };
    ListRequest->BindListView(LV_ListViewUser);
    // Binding the index to the hidden Ed_Index lets a row write address the selected gateway.
    ListRequest->BindFormatted(ListIndex, QStringLiteral("%s"), Ed_Index);
    ListRequest->BindFormatted(ListIp, QStringLiteral("%s"), Ed_IpAddress);
    ListRequest->BindFormatted(ListMac, QStringLiteral("%h"), Ed_MacAddress);
    ListRequest->SetLogTarget(StatusBar1);
}

// ---------------------------------------------------------------------------
// Rules

bool TFM_ARPSpoofing::SwitchEnabled() const
{
    return CB_APPstatus->currentIndex() == SwitchEnable;
}

void TFM_ARPSpoofing::SwitchRule()
{
    // A switch that could not be read locks the editing as "Disable" does.
    const bool on = SwitchEnabled();
    for (QWidget* w : {static_cast<QWidget*>(GB_AddGateway), static_cast<QWidget*>(GB_GatewayList),
                       static_cast<QWidget*>(Btn_Add), static_cast<QWidget*>(Btn_Clear)})
        w->setEnabled(on);
    // Delete all needs at least one gateway as well as the switch on.
    Btn_Delall->setEnabled(on && LV_ListViewUser->rowCount() > 0);
    // Delete is only ever turned off here; a selection turns it on in LV_ListViewUserClick.
    if (!on)
        Btn_Del->setEnabled(false);
}

void TFM_ARPSpoofing::CB_APPstatusChange()
{
    SwitchRule();
}

void TFM_ARPSpoofing::LV_ListViewUserClick()
{
    // Any selection turns Add into changing the selected gateway (AddFlag false); no selection
    // returns it to adding a new one.
    const bool selected = LV_ListViewUser->selectedRow() >= 0;
    Btn_Del->setEnabled(selected);
    AddFlag = !selected;
}

// ---------------------------------------------------------------------------
// Buttons

void TFM_ARPSpoofing::Btn_ClearClick()
{
    // Clears only the address and MAC; AddFlag and the selection stay as they are, so Add still
    // changes a selected gateway.
    ClearBoxes();
}

void TFM_ARPSpoofing::Btn_AddClick()
{
    // Nothing is written unless every check passes.
    if (!CheckGateway())
        return;
    // With nothing selected, the gateway is added by a command write whose outcome comes back in
    // CommandSaveDone.
    if (AddFlag) {
        WriteCommand(ActionAdd);
        return;
    }
    // The selected gateway's row, rewritten in place at its index.
    try {
        // The outcome comes back in ListSaveDone.
        ListRequest->Save(true, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

bool TFM_ARPSpoofing::CheckGateway()
{
    const QString ip = Ed_IpAddress->text();
    const QString mac = Ed_MacAddress->text();
    // The blank check runs alone, so an empty address is reported as blank rather than as invalid.
    if (!ScreenForm::passChecks(this, {{ip.isEmpty(), "The IP Address can not be blank!", "Warning", Ed_IpAddress}},
                                false))
        return false;
    if (!ScreenForm::passChecks(
            this,
            {
                {!SharedChecks::hostAddress(ip), "Please input valid IP Address.", "Warning", Ed_IpAddress},
                {mac.size() != kMacLength, "The length is 12 MAC Address.", "Error", Ed_MacAddress},
            },
            true))
        return false;
    // Shows its own message.
    if (!SharedChecks::macAddress(this, mac)) {
        Ed_MacAddress->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A change is compared with every gateway but the one it changes.
    const int changed = AddFlag ? -1 : LV_ListViewUser->selectedRow();
    // The limit applies only to adding, since a change keeps the number of gateways.
    return ScreenForm::passChecks(
        this,
        {
            {AddFlag && LV_ListViewUser->rowCount() >= MaxGateways, "The Max number is 8,is full now!", "Warning",
             nullptr},
            {Listed(ListIp, ip, changed), "The IP Address has already been added in the list!", "Warning",
             Ed_IpAddress},
            {Listed(ListMac, mac, changed), "The MAC Address has already been added in the list!", "Warning",
             Ed_MacAddress},
        },
        false);
}

bool TFM_ARPSpoofing::Listed(int column, const QString& text, int except) const
{
    // MAC addresses compare without case, so aabbccddeeff matches AABBCCDDEEFF; IP addresses
    // compare exactly. The row given as except is skipped.
    const Qt::CaseSensitivity cs = column == ListMac ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0; row < LV_ListViewUser->rowCount(); ++row)
        if (row != except && LV_ListViewUser->cell(row, column).compare(text, cs) == 0)
            return true;
    return false;
}

void TFM_ARPSpoofing::Btn_DelClick()
{
    // The selected gateway's values are in the boxes.
    if (LV_ListViewUser->selectedRow() >= 0)
        WriteCommand(ActionDel);
}

void TFM_ARPSpoofing::Btn_DelallClick()
{
    // Nothing is deleted unless the user confirms.
    if (!Dialogs::confirm(this, QStringLiteral("Are you sure delete all the rules?"), QStringLiteral("Warning")))
        return;
    // Every deletion goes out with the del action, set once for the whole loop.
    CB_Action->setCurrentIndex(ActionDel);
    // One blocking "del" per gateway, each reporting its own failure through
    // OnResult; a failure does not stop the others.
    CommandRequest->Asynchronous = false;
    // The loop runs over the rows as last walked; StartWalk below refreshes the list once, after
    // every del has been sent.
    for (int row = 0; row < LV_ListViewUser->rowCount(); ++row) {
        // Selecting the gateway puts its address and MAC into the boxes.
        LV_ListViewUser->setSelectedRow(row);
        try {
            CommandRequest->Save(false, true);
        } catch (const std::exception& e) {
            ShowStatus(QString::fromStdString(e.what()));
        }
    }
    // Restored so that single Add and Delete writes run asynchronously and finish in
    // CommandSaveDone.
    CommandRequest->Asynchronous = true;
    StartWalk();
}

void TFM_ARPSpoofing::Btn_SaveClick()
{
    bool ok = false;
    try {
        // Only the switch is written here; gateways are written as soon as Add or Delete is
        // clicked.
        ok = StatusRequest->Save(true, true);
    } catch (const std::exception&) {
        // An exception counts as a failed save; its message is dropped in favour of the fixed
        // text.
        ok = false;
    }
    ShowStatus(ok ? QStringLiteral("Save OK!") : QStringLiteral("Save Error!"));
}

void TFM_ARPSpoofing::WriteCommand(int action)
{
    // Selecting the index sets the action that the bound CB_Action sends.
    CB_Action->setCurrentIndex(action);
    try {
        // A write that throws shows its message; one that completes ends in CommandSaveDone.
        CommandRequest->Save(true, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TFM_ARPSpoofing::StartWalk()
{
    try {
        // ListLoadDone receives the walk's result; an exception shows its message instead.
        ListRequest->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

// ---------------------------------------------------------------------------
// Completions

void TFM_ARPSpoofing::CommandSaveDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // Whatever the outcome, the boxes are cleared and the form returns to adding, so a failed
    // entry must be typed again.
    ClearBoxes();
    AddFlag = true;
    if (result.Code != 0) {
        ShowStatus(QStringLiteral("Set Error!"));
        return;
    }
    ShowStatus(QString::fromStdString(result.Message));
    // Only a successful write walks the list again; after a failure the list keeps its rows.
    StartWalk();
}

void TFM_ARPSpoofing::ListLoadDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    ListDone(result);
}

void TFM_ARPSpoofing::ListSaveDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // A successful write is followed by a new walk.
    ListDone(result);
    // Set OK! is shown only on success; a failure leaves ListDone's message in place.
    if (result.Code == 0)
        ShowStatus(QStringLiteral("Set OK!"));
}

void TFM_ARPSpoofing::ListDone(const VtSNMPError& result)
{
    // Every walk or row write returns the form to adding a new gateway, with empty boxes.
    AddFlag = true;
    ClearBoxes();
    // Delete all needs rows and the switch on, as in SwitchRule.
    Btn_Delall->setEnabled(LV_ListViewUser->rowCount() > 0 && SwitchEnabled());
    // A new walk leaves nothing selected.
    Btn_Del->setEnabled(LV_ListViewUser->selectedRow() >= 0);
    if (result.Code != 0)
        ShowStatus(QString::fromStdString(result.Message));
}

void TFM_ARPSpoofing::ClearBoxes()
{
    // Ed_Index keeps its value; it is used only for a selected row, and a selection refills it.
    Ed_IpAddress->clear();
    Ed_MacAddress->clear();
}

void TFM_ARPSpoofing::ShowStatus(const QString& text)
{
    // Simple-panel text, replaced by each later message.
    StatusBar1->setSimpleText(text);
}
