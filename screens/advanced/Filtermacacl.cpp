/*
 * Runs the Wireless MAC ACL screen. Blocking requests load zone defence, AP mode, access control
 * and band into combo boxes. The device's address table is walked twice: a blocking load of every
 * slot into the hidden LV_GetMAC, then an asynchronous walk that leaves free slots out of the
 * visible LV_UerMACAddress. Add and delete are asynchronous writes; AddDelDone starts the reload,
 * and closing stays refused from the write until the list walk answers. The client list needs a
 * refresh write first, and only its answer starts the walk of the client table. ACL files move
 * through a local TFTP server and device commands, and UploadRunning and DownloadRunning tell
 * their answers apart.
 */
#include "Filtermacacl.h"

#include "ClientArrays.h"
#include "Dialogs.h"
#include "ListRefresh.h"
#include "MainArrays.h"
#include "Newrequest.h"
#include "RadioArrays.h"
#include "ScreenForm.h"
#include "ScreenTftp.h"
#include "SharedChecks.h"
#include "TftpCommands.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "VtTFTPServer.h"
#include "Wait.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// --- Catalogue of this screen. Band (RadioBandVars), AP mode (MainApModeVars),
// the client refresh and client table (ClientArrays.h) and the TFTP variables
// (TftpCommands) are shared with other screens.

const VtOptionPair kZoneDefence[] = {{0, "disable"}, {1, "enable"}, {0, nullptr}};
// Option values start at 1 here, unlike kZoneDefence; the pair with a null name ends each table.
const VtOptionPair kAccessControl[] = {{1, "Accept"}, {2, "Reject"}, {3, "Disable"}, {0, nullptr}};
const VtOptionList AclOptZoneDefence(kZoneDefence);
const VtOptionList AclOptAccessControl(kAccessControl);

// Fixed lists.
const VtSNMPVariable AclZoneDefenceVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.7.1.1.1.1", "dot11ZoneDefenceControl", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &AclOptZoneDefence},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable AclAccessControlVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.2.3.2.1.1.1", "dot11MacAccessControl", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &AclOptAccessControl},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Writing an address stores it in the first free slot of the list.
const VtSNMPVariable AclAddVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.2.3.2.1.2.1", "dot11MacAccessControlMacAddressAdd", VT_SYNTAX_MACADDRESS,
     VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Writing an address frees the slot that holds it.
const VtSNMPVariable AclDeleteVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.2.3.2.1.3.1", "dot11MacAccessControlMacAddressDelete", VT_SYNTAX_MACADDRESS,
     VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Table list with one key: the slot index and the address it holds (a free
// slot holds 000000000000).
const VtSNMPVariable AclTableVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.2.3.3.1.1", "dot11MacAccessControlListIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS,
     nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.2.3.3.1.2", "dot11MacAccessControlListMacAddress", VT_SYNTAX_MACADDRESS,
     VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Time-outs in hundredths of a second.
constexpr int kTimeout = 10000;
// In hundredths of a second: kTimeout is 100 s, kTableTimeout 20 s for the blocking table load,
// and kRefreshTimeout 10 s for the client-refresh write.
constexpr int kTableTimeout = 2000;
constexpr int kRefreshTimeout = 1000;
constexpr TftpCommands::Timeouts kTftpTimeouts = {10000, 10000, 30000};
// The screen's TFTP server: 3 s time-out (units of 10 ms), three sends of a
// data block.
constexpr int kServerTimeOut = 300;
constexpr int kServerRetries = 3;
// Length of the countdown shown after a successful upload, before the access mode and the lists
// are read again.
constexpr int kUpdateSeconds = 4;

// A MAC address is typed as 12 hex digits with no separators; Btn_AddClick rejects any other
// length and FormCreate caps the box at this length.
constexpr int kMacLength = 12;
constexpr int kAclMac = 1;          // the address column of LV_GetMAC and LV_UerMACAddress
constexpr int kApModeClient = 3;    // "Wireless Client"
constexpr int kZoneEnabled = 1;     // "enable"
constexpr int kGetItem = 1;         // "get"
// The address a free slot holds. It is the SkipText of the visible list walk, it drops rows from
// the client list, and a typed address equal to it is refused.
const QString kFreeSlot = QStringLiteral("000000000000");
// Pairs of description and pattern separated by '|': ACL files first, then all files.
const char* const kFilter = "*.acl|*.acl|all files|*.*";
const QString kExtension = QStringLiteral(".acl");

const QString kWarning = QStringLiteral("Warning");
// Shown when LV_UerMACAddress already has MaxAddresses rows, for both the typed address and the
// client row.
const char* const kMaximum = "Maximum number of MAC Address List is 256 !";

// Columns of the walked client table (LV_ClientTable): the key first, then
// the table's columns in the order of ClientTableVars.
enum ClientColumn { ColMac = 1, ColBand = 2, ColAuthentication = 3, ColRssi = 4, ColSsid = 6 };

// The authentication as the client list names it.
QString authenticationText(const QString& label)
{
    // Maps the device's authentication labels to the names the client list shows; for example
    // "wpa2-psk" becomes "WPA2-PSK".
    static const std::pair<const char*, const char*> names[] = {
        {"opensystem", "OPEN"},    {"sharedkey", "WEP"},     {"wpa-psk", "WPA-PSK"},
        {"wpa-eap", "WPA-EAP"},    {"wpa2-psk", "WPA2-PSK"}, {"wpa2-eap", "WPA2-EAP"},
    };
    // The match is exact and case-sensitive; a label not in the table is returned unchanged.
    for (const auto& [device, shown] : names)
        if (label == QLatin1String(device))
            return QString::fromLatin1(shown);
    return label;
}

}  // namespace

// BuildForm must run first because FormCreate and LoadSettings bind the widgets it creates.
TFM_FilterMACACL::TFM_FilterMACACL(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_FilterMACACL"));
    BuildForm();
    FormCreate();
}

TFM_FilterMACACL::~TFM_FilterMACACL()
{
    // The requests may still wait for answers after the form's own part is
    // gone: nothing may call back into it. The TFTP requests go before the
    // server stops (stopping runs events).
    ListRefresh::detach({AddRequest, AddRequest2, DelRequest, AclListRequest, RefreshRequest, ClientRequest});
    delete Commands;
    Commands = nullptr;
    delete Server;
}

// ---------------------------------------------------------------------------
// The form

void TFM_FilterMACACL::BuildForm()
{
    // The band is only shown: BandRequest loads it, but nothing here saves it.
    CB_Band = ScreenForm::newList(this, "CB_Band");
    CB_Band->setEnabled(false);
    CB_AccessControl = ScreenForm::newList(this, "CB_AccessControl");
    Ed_MacAdd = ScreenForm::newEdit(this, "Ed_MacAdd", 140);
    Btn_Add = ScreenForm::newButton(this, "Btn_Add", QStringLiteral("Add"));
    QGridLayout* top = ScreenForm::newFieldGrid();
    ScreenForm::addRow(top, 0, QStringLiteral("Band"), CB_Band);
    ScreenForm::addRow(top, 1, QStringLiteral("Access Control"), CB_AccessControl);
    ScreenForm::addRow(top, 2, QStringLiteral("MAC Address"), Ed_MacAdd);
    top->addWidget(Btn_Add, 2, 2);
    top->setColumnStretch(3, 1);

    GB_MacList = ScreenForm::newGroup(this, "GB_MacList", QStringLiteral("MAC Address"));
    // Column 0 is the slot index and column 1 (kAclMac) the address; Bt_DelClick reads the address
    // from it.
    LV_UerMACAddress = ListRefresh::newReportList(GB_MacList, "LV_UerMACAddress", {{"ID", 40}, {"MAC Address", 120}});
    Bt_Del = ScreenForm::newButton(GB_MacList, "Bt_Del", QStringLiteral("Delete"));
    auto* macBox = new QVBoxLayout(GB_MacList);
    macBox->addWidget(LV_UerMACAddress);
    macBox->addWidget(Bt_Del, 0, Qt::AlignRight);

    GB_Client = ScreenForm::newGroup(this, "GB_Client", QStringLiteral("Current Client Information "));
    LV_ClientUser = ListRefresh::newReportList(
        GB_Client, "LV_ClientUser",
        {{"MAC Address", 110}, {"SSID", 90}, {"Band", 45}, {"Authentication", 95}, {"Signal", 50}});
    Bt_Add = ScreenForm::newButton(GB_Client, "Bt_Add", QStringLiteral("Add"));
    auto* clientBox = new QVBoxLayout(GB_Client);
    clientBox->addWidget(LV_ClientUser);
    clientBox->addWidget(Bt_Add, 0, Qt::AlignRight);

    GB_Upload = ScreenForm::newGroup(this, "GB_Upload", QStringLiteral("Upload ACL File"));
    Ed_UpgFile = ScreenForm::newEdit(GB_Upload, "Ed_UpgFile", 260);
    Bt_Browse = ScreenForm::newButton(GB_Upload, "Bt_Browse", QStringLiteral("Browse"));
    Bt_Upload = ScreenForm::newButton(GB_Upload, "Bt_Upload", QStringLiteral("Upload"));
    auto* upload = new QGridLayout(GB_Upload);
    ScreenForm::addRow(upload, 0, QStringLiteral("Upload File :"), Ed_UpgFile);
    upload->addWidget(Bt_Browse, 0, 2);
    upload->addWidget(Bt_Upload, 0, 3);

    GB_Download = ScreenForm::newGroup(this, "GB_Download", QStringLiteral("Download ACL File"));
    Bt_Download = ScreenForm::newButton(GB_Download, "Bt_Download", QStringLiteral("Download"));
    auto* download = new QHBoxLayout(GB_Download);
    download->addWidget(new QLabel(QStringLiteral("Load ACL File to Local Hard Driver :")));
    download->addStretch(1);
    download->addWidget(Bt_Download);

    Bt_Apply = ScreenForm::newButton(this, "Bt_Apply", QStringLiteral("Save"));
    StatusBar = ScreenForm::newStatusBar(this);
    // The single panel, panel(0), takes ShowStatus text and the log output of the requests and the
    // TFTP commands.
    StatusBar->addPanel(50);

    // Hidden holders, outside the layout.
    using ScreenForm::hidden;
    // The hidden widgets carry values between requests: Ed_MacAdd2 holds a client's address for
    // AddRequest2, Ed_MACAddr the address DelRequest writes, and LA_Index the slot index bound
    // from LV_GetMAC.
    CB_ZoneStatus = hidden(ScreenForm::newList(this, "CB_ZoneStatus"));
    Cbox_ACLAPmode = hidden(ScreenForm::newList(this, "Cbox_ACLAPmode"));
    CB_GetInfo = hidden(ScreenForm::newList(this, "CB_GetInfo"));
    CB_TfpCom = hidden(ScreenForm::newList(this, "CB_TfpCom"));
    CB_UpgCom = hidden(ScreenForm::newList(this, "CB_UpgCom"));
    Ed_MacAdd2 = hidden(ScreenForm::newEdit(this, "Ed_MacAdd2", 0));
    Ed_MACAddr = hidden(ScreenForm::newEdit(this, "Ed_MACAddr", 0));
    Ed_TfpSrv = hidden(ScreenForm::newEdit(this, "Ed_TfpSrv", 0));
    LA_Index = hidden(new QLabel(this));
    LA_Index->setObjectName(QStringLiteral("LA_Index"));
    LV_GetMAC = hidden(new VtListView(this));
    LV_GetMAC->setObjectName(QStringLiteral("LV_GetMAC"));
    LV_ClientTable = hidden(new VtListView(this));
    LV_ClientTable->setObjectName(QStringLiteral("LV_ClientTable"));

    auto* lists = new QHBoxLayout;
    lists->addWidget(GB_MacList);
    lists->addWidget(GB_Client, 1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 8);
    body->addLayout(top);
    body->addLayout(lists);
    body->addWidget(GB_Upload);
    body->addWidget(GB_Download);
    body->addLayout(ScreenForm::newButtonRow({Bt_Apply}, Qt::AlignRight));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(body);
    outer->addWidget(StatusBar);

    ScreenForm::setTabOrder({CB_Band, CB_AccessControl, Ed_MacAdd, Btn_Add, LV_UerMACAddress, Bt_Del, LV_ClientUser,
                             Bt_Add, Ed_UpgFile, Bt_Browse, Bt_Upload, Bt_Download, Bt_Apply});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\ Wireless MAC ACL"));
    ScreenForm::centreOnMainWindow(this);

    // activated fires only on a user's choice, so the setCurrentIndex calls made by the code do
    // not run CB_AccessControlChange; they call AccessControlRule themselves where needed.
    connect(CB_AccessControl, &QComboBox::activated, this, &TFM_FilterMACACL::CB_AccessControlChange);
    connect(Btn_Add, &QPushButton::clicked, this, &TFM_FilterMACACL::Btn_AddClick);
    connect(Bt_Add, &QPushButton::clicked, this, &TFM_FilterMACACL::Bt_AddClick);
    connect(Bt_Del, &QPushButton::clicked, this, &TFM_FilterMACACL::Bt_DelClick);
    connect(Bt_Apply, &QPushButton::clicked, this, &TFM_FilterMACACL::Bt_ApplyClick);
    connect(Bt_Browse, &QPushButton::clicked, this, &TFM_FilterMACACL::Bt_BrowseClick);
    connect(Bt_Upload, &QPushButton::clicked, this, &TFM_FilterMACACL::Bt_UploadClick);
    connect(Bt_Download, &QPushButton::clicked, this, &TFM_FilterMACACL::Bt_DownloadClick);
    // The row and state arguments are ignored; LV_ClientUserSelect reads the current selection
    // itself.
    LV_ClientUser->OnSelectItem = [this](int, bool) { LV_ClientUserSelect(); };
}

// ---------------------------------------------------------------------------
// Opening

void TFM_FilterMACACL::FormCreate()
{
    // Every request exists whatever happens below, so no handler meets a
    // missing one.
    auto blocking = [this](const VtSNMPVarList& list, int timeout) {
        // Each blocking request answers before Load or Save returns, and failures come back as
        // exceptions, which the callers catch.
        auto* request = new VtSNMPRequest2Edits(this);
        request->Request.VarList = list;
        request->Asynchronous = false;
        request->Request.Timeout = timeout;
        return request;
    };
    ZoneRequest = blocking(VtSNMPVarList(AclZoneDefenceVars, MVT_SV), kTimeout);
    ApModeRequest = blocking(VtSNMPVarList(MainApModeVars, MVT_SV), kTimeout);
    AccessRequest = blocking(VtSNMPVarList(AclAccessControlVars, MVT_SV), kTimeout);
    BandRequest = blocking(VtSNMPVarList(RadioBandVars, MVT_SV), kTimeout);
    // The table list with one key is loaded whole into LV_GetMAC, with free slots included, so
    // Listed and Bt_DelClick can search every slot.
    AclTableRequest = blocking(VtSNMPVarList(AclTableVars, MVT_UMV, 1), kTableTimeout);

    // Add and delete writes are built the same way and share AddDelDone as their completion.
    auto listCommand = [this](const VtSNMPVariable* vars) {
        return ListRefresh::newRequest(this, VtSNMPVarList(vars, MVT_SV), kTimeout, true,
                                       [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { AddDelDone(s, r); });
    };
    AddRequest = listCommand(AclAddVars);
    // A second add request exists because each binds a different box: AddRequest writes the typed
    // address, AddRequest2 the address of the chosen client.
    AddRequest2 = listCommand(AclAddVars);
    DelRequest = listCommand(AclDeleteVars);
    // The same table as AclTableRequest, walked asynchronously into the visible list. It has only
    // a walk handler, so it is never written.
    AclListRequest = new New_req2Edit(this);
    AclListRequest->Request.VarList = VtSNMPVarList(AclTableVars, MVT_UMV, 1);
    AclListRequest->Request.Timeout = kTimeout;
    ListRefresh::follow(
        AclListRequest, [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { AclListDone(s, r); }, nullptr);
    // Writing CB_GetInfo asks the device to rebuild its client table; RefreshDone then starts the
    // walk of ClientRequest.
    RefreshRequest =
        ListRefresh::newRequest(this, VtSNMPVarList(ClientRefreshVars, MVT_SV), kRefreshTimeout, true,
                                [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { RefreshDone(s, r); });
    // "Save" also writes the client table (nothing in it is writable; the
    // walk that follows reads the clients again).
    ClientRequest = new VtSNMPRequest2Edits(this);
    ClientRequest->Request.VarList = VtSNMPVarList(ClientTableVars, MVT_UMV, 1);
    ClientRequest->Request.Timeout = kTimeout;
    ListRefresh::follow(
        ClientRequest, [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { ClientLoadDone(s, r); },
        [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { ClientSaveDone(s, r); });

    // Any failure during loading leaves the form open, and only the status bar tells of it.
    try {
        LoadSettings();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
        // Without a walk of the list under way nothing would allow closing.
        if (!AclListRequest->Busy)
            MayClose = true;
    }
    // Binding lifts the maximum length.
    ScreenForm::setMaxLength(Ed_MacAdd, kMacLength);

    // The TFTP commands take the server address, the file box and the two command lists. Their
    // answers go to TransferAnswer and UpgradeAnswer, and their text goes to the status bar.
    Commands = TftpCommands::build(
        this, {Ed_TfpSrv, Ed_UpgFile, CB_TfpCom, CB_UpgCom}, kTftpTimeouts,
        [this](VtSNMPError& result) { TransferAnswer(result); }, [this](VtSNMPError& result) { UpgradeAnswer(result); },
        StatusBar->panel(0), [this](const QString& text) { ShowStatus(text); });
    // The server is started last, after the commands that point the device at it exist.
    Server = ScreenTftp::startServer(this, kServerTimeOut, kServerRetries);
}

// The blocking loads run first, so Cbox_ACLAPmode holds the device's mode before the
// wireless-client check below, and the bindings are in place before the walks start.
void TFM_FilterMACACL::LoadSettings()
{
    ZoneRequest->BindComboBox(0, CB_ZoneStatus);
    ZoneRequest->Load();
    ApModeRequest->BindComboBox(0, Cbox_ACLAPmode);
    ApModeRequest->Load();
    AccessRequest->BindComboBox(0, CB_AccessControl);
    AccessRequest->SetLogTarget(StatusBar->panel(0));
    AccessRequest->Load();
    BandRequest->BindComboBox(0, CB_Band);
    BandRequest->Load();

    AddRequest->BindFormatted(0, QStringLiteral("%h"), Ed_MacAdd);
    AddRequest2->BindFormatted(0, QStringLiteral("%h"), Ed_MacAdd2);
    DelRequest->BindFormatted(0, QStringLiteral("%h"), Ed_MACAddr);
    AclTableRequest->BindListView(LV_GetMAC);
    AclTableRequest->BindControl(0, LA_Index);
    // Binding the index and address columns of LV_GetMAC means that selecting one of its rows
    // fills LA_Index and Ed_MACAddr, which Bt_DelClick relies on.
    AclTableRequest->BindFormatted(kAclMac, QStringLiteral("%h"), Ed_MACAddr);
    AclListRequest->BindListView(LV_UerMACAddress);
    AclListRequest->SetLogTarget(StatusBar->panel(0));

    // The device rebuilds its client table; the walk follows from the answer.
    RefreshRequest->BindComboBox(0, CB_GetInfo);
    ClientRequest->BindListView(LV_ClientTable);
    ClientRequest->SetLogTarget(StatusBar->panel(0));
    // Starting with true writes the "get" item now held in CB_GetInfo; the list is cleared so no
    // earlier clients show while the device rebuilds.
    CB_GetInfo->setCurrentIndex(kGetItem);
    LV_ClientUser->clearRows();
    ListRefresh::start(RefreshRequest, true);

    Ed_MacAdd->clear();
    // Delete and Save stay off until AclListDone answers the walk ReloadList starts.
    SetListButtonsEnabled(false);
    ReloadList();

    // A client station filters nothing.
    const bool client = Cbox_ACLAPmode->currentIndex() == kApModeClient;
    // In wireless-client mode the list is forced to Disable and the typed-address controls are
    // locked; the switch itself is only locked until the user changes it elsewhere.
    if (client)
        CB_AccessControl->setCurrentIndex(AccessDisable);
    CB_AccessControl->setEnabled(!client);
    Ed_MacAdd->setEnabled(!client);
    Btn_Add->setEnabled(!client);
    // This can already show the zone-defence warning on opening, when the loaded list is not a
    // reject list and zone defence is on.
    AccessControlRule();
    LV_ClientUserSelect();
}

void TFM_FilterMACACL::ReloadList()
{
    // The blocking load refreshes LV_GetMAC before the asynchronous walk refreshes the visible
    // list, so the duplicate checks work on the newest slots.
    ShowStatus(QStringLiteral("Refresh..."));
    try {
        AclTableRequest->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    AclListRequest->RowNumber = 1;
    AclListRequest->SkipText = kFreeSlot.toStdString();
    ListRefresh::start(AclListRequest, false);
}

void TFM_FilterMACACL::AclListDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // Re-enables the dialog that Bt_AddClick or an upload disabled, and allows closing, whether
    // the walk succeeded or failed.
    setEnabled(true);
    SetListButtonsEnabled(true);
    MayClose = true;
    ShowStatus(result.Code == 0 ? QStringLiteral("Get OK!") : QString::fromStdString(result.Message));
}

// ---------------------------------------------------------------------------
// Clients

void TFM_FilterMACACL::RefreshDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // Without a refresh no walk starts, and the client list stays as cleared.
    if (result.Code != 0) {
        ShowStatus(QStringLiteral("Detect timed out!") + QString::fromStdString(result.Message));
        return;
    }
    // The device has built its table: walk it now, and only now.
    ShowStatus(QStringLiteral("Get Client info...!"));
    ListRefresh::start(ClientRequest, false);
}

void TFM_FilterMACACL::ClientLoadDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    ShowStatus(QString::fromStdString(result.Message));
    if (result.Code == 0)
        RebuildClientList();
    // Only Bt_ApplyClick sets savePending_; its verdict replaces the walk's own message.
    if (savePending_) {
        // The walk after "Save": the verdict of the three writes.
        savePending_ = false;
        ShowStatus(savedOk_ ? QStringLiteral("Save OK!") : QStringLiteral("Save Fail!"));
    }
}

void TFM_FilterMACACL::RebuildClientList()
{
    // The walked columns are reordered to match the list's header: address, SSID, band,
    // authentication, signal. Rows whose address is the free-slot value are skipped.
    LV_ClientUser->clearRows();
    for (int row = 0; row < LV_ClientTable->rowCount(); ++row) {
        const QStringList walked = LV_ClientTable->rowCells(row);
        if (walked.value(ColMac) == kFreeSlot)
            continue;
        LV_ClientUser->addRow({walked.value(ColMac), walked.value(ColSsid), walked.value(ColBand),
                               authenticationText(walked.value(ColAuthentication)), walked.value(ColRssi)});
    }
    LV_ClientUserSelect();
}

void TFM_FilterMACACL::LV_ClientUserSelect()
{
    // A client can be added only when a row is selected and the list is not disabled; otherwise
    // Ed_MacAdd2 keeps its earlier text, but Bt_Add is turned off.
    const int row = LV_ClientUser->selectedRow();
    const bool usable = row >= 0 && CB_AccessControl->currentIndex() != AccessDisable;
    if (usable)
        Ed_MacAdd2->setText(LV_ClientUser->cell(row, ClientMac).trimmed());
    Bt_Add->setEnabled(usable);
}

// ---------------------------------------------------------------------------
// Access control

void TFM_FilterMACACL::CB_AccessControlChange()
{
    AccessControlRule();
}

void TFM_FilterMACACL::AccessControlRule()
{
    // Zone defence is read again on each change, so the warning below goes by the device's current
    // state.
    try {
        ZoneRequest->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    const int access = CB_AccessControl->currentIndex();
    // On enabling, Bt_Add is left alone; LV_ClientUserSelect decides it from the selection.
    if (access == AccessDisable) {
        Ed_MacAdd->setEnabled(false);
        Btn_Add->setEnabled(false);
        Bt_Add->setEnabled(false);
    } else {
        Ed_MacAdd->setEnabled(true);
        Btn_Add->setEnabled(true);
    }
    // The device switches zone defence off for any list that is not a
    // reject list.
    if (access != AccessReject && CB_ZoneStatus->currentIndex() == kZoneEnabled)
        Dialogs::messageBox(this, QStringLiteral("Zone defence would be disable!"), kWarning);
}

// ---------------------------------------------------------------------------
// Add and delete

void TFM_FilterMACACL::Btn_AddClick()
{
    // The checks run in order: length, the all-zero address, the shared address check, the list
    // limit, then duplicates among every walked slot of LV_GetMAC.
    const QString mac = Ed_MacAdd->text();
    if (!ScreenForm::passChecks(
            this,
            {
                {mac.size() != kMacLength, "The length is 12 in MAC Address.", "Error", Ed_MacAdd},
                {mac == kFreeSlot, "Please input a valid MAC Address.", "Warning", Ed_MacAdd},
            },
            false))
        return;
    // Shows its own message.
    if (!SharedChecks::macAddress(this, mac)) {
        Ed_MacAdd->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!ScreenForm::passChecks(
            this, {{LV_UerMACAddress->rowCount() >= MaxAddresses, kMaximum, "Warning", Ed_MacAdd}}, true)
        || !ScreenForm::passChecks(
            this, {{Listed(LV_GetMAC, kAclMac, mac), "Reject: The MAC already exists ", "Warning", nullptr}}, false))
        return;
    WriteListCommand(AddRequest);
}

void TFM_FilterMACACL::Bt_AddClick()
{
    // Duplicates are checked against the visible list here, not against LV_GetMAC as for a typed
    // address.
    const QString mac = Ed_MacAdd2->text();
    if (!ScreenForm::passChecks(
            this,
            {
                {LV_UerMACAddress->rowCount() >= MaxAddresses, kMaximum, "Warning", nullptr},
                {Listed(LV_UerMACAddress, kAclMac, mac), "The MAC already exists ", "Warning", nullptr},
            },
            false))
        return;
    // The dialog stays disabled until AclListDone or a failing AddDelDone enables it again.
    setEnabled(false);
    // Adding a station that is here now means keeping it out.
    CB_AccessControl->setCurrentIndex(AccessReject);
    // A failure to switch the list to Reject is shown, but the address is still written.
    try {
        AccessRequest->Save(true, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    WriteListCommand(AddRequest2);
    Bt_Add->setEnabled(false);
}

void TFM_FilterMACACL::Bt_DelClick()
{
    const int row = LV_UerMACAddress->selectedRow();
    // With nothing selected, the click does nothing.
    if (row < 0)
        return;
    if (!Dialogs::confirm(this, QStringLiteral("Are you sure that you want to delete this mac address?"), kWarning))
        return;
    const QString mac = LV_UerMACAddress->cell(row, kAclMac);
    // Selecting the slot that holds the address puts it into the delete box.
    for (int slot = 0; slot < LV_GetMAC->rowCount(); ++slot)
        if (LV_GetMAC->cell(slot, kAclMac).compare(mac, Qt::CaseInsensitive) == 0) {
            LV_GetMAC->setSelectedRow(slot);
            break;
        }
    // The address shown is the one to delete, even when the two walks disagree.
    Ed_MACAddr->setText(mac);

    // One row left means this delete empties the visible list.
    if (LV_UerMACAddress->rowCount() == 1) {
        // An accept list left empty would keep every station out.
        CB_AccessControl->setCurrentIndex(AccessDisable);
        try {
            AccessRequest->Save(true, true);
        } catch (const std::exception& e) {
            ShowStatus(QString::fromStdString(e.what()));
        }
        AccessControlRule();
    }
    WriteListCommand(DelRequest);
}

void TFM_FilterMACACL::WriteListCommand(VtSNMPRequest2Edits* request)
{
    // Closing is refused from here until the list walk or a failed write answers.
    MayClose = false;
    SetListButtonsEnabled(false);
    ListRefresh::start(request, true);
}

void TFM_FilterMACACL::AddDelDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // A failed write restores the buttons and allows closing at once; after a successful one,
    // ReloadList's walk does that through AclListDone.
    if (result.Code != 0) {
        setEnabled(true);
        SetListButtonsEnabled(true);
        ShowStatus(QString::fromStdString(result.Message));
        MayClose = true;
        return;
    }
    ReloadList();
    Ed_MacAdd->clear();
    Ed_MacAdd2->clear();
}

// Case-insensitive, so "00aabbccddee" matches a listed "00AABBCCDDEE".
bool TFM_FilterMACACL::Listed(const VtListView* list, int column, const QString& mac)
{
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->cell(row, column).compare(mac, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Save

void TFM_FilterMACACL::Bt_ApplyClick()
{
    // Exceptions count as a failed write, so both writes are always tried.
    auto write = [](VtSNMPRequest2Edits* request) {
        try {
            return request->Save(true, true);
        } catch (const std::exception&) {
            return false;
        }
    };
    bool ok = write(ApModeRequest);
    // The write comes before && so AccessRequest is written even when the AP mode write failed.
    ok = write(AccessRequest) && ok;
    savedOk_ = ok;
    // A walk of the client table under way owns the request: the write
    // waits for it.
    while (ClientRequest->Busy)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Set before the write starts, so the walk that follows a successful write reports the
    // verdict.
    savePending_ = true;
    ListRefresh::start(ClientRequest, true);
}

void TFM_FilterMACACL::ClientSaveDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // A successful write is followed by the walk, which shows the verdict.
    if (result.Code != 0) {
        // A failed write starts no walk, so its verdict is shown here, and the flag is cleared so
        // no later walk reports it.
        savePending_ = false;
        ShowStatus(QStringLiteral("Save Fail!"));
    }
}

// ---------------------------------------------------------------------------
// The ACL file

void TFM_FilterMACACL::Bt_BrowseClick()
{
    const QString path = Dialogs::openFileName(this, QString::fromLatin1(kFilter));
    // A cancelled dialog returns an empty path and leaves the box as it was.
    if (!path.isEmpty())
        Ed_UpgFile->setText(path);
}

void TFM_FilterMACACL::Bt_UploadClick()
{
    const QString path = Ed_UpgFile->text();
    // Nothing is sent when the file fails its check or the commands or server do not exist.
    if (!ScreenTftp::checkFileToSend(this, path, kExtension) || !Commands || !Server)
        return;
    const std::optional<QString> name = Commands->serve(Server, path);
    if (!name)
        return;

    // Set before the target is written; TransferFailed clears it on each failure path.
    UploadRunning = true;
    VtSNMPError failure;
    if (!Commands->writeTarget(*name, failure)) {
        // Without its target the device would fetch whatever it was told before.
        ShowStatus(QString::fromStdString(failure.Message));
        TransferFailed();
    } else if (Commands->sendTransfer(QStringLiteral("Get"))) {
        // The device takes the file once its fetch has ended.
        Commands->sendUpgrade(QStringLiteral("getacl"));
    }
    Ed_UpgFile->setText(path);
}

void TFM_FilterMACACL::Bt_DownloadClick()
{
    const QString path = Dialogs::saveFileName(this, QString::fromLatin1(kFilter), kExtension);
    if (!ScreenForm::passChecks(this, {{path.isEmpty(), "Empty file is not accepted.", "Warning", nullptr}}, false)
        || !Commands || !Server)
        return;
    const std::optional<QString> served = Commands->serve(Server, path);
    if (!served)
        return;
    // The device is given the served name with the .acl extension.
    const QString name = ScreenTftp::withExtension(*served, kExtension);

    VtSNMPError failure;
    if (!Commands->writeTarget(name, failure)) {
        ShowStatus(QString::fromStdString(failure.Message));
        TransferFailed();
    } else {
        // Set only once the target is written, so TransferAnswer treats the transfer's answer as a
        // download.
        DownloadRunning = true;
        // The device sends its list into the served folder.
        Commands->sendTransfer(QStringLiteral("putacl"));
    }
    Ed_UpgFile->clear();
}

void TFM_FilterMACACL::TransferAnswer(VtSNMPError& result)
{
    // A successful download also sends "getacl"; UpgradeAnswer ignores that answer unless an
    // upload is running.
    if (DownloadRunning) {
        DownloadRunning = false;
        if (result.Code != 0) {
            TransferFailed();
            return;
        }
        Commands->sendUpgrade(QStringLiteral("getacl"));
        Dialogs::messageBox(this, QStringLiteral("The ACL file saved successfully!"), QStringLiteral("OK"));
        return;
    }
    // The fetch of an upload: a device that could not fetch the file has
    // nothing to take.
    if (UploadRunning && result.Code != 0)
        TransferFailed();
}

void TFM_FilterMACACL::UpgradeAnswer(VtSNMPError& result)
{
    // Only an upload waits for this answer.
    if (!UploadRunning)
        return;
    if (result.Code != 0) {
        TransferFailed();
        return;
    }
    // The flag is cleared before the countdown, so a repeated upgrade answer is ignored.
    UploadRunning = false;
    setEnabled(false);
    TFM_Waiting::runCountdown(this, kUpdateSeconds, QString(), QStringLiteral("Updating ACL file..."));
    Dialogs::messageBox(this, QStringLiteral("The ACL file update successfully!"), QStringLiteral("OK"));
    // The list walk that follows allows closing again.
    MayClose = false;
    try {
        AccessRequest->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    ReloadList();
    Ed_MacAdd->clear();
    Ed_MacAdd2->clear();
    setEnabled(true);
}

// Clears both flags, so later answers of the same transfer are ignored.
void TFM_FilterMACACL::TransferFailed()
{
    UploadRunning = false;
    DownloadRunning = false;
    Dialogs::messageBox(this, QStringLiteral("Fail to save the ACL file!"), QStringLiteral("ERROR"));
}

// ---------------------------------------------------------------------------

void TFM_FilterMACACL::SetListButtonsEnabled(bool enabled)
{
    // Delete and Save are switched together, around each write and list walk.
    Bt_Del->setEnabled(enabled);
    Bt_Apply->setEnabled(enabled);
}

void TFM_FilterMACACL::reject()
{
    // Escape and the close button are both refused while MayClose is false.
    if (!MayClose)
        return;
    QDialog::reject();
}

void TFM_FilterMACACL::closeEvent(QCloseEvent* event)
{
    if (!MayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFM_FilterMACACL::ShowStatus(const QString& text)
{
    StatusBar->setPanelText(0, text);
}
