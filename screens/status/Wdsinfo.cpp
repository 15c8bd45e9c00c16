/*
 * Shows the access point's WDS peers under the radio's channel and frequency. At creation a
 * blocking read fills the two labels, and then a refresh starts at once. A refresh writes "get"
 * through the hidden combo. RefreshSaveDone starts the asynchronous walk of the WDS table into the
 * hidden WDS_ListView, and WdsLoadDone rebuilds the visible list from it. The Refreshing flag
 * covers the whole write-then-walk chain and is cleared on each way the chain can end: a throw
 * from either start, a failed write, or the walk's answer.
 */
#include "Wdsinfo.h"

#include "ListRefresh.h"
#include "ScreenForm.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const VtOptionPair WdsRefreshTable[] = {{0, "nothing"}, {1, "get"}, {0, nullptr}};
const VtOptionPair WdsBandTable[] = {{0, "dot11a"}, {1, "dot11b"}, {2, "dot11g"}, {4, "dot11n"}, {0, nullptr}};
// This table numbers its authentications its own way.
const VtOptionPair WdsAuthenticationTable[] = {
    {1, "opensystem"},     {2, "sharedkey"},      {3, "wpa-eap"},     {4, "wpa-psk"},
    {6, "wpa2-eap"},       {7, "wpa2-psk"},       {8, "wpa2-auto-eap"},
    {9, "wpa2-auto-psk"},  {10, "802.1x/WEP"},    {11, "WEP"},        {0, nullptr},
};
const VtOptionList WdsOptRefresh(WdsRefreshTable);
const VtOptionList WdsOptBand(WdsBandTable);
const VtOptionList WdsOptAuthentication(WdsAuthenticationTable);

// Fixed lists.
const VtSNMPVariable WdsRadioVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.1.1.1.3.1", "dot11Channel", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.1.1.1.10.1", "dot11Frequency", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WdsRefreshVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.5.1.1.1.1", "dot11WdsRefresh", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WdsOptRefresh},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table list with two keys: the interface index (no column of its own) and
// the peer's index.
const VtSNMPVariable WdsTableVars[] = {
    {" ", "ifIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.5.2.1.1", "dot11WdsIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.5.2.1.2", "dot11WdsMacAddress", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.5.2.1.3", "dot11WdsBand", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, &WdsOptBand},
    {VT_DEVICE_ROOT ".2.1.3.3.5.2.1.4", "dot11WdsAuthentication", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     &WdsOptAuthentication},
    {VT_DEVICE_ROOT ".2.1.3.3.5.2.1.5", "dot11WdsRssi", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.5.2.1.7", "dot11WdsSsidIndex", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.5.2.1.8", "dot11WdsConnected", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.5.2.1.9", "dot11WdsStatus", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.5.2.1.10", "dot11WdsPsm", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

constexpr int kRadioTimeout = 1000;  // 10 s per try
constexpr int kWdsTimeout = 10000;   // 100 s per try
// The combo index selected before each refresh write, so the write carries "get" and not
// "nothing".
constexpr int kGetItem = 1;          // "get"

// Columns of the walked table (WDS_ListView): the two keys first, then the
// table's columns in the order of WdsTableVars.
enum WdsColumn { ColMac = 2, ColAuthentication = 4, ColRssi = 5, ColName = 6, ColStatus = 8 };

// The device's "nothing here" values show as empty cells.
QString unlessEqual(const QString& value, const char* nothing)
{
    // Compares the whole text, so only an exact match empties the cell: "000000000000" gives an
    // empty MAC, while any MAC with a non-zero digit is shown as read.
    return value == QLatin1String(nothing) ? QString() : value;
}

// Only "on" and "off" get a word. Any other status that RebuildList keeps (every status but
// "empty") shows as an empty cell.
QString linkStatus(const QString& status)
{
    if (status == QLatin1String("on"))
        return QStringLiteral("On");
    if (status == QLatin1String("off"))
        return QStringLiteral("Off");
    return {};
}

}  // namespace

// Builds the widgets, lays them out and connects the buttons before FormCreate runs, so the
// bindings find every control and the first refresh starts with the dialog complete.
TFM_WDSInfo::TFM_WDSInfo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_WDSInfo"));

    Lb_Channel = new QLabel(this);
    Lb_Channel->setObjectName(QStringLiteral("Lb_Channel"));
    Lb_Band = new QLabel(this);
    Lb_Band->setObjectName(QStringLiteral("Lb_Band"));
    // The visible list is filled only by RebuildList, which picks these five cells out of each
    // walked row.
    WDS_ClientListView = ListRefresh::newReportList(
        this, "WDS_ClientListView",
        {{"Name", 100}, {"MAC", 145}, {"Authentication", 130}, {"Signal", 120}, {"Status ", 80}});
    Btn_Refresh = ScreenForm::newButton(this, "Btn_Refresh", QStringLiteral("Refresh"));
    Btn_Close = ScreenForm::newButton(this, "Btn_Close", QStringLiteral("Close"));
    StatusBar1 = ScreenForm::newPanelBar(this, "StatusBar1");

    // Hidden holders: IfGetInfo1 carries the value the refresh write sends, and WDS_ListView
    // receives the raw walk with both keys as its first two columns.
    IfGetInfo1 = ScreenForm::hidden(ScreenForm::newList(this, "IfGetInfo1"));
    WDS_ListView = new VtListView(this);
    WDS_ListView->setObjectName(QStringLiteral("WDS_ListView"));
    WDS_ListView->hide();

    // Channel : 6 (2.4GHZ)
    auto* channel = new QHBoxLayout;
    channel->setSpacing(4);
    channel->addWidget(new QLabel(QStringLiteral("Channel : ")));
    channel->addWidget(Lb_Channel);
    auto* band = new QHBoxLayout;
    // Zero spacing so the frequency and its brackets read as one piece, such as "(2.4GHZ)".
    band->setSpacing(0);
    band->addWidget(new QLabel(QStringLiteral("(")));
    band->addWidget(Lb_Band);
    band->addWidget(new QLabel(QStringLiteral("GHZ")));
    band->addWidget(new QLabel(QStringLiteral(")")));
    channel->addLayout(band);
    channel->addStretch(1);

    ListRefresh::layOut(this, QStringLiteral("WDS Information"), channel, WDS_ClientListView,
                        {Btn_Refresh, Btn_Close}, StatusBar1);

    ScreenForm::setTabOrder({WDS_ClientListView, Btn_Refresh, Btn_Close});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Status \\ WDS Information"));

    connect(Btn_Refresh, &QPushButton::clicked, this, &TFM_WDSInfo::Btn_RefreshClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TFM_WDSInfo::Btn_CloseClick);

    FormCreate();
}

TFM_WDSInfo::~TFM_WDSInfo()
{
    // Only the two asynchronous requests are detached, so an answer that arrives after the form is
    // gone cannot call RefreshSaveDone or WdsLoadDone. RadioRequest is blocking, and its read has
    // ended before the constructor returns.
    ListRefresh::detach({RefreshRequest, WdsRequest});
}

void TFM_WDSInfo::FormCreate()
{
    RadioRequest = new VtSNMPRequest2Edits(this);
    RadioRequest->Request.VarList = VtSNMPVarList(WdsRadioVars, MVT_SV);
    RadioRequest->Asynchronous = false;
    RadioRequest->Request.Timeout = kRadioTimeout;

    RefreshRequest =
        ListRefresh::newRequest(this, VtSNMPVarList(WdsRefreshVars, MVT_SV), kWdsTimeout, true,
                                [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { RefreshSaveDone(s, r); });
    // The 2 gives the walk its two keys. They fill the first two columns of WDS_ListView, which is
    // why the WdsColumn values start counting after them.
    WdsRequest = ListRefresh::newRequest(this, VtSNMPVarList(WdsTableVars, MVT_UMV, 2), kWdsTimeout, false,
                                         [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { WdsLoadDone(s, r); });

    // A binding or read that throws skips the rest of this block and shows its message. The
    // refresh below still starts, since it sits outside the block.
    try {
        RadioRequest->BindControl(0, Lb_Channel);
        RadioRequest->BindControl(1, Lb_Band);
        RadioRequest->Load();
        RefreshRequest->BindComboBox(0, IfGetInfo1);
        WdsRequest->BindListView(WDS_ListView);
        // Walk progress and result lines go to the single status panel. WdsLoadDone then replaces
        // them with the result message and, on success, with "OK".
        WdsRequest->SetLogTarget(StatusBar1->panel(0));
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    StartRefresh();
}

void TFM_WDSInfo::StartRefresh()
{
    // Set before the write, so a click during it is ignored. If Save throws, the flag is cleared
    // again so that Refresh works afterwards.
    Refreshing = true;
    // Reselected on every refresh, so the write always sends "get".
    IfGetInfo1->setCurrentIndex(kGetItem);
    try {
        RefreshRequest->Save(true, true);
    } catch (const std::exception& e) {
        Refreshing = false;
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TFM_WDSInfo::Btn_RefreshClick()
{
    // A refresh under way owns the table request: a second walk over the
    // same list would interleave with it.
    if (Refreshing)
        return;
    ShowStatus(QStringLiteral("Refresh WDS Info..."));
    StartRefresh();
}

void TFM_WDSInfo::RefreshSaveDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // On any non-zero code the walk is not started, so the visible list keeps the rows of the last
    // good walk and the refresh ends here.
    if (result.Code != 0) {
        Refreshing = false;
        ShowStatus(QStringLiteral("Get timed out!") + QString::fromStdString(result.Message));
        return;
    }
    ShowStatus(QStringLiteral("Get Ok!"));
    try {
        // Starting the walk from the write's completion keeps the order the refresh needs: the
        // table is read only once the refresh command has been answered.
        WdsRequest->Load();
    } catch (const std::exception& e) {
        Refreshing = false;
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TFM_WDSInfo::WdsLoadDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // Cleared first, on success and on failure alike, so that a failed walk still lets the next
    // Refresh click start.
    Refreshing = false;
    ShowStatus(QString::fromStdString(result.Message));
    if (result.Code != 0)
        return;
    // On failure the visible list is left as it was. On success it is rebuilt, and the result
    // message gives way to "OK".
    RebuildList();
    ShowStatus(QStringLiteral("OK"));
}

void TFM_WDSInfo::RebuildList()
{
    // Rebuilt from scratch each time, so a peer missing from the latest walk drops out of the
    // list.
    WDS_ClientListView->clearRows();
    for (int row = 0; row < WDS_ListView->rowCount(); ++row) {
        // QStringList::value returns an empty string for a missing index, so a short row gives
        // empty cells rather than failing.
        const QStringList walked = WDS_ListView->rowCells(row);
        const QString status = walked.value(ColStatus);
        if (status == QLatin1String("empty"))
            continue;
        const QString rssi = walked.value(ColRssi);
        // Example: a walked row with MAC "000000000000", authentication "0", RSSI "0" and status
        // "off" shows its name, three empty cells and "Off". With RSSI "55", the signal cell reads
        // "55%".
        WDS_ClientListView->addRow({walked.value(ColName), unlessEqual(walked.value(ColMac), "000000000000"),
                                    unlessEqual(walked.value(ColAuthentication), "0"),
                                    rssi == QLatin1String("0") ? QString() : rssi + QLatin1Char('%'),
                                    linkStatus(status)});
    }
}

void TFM_WDSInfo::Btn_CloseClick()
{
    close();
}

void TFM_WDSInfo::ShowStatus(const QString& text)
{
    // Every message shares panel 0, so each call replaces the text before it.
    StatusBar1->setPanelText(0, text);
}
