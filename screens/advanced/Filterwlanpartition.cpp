#include "Filterwlanpartition.h"

#include "Dialogs.h"
#include "MainArrays.h"
#include "RadioArrays.h"
#include "ScreenForm.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtRadioGroup.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <exception>

#define WLP_PARTITION VT_DEVICE_ROOT ".2.1.3.3.2.3.1.1"

namespace {

const VtOptionPair WlpDisableEnableTable[] = {{0, "Disable"}, {1, "Enable"}, {0, nullptr}};
const VtOptionList WlpOptDisableEnable(WlpDisableEnableTable);

// Station connection of the first SSIDs, and (spelt differently on the
// device) of Multi-SSID 5 to 7.
const VtOptionPair WlpConnectionTable[] = {{0, "Disabled"}, {1, "Enabled"}, {2, "Guestmode"}, {0, nullptr}};
const VtOptionList WlpOptConnection(WlpConnectionTable);
const VtOptionPair WlpConnectionShortTable[] = {{0, "Disable"}, {1, "Enable"}, {2, "Guestmode"}, {0, nullptr}};
const VtOptionList WlpOptConnectionShort(WlpConnectionShortTable);

// Fixed lists: every OID already ends in its instance. The band and AP mode
// requests are shared: RadioBandVars (dot11Band) and the main window's
// MainApModeVars (dot11ApMode).
const VtSNMPVariable WlpMultiSsidVars[] = {
    {VT_DEVICE_ROOT ".3.3.1.1.1.1", "dot11MssidState", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WlpOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Item positions are the TFM_WLANPart::Item* constants.
const VtSNMPVariable WlpPartitionVars[] = {
    {WLP_PARTITION ".2.1", "dot11EthernetToWlanAccess", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WlpOptDisableEnable},
    {WLP_PARTITION ".4.1", "dot11InternalStationConnectionPrimarySSID", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WlpOptConnection},
    {WLP_PARTITION ".5.1", "dot11InternalStationConnectionMultiSSID1", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WlpOptConnection},
    {WLP_PARTITION ".6.1", "dot11InternalStationConnectionMultiSSID2", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WlpOptConnection},
    {WLP_PARTITION ".7.1", "dot11InternalStationConnectionMultiSSID3", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WlpOptConnection},
    {WLP_PARTITION ".8.1", "dot11InternalStationConnectionMultiSSID4", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WlpOptConnection},
    {WLP_PARTITION ".9.1", "dot11InternalStationConnectionMultiSSID5", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WlpOptConnectionShort},
    {WLP_PARTITION ".10.1", "dot11InternalStationConnectionMultiSSID6", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WlpOptConnectionShort},
    {WLP_PARTITION ".11.1", "dot11InternalStationConnectionMultiSSID7", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WlpOptConnectionShort},
    {VT_DEVICE_ROOT ".3.2.1.1.3.1", "dot11LinkIntegrate", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WlpOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

constexpr int kWlpTimeout = 10000;  // 100 s per try
constexpr int kApModeClient = 3;    // item of "Wireless Client"
constexpr int kAccessDisable = 0;   // item of "Disable"

// The value (= item of the hidden combo, whose options run 0, 1, 2) each
// radio item stands for: "Enable" 1, "Disable " 0, "GuestMode" 2.
constexpr std::array<int, 3> kValueOfRadioItem = {1, 0, 2};

int radioItemOfValue(int value)
{
    const auto at = std::find(kValueOfRadioItem.begin(), kValueOfRadioItem.end(), value);
    return at == kValueOfRadioItem.end() ? -1 : static_cast<int>(at - kValueOfRadioItem.begin());
}

}  // namespace

TFM_WLANPart::TFM_WLANPart(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_WLANPart"));

    CB_WBand = ScreenForm::newList(this, "CB_WBand");
    CB_WBand->setEnabled(false);
    Cbox_LinkInte = ScreenForm::newList(this, "Cbox_LinkInte");
    CB_WLANAccess = ScreenForm::newList(this, "CB_WLANAccess");

    GB_Internal = ScreenForm::newGroup(this, "GB_Internal", QStringLiteral("Internal Station Connection"));
    auto* rowsGrid = new QGridLayout(GB_Internal);
    const char* const captions[RowCount] = {"Primary SSID",  "Multi-SSID 1 ", "Multi-SSID 2 ", "Multi-SSID 3 ",
                                            "Multi-SSID 4",  "Multi-SSID 5 ", "Multi-SSID 6 ", "Multi-SSID 7 "};
    VtRadioGroup** const groups[RowCount] = {&RadioGroup1, &RadioGroup2, &RadioGroup3, &RadioGroup4,
                                             &RadioGroup5, &RadioGroup6, &RadioGroup7, &RadioGroup8};
    for (int row = 0; row < RowCount; ++row) {
        auto* group = new VtRadioGroup(GB_Internal);
        group->setObjectName(QStringLiteral("RadioGroup%1").arg(row + 1));
        // The three choices side by side, as one row.
        group->setColumns(3);
        group->layout()->setContentsMargins(4, 2, 4, 2);
        group->setFlat(true);
        group->setItems({QStringLiteral("Enable"), QStringLiteral("Disable "), QStringLiteral("GuestMode")});
        ScreenForm::addRow(rowsGrid, row, QString::fromLatin1(captions[row]), group);
        *groups[row] = group;
    }
    rowsGrid->setColumnStretch(1, 1);

    Btn_Apply = ScreenForm::newButton(this, "Btn_Apply", QStringLiteral("Save"));
    StatusBar = ScreenForm::newStatusBar(this);
    StatusBar->setSimplePanel(true);

    // Hidden holders, outside the layout.
    const char* const holderNames[RowCount] = {"Cbox_PriSSID",    "Cbox_MultiSSID1", "Cbox_MultiSSID2",
                                               "Cbox_MultiSSID3", "Cbox_MultiSSID4", "Cbox_MultiSSID5",
                                               "Cbox_MultiSSID6", "Cbox_MultiSSID7"};
    QComboBox** const holders[RowCount] = {&Cbox_PriSSID,    &Cbox_MultiSSID1, &Cbox_MultiSSID2, &Cbox_MultiSSID3,
                                           &Cbox_MultiSSID4, &Cbox_MultiSSID5, &Cbox_MultiSSID6, &Cbox_MultiSSID7};
    for (int row = 0; row < RowCount; ++row) {
        *holders[row] = ScreenForm::newList(this, holderNames[row]);
        (*holders[row])->hide();
    }
    CB_ApMode = ScreenForm::newList(this, "CB_ApMode");
    CB_ApMode->hide();
    Chkbox_MulssidStatus = ScreenForm::newCheckBox(this, "Chkbox_MulssidStatus");
    Chkbox_MulssidStatus->hide();

    auto* grid = new QGridLayout;
    ScreenForm::addRow(grid, 0, QStringLiteral("Wireless Band"), CB_WBand);
    ScreenForm::addRow(grid, 1, QStringLiteral("Link Integrity"), Cbox_LinkInte);
    ScreenForm::addRow(grid, 2, QStringLiteral("Ethernet to WLAN Access"), CB_WLANAccess);
    grid->addWidget(GB_Internal, 3, 0, 1, 2);
    ScreenForm::layOut(this, grid, {Btn_Apply}, StatusBar);

    // The tab order is the order of creation, which is the visual order.
    // Sized with every row shown.
    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\WLAN Partition"));
    ScreenForm::centreOnMainWindow(this);

    connect(CB_WLANAccess, &QComboBox::activated, this, &TFM_WLANPart::CB_WLANAccessChange);
    connect(Btn_Apply, &QPushButton::clicked, this, &TFM_WLANPart::Btn_ApplyClick);

    FormCreate();
}

TFM_WLANPart::~TFM_WLANPart()
{
    // The result handlers write into the status bar, which goes before the
    // requests (children are destroyed after this body).
    for (VtSNMPRequest2Edits* r : {BandRequest, ApModeRequest, MultiSsidRequest, PartitionRequest})
        r->Request.OnResult = nullptr;
}

std::array<VtRadioGroup*, TFM_WLANPart::RowCount> TFM_WLANPart::RadioRows() const
{
    return {RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4, RadioGroup5, RadioGroup6, RadioGroup7, RadioGroup8};
}

std::array<QComboBox*, TFM_WLANPart::RowCount> TFM_WLANPart::HolderRows() const
{
    return {Cbox_PriSSID,    Cbox_MultiSSID1, Cbox_MultiSSID2, Cbox_MultiSSID3,
            Cbox_MultiSSID4, Cbox_MultiSSID5, Cbox_MultiSSID6, Cbox_MultiSSID7};
}

void TFM_WLANPart::FormCreate()
{
    // All four objects exist whatever happens below, so Save and the
    // destructor never meet a missing request.
    BandRequest = new VtSNMPRequest2Edits(this);
    ApModeRequest = new VtSNMPRequest2Edits(this);
    MultiSsidRequest = new VtSNMPRequest2Edits(this);
    PartitionRequest = new VtSNMPRequest2Edits(this);
    try {
        BuildRequests();
        // Each read shows what it got, even after another one failed.
        for (VtSNMPRequest2Edits* r : {BandRequest, ApModeRequest, MultiSsidRequest, PartitionRequest})
            r->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    ShowRadioChoices();
    accessIndex_ = CB_WLANAccess->currentIndex();
    EnableRule();
}

void TFM_WLANPart::BuildRequests()
{
    struct RequestSetup {
        VtSNMPRequest2Edits* request;
        const VtSNMPVariable* vars;
        bool logsToStatusBar;
    };
    for (const RequestSetup& s : {RequestSetup{BandRequest, RadioBandVars, false},
                                  RequestSetup{ApModeRequest, MainApModeVars, true},
                                  RequestSetup{MultiSsidRequest, WlpMultiSsidVars, false},
                                  RequestSetup{PartitionRequest, WlpPartitionVars, true}}) {
        s.request->Request.VarList = VtSNMPVarList(s.vars, MVT_SV);
        s.request->Asynchronous = false;
        s.request->Request.Timeout = kWlpTimeout;
        if (s.logsToStatusBar) {
            VtSNMPRequest2Edits* request = s.request;
            request->Request.OnResult = [this, request](VtSNMPError* result) {
                if (result->Code != 0)
                    VtWriteResultLog(StatusBar, request->Kind(), result->Message);
            };
            request->SetLogTarget(StatusBar);
        }
    }
    BandRequest->BindComboBox(0, CB_WBand);
    ApModeRequest->BindComboBox(0, CB_ApMode);
    MultiSsidRequest->BindControl(0, Chkbox_MulssidStatus);
    PartitionRequest->BindComboBox(ItemWlanAccess, CB_WLANAccess);
    const auto holders = HolderRows();
    for (int row = 0; row < RowCount; ++row)
        PartitionRequest->BindComboBox(ItemPrimarySsid + row, holders[row]);
    PartitionRequest->BindComboBox(ItemLinkIntegrity, Cbox_LinkInte);
}

void TFM_WLANPart::ShowRadioChoices()
{
    const auto radios = RadioRows();
    const auto holders = HolderRows();
    for (int row = 0; row < RowCount; ++row)
        radios[row]->setItemIndex(radioItemOfValue(holders[row]->currentIndex()));
}

void TFM_WLANPart::EnableRule()
{
    const bool client = CB_ApMode->currentIndex() == kApModeClient;
    Cbox_LinkInte->setEnabled(!client);
    CB_WLANAccess->setEnabled(!client);
    RadioGroup1->setEnabled(!client);
    const bool multiSsid = Chkbox_MulssidStatus->isChecked();
    const auto radios = RadioRows();
    for (int row = 1; row < RowCount; ++row)
        radios[row]->setEnabled(!client && multiSsid);
}

void TFM_WLANPart::CB_WLANAccessChange(int index)
{
    // Warned once per change to "Disable"; the choice stands.
    if (index == kAccessDisable && index != accessIndex_)
        Dialogs::messageBox(
            this, QStringLiteral("AP will block all multicast/broadcast packets from Ethernet to wireless,except DHCP'S !"),
            QStringLiteral("Warning"));
    accessIndex_ = index;
}

void TFM_WLANPart::Btn_ApplyClick()
{
    const auto radios = RadioRows();
    const auto holders = HolderRows();
    for (int row = 0; row < RowCount; ++row) {
        const int item = radios[row]->itemIndex();
        if (item >= 0)
            holders[row]->setCurrentIndex(kValueOfRadioItem[item]);
    }
    bool ok = false;
    try {
        ok = PartitionRequest->Save(true, true);
    } catch (const std::exception&) {
        ok = false;
    }
    ShowStatus(ok ? QStringLiteral("Setting Success!") : QStringLiteral("Setting Error!"));
}

void TFM_WLANPart::ShowStatus(const QString& text)
{
    StatusBar->setSimpleText(text);
}
