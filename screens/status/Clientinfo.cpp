/*
 * Runs the client table refresh as a two-step chain. StartRefresh selects the "get" item in the
 * hidden IfGetInfo0 and writes it, RefreshSaveDone walks the table into the hidden ClientListView
 * only after that write succeeded, and ClientLoadDone copies the walked rows into User_ListView.
 * Busy is set when a refresh starts and is cleared only by RefreshFailed or ClientLoadDone; it
 * gates Refresh, reject and closeEvent alike. The band is read once, blocking, while the form is
 * created. Every path that ends a refresh updates NumOfRecord through ShowCount.
 */
#include "Clientinfo.h"

#include "ClientArrays.h"
#include "ListRefresh.h"
#include "RadioArrays.h"
#include "ScreenForm.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The refresh request is the shared ClientRefreshVars (a fixed list), the
// band request RadioBandVars (fixed), the client table ClientTableVars (a
// table list with one key).

constexpr int kClientTimeout = 10000;  // 100 s per try
// StartRefresh selects this index in IfGetInfo0 just before the write, so the bound list sends its
// second item.
constexpr int kGetItem = 1;            // "get"
// A walked row whose MAC cell equals this text is an unused slot and is left out of the shown list
// and its count.
const QString kFreeSlot = QStringLiteral("000000000000");

// Columns of the walked client table (ClientListView): the key first, then
// the table's columns in the order of ClientTableVars.
enum ClientColumn { ColMac = 1, ColBand = 2, ColAuthentication = 3, ColRssi = 4, ColPsm = 5, ColSsid = 6 };

// Maps "1" to "On" and "0" to "Off"; any other value, an empty one included, is shown unchanged.
QString powerSaving(const QString& value)
{
    if (value == QLatin1String("1"))
        return QStringLiteral("On");
    if (value == QLatin1String("0"))
        return QStringLiteral("Off");
    return value;
}

}  // namespace

TClientInformation::TClientInformation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ClientInformation"));

    Lb_Band = new QLabel(this);
    Lb_Band->setObjectName(QStringLiteral("Lb_Band"));
    NumOfRecord = new QLabel(QStringLiteral("0"), this);
    NumOfRecord->setObjectName(QStringLiteral("NumOfRecord"));
    // "Index" holds the running number but is not visible.
    User_ListView = ListRefresh::newReportList(this, "User_ListView",
                                               {{"Index", 0},
                                                {"SSID", 100},
                                                {"MAC", 135},
                                                {"Band", 120},
                                                {"Authentication", 120},
                                                {"Signal", 50},
                                                {"Power Saving Mode", 50}});
    Bt_Rfrsh = ScreenForm::newButton(this, "Bt_Rfrsh", QStringLiteral("Refresh"));
    Bt_Close = ScreenForm::newButton(this, "Bt_Close", QStringLiteral("Close"));
    StatusBar = ScreenForm::newStatusBar(this);
    StatusBar->addPanel(50);

    // Hidden lists exist only as binding targets: IfGetInfo0 carries the refresh command and
    // CB_Band the band read at creation.
    IfGetInfo0 = ScreenForm::hidden(ScreenForm::newList(this, "IfGetInfo0"));
    CB_Band = ScreenForm::hidden(ScreenForm::newList(this, "CB_Band"));
    ClientListView = new VtListView(this);
    ClientListView->setObjectName(QStringLiteral("ClientListView"));
    ClientListView->hide();

    // Station association (2.4GHZ): 3
    auto* band = new QHBoxLayout;
    // No spacing, so the parentheses sit directly against the band name, as in "(2.4GHZ):".
    band->setSpacing(0);
    band->addWidget(new QLabel(QStringLiteral("(")));
    band->addWidget(Lb_Band);
    band->addWidget(new QLabel(QStringLiteral("):")));
    auto* association = new QHBoxLayout;
    association->setSpacing(4);
    association->addWidget(new QLabel(QStringLiteral("Station association")));
    association->addLayout(band);
    association->addWidget(NumOfRecord);
    association->addStretch(1);

    ListRefresh::layOut(this, QStringLiteral("Client Information "), association, User_ListView,
                        {Bt_Rfrsh, Bt_Close}, StatusBar);

    ScreenForm::setTabOrder({User_ListView, Bt_Rfrsh, Bt_Close});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Status \\ Client Information"));

    connect(Bt_Rfrsh, &QPushButton::clicked, this, &TClientInformation::Bt_RfrshClick);
    connect(Bt_Close, &QPushButton::clicked, this, &TClientInformation::Bt_CloseClick);

    // Runs after every widget exists, because the bindings in FormCreate take these controls.
    FormCreate();
}

TClientInformation::~TClientInformation()
{
    // Only the two requests whose completion lambdas capture this are detached; BandRequest is
    // blocking and has no handler.
    ListRefresh::detach({RefreshRequest, ClientRequest});
}

void TClientInformation::FormCreate()
{
    RefreshRequest =
        ListRefresh::newRequest(this, VtSNMPVarList(ClientRefreshVars, MVT_SV), kClientTimeout, true,
                                [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { RefreshSaveDone(s, r); });

    BandRequest = new VtSNMPRequest2Edits(this);
    BandRequest->Request.VarList = VtSNMPVarList(RadioBandVars, MVT_SV);
    // Blocking, so Load has finished and CB_Band holds the read value before Lb_Band is set from
    // it.
    BandRequest->Asynchronous = false;
    BandRequest->Request.Timeout = kClientTimeout;

    ClientRequest =
        ListRefresh::newRequest(this, VtSNMPVarList(ClientTableVars, MVT_UMV, 1), kClientTimeout, false,
                                [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { ClientLoadDone(s, r); });

    // A binding that throws only shows its text; the refresh below still starts.
    try {
        RefreshRequest->BindComboBox(0, IfGetInfo0);
        BandRequest->BindComboBox(0, CB_Band);
        // A band that could not be read is not named.
        if (BandRequest->Load())
            Lb_Band->setText(CB_Band->currentIndex() == 0 ? QStringLiteral("2.4GHZ") : QStringLiteral("5GHZ"));
        ClientRequest->BindListView(ClientListView);
        ClientRequest->SetLogTarget(StatusBar->panel(0));
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    StartRefresh();
}

void TClientInformation::StartRefresh()
{
    // Set before the write is sent, so Refresh, Escape and closing are refused until a completion
    // path clears it.
    Busy = true;
    IfGetInfo0->setCurrentIndex(kGetItem);
    ShowStatus(QStringLiteral("Detect Client Info..."));
    // Emptied at the start, so a failed refresh shows no stale stations and ShowCount then reports
    // 0.
    User_ListView->clearRows();
    try {
        RefreshRequest->Save(true, true);
    } catch (const std::exception& e) {
        RefreshFailed(QString::fromStdString(e.what()));
    }
}

void TClientInformation::Bt_RfrshClick()
{
    // A refresh under way owns the table request: a second walk over the
    // same list would interleave with it.
    if (Busy)
        return;
    StartRefresh();
}

void TClientInformation::RefreshSaveDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // A refused or unanswered write ends the refresh without walking the table, whose contents the
    // device has not rebuilt.
    if (result.Code != 0) {
        RefreshFailed(QStringLiteral("Detect timed out!") + QString::fromStdString(result.Message));
        return;
    }
    // The device has built its table: walk it now, and only now.
    ShowStatus(QStringLiteral("Get Client info...!"));
    try {
        ClientRequest->Load();
    } catch (const std::exception& e) {
        RefreshFailed(QString::fromStdString(e.what()));
    }
}

void TClientInformation::RefreshFailed(const QString& text)
{
    ShowStatus(text);
    ShowCount();
    Busy = false;
}

void TClientInformation::ClientLoadDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    // Cleared whether or not the walk succeeded; on failure the list stays as StartRefresh left
    // it, empty, and the count reads 0.
    Busy = false;
    ShowStatus(QString::fromStdString(result.Message));
    if (result.Code == 0)
        RebuildList();
    ShowCount();
}

void TClientInformation::RebuildList()
{
    User_ListView->clearRows();
    int number = 1;
    // number counts shown rows only: if walked rows 0 and 2 hold stations and row 1 is a free
    // slot, they are shown as 1 and 2.
    for (int row = 0; row < ClientListView->rowCount(); ++row) {
        const QStringList walked = ClientListView->rowCells(row);
        if (walked.value(ColMac) == kFreeSlot)
            continue;
        // The shown columns put SSID before MAC, unlike the walked order, hence the explicit
        // mapping by ClientColumn.
        User_ListView->addRow({QString::number(number++), walked.value(ColSsid), walked.value(ColMac),
                               walked.value(ColBand), walked.value(ColAuthentication), walked.value(ColRssi),
                               powerSaving(walked.value(ColPsm))});
    }
}

void TClientInformation::ShowCount()
{
    NumOfRecord->setText(QString::number(User_ListView->rowCount()));
}

void TClientInformation::Bt_CloseClick()
{
    // Goes through closeEvent, so it is refused while a refresh runs.
    close();
}

// Escape reaches the dialog through reject rather than closeEvent, so both need the Busy check.
void TClientInformation::reject()
{
    if (Busy)
        return;
    QDialog::reject();
}

void TClientInformation::closeEvent(QCloseEvent* event)
{
    if (Busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TClientInformation::ShowStatus(const QString& text)
{
    StatusBar->setPanelText(0, text);
}
