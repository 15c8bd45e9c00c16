#include "Multissid2.h"

#include "Dialogs.h"
#include "ListRefresh.h"
#include "MainArrays.h"
#include "RadioArrays.h"
#include "ScreenForm.h"
#include "SharedChecks.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "WirelessSecurity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace WS = WirelessSecurity;

namespace {

const VtOptionPair MsDisabledEnabledTable[] = {{0, "Disabled"}, {1, "Enabled"}, {0, nullptr}};
const VtOptionList MsOptDisabledEnabled(MsDisabledEnabledTable);

const VtOptionPair MsAuthenticationTable[] = {
    {1, "opensystem"}, {2, "sharedkey"},     {3, "opensystem-sharedkey"}, {4, "wpa-psk"},       {5, "wpa-eap"},
    {6, "wpa2-psk"},   {7, "wpa2-eap"},      {8, "wpa2-auto-psk"},        {9, "wpa2-auto-eap"}, {10, "dot1x"},
    {0, nullptr},
};
const VtOptionList MsOptAuthentication(MsAuthenticationTable);

const VtOptionPair MsPriorityTable[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"},
                                        {5, "5"}, {6, "6"}, {7, "7"}, {0, nullptr}};
const VtOptionList MsOptPriority(MsPriorityTable);

const VtOptionPair MsRadiusSourceTable[] = {{1, "External"}, {2, "Internal"}, {0, nullptr}};
const VtOptionList MsOptRadiusSource(MsRadiusSourceTable);

// Multi-SSID switch and priority switch, written together.
const VtSNMPVariable MsStateVars[] = {
    {VT_DEVICE_ROOT ".3.3.1.1.1.1", "dot11MssidState", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MsOptDisabledEnabled},
    {VT_DEVICE_ROOT ".3.3.1.1.2.1", "dot11MssidPriorityState", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &MsOptDisabledEnabled},
    {nullptr, nullptr, 0, 0, nullptr},
};

const VtSNMPVariable MsVlanVars[] = {
    {VT_DEVICE_ROOT ".3.6.1.1", "dot11VlanStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MsOptDisabledEnabled},
    {nullptr, nullptr, 0, 0, nullptr},
};

#define MS_ENTRY VT_DEVICE_ROOT ".3.3.3.1"

// Table list, two keys (interface index, SSID index). Positions are
// TFM_MultiSSIDNewForm::Col*.
const VtSNMPVariable MsTableVars[] = {
    {" ", "ifIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {MS_ENTRY ".1", "dot11MssidIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {MS_ENTRY ".2", "dot11MssIndividualState", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MsOptDisabledEnabled},
    {MS_ENTRY ".3", "dot11MssidSsid", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {MS_ENTRY ".4", "dot11MssidSuppress", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MsOptDisabledEnabled},
    {MS_ENTRY ".5", "dot11MssidAuthentication", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MsOptAuthentication},
    {MS_ENTRY ".6", "dot11MssidEncryption", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MsOptDisabledEnabled},
    {MS_ENTRY ".7", "dot11MssidWepKeyIndex", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptKeyIndex},
    {MS_ENTRY ".8", "dot11MssidWepKey", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {MS_ENTRY ".9", "dot11MssidVlanTagID", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {MS_ENTRY ".10", "dot11MssidCipherType", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptCipherType},
    {MS_ENTRY ".11", "dot11MssidPassPhrase", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {MS_ENTRY ".12", "dot11MssidKeyType", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptKeyEntryMethod},
    {MS_ENTRY ".14", "dot11MssidWmm", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MsOptDisabledEnabled},
    {MS_ENTRY ".15", "dot11MssidGroupKeyUpdateInterval", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {MS_ENTRY ".16", "dot11MssidPriority", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MsOptPriority},
    {MS_ENTRY ".17", "dot11MssidAutoRekeyControl", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptRekeyControl},
    {MS_ENTRY ".18", "dot11MssidAutoRekeyStartWeek", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptWeekday},
    {MS_ENTRY ".19", "dot11MssidAutoRekeyStartTime", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {MS_ENTRY ".20", "dot11MssidAutoRekeyTimeInterval", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {MS_ENTRY ".21", "dot11MssidAutoRekeyPassPhrase", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
#undef MS_ENTRY

#define MS_RADIUS VT_DEVICE_ROOT ".3.3.4.1"

// Table list, two keys (SSID index, RADIUS index). Positions are
// TFM_MultiSSIDNewForm::RadCol*.
const VtSNMPVariable MsRadiusVars[] = {
    {" ", "dot11MssidIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {MS_RADIUS ".1", "dot11MssidRADIUSIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {MS_RADIUS ".2", "dot11MssidRADIUSServer", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {MS_RADIUS ".3", "dot11MssidRADIUSPort", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {MS_RADIUS ".4", "dot11MssidRADIUSSecret", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {MS_RADIUS ".5", "dot11MssidRadiusSource", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &MsOptRadiusSource},
    {MS_RADIUS ".6", "dot11MssidRadiusKeyUpdateInterval", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
#undef MS_RADIUS

constexpr int kBlockingTimeout = 10000;  // 100 s per try
constexpr int kTableTimeout = 50000;     // 500 s per try
constexpr int kSsidMax = 32;

// Items of CB_ApMode (dot11ApMode 1 .. 4).
enum { ApAccessPoint = 0, ApWdsWithAp = 1, ApWds = 2, ApWirelessClient = 3 };
// Items of CB_MssidEncryption / CB_IdvState and of CB_AutoRekeyType.
enum { ItemDisabled = 0, ItemEnabled = 1 };
enum { RekeyManual = 0, RekeyPeriodical = 1 };
// Device values of dot11MssIndividualState.
const QString kEnabled = QStringLiteral("Enabled");
const QString kPrimary = QStringLiteral("Primary SSID");
const QString kMultiPrefix = QStringLiteral("Multi-SSID");
// Column of the visible list.
constexpr int kListEncryption = 3;
// Warnings about a key slot another network uses: one the list shows as a
// WEP network, and one it shows otherwise.
const char* const kKeyUsedListed = "Key value is used by SSID!\n\n  To change Key value affects other SSID settings.";
const char* const kKeyUsedUnlisted = "Key value is used by SSID! \nTo change Key value affects other SSID settings.";

// The Encryption column of the visible list.
struct EncryptionName {
    const char* authentication;
    const char* text;
};
const EncryptionName kEncryptionNames[] = {
    {"sharedkey", "SharedKey"},
    {"wpa-psk", "WPA-Personal"},
    {"wpa-eap", "WPA-Enterprise"},
    {"wpa2-psk", "WPA2-Personal"},
    {"wpa2-eap", "WPA2-Enterprise"},
    {"wpa2-auto-psk", "WPA2-Auto-Personal"},
    {"wpa2-auto-eap", "WPA2-Auto-Enterprise"},
    {"dot1x", "802.1x"},
};

QLabel* newHolder(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

TFM_MultiSSIDNewForm::TFM_MultiSSIDNewForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_MultiSSIDNewForm"));
    BuildForm();
    FormCreate();
}

TFM_MultiSSIDNewForm::~TFM_MultiSSIDNewForm()
{
    // Requests are children of the form and may still wait for answers.
    ListRefresh::detach({ApModeRequest, BandRequest, StateRequest, VlanRequest, TableRequest, RadiusRequest});
}

// ---------------------------------------------------------------------------
// The form

void TFM_MultiSSIDNewForm::BuildForm()
{
    using ScreenForm::newEdit;
    using ScreenForm::newList;

    GB_Settings = ScreenForm::newGroup(this, "GB_Settings", QStringLiteral("Multi-SSID Settings"));
    IfEnabMuSSID = ScreenForm::newCheckBox(GB_Settings, "IfEnabMuSSID", QStringLiteral("Enable Multi-SSID "));
    CB_Index = newList(GB_Settings, "CB_Index");
    CB_Index->addItem(kPrimary);
    for (int i = 1; i <= 7; ++i)
        CB_Index->addItem(QStringLiteral("SSID %1").arg(i));
    CB_Band = newList(GB_Settings, "CB_Band");
    CB_Band->setEnabled(false);
    Ed_SSID = newEdit(GB_Settings, "Ed_SSID", 180);
    CB_SsidBroadcast = newList(GB_Settings, "CB_SsidBroadcast");
    CB_SSIDSecurityMode = newList(GB_Settings, "CB_SSIDSecurityMode");
    CB_WMM = newList(GB_Settings, "CB_WMM");
    Chk_MultiPri = ScreenForm::newCheckBox(GB_Settings, "Chk_MultiPri", QStringLiteral("Enable Priority"));
    Cbox_Priority = newList(GB_Settings, "Cbox_Priority");
    auto* settings = new QGridLayout(GB_Settings);
    settings->addWidget(IfEnabMuSSID, 0, 0, 1, 2);
    ScreenForm::addRow(settings, 1, QStringLiteral("Index:"), CB_Index);
    ScreenForm::addRow(settings, 2, QStringLiteral("Band:"), CB_Band);
    ScreenForm::addRow(settings, 3, QStringLiteral("SSID:"), Ed_SSID);
    ScreenForm::addRow(settings, 4, QStringLiteral("SSID Visibility:"), CB_SsidBroadcast);
    ScreenForm::addRow(settings, 5, QStringLiteral("Security:"), CB_SSIDSecurityMode);
    ScreenForm::addRow(settings, 6, QStringLiteral("WMM(Wi-Fi Multimedia):"), CB_WMM);
    settings->addWidget(Chk_MultiPri, 7, 0);
    ScreenForm::addRow(settings, 8, QStringLiteral("Priority"), Cbox_Priority);

    GB_Key = ScreenForm::newGroup(this, "GB_Key", QStringLiteral("Key Settings"));
    CB_MssidEncryption = newList(GB_Key, "CB_MssidEncryption");
    CB_WepEncryp = newList(GB_Key, "CB_WepEncryp");
    ScreenForm::fillItems(CB_WepEncryp, WS::kKeySizeItems);
    CB_KeyType = newList(GB_Key, "CB_KeyType");
    CB_DefaultKey = newList(GB_Key, "CB_DefaultKey");
    Ed_Key = newEdit(GB_Key, "Ed_Key", 180);
    Ed_ConfirmKey = newEdit(GB_Key, "Ed_ConfirmKey", 180);
    auto* keys = new QGridLayout(GB_Key);
    ScreenForm::addRow(keys, 0, QStringLiteral("Encryption:"), CB_MssidEncryption);
    ScreenForm::addRow(keys, 1, QStringLiteral("Key Size :  "), CB_WepEncryp);
    ScreenForm::addRow(keys, 2, QStringLiteral("Key Type : "), CB_KeyType);
    ScreenForm::addRow(keys, 3, QStringLiteral("Key Index(1~4) : "), CB_DefaultKey);
    ScreenForm::addRow(keys, 4, QStringLiteral("Network Key :"), Ed_Key);
    ScreenForm::addRow(keys, 5, QStringLiteral("Confirm Key"), Ed_ConfirmKey);

    GB_Pass = ScreenForm::newGroup(this, "GB_Pass", QStringLiteral("PassPhrase Settings"));
    CB_WPAMode = newList(GB_Pass, "CB_WPAMode");
    CB_CipherType = newList(GB_Pass, "CB_CipherType");
    Ed_UpdateInterval = newEdit(GB_Pass, "Ed_UpdateInterval", 80);
    Ed_Passphrase = newEdit(GB_Pass, "Ed_Passphrase", 180);
    Ed_ConfirmPass = newEdit(GB_Pass, "Ed_ConfirmPass", 180);
    CB_AutoRekeyType = newList(GB_Pass, "CB_AutoRekeyType");
    CB_TimeWeek = newList(GB_Pass, "CB_TimeWeek");
    CB_TimeHour = newList(GB_Pass, "CB_TimeHour");
    ScreenForm::fillNumbers(CB_TimeHour, 0, 23, 2);
    CB_TimeSec = newList(GB_Pass, "CB_TimeSec");
    ScreenForm::fillNumbers(CB_TimeSec, 0, 59, 2);
    Ed_TimeInterval = newEdit(GB_Pass, "Ed_TimeInterval", 50);
    Ed_KeyUpdate = newEdit(GB_Pass, "Ed_KeyUpdate", 80);
    GB_Radius = ScreenForm::newGroup(GB_Pass, "GB_Radius", QStringLiteral("Primary RADIUS Server Setting"));
    Edt_RadiusServer = newEdit(GB_Radius, "Edt_RadiusServer", 120);
    Edt_RadiusPort = newEdit(GB_Radius, "Edt_RadiusPort", 60);
    Edt_RadiusSecret = newEdit(GB_Radius, "Edt_RadiusSecret", 160);
    auto* radius = new QGridLayout(GB_Radius);
    ScreenForm::addRow(radius, 0, QStringLiteral("RADIUS Server"), Edt_RadiusServer);
    ScreenForm::addRow(radius, 1, QStringLiteral("RADIUS Port"), Edt_RadiusPort);
    ScreenForm::addRow(radius, 2, QStringLiteral("RADIUS Secret"), Edt_RadiusSecret);
    auto* pass = new QGridLayout(GB_Pass);
    ScreenForm::addRow(pass, 0, QStringLiteral("WPA Mode "), CB_WPAMode);
    ScreenForm::addRow(pass, 1, QStringLiteral("Cipher Type "), CB_CipherType);
    ScreenForm::addRow(pass, 2, QStringLiteral("Group Key Update Interval"), Ed_UpdateInterval);
    pass->addWidget(new QLabel(QStringLiteral("Seconds "), GB_Pass), 2, 2);
    ScreenForm::addRow(pass, 3, QStringLiteral("Passphrase :  "), Ed_Passphrase);
    ScreenForm::addRow(pass, 4, QStringLiteral("Confirm PassPhrase"), Ed_ConfirmPass);
    ScreenForm::addRow(pass, 5, QStringLiteral("AutoRekeyControl"), CB_AutoRekeyType);
    auto* start = new QHBoxLayout;
    start->addWidget(CB_TimeWeek);
    start->addWidget(CB_TimeHour);
    start->addWidget(CB_TimeSec);
    auto* activated = new QLabel(QStringLiteral("Activated From "), GB_Pass);
    activated->setBuddy(CB_TimeWeek);
    pass->addWidget(activated, 6, 0);
    pass->addLayout(start, 6, 1);
    ScreenForm::addRow(pass, 7, QStringLiteral("Time Interval "), Ed_TimeInterval);
    pass->addWidget(new QLabel(QStringLiteral("(1~168)hour(s)"), GB_Pass), 7, 2);
    pass->addWidget(GB_Radius, 8, 0, 1, 3);
    ScreenForm::addRow(pass, 9, QStringLiteral("Key Update Interval"), Ed_KeyUpdate);

    GB_List = ScreenForm::newGroup(this, "GB_List", QStringLiteral("Mulit-SSID"));
    LV_MultiSSID_User = ListRefresh::newReportList(GB_List, "LV_MultiSSID_User",
                                                   {{"Index", 90}, {"SSID", 120}, {"Band", 55}, {"Encryption", 140}});
    LV_MultiSSID_User->setMinimumSize(420, 150);
    AddButton = ScreenForm::newButton(GB_List, "AddButton", QStringLiteral("Add"));
    DelButton = ScreenForm::newButton(GB_List, "DelButton", QStringLiteral("Delete"));
    auto* listBox = new QVBoxLayout(GB_List);
    listBox->addWidget(LV_MultiSSID_User);
    listBox->addLayout(ScreenForm::newButtonRow({AddButton, DelButton}, Qt::AlignRight));

    ApplyBtn = ScreenForm::newButton(this, "ApplyBtn", QStringLiteral("Save"));
    CancelBtn = ScreenForm::newButton(this, "CancelBtn", QStringLiteral("Cancel"));
    StatusBar = ScreenForm::newStatusBar(this);
    StatusBar->addPanel(400);

    // Hidden holders.
    using ScreenForm::hidden;
    MulSSIDListView = hidden(ListRefresh::newReportList(this, "MulSSIDListView", {}));
    LV_RadiusServer = hidden(ListRefresh::newReportList(this, "LV_RadiusServer", {}));
    LB_IfIndex = hidden(newHolder(this, "LB_IfIndex"));
    LB_Index = hidden(newHolder(this, "LB_Index"));
    LB_RadIfIndex = hidden(newHolder(this, "LB_RadIfIndex"));
    LB_RadIndex = hidden(newHolder(this, "LB_RadIndex"));
    CB_IdvState = hidden(newList(this, "CB_IdvState"));
    CB_dot11Authentication = hidden(newList(this, "CB_dot11Authentication"));
    CB_Clipher = hidden(newList(this, "CB_Clipher"));
    CB_ApMode = hidden(newList(this, "CB_ApMode"));
    CB_VlanStatus = hidden(newList(this, "CB_VlanStatus"));
    CB_MssidState = hidden(newList(this, "CB_MssidState"));
    CB_PriorityState = hidden(newList(this, "CB_PriorityState"));
    Cbox_MultiRadser = hidden(newList(this, "Cbox_MultiRadser"));
    Ed_TimeStart = hidden(newEdit(this, "Ed_TimeStart", 40));
    Ed_AutoRekeyPassphrase = hidden(newEdit(this, "Ed_AutoRekeyPassphrase", 40));
    for (VtEdit* box : {Ed_Key, Ed_ConfirmKey, Ed_Passphrase, Ed_ConfirmPass, Edt_RadiusSecret})
        box->setEchoMode(QLineEdit::Password);

    auto* grid = new QGridLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(GB_Settings);
    left->addWidget(GB_List);
    auto* right = new QVBoxLayout;
    right->addWidget(GB_Key);
    right->addWidget(GB_Pass);
    right->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    ScreenForm::layOut(this, grid, {ApplyBtn, CancelBtn}, StatusBar);

    ScreenForm::setTabOrder({IfEnabMuSSID, CB_Index, Ed_SSID, CB_SsidBroadcast, CB_SSIDSecurityMode, CB_WMM,
                             Chk_MultiPri, Cbox_Priority, LV_MultiSSID_User, AddButton, DelButton,
                             CB_MssidEncryption, CB_WepEncryp, CB_KeyType, CB_DefaultKey, Ed_Key, Ed_ConfirmKey,
                             CB_WPAMode, CB_CipherType, Ed_UpdateInterval, Ed_Passphrase, Ed_ConfirmPass,
                             CB_AutoRekeyType, CB_TimeWeek, CB_TimeHour, CB_TimeSec, Ed_TimeInterval,
                             Edt_RadiusServer, Edt_RadiusPort, Edt_RadiusSecret, Ed_KeyUpdate, ApplyBtn, CancelBtn});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\ Multi-SSID"));
    ScreenForm::centreOnMainWindow(this);

    connect(CB_Index, &QComboBox::activated, this, &TFM_MultiSSIDNewForm::CB_IndexChange);
    connect(IfEnabMuSSID, &QCheckBox::clicked, this, &TFM_MultiSSIDNewForm::IfEnabMuSSIDClick);
    connect(Chk_MultiPri, &QCheckBox::clicked, this, &TFM_MultiSSIDNewForm::Chk_MultiPriClick);
    connect(CB_SSIDSecurityMode, &QComboBox::activated, this, &TFM_MultiSSIDNewForm::CB_SSIDSecurityModeChange);
    connect(CB_MssidEncryption, &QComboBox::activated, this, &TFM_MultiSSIDNewForm::CB_MssidEncryptionChange);
    connect(CB_AutoRekeyType, &QComboBox::activated, this, &TFM_MultiSSIDNewForm::CB_AutoRekeyTypeChange);
    connect(ApplyBtn, &QPushButton::clicked, this, &TFM_MultiSSIDNewForm::ApplyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddButton, &QPushButton::clicked, this, &TFM_MultiSSIDNewForm::AddButtonClick);
    connect(DelButton, &QPushButton::clicked, this, &TFM_MultiSSIDNewForm::DelButtonClick);
    connect(LV_MultiSSID_User, &QTreeWidget::itemClicked, this, &TFM_MultiSSIDNewForm::LV_MultiSSID_UserClick);
}

void TFM_MultiSSIDNewForm::ShowStatus(const QString& text) { StatusBar->setPanelText(0, text); }

void TFM_MultiSSIDNewForm::FormCreate()
{
    // Blocking requests: a refusal shows in the status bar.
    const auto blocking = [this](const VtSNMPVariable* vars, uint8_t itemType, int keyCount = 0) {
        return ScreenForm::newBlockingRequest(this, VtSNMPVarList(vars, itemType, keyCount), kBlockingTimeout,
                                              StatusBar);
    };
    ApModeRequest = blocking(MainApModeVars, MVT_SV);
    BandRequest = blocking(RadioBandVars, MVT_SV);
    StateRequest = blocking(MsStateVars, MVT_SV);
    VlanRequest = blocking(MsVlanVars, SVT_SV);
    RadiusRequest = blocking(MsRadiusVars, MVT_UMV, 2);
    // The SSID table is walked and written asynchronously; every outcome,
    // a send that fails at once included, reaches its completion.
    TableRequest = new VtSNMPRequest2Edits(this);
    TableRequest->Request.VarList = VtSNMPVarList(MsTableVars, MVT_UMV, 2);
    TableRequest->Request.Timeout = kTableTimeout;
    ListRefresh::follow(
        TableRequest, [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { TableWalkDone(s, r); },
        [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { TableWriteDone(s, r); });
    ApplyBtn->setEnabled(false);
    DelButton->setEnabled(false);

    ScreenForm::guarded(StatusBar, [this] {
        ApModeRequest->BindComboBox(0, CB_ApMode);
        ApModeRequest->Load();
    });
    ScreenForm::guarded(StatusBar, [this] {
        BandRequest->BindComboBox(0, CB_Band);
        BandRequest->Load();
    });
    ScreenForm::guarded(StatusBar, [this] {
        StateRequest->BindComboBox(0, CB_MssidState);
        StateRequest->BindComboBox(1, CB_PriorityState);
        if (StateRequest->Load()) {
            StateLoaded = true;
            IfEnabMuSSID->setChecked(CB_MssidState->currentIndex() == ItemEnabled);
            Chk_MultiPri->setChecked(CB_PriorityState->currentIndex() == ItemEnabled);
        }
    });
    ScreenForm::guarded(StatusBar, [this] {
        VlanRequest->BindComboBox(0, CB_VlanStatus);
        VlanRequest->Load();
    });
    ScreenForm::guarded(StatusBar, [this] {
        TableRequest->BindListView(MulSSIDListView);
        TableRequest->BindControl(ColIfIndex, LB_IfIndex);
        TableRequest->BindControl(ColIndex, LB_Index);
        TableRequest->BindComboBox(ColState, CB_IdvState);
        TableRequest->BindFormatted(ColSsid, QStringLiteral("%s"), Ed_SSID);
        TableRequest->BindComboBox(ColSuppress, CB_SsidBroadcast);
        TableRequest->BindComboBox(ColAuth, CB_dot11Authentication);
        TableRequest->BindComboBox(ColEncryption, CB_MssidEncryption);
        TableRequest->BindComboBox(ColKeyIndex, CB_DefaultKey);
        TableRequest->BindFormatted(ColKey, QStringLiteral("%s"), Ed_Key);
        TableRequest->BindComboBox(ColCipher, CB_Clipher);
        TableRequest->BindFormatted(ColPassphrase, QStringLiteral("%s"), Ed_Passphrase);
        TableRequest->BindComboBox(ColKeyType, CB_KeyType);
        TableRequest->BindComboBox(ColWmm, CB_WMM);
        TableRequest->BindFormatted(ColGroupInterval, QStringLiteral("%u"), Ed_UpdateInterval);
        TableRequest->BindComboBox(ColPriority, Cbox_Priority);
        TableRequest->BindComboBox(ColRekeyControl, CB_AutoRekeyType);
        TableRequest->BindComboBox(ColRekeyWeek, CB_TimeWeek);
        TableRequest->BindFormatted(ColRekeyStart, QStringLiteral("%s"), Ed_TimeStart);
        TableRequest->BindFormatted(ColRekeyInterval, QStringLiteral("%u"), Ed_TimeInterval);
        TableRequest->BindFormatted(ColRekeyPassphrase, QStringLiteral("%s"), Ed_AutoRekeyPassphrase);
        TableRequest->SetLogTarget(StatusBar->panel(0));
        TableRequest->Load();
    });
    ScreenForm::guarded(StatusBar, [this] {
        RadiusRequest->BindListView(LV_RadiusServer);
        RadiusRequest->BindControl(RadColIfIndex, LB_RadIfIndex);
        RadiusRequest->BindControl(RadColIndex, LB_RadIndex);
        RadiusRequest->BindFormatted(RadColServer, QStringLiteral("%s"), Edt_RadiusServer);
        RadiusRequest->BindFormatted(RadColPort, QStringLiteral("%s"), Edt_RadiusPort);
        RadiusRequest->BindFormatted(RadColSecret, QStringLiteral("%s"), Edt_RadiusSecret);
        RadiusRequest->BindComboBox(RadColSource, Cbox_MultiRadser);
        RadiusRequest->BindFormatted(RadColKeyUpdate, QStringLiteral("%u"), Ed_KeyUpdate);
        RadiusRequest->Request.VarList.Item(RadColSource).Access = VT_ACCESS_INVALID;
        RadiusRequest->Load();
    });
    ScreenForm::setMaxLength(Ed_SSID, kSsidMax);
    ScreenForm::setMaxLength(Ed_TimeInterval, WS::kRekeyHoursDigits);
    ScreenForm::setMaxLength(Ed_UpdateInterval, WS::kKeyIntervalDigits);
    ScreenForm::setMaxLength(Ed_KeyUpdate, WS::kKeyIntervalDigits);
    SelectIndex(0);
    EnableRule(false);
}

// ---------------------------------------------------------------------------
// Reading

bool TFM_MultiSSIDNewForm::ApModeIsWdsOrClient() const
{
    return CB_ApMode->currentIndex() == ApWds || CB_ApMode->currentIndex() == ApWirelessClient;
}

bool TFM_MultiSSIDNewForm::IsAccessPointMode() const
{
    return CB_ApMode->currentIndex() != ApWdsWithAp;
}

int TFM_MultiSSIDNewForm::RowOfIndex(int index) const
{
    return index < MulSSIDListView->rowCount() ? index : -1;
}

QString TFM_MultiSSIDNewForm::EncryptionText(int row) const
{
    const QString auth = MulSSIDListView->cell(row, ColAuth);
    if (auth == QLatin1String("opensystem"))
        return MulSSIDListView->cell(row, ColEncryption) == kEnabled ? QStringLiteral("OpenSystem")
                                                                     : QStringLiteral("None");
    for (const EncryptionName& e : kEncryptionNames)
        if (auth == QLatin1String(e.authentication))
            return QString::fromLatin1(e.text);
    return QString();
}

void TFM_MultiSSIDNewForm::TableWalkDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        return;
    }
    if (CB_ApMode->currentText().isEmpty()) {
        try {
            ApModeRequest->Load();
        } catch (const std::exception& e) {
            ShowStatus(QString::fromStdString(e.what()));
        }
    }
    ShowStatus(QStringLiteral("Get OK!"));
    if (CheckKey) {
        for (int row = 1; row < MulSSIDListView->rowCount(); ++row) {
            if (MulSSIDListView->cell(row, ColState) == kEnabled &&
                MulSSIDListView->cell(row, ColAuth).contains(QLatin1String("-psk")) &&
                MulSSIDListView->cell(row, ColRekeyControl) != QLatin1String("Manual")) {
                Dialogs::messageBox(this, QStringLiteral("Please check the Log or E-mail for the new security key!"),
                                    QStringLiteral("Warning"));
                CheckKey = false;
                break;
            }
        }
    }
    SelectIndex(0);
    RebuildList();
    ApplyBtn->setEnabled(true);
}

void TFM_MultiSSIDNewForm::RebuildList()
{
    LV_MultiSSID_User->clearRows();
    for (int row = 0; row < MulSSIDListView->rowCount(); ++row) {
        if (MulSSIDListView->cell(row, ColState) != kEnabled)
            continue;
        const QString index = row == 0 ? kPrimary
                                       : kMultiPrefix + QString::number(MulSSIDListView->cell(row, ColIndex).toInt() - 1);
        LV_MultiSSID_User->addRow({index, MulSSIDListView->cell(row, ColSsid), CB_Band->currentText(), EncryptionText(row)});
    }
}

void TFM_MultiSSIDNewForm::FillSecurityLists()
{
    const bool ap = IsAccessPointMode();
    if (ap) {
        ScreenForm::fillItems(CB_SSIDSecurityMode, WS::kApMultiAuth);
        ScreenForm::fillItems(CB_WPAMode, WS::kAllWpa);
        ScreenForm::fillItems(CB_CipherType, WS::kCipherItems);
    } else {
        ScreenForm::fillItems(CB_SSIDSecurityMode, WS::kOpenPersonal);
        ScreenForm::fillItems(CB_WPAMode, WS::kWdsApWpa);
        ScreenForm::fillItems(CB_CipherType, WS::kWdsApCiphers);
    }
    // The row's authentication back to Security and WPA Mode; "sharedkey"
    // shows as Open System.
    const int value = CB_dot11Authentication->currentIndex() + 1;
    const WS::Choice* choice = value == WS::AuthSharedKey ? nullptr : WS::choiceOf(value);
    const QString security = choice ? QString::fromLatin1(choice->authentication) : QString::fromLatin1(WS::kOpenSystem);
    CB_SSIDSecurityMode->setCurrentIndex(std::max(0, CB_SSIDSecurityMode->findText(security)));
    if (choice && choice->wpaMode)
        CB_WPAMode->setCurrentIndex(std::max(0, CB_WPAMode->findText(QString::fromLatin1(choice->wpaMode))));
    CB_CipherType->setCurrentIndex(std::min(std::max(0, CB_Clipher->currentIndex()), CB_CipherType->count() - 1));
    const bool hex = CB_KeyType->currentText() == QLatin1String("HEX");
    CB_WepEncryp->setCurrentIndex(WS::keySizeItemOf(hex, static_cast<std::size_t>(Ed_Key->text().size())));
}

void TFM_MultiSSIDNewForm::SelectIndex(int index)
{
    CB_Index->setCurrentIndex(index);
    if (index < MulSSIDListView->rowCount()) {
        MulSSIDListView->setSelectedRow(-1);
        MulSSIDListView->setSelectedRow(index);
    }
    if (index < LV_RadiusServer->rowCount()) {
        LV_RadiusServer->setSelectedRow(-1);
        LV_RadiusServer->setSelectedRow(index);
    }
    LoadedKey = Ed_Key->text();
    LoadedPassphrase = Ed_Passphrase->text();
    LoadedSecret = Edt_RadiusSecret->text();
    for (VtEdit* box : {Ed_Key, Ed_Passphrase, Edt_RadiusSecret})
        box->setModified(false);
    Ed_ConfirmKey->setText(Ed_Key->text());
    Ed_ConfirmPass->setText(Ed_Passphrase->text());
    const std::string start = Ed_TimeStart->text().toStdString();
    CB_TimeHour->setCurrentIndex(std::max(0, CB_TimeHour->findText(QString::fromStdString(WS::startHour(start)))));
    CB_TimeSec->setCurrentIndex(std::max(0, CB_TimeSec->findText(QString::fromStdString(WS::startMinute(start)))));
    FillSecurityLists();
    EnableRule(SelectingFromList);
    ApplyLayout();
}

void TFM_MultiSSIDNewForm::ApplyLayout()
{
    const QString security = CB_SSIDSecurityMode->currentText();
    const bool open = security == QLatin1String(WS::kOpenSystem);
    const bool personal = security == QLatin1String(WS::kPersonal);
    const bool enterprise = security == QLatin1String(WS::kEnterprise);
    const bool dot1x = security == QLatin1String(WS::k8021x);
    GB_Key->setVisible(open);
    GB_Pass->setVisible(!open);
    GB_Pass->setTitle(personal ? QStringLiteral("PassPhrase Settings") : QStringLiteral("RADIUS Server Settings"));
    const bool wpa = personal || enterprise;
    for (QWidget* w : std::initializer_list<QWidget*>{CB_WPAMode, CB_CipherType, Ed_UpdateInterval})
        w->setVisible(wpa);
    const bool rekeyRows = personal && IsAccessPointMode();
    const bool periodical = rekeyRows && CB_AutoRekeyType->currentIndex() == RekeyPeriodical;
    for (QWidget* w : std::initializer_list<QWidget*>{Ed_Passphrase, Ed_ConfirmPass})
        w->setVisible(personal && !periodical);
    for (QWidget* w : std::initializer_list<QWidget*>{CB_AutoRekeyType})
        w->setVisible(rekeyRows);
    for (QWidget* w : std::initializer_list<QWidget*>{CB_TimeWeek, CB_TimeHour, CB_TimeSec, Ed_TimeInterval})
        w->setVisible(periodical);
    GB_Radius->setVisible(enterprise || dot1x);
    Ed_KeyUpdate->setVisible(dot1x);
    // Labels follow their boxes.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() && label->parentWidget() != this && label->buddy() != CB_Band)
            label->setVisible(label->buddy()->isVisibleTo(label->parentWidget()) || !label->buddy()->isHidden());
    const bool keys = CB_MssidEncryption->currentIndex() == ItemEnabled;
    for (QWidget* w : std::initializer_list<QWidget*>{CB_WepEncryp, CB_KeyType, CB_DefaultKey, Ed_Key, Ed_ConfirmKey})
        w->setEnabled(keys && CB_MssidEncryption->isEnabled());
}

void TFM_MultiSSIDNewForm::EnableRule(bool fromList)
{
    const bool on = IfEnabMuSSID->isChecked();
    const bool secondary = CB_Index->currentIndex() != 0;
    Chk_MultiPri->setEnabled(on);
    if (!on)
        Chk_MultiPri->setChecked(false);
    Cbox_Priority->setEnabled(on && Chk_MultiPri->isChecked());
    CB_Index->setEnabled(on);
    AddButton->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{Ed_SSID, CB_SsidBroadcast, CB_WMM, CB_SSIDSecurityMode,
                                                      CB_MssidEncryption, CB_WPAMode, CB_CipherType,
                                                      Ed_UpdateInterval, Ed_Passphrase, Ed_ConfirmPass,
                                                      CB_AutoRekeyType, CB_TimeWeek, CB_TimeHour, CB_TimeSec,
                                                      Ed_TimeInterval, Edt_RadiusServer, Edt_RadiusPort,
                                                      Edt_RadiusSecret, Ed_KeyUpdate, CB_WepEncryp, CB_KeyType,
                                                      CB_DefaultKey, Ed_Key, Ed_ConfirmKey})
        w->setEnabled(on && secondary);
    if (!fromList && on)
        DelButton->setEnabled(false);
}

// ---------------------------------------------------------------------------
// User actions

void TFM_MultiSSIDNewForm::CB_IndexChange()
{
    SelectIndex(CB_Index->currentIndex());
}

void TFM_MultiSSIDNewForm::LV_MultiSSID_UserClick()
{
    const int row = LV_MultiSSID_User->selectedRow();
    if (row < 0)
        return;
    const QString caption = LV_MultiSSID_User->cell(row, 0);
    SelectingFromList = true;
    if (caption == kPrimary) {
        SelectIndex(0);
        DelButton->setEnabled(false);
    } else if (caption.startsWith(kMultiPrefix) && caption.size() > kMultiPrefix.size()) {
        SelectIndex(caption.at(kMultiPrefix.size()).digitValue());
        DelButton->setEnabled(IfEnabMuSSID->isChecked());
    }
    SelectingFromList = false;
}

void TFM_MultiSSIDNewForm::IfEnabMuSSIDClick()
{
    if (IfEnabMuSSID->isChecked()) {
        EnableRule(false);
        RebuildList();
        if (StateLoaded && !ModeWarned && ApModeIsWdsOrClient()) {
            ModeWarned = true;
            Dialogs::messageBox(this, QStringLiteral("If you enable Multi-SSID, AP Mode will be set to 'Access Point'!"),
                                QStringLiteral("Warning"));
        }
    } else {
        SelectIndex(0);
        EnableRule(false);
        DelButton->setEnabled(false);
    }
}

void TFM_MultiSSIDNewForm::Chk_MultiPriClick() { Cbox_Priority->setEnabled(Chk_MultiPri->isChecked()); }

void TFM_MultiSSIDNewForm::CB_SSIDSecurityModeChange() { ApplyLayout(); }

void TFM_MultiSSIDNewForm::CB_MssidEncryptionChange() { ApplyLayout(); }

void TFM_MultiSSIDNewForm::CB_AutoRekeyTypeChange() { ApplyLayout(); }

void TFM_MultiSSIDNewForm::SetEntries(bool included)
{
    VtSNMPVarList& list = TableRequest->Request.VarList;
    for (int col = ColState; col <= ColRekeyInterval; ++col)
        list.Item(col).Access = included ? VT_ACCESS_READWRITE : VT_ACCESS_INVALID;
}

void TFM_MultiSSIDNewForm::Include(std::initializer_list<int> columns)
{
    for (int col : columns)
        TableRequest->Request.VarList.Item(col).Access = VT_ACCESS_READWRITE;
}

void TFM_MultiSSIDNewForm::SwitchToAccessPoint()
{
    if (!IfEnabMuSSID->isChecked() || !ApModeIsWdsOrClient())
        return;
    CB_ApMode->setCurrentIndex(ApAccessPoint);
    ApModeRequest->Save(false, true);
}

void TFM_MultiSSIDNewForm::WalkTables()
{
    try {
        RadiusRequest->Load();
        TableRequest->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TFM_MultiSSIDNewForm::ApplyBtnClick()
{
    ApplyBtn->setEnabled(false);
    SetEntries(false);
    bool saved = false;
    try {
        SwitchToAccessPoint();
        CB_MssidState->setCurrentIndex(IfEnabMuSSID->isChecked() ? ItemEnabled : ItemDisabled);
        CB_PriorityState->setCurrentIndex(Chk_MultiPri->isChecked() ? ItemEnabled : ItemDisabled);
        saved = StateRequest->Save(false, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    ShowStatus(saved ? QStringLiteral("Save OK!") : QStringLiteral("Save Fail!"));
    SetEntries(true);
    CheckKey = false;
    try {
        TableRequest->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TFM_MultiSSIDNewForm::DelButtonClick()
{
    const int row = LV_MultiSSID_User->selectedRow();
    if (row < 0 || CB_Index->currentIndex() == 0)
        return;
    if (!Dialogs::confirm(this, QStringLiteral("Are you sure that you want to delete this SSID?"),
                          QStringLiteral("Warning")))
        return;
    SetEntries(false);
    CB_IdvState->setCurrentIndex(ItemDisabled);
    Include({ColState});
    ShowStatus(QStringLiteral("Deleting..."));
    try {
        TableRequest->Save(false, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
        SetEntries(true);
    }
}

void TFM_MultiSSIDNewForm::AddButtonClick()
{
    setEnabled(false);
    const bool sent = AddRow();
    if (!sent)
        SetEntries(true);
    setEnabled(true);
}

bool TFM_MultiSSIDNewForm::CheckSsid()
{
    const QString ssid = Ed_SSID->text();
    if (!ScreenForm::passChecks(
            this,
            {{ssid.isEmpty(), "Please input SSID!", "Warning", Ed_SSID},
             {!SharedChecks::noBlankEdge(ssid), "The first character and last character can't be blank!", "Warning",
              Ed_SSID},
             {ssid.size() > kSsidMax, "The Max Length of SSID is 32!", "Warning", Ed_SSID},
             {!SharedChecks::plainText(ssid),
              "There are some invalid characters in the SSID field.Please check it.", "Warning", Ed_SSID}},
            false))
        return false;
    // Two enabled networks may not share a name: compare with the SSID of
    // every other enabled row.
    const int own = CB_Index->currentIndex();
    for (int row = 0; row < MulSSIDListView->rowCount(); ++row) {
        if (row == own || MulSSIDListView->cell(row, ColState) != kEnabled ||
            MulSSIDListView->cell(row, ColSsid) != ssid)
            continue;
        const int ownNumber = own;
        const QString text =
            row == 0 ? QStringLiteral("The 11g SSID %1's SSID is same as Primary SSID").arg(ownNumber)
                     : QStringLiteral("The 11g SSID %1's SSID is same as SSID %2").arg(ownNumber).arg(row);
        Dialogs::messageBox(this, text, QStringLiteral("Warning"));
        Ed_SSID->setFocus();
        return false;
    }
    return true;
}

bool TFM_MultiSSIDNewForm::CheckRadius(VtEdit* interval)
{
    using WS::numberInRange;
    const auto text = [](VtEdit* e) { return e->text().toStdString(); };
    const QString secret = Edt_RadiusSecret->text();
    return ScreenForm::passChecks(
        this,
        {{!numberInRange(text(interval), WS::kKeyIntervalMin, WS::kKeyIntervalMax),
          "Please input a number between 300 and 9999999.", "Warning", interval},
         {!SharedChecks::hostAddress(Edt_RadiusServer->text()), "The Radius server's IP is illegal.", "Error",
          Edt_RadiusServer},
         {!numberInRange(text(Edt_RadiusPort), WS::kRadiusPortMin, WS::kRadiusPortMax),
          "Please input a number between 1 and 65535.", "Warning", Edt_RadiusPort},
         {!WS::hasSecret(secret.toStdString()), "The shared secret of radius server can not be empty.", "Error",
          Edt_RadiusSecret},
         {static_cast<std::size_t>(secret.size()) > WS::kSecretMax, "The max length of secret of radius server is 64.",
          "Warning", Edt_RadiusSecret}},
        false);
}

// WEP keys live in four slots that all networks of the device share: a key
// written at a slot that another enabled WEP network uses with a different
// key changes that network's key too, so the write is refused. The visible
// list names the networks it shows as "OpenSystem" or "SharedKey"; a WEP
// network it shows otherwise (the primary one on Shared Key, one on Open
// System / Shared Key) gets the other wording of the warning.
bool TFM_MultiSSIDNewForm::KeyInUse()
{
    const QString key = Ed_Key->text();
    for (int v = 0; v < LV_MultiSSID_User->rowCount(); ++v) {
        const QString caption = LV_MultiSSID_User->cell(v, 0);
        const bool primary = caption == kPrimary;
        const int row = primary ? 0 : caption.mid(kMultiPrefix.size()).toInt();
        if (row == CB_Index->currentIndex() || row >= MulSSIDListView->rowCount())
            continue;
        const QString auth = MulSSIDListView->cell(row, ColAuth);
        const QString other = MulSSIDListView->cell(row, ColKey);
        const bool wep = auth == QLatin1String("opensystem") || auth == QLatin1String("sharedkey") ||
                         auth == QLatin1String("opensystem-sharedkey");
        if (!wep || MulSSIDListView->cell(row, ColState) != kEnabled ||
            MulSSIDListView->cell(row, ColEncryption) != kEnabled ||
            MulSSIDListView->cell(row, ColKeyIndex) != CB_DefaultKey->currentText() || other.isEmpty() ||
            other == key)
            continue;
        const QString encryption = LV_MultiSSID_User->cell(v, kListEncryption);
        const bool listedAsWep = encryption == QLatin1String("OpenSystem") ||
                                 (!primary && encryption == QLatin1String("SharedKey"));
        Dialogs::messageBox(this, QString::fromLatin1(listedAsWep ? kKeyUsedListed : kKeyUsedUnlisted),
                            QStringLiteral("Warning"));
        return true;
    }
    return false;
}

bool TFM_MultiSSIDNewForm::SendRow(bool twice)
{
    try {
        TableRequest->Save(false, true);
        // A send that failed at once has been reported by the completion.
        if (twice && TableRequest->Busy)
            TableRequest->Save(false, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
        return false;
    }
    if (!TableRequest->Busy)
        return false;
    ShowStatus(QStringLiteral("Save SSID...!"));
    return true;
}

bool TFM_MultiSSIDNewForm::AddRow()
{
    SetEntries(false);
    try {
        SwitchToAccessPoint();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    const int index = CB_Index->currentIndex();
    if (index == 0) {
        if (!Chk_MultiPri->isChecked()) {
            Dialogs::messageBox(this, QStringLiteral("Settings is not changed."), QStringLiteral("Warning"));
            return false;
        }
        Include({ColPriority});
        const bool sent = SendRow(false);
        QEventLoop wait;
        QTimer::singleShot(500, &wait, &QEventLoop::quit);
        wait.exec();
        return sent;
    }
    if (!IfEnabMuSSID->isChecked() || !CheckSsid())
        return false;

    const QString security = CB_SSIDSecurityMode->currentText();
    const int auth = WS::valueOf(security.toStdString(), CB_WPAMode->currentText().toStdString());
    CB_dot11Authentication->setCurrentIndex(auth - 1);
    if (Chk_MultiPri->isChecked())
        Include({ColPriority});
    CB_IdvState->setCurrentIndex(ItemEnabled);
    const std::initializer_list<int> base = {ColState, ColSsid, ColSuppress, ColAuth, ColWmm};
    const auto text = [](VtEdit* e) { return e->text().toStdString(); };

    if (security == QLatin1String(WS::kOpenSystem)) {
        if (CB_MssidEncryption->currentIndex() == ItemEnabled) {
            const QString key = Ed_Key->text();
            const bool hex = CB_KeyType->currentText() == QLatin1String("HEX");
            const bool big = CB_WepEncryp->currentIndex() == WS::kKeySize128;
            const int length = WS::wepKeyLength(hex, CB_WepEncryp->currentIndex());
            const char* lengthMessage = hex ? (big ? "The Length of the key  must be 26!" : "The Length of the key  must be 10!")
                                            : (big ? "The Length of the key in IEEE802.11g must be 13!"
                                                   : "The Length of the key in IEEE802.11g must be 5!");
            if (!ScreenForm::passChecks(
                    this,
                    {{!SharedChecks::noBlankEdge(key), "The first character and last character can't be blank.",
                      "Warning", Ed_Key},
                     {key.size() != length, lengthMessage, "Warning", Ed_Key},
                     {hex && !WS::isHexText(key.toStdString()), "The legal character are 0~9,A~F or a~f.", "Warning",
                      Ed_Key},
                     {Ed_ConfirmKey->text() != key, "Please input the confirm new password correctly!", "Warning",
                      Ed_ConfirmKey}},
                    false))
                return false;
            if (KeyInUse())
                return false;
            Include(base);
            Include({ColEncryption, ColKeyIndex, ColKeyType});
            const QString head = key.left(key.size() - 1);
            if (Ed_Key->isModified() || head.contains(QRegularExpression(QStringLiteral("[^*]"))))
                Include({ColKey});
        } else {
            Include(base);
            Include({ColEncryption});
        }
        return SendRow(true);
    }

    if (security == QLatin1String(WS::kPersonal)) {
        CB_Clipher->setCurrentIndex(CB_CipherType->currentIndex());
        const std::string interval = text(Ed_UpdateInterval);
        if (!ScreenForm::passChecks(this,
                                    {{interval.empty(), "Please input a number between 300 and 9999999.", "Warning",
                                      Ed_UpdateInterval}},
                                    false) ||
            !ScreenForm::passChecks(this,
                                    {{!WS::numberInRange(interval, WS::kKeyIntervalMin, WS::kKeyIntervalMax),
                                      "Please input a number between 300 and 9999999.", "Warning", Ed_UpdateInterval}},
                                    true))
            return false;
        const bool periodical = IsAccessPointMode() && CB_AutoRekeyType->currentIndex() == RekeyPeriodical;
        if (!periodical) {
            const QString pass = Ed_Passphrase->text();
            const auto size = static_cast<std::size_t>(pass.size());
            if (!ScreenForm::passChecks(
                    this,
                    {{size < WS::kPassphraseMin, "The Passphrase length is between 8 and 63.", "Warning", Ed_Passphrase},
                     {size > WS::kPassphraseMax, "The max length of Passphrase is 63.", "Warning", Ed_Passphrase},
                     {!SharedChecks::noBlankEdge(pass), "The first character and last character can't be blank.",
                      "Warning", Ed_Passphrase},
                     {Ed_ConfirmPass->text() != pass, "Please input the confirm new password correctly!", "Warning",
                      Ed_ConfirmPass}},
                    false))
                return false;
            CB_AutoRekeyType->setCurrentIndex(RekeyManual);
            Include({ColCipher, ColGroupInterval, ColRekeyControl});
            if (Ed_Passphrase->isModified())
                Include({ColPassphrase});
        } else {
            if (!ScreenForm::passChecks(this,
                                        {{!WS::numberInRange(text(Ed_TimeInterval), WS::kRekeyHoursMin,
                                                             WS::kRekeyHoursMax),
                                          "Invalid Time Interval range!", "Warning", Ed_TimeInterval}},
                                        false))
                return false;
            Ed_TimeStart->setText(QString::fromStdString(
                WS::startTime(CB_TimeHour->currentText().toStdString(), CB_TimeSec->currentText().toStdString())));
            Include({ColCipher, ColGroupInterval, ColRekeyControl, ColRekeyWeek, ColRekeyStart, ColRekeyInterval});
        }
        Include(base);
        return SendRow(false);
    }

    const bool enterprise = security == QLatin1String(WS::kEnterprise);
    if (!CheckRadius(enterprise ? Ed_UpdateInterval : Ed_KeyUpdate))
        return false;
    // The RADIUS row first, with the secret only when it was typed.
    VtSNMPVarList& radius = RadiusRequest->Request.VarList;
    radius.Item(RadColSecret).Access = Edt_RadiusSecret->isModified() ? VT_ACCESS_READWRITE : VT_ACCESS_INVALID;
    radius.Item(RadColKeyUpdate).Access = enterprise ? VT_ACCESS_INVALID : VT_ACCESS_READWRITE;
    bool radiusWritten = false;
    try {
        radiusWritten = RadiusRequest->Save(false, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    radius.Item(RadColSecret).Access = VT_ACCESS_READWRITE;
    radius.Item(RadColKeyUpdate).Access = VT_ACCESS_READWRITE;
    if (!radiusWritten)
        return false;
    if (enterprise) {
        CB_Clipher->setCurrentIndex(CB_CipherType->currentIndex());
        Include(base);
        Include({ColCipher, ColGroupInterval});
        return SendRow(true);
    }
    Include(base);
    const bool sent = SendRow(true);
    if (sent) {
        CB_MssidState->setCurrentIndex(IfEnabMuSSID->isChecked() ? ItemEnabled : ItemDisabled);
        CB_PriorityState->setCurrentIndex(Chk_MultiPri->isChecked() ? ItemEnabled : ItemDisabled);
        try {
            StateRequest->Save(false, true);
        } catch (const std::exception& e) {
            ShowStatus(QString::fromStdString(e.what()));
        }
    }
    return sent;
}

void TFM_MultiSSIDNewForm::TableWriteDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // Every entry is read again, after a refused write too: choosing another
    // index shows only the entries included.
    SetEntries(true);
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        return;
    }
    CheckKey = true;
    WalkTables();
}
