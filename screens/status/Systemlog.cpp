/*
 * Shows the device's log in a three-column list and lets the user clear it. Opening the form
 * starts a TFTP server in the log folder and runs "Get Log" at once. DestinationRequest writes
 * this PC's address and LogFile.RD to the device, DestinationDone then writes the "get" command
 * through UploadRequest, and TransferProgress records the device's write of that file in upload_.
 * ShowReceivedLog reads the file into the hidden LBLog and splits each line into the list, and
 * EndSequence then frees the buttons. MayClose stays false while a get runs, so the dialog cannot
 * be closed until it ends.
 */
#include "Systemlog.h"

#include "Dialogs.h"
#include "ListRefresh.h"
#include "MainSeam.h"
#include "ScreenForm.h"
#include "ScreenTftp.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "VtTFTPServer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const VtOptionPair LogGetTable[] = {
    {0, "nothing"},
    {1, "get"},
    {0, nullptr},
};
const VtOptionList LogOptGet(LogGetTable);

const VtOptionPair LogClearTable[] = {
    {0, "nothing"},
    {1, "clear"},
    {0, nullptr},
};
const VtOptionList LogOptClear(LogClearTable);

// Scalar list: where the device sends its log. The upload command is a
// request of its own, written once this one has been answered.
const VtSNMPVariable LogDestinationVars[] = {
    {VT_DEVICE_ROOT ".5.4.4", "systemLogTFTPServerIPAddress", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".5.4.5", "systemLogFileName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list: "get" makes the device send its log; it answers once the
// transfer has ended.
const VtSNMPVariable LogUploadVars[] = {
    {VT_DEVICE_ROOT ".5.4.6", "systemLogGetLog", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &LogOptGet},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list: "clear" empties the device log.
const VtSNMPVariable LogClearVars[] = {
    {VT_DEVICE_ROOT ".5.4.10", "systemLogClearLocalLog", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &LogOptClear},
    {nullptr, nullptr, 0, 0, nullptr},
};

constexpr int kLogTimeout = 1000;        // 10 s per try
constexpr int kServerTimeOut = 5000;     // the server's time-out, in units of 10 ms
constexpr int kServerRetries = 3;
constexpr int kCommandItem = 1;          // "get", "clear"

// Where the buttons stand in the bottom panel: their left edge at this share
// of the panel's width.
constexpr int kDesignWidth = 478;
constexpr int kClearAt = 142;
constexpr int kGetAt = 252;
constexpr int kCloseAt = 368;
constexpr int kPanelHeight = 41;

}  // namespace

const QString TLogForm::LogFileName = QStringLiteral("LogFile.RD");

// Example: "10:02:31 | [WARN] link down" gives time "10:02:31". The rest, " [WARN] link down",
// loses everything up to '[', so type becomes "WARN" and message " link down", keeping its leading
// space. Without a '|' the time stays empty; without a ']' the type stays empty and the message is
// whatever remains.
TLogForm::LogLine TLogForm::SplitLine(const QString& line)
{
    LogLine out;
    QString rest = line;
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        out.time = rest.left(bar).trimmed();
        rest.remove(0, bar + 1);
    }
    const qsizetype open = rest.indexOf(QLatin1Char('['));
    if (open >= 0)
        rest.remove(0, open + 1);
    const qsizetype close = rest.indexOf(QLatin1Char(']'));
    if (close >= 0) {
        out.type = rest.left(close);
        rest.remove(0, close + 1);
    }
    out.message = rest;
    return out;
}

TLogForm::TLogForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("LogForm"));
    BuildForm();
    FormCreate();
}

TLogForm::~TLogForm()
{
    ListRefresh::detach({DestinationRequest, UploadRequest});
    if (Server) {
        // Stopping lets running transfers finish while events are handled:
        // nothing may reach this form any more.
        ScreenTftp::followTransfers(Server, {});
        delete Server;
        Server = nullptr;
    }
}

void TLogForm::BuildForm()
{
    GroupBox1 = ScreenForm::newGroup(this, "GroupBox1", QStringLiteral("View Log"));
    ViewListView = ListRefresh::newReportList(GroupBox1, "ViewListView", {{"Time", 130}, {"Type", 60}, {"Message", 240}});
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanelHeight);
    Panel1->setMinimumWidth(kDesignWidth);
    // Panel1 has no layout, so its resize events go through eventFilter, which places the three
    // buttons by hand.
    Panel1->installEventFilter(this);
    Clear_Btn = ScreenForm::newButton(Panel1, "Clear_Btn", QStringLiteral("Clear"));
    GetBtn = ScreenForm::newButton(Panel1, "GetBtn", QStringLiteral("Get Log"));
    CloseBtn = ScreenForm::newButton(Panel1, "CloseBtn", QStringLiteral("Close"));
    StatusBar1 = ScreenForm::newStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(50);

    // The hidden edits and lists only carry values for the bound requests, and LBLog holds the raw
    // lines of the read file; the user never sees any of them.
    ServerEdit = ScreenForm::newEdit(this, "ServerEdit", 0);
    ServerEdit->hide();
    FileNameEdit = ScreenForm::newEdit(this, "FileNameEdit", 0);
    FileNameEdit->hide();
    GetCoBox = ScreenForm::newList(this, "GetCoBox");
    GetCoBox->hide();
    Bt_Clear = ScreenForm::newList(this, "Bt_Clear");
    Bt_Clear->hide();
    LBLog = new QListWidget(this);
    LBLog->setObjectName(QStringLiteral("LBLog"));
    LBLog->hide();

    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(ViewListView);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addWidget(GroupBox1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(body);
    outer->addWidget(Panel1);
    outer->addWidget(StatusBar1);

    ScreenForm::setTabOrder({ViewListView, Clear_Btn, GetBtn, CloseBtn});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Status \\ View Log"));
    // Centres the dialog on the primary screen's free area; without a screen, the dialog stays
    // where Qt puts it.
    if (const QScreen* desktop = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }

    connect(GetBtn, &QPushButton::clicked, this, &TLogForm::GetBtnClick);
    connect(Clear_Btn, &QPushButton::clicked, this, &TLogForm::Clear_BtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TLogForm::CloseBtnClick);
}

void TLogForm::FormCreate()
{
    // The destination and upload requests run through ListRefresh and answer in DestinationDone
    // and UploadDone. The clear request is blocking and shows only its own failures.
    DestinationRequest =
        ListRefresh::newRequest(this, VtSNMPVarList(LogDestinationVars, SVT_SV), kLogTimeout, true,
                                [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { DestinationDone(s, r); });
    UploadRequest =
        ListRefresh::newRequest(this, VtSNMPVarList(LogUploadVars, SVT_SV), kLogTimeout, true,
                                [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { UploadDone(s, r); });
    ClearRequest = new VtSNMPRequest2Edits(this);
    ClearRequest->Request.VarList = VtSNMPVarList(LogClearVars, SVT_SV);
    ClearRequest->Asynchronous = false;
    ClearRequest->Request.Timeout = kLogTimeout;
    ClearRequest->Request.OnResult = [this](VtSNMPError* result) {
        if (result->Code != 0)
            ShowStatus(QString::fromStdString(result->Message));
    };
    // A binding that throws is shown in the status bar, and any bindings after it in this block
    // are skipped.
    try {
        DestinationRequest->BindFormatted(0, QStringLiteral("%s"), ServerEdit);
        DestinationRequest->BindFormatted(1, QStringLiteral("%s"), FileNameEdit);
        UploadRequest->BindComboBox(0, GetCoBox);
        ClearRequest->BindComboBox(0, Bt_Clear);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }

    uploadWait_ = new QTimer(this);
    uploadWait_->setSingleShot(true);
    // kServerTimeOut counts 10 ms units, so 5000 * 10 gives 50000 ms: the wait lasts as long as
    // the server's own time-out, 50 s.
    uploadWait_->setInterval(kServerTimeOut * 10);
    connect(uploadWait_, &QTimer::timeout, this, [this] {
        // A time-out that fires after ShowReceivedLog has run finds waitingForUpload_ false and
        // does nothing.
        if (waitingForUpload_)
            ShowReceivedLog();
    });

    const QString folder = mainSeam().logFolder();
    Server = ScreenTftp::startServer(this, kServerTimeOut, kServerRetries, folder);
    if (!Server)
        return;  // the program ends
    ScreenTftp::followTransfers(Server, [this](const VtTFTPStatus& status) { TransferProgress(status); });

    LogPath = QDir(folder).filePath(LogFileName);
    ShowStatus(QStringLiteral("Refresh..."));
    // The log is loaded as soon as the form opens.
    GetBtnClick();
}

// ---------------------------------------------------------------------------
// "Get Log": the destination, then the upload command, then the file

void TLogForm::GetBtnClick()
{
    GetBtn->setEnabled(false);
    Clear_Btn->setEnabled(false);
    ShowStatus(QStringLiteral("Refresh...!"));
    FileNameEdit->setText(LogFileName);
    ServerEdit->clear();
    // Without an address, no request is sent: closing and Clear are allowed again and the user is
    // told.
    if (!ScreenTftp::chooseServerAddress(ServerEdit)) {
        MayClose = true;
        Clear_Btn->setEnabled(true);
        Dialogs::message(this, QStringLiteral("Get PC's IP Address fail!"));
        return;
    }
    MayClose = false;
    // Only a file the device sends now may be shown as its log.
    QFile::remove(LogPath);
    // Both flags start clean, so state left over from an earlier get cannot finish this one.
    upload_ = Upload::None;
    waitingForUpload_ = false;
    ListRefresh::start(DestinationRequest, true);
}

void TLogForm::DestinationDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        EndSequence();
        return;
    }
    // The upload write waits for this answer so the destination is stored before the "get" command
    // goes out.
    GetCoBox->setCurrentIndex(kCommandItem);
    ListRefresh::start(UploadRequest, true);
}

void TLogForm::UploadDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        EndSequence();
        return;
    }
    if (upload_ == Upload::Running) {
        // The device answered before its transfer ended: the end of the
        // transfer (or the server's time-out) finishes the sequence.
        waitingForUpload_ = true;
        uploadWait_->start();
        return;
    }
    // Received leads to loading the file; None (no transfer seen) or Failed makes ShowReceivedLog
    // report "Get fail.".
    ShowReceivedLog();
}

void TLogForm::TransferProgress(const VtTFTPStatus& status)
{
    // Only a write of the log file while a "Get Log" runs counts.
    if (MayClose || status.Kind != TFTP_WRITE || QString::fromStdString(status.FileName) != LogFileName)
        return;
    // Success marks the file received, and Connected or Transferring marks a transfer running. Any
    // other status while running counts as failed; before any transfer, other statuses leave
    // upload_ unchanged.
    if (status.Status == VtTFTP::Success)
        upload_ = Upload::Received;
    else if (status.Status == VtTFTP::Connected || status.Status == VtTFTP::Transferring)
        upload_ = Upload::Running;
    else if (upload_ == Upload::Running)
        upload_ = Upload::Failed;  // a failure, or the session went away unfinished
    // When UploadDone has already answered, the first status that ends the running transfer
    // finishes the sequence.
    if (waitingForUpload_ && upload_ != Upload::Running)
        ShowReceivedLog();
}

void TLogForm::ShowReceivedLog()
{
    // Clearing the flag and stopping the timer keep the time-out and TransferProgress from running
    // this a second time.
    waitingForUpload_ = false;
    uploadWait_->stop();
    // On failure both lists are emptied, so no earlier log stays on show.
    if (upload_ == Upload::Received && LoadLogFile()) {
        ShowLogLines();
        ShowStatus(QStringLiteral("Get OK."));
    } else {
        LBLog->clear();
        ViewListView->clearRows();
        ShowStatus(QStringLiteral("Get fail."));
    }
    EndSequence();
}

bool TLogForm::LoadLogFile()
{
    QFile file(LogPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // Bytes are read as Latin-1. Example: "a\r\nb\r\n" splits into "a\r", "b\r" and ""; the empty
    // last part is dropped and the '\r's are chopped, leaving "a" and "b".
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    // A last line feed ends the last line; it starts none.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    LBLog->clear();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        LBLog->addItem(line);
    }
    return true;
}

void TLogForm::ShowLogLines()
{
    ViewListView->clearRows();
    for (int i = 0; i < LBLog->count(); ++i) {
        const QString line = LBLog->item(i)->text();
        // Empty lines stay in LBLog but get no row.
        if (line.isEmpty())
            continue;
        const LogLine parts = SplitLine(line);
        ViewListView->addRow({parts.time, parts.type, parts.message});
    }
    for (int c = 0; c < ViewListView->columnCount(); ++c)
        ViewListView->resizeColumnToContents(c);
}

void TLogForm::EndSequence()
{
    // Reached at every end of a get, good or failed, so the buttons and closing always come back.
    MayClose = true;
    Clear_Btn->setEnabled(true);
    GetBtn->setEnabled(true);
}

// ---------------------------------------------------------------------------
// "Clear" and closing

void TLogForm::Clear_BtnClick()
{
    Bt_Clear->setCurrentIndex(kCommandItem);
    try {
        // The request is blocking (Asynchronous is false). Rows are cleared only when Save returns
        // true, and LBLog keeps the old lines.
        if (ClearRequest->Save(true, true))
            ViewListView->clearRows();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TLogForm::CloseBtnClick()
{
    close();
}

// QDialog sends Esc here; like closeEvent, it is refused while a get runs.
void TLogForm::reject()
{
    if (!MayClose)
        return;
    QDialog::reject();
}

void TLogForm::closeEvent(QCloseEvent* event)
{
    if (!MayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------------------
// The bottom panel

bool TLogForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on to the base class, not consumed.
    if (watched == Panel1 && event->type() == QEvent::Resize)
        PlaceButtons();
    return QDialog::eventFilter(watched, event);
}

// Example: with Panel1 956 wide, Clear goes to 956 * 142 / 478 = 284, GetBtn to 504 and CloseBtn
// to 736. Each button is centred vertically in the 41-high panel using its own height.
void TLogForm::PlaceButtons()
{
    const int width = Panel1->width();
    for (auto [button, at] : {std::pair{Clear_Btn, kClearAt}, std::pair{GetBtn, kGetAt}, std::pair{CloseBtn, kCloseAt}}) {
        button->resize(button->sizeHint());
        button->move(width * at / kDesignWidth, (kPanelHeight - button->height()) / 2);
    }
}

void TLogForm::ShowStatus(const QString& text)
{
    StatusBar1->setPanelText(0, text);
}
