/*
 * Runs the Advanced Performance dialog: nine SNMP requests read radio, security, mode and band
 * variables into visible and hidden widgets, and rule methods then refill and enable the lists to
 * suit the band, access-point mode and security. FormCreate builds the requests, loads the band
 * first to pick the 802.11-mode variables, and calls Refresh. Refresh reloads everything and then
 * runs ShowBand, CB_WModeChange and ApplyLayoutRule in that order. Saving marks catalogue rows
 * invalid or read-only for the case at hand and writes; IncludeAll then restores the access flags
 * before Refresh rereads. loadFailed_, set by the result callbacks, tells Refresh whether every
 * read succeeded.
 */
#include "Performace.h"

#include "MainArrays.h"
#include "ScreenForm.h"
#include "VtEdit.h"
#include "VtSNMPRequest2Edits.h"
#include "VtSession.h"
#include "VtStatusBar.h"
#include "WirelessSecurity.h"
#include "RadioArrays.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <iterator>

namespace {

// --- option tables

const VtOptionPair PerfTransmitPowerTable[] = {{1, "100%"}, {2, "50%"}, {3, "25%"}, {4, "12.5%"}, {0, nullptr}};
// Each table ends with a {0, nullptr} pair. The power codes 1 to 4 halve the transmit power step
// by step from 100%.
const VtOptionList PerfOptTransmitPower(PerfTransmitPowerTable);

// Off sits first, at position 0, which is the position kRadioOff tests CB_Radio against.
const VtOptionPair PerfRadioTable[] = {{0, "Off"}, {1, "On"}, {0, nullptr}};
const VtOptionList PerfOptRadio(PerfRadioTable);

// --- catalogue arrays (fixed lists: the OIDs end in instance 1)

#define PERF_RADIO VT_DEVICE_ROOT ".2.1.3.3.1.1.1"

// The multicast rates are written by their own request, band by band, and
// the fragment and RTS thresholds have no control here: all four are only
// read in this list, so a write never resets them.
const VtSNMPVariable PerfMainVars[] = {
    {PERF_RADIO ".17.1", "dot11BeaconInterval", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {PERF_RADIO ".18.1", "dot11Dtim", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {PERF_RADIO ".21.1", "dot11TransmitPower", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &PerfOptTransmitPower},
    {PERF_RADIO ".25.1", "dot11Wmm", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {PERF_RADIO ".32.1", "dot11ShortGI", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {PERF_RADIO ".33.1", "dot11Igmpsnooping", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {PERF_RADIO ".23.1", "dot11RadioWave", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &PerfOptRadio},
    {PERF_RADIO ".11.1", "dot11DataRate", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.2.1.1.1.1", "dot11LoadBalance", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {VT_DEVICE_ROOT ".3.2.1.1.2.1", "dot11UserLimit", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.2.1.1.3.1", "dot11LinkIntegrate", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WirOptDisableEnable},
    {PERF_RADIO ".31.1", "dot11AckTimeout", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {PERF_RADIO ".30.1", "dot11Band2dot4GHzDataRateList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {PERF_RADIO ".35.1", "dot11Band5GHzDataRateList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {PERF_RADIO ".42.1", "dot11MulticastRateABandList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {PERF_RADIO ".43.1", "dot11MulticastRateGBandList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {PERF_RADIO ".44.1", "dot11MulticastRateABand", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {PERF_RADIO ".45.1", "dot11MulticastRateGBand", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {PERF_RADIO ".19.1", "dot11FragmentLength", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {PERF_RADIO ".20.1", "dot11RtsLength", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Positions in PerfMainVars.
enum {
    // Positions follow PerfMainVars row by row, from kMainBeacon at 0 to kMainRateGBand at 17. The
    // fragment and RTS rows, 18 and 19, have no name because nothing binds them.
    kMainBeacon,
    kMainDtim,
    kMainPower,
    kMainWmm,
    kMainShortGI,
    kMainIgmp,
    kMainRadio,
    kMainDataRate,
    kMainLoadBalance,
    kMainUserLimit,
    kMainLink,
    kMainAck,
    kMain24GRates,
    kMain5GRates,
    kMainRateABandList,
    kMainRateGBandList,
    kMainRateABand,
    kMainRateGBand,
};
// The variables Save switches off and on.
constexpr int kMainSwitched = kMain5GRates + 1;

// These are the same four OIDs as main rows 14 to 17, but here the two rate rows are writable, so
// a multicast rate is written only through this list.
const VtSNMPVariable PerfMulticastVars[] = {
    {PERF_RADIO ".42.1", "dot11MulticastRateABandList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {PERF_RADIO ".43.1", "dot11MulticastRateGBandList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {PERF_RADIO ".44.1", "dot11MulticastRateABand", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {PERF_RADIO ".45.1", "dot11MulticastRateGBand", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Positions in PerfMulticastVars, 0 to 3.
enum { kMcABandList, kMcGBandList, kMcABand, kMcGBand };

// A single cipher-type row, bound to the hidden CB_Clipher that LegacySecurity checks for tkip.
const VtSNMPVariable PerfCipherVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.2.1.1.5.1", "dot11CipherType", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptCipherType},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Time-outs, hundredths of a second per try.
constexpr int kMainTimeout = 10000;
// At one hundredth of a second per unit, 10000 is 100 seconds per try and 1000 is 10 seconds.
constexpr int kCountryTimeout = 5000;
constexpr int kAuthTimeout = 5000;
constexpr int kCipherTimeout = 1000;
constexpr int kMulticastTimeout = 10000;

// Each character limit fits the largest accepted value: 3 for a beacon of 500, 2 for a DTIM of 15,
// 3 for an Ack of 200 and 2 for a user limit of 64.
constexpr int kBeaconMaxLength = 3;
constexpr int kDtimMaxLength = 2;
constexpr int kAckMaxLength = 3;
constexpr int kUserLimitMaxLength = 2;

// Items of the lists.
constexpr int kRadioOff = 0;
// These are list positions: the code compares and sets them through currentIndex and
// setCurrentIndex, not as device values.
constexpr int kDisable = 0;
constexpr int kEnable = 1;
constexpr int kWidth20 = 0;
constexpr int kModeWithout11n = 1;  // "Mixed 802.11g and 802.11b" / "802.11a Only"

const char* const kDisableText = "Disable";
const char* const kNOnly = "802.11n Only";
const char* const kBest300 = "Best(up to 300)";
const char* const kBest54 = "Best(up to 54)";
// The fixed rates after the "Best" item; 5 GHz has the first eight.
const char* const kFixedRates[] = {"54", "48", "36", "24", "18", "12", "9", "6", "11", "5.5", "2", "1"};
// Of the twelve fixed rates, 2.4 GHz lists all of them and 5 GHz lists only 54 down to 6, leaving
// out 11, 5.5, 2 and 1.
constexpr int kFixedRates5 = 8;
// The highest rate without 802.11n.
constexpr double kLegacyTopRate = 54;

void selectText(QComboBox* box, const QString& text)
{
    // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) leaves the box
    // with no item selected.
    box->setCurrentIndex(box->findText(text));
}

// A decimal number from lo to hi; the empty text and anything else fail.
bool inRange(const QString& text, int lo, int hi)
{
    // Spaces around the digits are allowed: " 25 " passes for 25 to 500, while "25a" or "2.5"
    // fails the toInt parse.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= lo && value <= hi;
}

}  // namespace

// BuildForm must run before FormCreate, because FormCreate binds the requests to the widgets
// BuildForm creates.
TFM_Performace::TFM_Performace(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_Performace"));
    BuildForm();
    FormCreate();
}

TFM_Performace::~TFM_Performace() = default;

void TFM_Performace::BuildForm()
{
    // One width is shared by every visible list and edit in the settings group.
    constexpr int kBoxWidth = 270;

    QWidget* page = ScreenForm::newSinglePage(this, PageControl1, QStringLiteral("Advanced Wireless Settings"));
    auto* stack = new QVBoxLayout(page);

    GroupBox1 = ScreenForm::newGroup(page, "GroupBox1", QStringLiteral("Advance Wireless Settings"));
    QGridLayout* grid = ScreenForm::newFieldGrid(GroupBox1);
    stack->addWidget(GroupBox1);

    // Every visible list is created inside GroupBox1 at the common width.
    auto combo = [this](const char* name) { return ScreenForm::newList(GroupBox1, name, kBoxWidth); };
    CB_Radio = combo("CB_Radio");
    CB_WMode1 = combo("CB_WMode1");
    CB_WMode2 = combo("CB_WMode2");
    CB_DRate = combo("CB_DRate");
    Ed_BeInta = ScreenForm::newEdit(GroupBox1, "Ed_BeInta", kBoxWidth);
    Ed_DTIMa = ScreenForm::newEdit(GroupBox1, "Ed_DTIMa", kBoxWidth);
    CB_TranPa = combo("CB_TranPa");
    CB_WMM = combo("CB_WMM");
    Ed_AckTimeOut = ScreenForm::newEdit(GroupBox1, "Ed_AckTimeOut", kBoxWidth);
    CB_ShortGI = combo("CB_ShortGI");
    CB_Grouping = combo("CB_Grouping");
    Ed_ULimit = ScreenForm::newEdit(GroupBox1, "Ed_ULimit", kBoxWidth);
    CB_IGMPSnooping = combo("CB_IGMPSnooping");
    CB_RateBand = combo("CB_RateBand");

    int row = 0;
    ScreenForm::addRow(grid, row++, QStringLiteral("Wireless "), CB_Radio);
    // Both mode lists share one place; the band shows one of them.
    La_WMode = ScreenForm::addRow(grid, row, QStringLiteral("Wireless Mode"), CB_WMode1);
    grid->addWidget(CB_WMode2, row++, 1);
    // The label takes column 0, the list column 1 and the unit label column 2, so row advances
    // only after the third widget. The multicast row below works the same way.
    ScreenForm::addRow(grid, row, QStringLiteral("Data Rate"), CB_DRate);
    grid->addWidget(new QLabel(QStringLiteral("(Mbps)"), GroupBox1), row++, 2);
    ScreenForm::addRow(grid, row++, QStringLiteral("Beacon Interval (25-500)"), Ed_BeInta);
    ScreenForm::addRow(grid, row++, QStringLiteral("DTIM interval (1-15)"), Ed_DTIMa);
    ScreenForm::addRow(grid, row++, QStringLiteral("Transmit Power"), CB_TranPa);
    ScreenForm::addRow(grid, row++, QStringLiteral("WMM(Wi-Fi Multimedia )"), CB_WMM);
    La_AckTimeOut = ScreenForm::addRow(grid, row++, QStringLiteral("Ack Time Out (2.4GHz, 64~200)"), Ed_AckTimeOut);
    ScreenForm::addRow(grid, row++, QStringLiteral("Short GI"), CB_ShortGI);
    ScreenForm::addRow(grid, row++, QStringLiteral("Connection Limit "), CB_Grouping);
    ScreenForm::addRow(grid, row++, QStringLiteral("User Limit(0-64)"), Ed_ULimit);
    ScreenForm::addRow(grid, row++, QStringLiteral("IGMP Snooping"), CB_IGMPSnooping);
    La_RateBand = ScreenForm::addRow(grid, row, QStringLiteral("Multicast Rate for 2.4G Band"), CB_RateBand);
    grid->addWidget(new QLabel(QStringLiteral("(Mbps)"), GroupBox1), row++, 2);
    grid->setColumnStretch(1, 1);
    stack->addStretch(1);

    // These width-0 widgets belong to the dialog and stay hidden. They hold values with no visible
    // control, such as the raw data-rate text, the rate lists, band, AP mode, channel width,
    // country and security, so requests can bind to them like any control.
    Ed_TRate = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_TRate", 0));
    Ed_24GDataRateList = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_24GDataRateList", 0));
    Ed_5GDataRateList = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_5GDataRateList", 0));
    Ed_RateGBand = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_RateGBand", 0));
    Ed_RateABand = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_RateABand", 0));
    Ed_RateGBandList = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_RateGBandList", 0));
    Ed_RateABandList = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_RateABandList", 0));
    CB_Link = ScreenForm::hidden(ScreenForm::newList(this, "CB_Link"));
    CB_Wireless = ScreenForm::hidden(ScreenForm::newList(this, "CB_Wireless"));
    CB_ApMode = ScreenForm::hidden(ScreenForm::newList(this, "CB_ApMode"));
    CB_ChanWidth = ScreenForm::hidden(ScreenForm::newList(this, "CB_ChanWidth"));
    ED_Country = ScreenForm::hidden(ScreenForm::newEdit(this, "ED_Country", 0));
    CB_dot11Authentication = ScreenForm::hidden(ScreenForm::newList(this, "CB_dot11Authentication"));
    CB_dot11Encryption = ScreenForm::hidden(ScreenForm::newList(this, "CB_dot11Encryption"));
    CB_Clipher = ScreenForm::hidden(ScreenForm::newList(this, "CB_Clipher"));

    Bt_Apply_a = ScreenForm::newButton(this, "Bt_Apply_a", QStringLiteral("Save"));
    Bt_Refresh_a = ScreenForm::newButton(this, "Bt_Refresh_a", QStringLiteral("Refresh"));
    StatusBar = ScreenForm::newStatusBar(this);

    auto* body = new QGridLayout;
    body->addWidget(PageControl1, 0, 0);
    ScreenForm::layOut(this, body, {Bt_Apply_a, Bt_Refresh_a}, StatusBar);

    ScreenForm::setTabOrder({CB_Radio, CB_WMode1, CB_WMode2, CB_DRate, Ed_BeInta, Ed_DTIMa, CB_TranPa, CB_WMM,
                             Ed_AckTimeOut, CB_ShortGI, CB_Grouping, Ed_ULimit, CB_IGMPSnooping, CB_RateBand,
                             Bt_Apply_a, Bt_Refresh_a});
    // Sized with both mode lists in their one place, then one of them hides.
    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\ Performance"));
    CB_WMode2->hide();

    // activated: the user's choices only, not the items the loads select.
    connect(CB_WMode1, &QComboBox::activated, this, &TFM_Performace::CB_WModeChange);
    connect(CB_WMode2, &QComboBox::activated, this, &TFM_Performace::CB_WModeChange);
    connect(CB_Grouping, &QComboBox::activated, this, &TFM_Performace::CB_GroupingChange);
    connect(CB_IGMPSnooping, &QComboBox::activated, this, &TFM_Performace::CB_IGMPSnoopingChange);
    connect(CB_RateBand, &QComboBox::activated, this, &TFM_Performace::CB_RateBandChange);
    connect(Bt_Apply_a, &QPushButton::clicked, this, &TFM_Performace::Bt_Apply_aClick);
    connect(Bt_Refresh_a, &QPushButton::clicked, this, &TFM_Performace::Bt_Refresh_aClick);
}

VtSNMPRequest2Edits* TFM_Performace::NewRequest(int timeout)
{
    // Requests run synchronously, so code after Load or Save sees the updated widgets. FormCreate
    // relies on this when it reads the band right after BandRequest->Load().
    auto* request = new VtSNMPRequest2Edits(this);
    request->Request.Timeout = timeout;
    request->Asynchronous = false;
    // A failed read or write leaves its result line in the status bar.
    request->Request.OnResult = [this, request](VtSNMPError* result) {
        // Code 0 is success and logs nothing. A failure of kind 0 also sets loadFailed_, which
        // makes Refresh report failure; failures of other kinds are only logged.
        if (result->Code == 0)
            return;
        if (request->Kind() == 0)
            loadFailed_ = true;
        VtWriteResultLog(StatusBar, request->Kind(), result->Message);
    };
    return request;
}

void TFM_Performace::FormCreate()
{
    CountryRequest = NewRequest(kCountryTimeout);
    CountryRequest->Request.VarList = VtSNMPVarList(WirCountryVars, MVT_SV);
    AuthRequest = NewRequest(kAuthTimeout);
    AuthRequest->Request.VarList = VtSNMPVarList(WirAuthVars, MVT_SV);
    // The shared authentication list keeps its key-index row out of this request; only the
    // authentication and encryption rows are bound.
    AuthRequest->Request.VarList.Item(kAuthKeyIndex).Access = VT_ACCESS_INVALID;
    CipherRequest = NewRequest(kCipherTimeout);
    CipherRequest->Request.VarList = VtSNMPVarList(PerfCipherVars, MVT_SV);
    MainRequest = NewRequest(kMainTimeout);
    MainRequest->Request.VarList = VtSNMPVarList(PerfMainVars, MVT_SV);
    ApModeRequest = NewRequest(VtSNMPDefaultTimeout);
    ApModeRequest->Request.VarList = VtSNMPVarList(MainApModeVars, MVT_SV);
    WidthRequest = NewRequest(VtSNMPDefaultTimeout);
    // WirRadioItemList keeps the width row at position kRadioWidth, which is the position the
    // binding below uses.
    WidthRequest->Request.VarList = WirRadioItemList(kRadioWidth);
    BandRequest = NewRequest(VtSNMPDefaultTimeout);
    BandRequest->Request.VarList = VtSNMPVarList(RadioBandVars, MVT_SV);
    MulticastRequest = NewRequest(kMulticastTimeout);
    MulticastRequest->Request.VarList = VtSNMPVarList(PerfMulticastVars, MVT_SV);
    // There is no variable list yet: it depends on the band, which is known only once BandRequest
    // has loaded.
    WModeRequest = NewRequest(VtSNMPDefaultTimeout);

    // Both mode lists hold their items whichever band the request reads.
    ScreenForm::fillItems(CB_WMode1, WirOptWMode24);
    ScreenForm::fillItems(CB_WMode2, WirOptWMode5);

    try {
        // Any exception from binding or loading stops the setup, and its message goes to the
        // status bar.
        CountryRequest->BindFormatted(0, QStringLiteral("%s"), ED_Country);
        AuthRequest->BindComboBox(kAuthAuthentication, CB_dot11Authentication);
        AuthRequest->BindComboBox(kAuthEncryption, CB_dot11Encryption);
        CipherRequest->BindComboBox(0, CB_Clipher);

        // Numeric rows go through %u and text rows through %s into their edits.
        MainRequest->BindFormatted(kMainBeacon, QStringLiteral("%u"), Ed_BeInta);
        MainRequest->BindFormatted(kMainDtim, QStringLiteral("%u"), Ed_DTIMa);
        MainRequest->BindComboBox(kMainPower, CB_TranPa);
        MainRequest->BindComboBox(kMainWmm, CB_WMM);
        MainRequest->BindComboBox(kMainShortGI, CB_ShortGI);
        MainRequest->BindComboBox(kMainIgmp, CB_IGMPSnooping);
        MainRequest->BindComboBox(kMainRadio, CB_Radio);
        MainRequest->BindFormatted(kMainDataRate, QStringLiteral("%s"), Ed_TRate);
        MainRequest->BindComboBox(kMainLoadBalance, CB_Grouping);
        MainRequest->BindFormatted(kMainUserLimit, QStringLiteral("%u"), Ed_ULimit);
        MainRequest->BindComboBox(kMainLink, CB_Link);
        MainRequest->BindFormatted(kMainAck, QStringLiteral("%u"), Ed_AckTimeOut);
        MainRequest->BindFormatted(kMain24GRates, QStringLiteral("%s"), Ed_24GDataRateList);
        MainRequest->BindFormatted(kMain5GRates, QStringLiteral("%s"), Ed_5GDataRateList);
        MainRequest->BindFormatted(kMainRateABandList, QStringLiteral("%s"), Ed_RateABandList);
        MainRequest->BindFormatted(kMainRateGBandList, QStringLiteral("%s"), Ed_RateGBandList);
        MainRequest->BindFormatted(kMainRateABand, QStringLiteral("%s"), Ed_RateABand);
        MainRequest->BindFormatted(kMainRateGBand, QStringLiteral("%s"), Ed_RateGBand);

        ApModeRequest->BindComboBox(0, CB_ApMode);
        ApModeRequest->SetLogTarget(StatusBar);
        WidthRequest->BindComboBox(kRadioWidth, CB_ChanWidth);
        BandRequest->BindComboBox(0, CB_Wireless);
        BandRequest->SetLogTarget(StatusBar);

        // The main request watches these boxes already: plain bindings here.
        MulticastRequest->BindControl(kMcABandList, Ed_RateABandList);
        MulticastRequest->BindControl(kMcGBandList, Ed_RateGBandList);
        MulticastRequest->BindControl(kMcABand, Ed_RateABand);
        MulticastRequest->BindControl(kMcGBand, Ed_RateGBand);

        // The band read now decides the 802.11-mode list for the life of the
        // dialog.
        BandRequest->Load();
        WModeRequest->Request.VarList = VtSNMPVarList(On5GHz() ? WirWMode5Vars : WirWMode24Vars, MVT_SV);
        WModeRequest->BindComboBox(0, ModeList());

        ScreenForm::setMaxLength(Ed_BeInta, kBeaconMaxLength);
        ScreenForm::setMaxLength(Ed_DTIMa, kDtimMaxLength);
        ScreenForm::setMaxLength(Ed_AckTimeOut, kAckMaxLength);
        ScreenForm::setMaxLength(Ed_ULimit, kUserLimitMaxLength);
        // Get OK! shows only when every load succeeded; otherwise the failing request's log line
        // stays.
        if (Refresh())
            ShowStatus(QStringLiteral("Get OK!"));
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

// --- reading

bool TFM_Performace::Refresh()
{
    // Cleared first so that only failures from this round count.
    loadFailed_ = false;
    // The lists lose "802.11n Only" under legacy security; a new read may
    // find it in use again.
    ScreenForm::fillItems(CB_WMode1, WirOptWMode24);
    ScreenForm::fillItems(CB_WMode2, WirOptWMode5);
    // BandRequest loads before WModeRequest, and all loads finish before the rules run, so the
    // rules see fresh band, mode and security values. ApplyLayoutRule comes last because it may
    // remove the 802.11n-only item that CB_WModeChange has just worked with.
    for (VtSNMPRequest2Edits* r : {CountryRequest, AuthRequest, CipherRequest, MainRequest, ApModeRequest,
                                   WidthRequest, BandRequest, MulticastRequest, WModeRequest})
        r->Load();
    ShowBand();
    CB_WModeChange();
    ApplyLayoutRule();
    return !loadFailed_;
}

void TFM_Performace::ShowBand()
{
    // Swaps the band-specific label texts and shows only the mode list for the band. setBuddy
    // points the mode label at whichever list is visible.
    const bool a = On5GHz();
    La_AckTimeOut->setText(a ? QStringLiteral("Ack Time Out (5GHz, 50~200)") : QStringLiteral("Ack Time Out (2.4GHz, 64~200)"));
    La_RateBand->setText(a ? QStringLiteral("Multicast Rate for 5G Band") : QStringLiteral("Multicast Rate for 2.4G Band"));
    CB_WMode1->setVisible(!a);
    CB_WMode2->setVisible(a);
    La_WMode->setBuddy(ModeList());
}

bool TFM_Performace::On5GHz() const
{
    // Only position 1 of the hidden band list counts as 5 GHz. Position 0, any other position and
    // no selection at -1 all mean 2.4 GHz.
    return CB_Wireless->currentIndex() == 1;
}

QComboBox* TFM_Performace::ModeList() const
{
    return On5GHz() ? CB_WMode2 : CB_WMode1;
}

bool TFM_Performace::LegacySecurity() const
{
    // Legacy means WEP, that is open system or shared key with encryption Enable, or a tkip
    // cipher, or dot1x(10) authentication. For example, opensystem with encryption Enable is
    // legacy, while opensystem with encryption off is not.
    const QString auth = CB_dot11Authentication->currentText();
    const bool wep = (auth == QLatin1String("opensystem") || auth == QLatin1String("sharedkey")) &&
                     CB_dot11Encryption->currentText() == QLatin1String("Enable");
    return wep || CB_Clipher->currentText() == QLatin1String("tkip") || auth == QLatin1String("dot1x(10)");
}

// --- rules

void TFM_Performace::CB_WModeChange()
{
    QComboBox* modes = ModeList();
    // A list with no selection falls back to its first item before the rules read it.
    if (modes->currentIndex() < 0 && modes->count() > 0)
        modes->setCurrentIndex(0);
    const bool legacy = LegacySecurity();
    // Without 802.11n the user picks a fixed data rate and short GI is forced off. In any other
    // mode the data rate stays at the Best item, and the security decides only whether short GI is
    // enabled, not its value.
    if (modes->currentIndex() == kModeWithout11n) {
        FillDataRates(kBest54);
        CB_DRate->setEnabled(true);
        SelectDataRate();
        CB_ShortGI->setCurrentIndex(kDisable);
        CB_ShortGI->setEnabled(false);
    } else {
        // Legacy security caps the Best label at 54 even in an 802.11n mode.
        FillDataRates(legacy ? kBest54 : kBest300);
        CB_DRate->setCurrentIndex(0);
        CB_DRate->setEnabled(false);
        CB_ShortGI->setEnabled(!legacy);
    }
    RebuildMulticastList();
    // In client mode the mode list is disabled and locked to its first item.
    const bool client = CB_ApMode->currentIndex() == ModeClient;
    modes->setEnabled(!client);
    if (client)
        modes->setCurrentIndex(0);
}

void TFM_Performace::FillDataRates(const char* best)
{
    CB_DRate->clear();
    CB_DRate->addItem(QLatin1String(best));
    // On 5 GHz the list is Best plus 8 rates, 9 items; on 2.4 GHz it is Best plus all 12, 13
    // items.
    const int count = On5GHz() ? kFixedRates5 : static_cast<int>(std::size(kFixedRates));
    for (int i = 0; i < count; ++i)
        CB_DRate->addItem(QLatin1String(kFixedRates[i]));
}

void TFM_Performace::SelectDataRate()
{
    const QString rate = Ed_TRate->text().trimmed();
    // Best is the fallback: Auto, either Best text, an unparsed text, or a number with no matching
    // item all leave position 0.
    CB_DRate->setCurrentIndex(0);
    if (rate == QLatin1String("Auto") || rate == QLatin1String(kBest300) || rate == QLatin1String(kBest54))
        return;
    // A rate read as a number selects the item of the same number ("054" is 54).
    bool ok = false;
    const double value = rate.toDouble(&ok);
    // The loop starts at 1, so the Best item is never matched. On 2.4 GHz, "5.5" read from the
    // device selects item "5.5".
    for (int i = 1; ok && i < CB_DRate->count(); ++i) {
        if (CB_DRate->itemText(i).toDouble() == value) {
            CB_DRate->setCurrentIndex(i);
            return;
        }
    }
}

void TFM_Performace::RebuildMulticastList()
{
    const bool a = On5GHz();
    // The device's list for the shown band is split on spaces. Its Disable entries are dropped so
    // that exactly one Disable can be appended at the end.
    QStringList rates = (a ? Ed_RateABandList : Ed_RateGBandList)->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    rates.removeAll(QLatin1String(kDisableText));
    // The device lists the rates without 802.11n first, up to 54 Mbps, then
    // the 802.11n rates.
    int top = -1;
    // top is the position of the first 54; for "6 9 54 65 130" it is 2.
    for (int i = 0; i < rates.size() && top < 0; ++i) {
        bool ok = false;
        if (rates[i].toDouble(&ok) == kLegacyTopRate && ok)
            top = i;
    }
    QComboBox* modes = ModeList();
    // With that list, legacy security or the mode without 802.11n keeps "6 9 54", 802.11n Only
    // keeps "65 130", and any other mode keeps all five. If no 54 is found, the whole list stays.
    if (top >= 0) {
        if (LegacySecurity() || modes->currentIndex() == kModeWithout11n)
            rates = rates.mid(0, top + 1);
        else if (modes->currentText() == QLatin1String(kNOnly))
            rates = rates.mid(top + 1);
    }
    rates.append(QLatin1String(kDisableText));
    CB_RateBand->clear();
    CB_RateBand->addItems(rates);
    // The device's current rate for the band is selected. A rate no longer in the list falls to
    // the last item, Disable.
    const int current = CB_RateBand->findText((a ? Ed_RateABand : Ed_RateGBand)->text().trimmed());
    CB_RateBand->setCurrentIndex(current >= 0 ? current : CB_RateBand->count() - 1);
}

void TFM_Performace::ApplyLayoutRule()
{
    const int mode = CB_ApMode->currentIndex();
    // Every pass starts with these five boxes enabled, so leaving client or WDS mode gives them
    // back.
    for (QWidget* w : std::initializer_list<QWidget*>{Ed_BeInta, Ed_DTIMa, CB_IGMPSnooping, CB_RateBand, CB_Grouping})
        w->setEnabled(true);
    switch (mode) {
    case ModeClient:
        // Beacon and DTIM are emptied; CheckRadioOn skips their range checks for a client, and
        // SaveRadioOn leaves them out.
        Ed_BeInta->clear();
        Ed_DTIMa->clear();
        ModeList()->setCurrentIndex(0);
        for (QWidget* w : std::initializer_list<QWidget*>{ModeList(), CB_DRate, Ed_BeInta, Ed_DTIMa, CB_IGMPSnooping})
            w->setEnabled(false);
        // A client follows the access point's guard interval: the short one
        // goes with 40 MHz.
        CB_ShortGI->setCurrentIndex(CB_ChanWidth->currentIndex() != kWidth20 ? kEnable : kDisable);
        CB_ShortGI->setEnabled(false);
        break;
    case ModeWdsWithAp:
        CB_Grouping->setEnabled(false);
        break;
    case ModeWds:
        CB_Grouping->setEnabled(false);
        CB_IGMPSnooping->setEnabled(false);
        break;
    default: break;
    }
    // Every mode other than access point sets the connection limit to Disable, and
    // ApplyUserLimitRule then disables the user limit as well.
    if (mode != ModeAccessPoint)
        CB_Grouping->setCurrentIndex(kDisable);
    ApplyUserLimitRule();

    // Under legacy security the 802.11n-only item leaves both lists, and a list that had it
    // selected moves to its first item. Refresh refills both lists before the next read.
    if (LegacySecurity()) {
        for (QComboBox* modes : {CB_WMode1, CB_WMode2}) {
            const int nOnly = modes->findText(QLatin1String(kNOnly));
            if (nOnly < 0)
                continue;
            const bool wasChosen = modes->currentIndex() == nOnly;
            modes->removeItem(nOnly);
            if (wasChosen)
                modes->setCurrentIndex(0);
        }
    }
}

void TFM_Performace::ApplyUserLimitRule()
{
    // The user limit is editable only while the connection-limit box is enabled and set to Enable.
    Ed_ULimit->setEnabled(CB_Grouping->isEnabled() && CB_Grouping->currentIndex() == kEnable);
}

void TFM_Performace::CB_GroupingChange()
{
    ApplyUserLimitRule();
}

void TFM_Performace::CB_IGMPSnoopingChange()
{
    // This handler and the next keep IGMP snooping and a fixed multicast rate from both being
    // chosen: enabling snooping sets the rate to Disable, and picking a real rate turns snooping
    // off. Both are connected to activated, which setCurrentIndex does not emit, so neither change
    // triggers the other.
    if (CB_IGMPSnooping->currentIndex() == kEnable)
        selectText(CB_RateBand, QLatin1String(kDisableText));
}

void TFM_Performace::CB_RateBandChange()
{
    if (CB_RateBand->currentText() != QLatin1String(kDisableText))
        CB_IGMPSnooping->setCurrentIndex(kDisable);
}

// --- saving

void TFM_Performace::Bt_Apply_aClick()
{
    try {
        // Radio Off takes its own save path; any other position of the radio list saves everything
        // the mode allows.
        if (CB_Radio->currentIndex() == kRadioOff)
            SaveRadioOff();
        else
            SaveRadioOn();
    } catch (const std::exception& e) {
        // The access flags are restored even when a save throws partway through.
        IncludeAll();
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TFM_Performace::SaveRadioOff()
{
    VtSNMPVarList& main = MainRequest->Request.VarList;
    // Every row except radio and beacon becomes read-only, so a radio-off save writes at most
    // those two rows.
    for (int i = 0; i < main.Count(); ++i)
        if (i != kMainRadio && i != kMainBeacon)
            main.Item(i).Access = VT_ACCESS_READONLY;
    // A client's beacon box stays empty: it would go out as 0.
    if (Ed_BeInta->text().trimmed().isEmpty())
        main.Item(kMainBeacon).Access = VT_ACCESS_READONLY;
    // The status is set after Refresh, so it reports the write rather than the reread.
    const bool saved = MainRequest->Save(true, true);
    IncludeAll();
    Refresh();
    ShowStatus(saved ? QStringLiteral("Save OK!") : QStringLiteral("Set Error!"));
}

bool TFM_Performace::CheckRadioOn()
{
    // Beacon, DTIM and user limit are checked only outside client mode, because ApplyLayoutRule
    // empties the first two for a client. Each entry pairs a failing condition with its message,
    // caption and the edit it concerns.
    if (CB_ApMode->currentIndex() != ModeClient &&
        !ScreenForm::passChecks(
            this,
            {
                {!inRange(Ed_BeInta->text(), 25, 500), "Please input a number between 25 and 500.", "Error",
                 Ed_BeInta},
                {!inRange(Ed_DTIMa->text(), 1, 15), "Please input a number between 1 and 15.", "Error", Ed_DTIMa},
                {!inRange(Ed_ULimit->text(), 0, 64), "The range of 'User Limit' is from 0 to 64.", "Error",
                 Ed_ULimit},
            },
            true))
        return false;
    // The Ack range depends on the band: 60 fails on 2.4 GHz, which needs at least 64, but passes
    // on 5 GHz, which accepts from 50.
    const bool a = On5GHz();
    return ScreenForm::passChecks(
        this,
        {
            {!a && !inRange(Ed_AckTimeOut->text(), 64, 200), "The Ack TimeOut value range is 64~200.", "Error",
             Ed_AckTimeOut},
            {a && !inRange(Ed_AckTimeOut->text(), 50, 200), "The Ack TimeOut value range is 50~200.", "Error",
             Ed_AckTimeOut},
        },
        true);
}

void TFM_Performace::SaveRadioOn()
{
    if (!CheckRadioOn())
        return;
    VtSNMPVarList& main = MainRequest->Request.VarList;
    // Excluded rows are marked invalid, not read-only, and stay that way until IncludeAll restores
    // the catalogue access.
    auto exclude = [&main](std::initializer_list<int> items) {
        for (int i : items)
            main.Item(i).Access = VT_ACCESS_INVALID;
    };
    const int mode = CB_ApMode->currentIndex();
    switch (mode) {
    // An access point writes the user limit only when the connection limit is set to Enable. No
    // mode ever writes the two rate lists.
    case ModeAccessPoint:
        if (CB_Grouping->currentIndex() != kEnable)
            exclude({kMainUserLimit});
        exclude({kMain24GRates, kMain5GRates});
        break;
    case ModeWdsWithAp:
    case ModeWds:
        exclude({kMainLoadBalance, kMainUserLimit, kMain24GRates, kMain5GRates});
        break;
    case ModeClient:
        exclude({kMainBeacon, kMainDtim, kMainDataRate, kMainIgmp, kMainLoadBalance, kMainUserLimit, kMain24GRates,
                 kMain5GRates});
        break;
    default: break;
    }
    // Outside client mode the data-rate text is rebuilt: the mode without 802.11n sends the chosen
    // fixed rate, such as "36", and every other mode sends Auto.
    if (mode != ModeClient)
        Ed_TRate->setText(ModeList()->currentIndex() == kModeWithout11n ? CB_DRate->currentText().trimmed()
                                                                          : QStringLiteral("Auto"));

    // Only the band in use has its multicast rate written.
    const bool a = On5GHz();
    (a ? Ed_RateABand : Ed_RateGBand)->setText(CB_RateBand->currentText());
    // The chosen rate goes into the shown band's edit, and the other band's writable row is made
    // invalid, so only one multicast rate is written.
    MulticastRequest->Request.VarList.Item(a ? kMcGBand : kMcABand).Access = VT_ACCESS_INVALID;

    // The write order is the mode first (outside client mode), then the main rows, then the
    // multicast rate. Only the main save decides which status is shown.
    if (mode != ModeClient)
        WModeRequest->Save(true, true);
    const bool saved = MainRequest->Save(true, true);
    MulticastRequest->Save(false, true);
    IncludeAll();
    Refresh();
    ShowStatus(saved ? QStringLiteral("Save OK!") : QStringLiteral("Set Error!"));
}

void TFM_Performace::IncludeAll()
{
    VtSNMPVarList& main = MainRequest->Request.VarList;
    // kMainSwitched is kMain5GRates + 1, which is 14, so rows 0 to 13 get back their catalogue
    // access. Rows 14 to 19 are read-only in the catalogue, which is all SaveRadioOff sets them
    // to.
    for (int i = 0; i < kMainSwitched; ++i)
        main.Item(i).Access = PerfMainVars[i].Access;
    VtSNMPVarList& multicast = MulticastRequest->Request.VarList;
    // The multicast list is restored in full, because SaveRadioOn marks one of its rate rows
    // invalid.
    for (int i = 0; i < multicast.Count(); ++i)
        multicast.Item(i).Access = PerfMulticastVars[i].Access;
}

void TFM_Performace::Bt_Refresh_aClick()
{
    try {
        // Get OK! shows only when every read succeeded.
        if (Refresh())
            ShowStatus(QStringLiteral("Get OK!"));
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TFM_Performace::ShowStatus(const QString& text)
{
    // Shows one line of text; each later call replaces it.
    StatusBar->setSimpleText(text);
}
