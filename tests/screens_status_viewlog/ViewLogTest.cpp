// Status \ Log \ View Log against the simulated access point, whose TFTP
// client sends the device log to the screen's own server before it answers
// the upload command.
#include "ScreenLauncher.h"
#include "Systemlog.h"
#include "TftpScreenFixture.h"
#include "VtListView.h"
#include "VtMessages.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "VtTFTPServer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
const std::string kServer = kRoot + ".5.4.4.0";
const std::string kFileName = kRoot + ".5.4.5.0";
const std::string kGetLog = kRoot + ".5.4.6.0";
const std::string kClear = kRoot + ".5.4.10.0";

using Rows = std::vector<std::vector<std::string>>;

class ViewLogScreen : public TftpScreenTest {
protected:
    void SetUp() override
    {
        TftpScreenTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        seam_.folder = folder_.path();
        // The device on the loopback network: the PC announces 127.0.0.1.
        seam_.deviceAddress = QStringLiteral("127.0.0.2");
        seam_.subnetMask = QStringLiteral("255.0.0.0");
        seam_.systemAddress = QStringLiteral("127.0.0.2");
        sim_->control("delay 0");
        sim_->control("log upload on");
        sim_->control("tftp-rate 0");
        sim_->control("tftp-stall off");
        for (const std::string& oid : {kServer, kClear})
            sim_->injectError(oid, 0);
        setLog({"01/01/2010 00:00:01 | [System] started", "no bar and no brackets here", "",
                "01/01/2010 00:00:09 | [Wireless] station 00:11:22:33:44:55 refused"});
        sim_->clearJournal();
    }

    static void setLog(const std::vector<std::string>& lines)
    {
        sim_->control("log clear");
        for (const std::string& line : lines)
            sim_->control("log add " + line);
    }

    static std::unique_ptr<TLogForm> open()
    {
        auto form = std::make_unique<TLogForm>();
        showActive(form.get());
        return form;
    }

    // The "Get Log" under way has ended.
    static bool idle(const TLogForm& form) { return form.MayClose && !form.UploadRequest->Busy; }

    static std::unique_ptr<TLogForm> openAndGet()
    {
        auto form = open();
        EXPECT_TRUE(waitUntil([&] { return idle(*form); }, 10000));
        return form;
    }

    static std::string status(const TLogForm& form) { return form.StatusBar1->panelText(0).toStdString(); }

    static Rows shownRows(const TLogForm& form)
    {
        Rows rows;
        for (int r = 0; r < form.ViewListView->rowCount(); ++r) {
            std::vector<std::string> cells;
            for (const QString& c : form.ViewListView->rowCells(r))
                cells.push_back(c.toStdString());
            rows.push_back(cells);
        }
        return rows;
    }

    QString logFile() const { return QDir(folder_.path()).filePath(QStringLiteral("LogFile.RD")); }

    QTemporaryDir folder_;
};

const Rows kDeviceRows = {
    {"01/01/2010 00:00:01", "System", " started"},
    {"", "", "no bar and no brackets here"},
    {"01/01/2010 00:00:09", "Wireless", " station 00:11:22:33:44:55 refused"},
};

// Opening runs "Get Log": the destination (address and file name only),
// then the upload command after its answer; the device sends its log into
// the log folder and the list shows its lines.
TEST_F(ViewLogScreen, OpeningFetchesTheDeviceLogThroughTheScreensServer)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Status \\ View Log");
    EXPECT_FALSE(form->MayClose) << "the first \"Get Log\" runs from the start";
    EXPECT_EQ(status(*form), "Refresh...!");
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }, 10000));

    EXPECT_EQ(status(*form), "Get OK.");
    EXPECT_EQ(shownRows(*form), kDeviceRows);
    const std::vector<std::string> expected = {
        "SET v2c " + kServer + "=a:127.0.0.1 " + kFileName + "=s:\"LogFile.RD\"",
        "SET v2c " + kGetLog + "=i:1",
    };
    EXPECT_EQ(sets(), expected);
    const auto transfers = sim_->tftpJournal();
    ASSERT_FALSE(transfers.empty());
    EXPECT_EQ(transfers.back().rfind("PUT 127.0.0.1:" + std::to_string(port_) + " LogFile.RD ", 0), 0u)
        << transfers.back();
    EXPECT_TRUE(QFile::exists(logFile()));
    EXPECT_EQ(form->LBLog->count(), 4) << "the file's lines, the empty one included";
    EXPECT_TRUE(form->GetBtn->isEnabled());
    EXPECT_TRUE(form->Clear_Btn->isEnabled());
    EXPECT_TRUE(dialogs_->shown.isEmpty());

    EXPECT_EQ(form->GroupBox1->title(), "View Log");
    QStringList columns;
    for (int c = 0; c < form->ViewListView->columnCount(); ++c)
        columns << form->ViewListView->columnCaption(c);
    EXPECT_EQ(columns, QStringList({"Time", "Type", "Message"}));
    EXPECT_EQ(form->Clear_Btn->text(), "Clear");
    EXPECT_EQ(form->GetBtn->text(), "Get Log");
    EXPECT_EQ(form->CloseBtn->text(), "Close");
    // The buttons stand at their shares of the panel's width.
    const int width = form->Panel1->width();
    EXPECT_EQ(form->Clear_Btn->x(), width * 142 / 478);
    EXPECT_EQ(form->GetBtn->x(), width * 252 / 478);
    EXPECT_EQ(form->CloseBtn->x(), width * 368 / 478);
    for (QWidget* hidden : std::initializer_list<QWidget*>{form->ServerEdit, form->FileNameEdit, form->GetCoBox,
                                                           form->Bt_Clear, form->LBLog})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    expectTabOrderAndFixedSize(form.get(), {form->ViewListView, form->Clear_Btn, form->GetBtn, form->CloseBtn});
}

TEST_F(ViewLogScreen, LinesSplitIntoTimeTypeAndMessage)
{
    struct Case {
        const char* line;
        const char* time;
        const char* type;
        const char* message;
    };
    const Case cases[] = {
        {"01/01/2010 00:00:01 | [System] started", "01/01/2010 00:00:01", "System", " started"},
        {"T | [K]M", "T", "K", "M"},
        {"no bar and no brackets here", "", "", "no bar and no brackets here"},
        {"  12:00  |no type here", "12:00", "", "no type here"},
        {"[Notice] without a time", "", "Notice", " without a time"},
        {"a | b] c", "a", " b", " c"},
        {"x | [y] [z] w | v", "x", "y", " [z] w | v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TLogForm::LogLine parts = TLogForm::SplitLine(QString::fromLatin1(c.line));
        EXPECT_EQ(parts.time.toStdString(), c.time);
        EXPECT_EQ(parts.type.toStdString(), c.type);
        EXPECT_EQ(parts.message.toStdString(), c.message);
    }
}

// A device that answers the upload command without sending: no old file
// passes for the current log, and no old lines come back.
TEST_F(ViewLogScreen, NoFileSentGivesGetFailAndAnEmptyList)
{
    {
        QFile old(logFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("12/31/2009 23:59:59 | [System] an old line\n");
    }
    sim_->control("log upload off");
    auto form = openAndGet();
    EXPECT_EQ(status(*form), "Get fail.");
    EXPECT_EQ(form->ViewListView->rowCount(), 0);
    EXPECT_FALSE(QFile::exists(logFile())) << "the old file is removed before the device is asked";
    EXPECT_EQ(sets().size(), 2u);

    // After a log that arrived, a "Get Log" that receives none shows none.
    sim_->control("log upload on");
    click(form->GetBtn);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }, 10000));
    EXPECT_EQ(status(*form), "Get OK.");
    EXPECT_EQ(shownRows(*form), kDeviceRows);
    sim_->control("log upload off");
    click(form->GetBtn);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }, 10000));
    EXPECT_EQ(status(*form), "Get fail.");
    EXPECT_EQ(form->ViewListView->rowCount(), 0);
    EXPECT_TRUE(form->GetBtn->isEnabled());
}

// The device answers the upload command while its transfer still runs:
// the screen waits for the transfer and shows what it brought.
TEST_F(ViewLogScreen, ATransferStillRunningAtTheAnswerIsWaitedFor)
{
    sim_->control("log upload off");
    sim_->control("delay 100");
    // Stands in for the device's TFTP client: asks to write the log file
    // before the upload command is answered, sends its data only after.
    const int client = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(static_cast<uint16_t>(port_));
    auto form = std::make_unique<TLogForm>();
    form->DestinationRequest->AfterSave = [&] {
        const char request[] = "\0\2LogFile.RD\0octet";
        ::sendto(client, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&server), sizeof server);
    };
    showActive(form.get());
    ASSERT_TRUE(waitUntil([&] { return !form->UploadRequest->Busy && form->UploadRequest->Kind() == 1; }, 10000));
    EXPECT_FALSE(form->MayClose) << "the transfer is still under way";
    EXPECT_EQ(status(*form), "Refresh...!");

    timeval limit{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    unsigned char ack[16];
    sockaddr_in session{};
    socklen_t length = sizeof session;
    ASSERT_EQ(::recvfrom(client, ack, sizeof ack, 0, reinterpret_cast<sockaddr*>(&session), &length), 4);
    const std::string data = std::string("\0\3\0\1", 4) + "01/01/2010 00:00:03 | [System] late\n";
    ::sendto(client, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&session), sizeof session);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }, 10000));
    ::close(client);
    EXPECT_EQ(status(*form), "Get OK.");
    EXPECT_EQ(shownRows(*form), (Rows{{"01/01/2010 00:00:03", "System", " late"}}));
}

// The log arriving slowly: a bar at the right of the status bar shows the
// bytes received (the size is not known ahead) beside "Refresh...!", and goes
// once the log is in. A device that falls silent: the server's reason stays
// beside the failure until the next "Get Log".
TEST_F(ViewLogScreen, StatusBarShowsTheLogArrivingAndWhyItDidNot)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back("01/01/2010 00:00:01 | [System] line " + std::to_string(i) + " of a long device log");
    setLog(lines);
    sim_->control("tftp-rate 40000");  // about half a second
    BarRecorder bar;
    auto form = open();
    ASSERT_TRUE(waitServing([&] { return idle(*form) && BarRecorder::barsAlive() == 0; }, 10000));
    EXPECT_EQ(status(*form), "Get OK.");
    EXPECT_EQ(form->ViewListView->rowCount(), 300);

    ASSERT_GE(bar.samples.size(), 3u);
    int previous = 0;
    for (const BarRecorder::Sample& s : bar.samples) {
        EXPECT_EQ(s.host, "status");
        EXPECT_EQ(s.text, "") << "no share without a size";
        const QRegularExpressionMatch amount =
            QRegularExpression("^(\\d+) (bytes|KB)$").match(QString::fromStdString(s.line));
        ASSERT_TRUE(amount.hasMatch()) << s.line;
        const int bytes = amount.captured(1).toInt() * (amount.captured(2) == "KB" ? 1024 : 1);
        EXPECT_GE(bytes, previous) << s.line;
        previous = bytes;
    }
    EXPECT_EQ(bar.samples.front().maximum, 0) << "runs without an end while the log comes";
    EXPECT_EQ(bar.samples.back().maximum, 1);
    EXPECT_EQ(bar.samples.back().value, 1) << "full once the log is in";

    // Silent after 4 KB; the server gives up after its time-out.
    sim_->control("tftp-stall 4096 1500");
    form->Server->SetLimits(20, 3);
    bar.samples.clear();
    click(form->GetBtn);
    ASSERT_TRUE(waitServing([&] { return idle(*form); }, 10000));
    EXPECT_EQ(status(*form), "(SNMP) Cannot perform operation, General Error!");
    EXPECT_TRUE(bar.saw("(VtTFTP) Timeout!"));
    ASSERT_EQ(BarRecorder::barsAlive(), 1);
    EXPECT_EQ(form->StatusBar1->findChild<QLabel*>("La_Transfer")->text(), "(VtTFTP) Timeout!");

    // The next "Get Log" takes its place.
    sim_->control("tftp-stall off");
    click(form->GetBtn);
    ASSERT_TRUE(waitServing([&] { return idle(*form) && BarRecorder::barsAlive() == 0; }, 10000));
    EXPECT_EQ(status(*form), "Get OK.");
}

// A device on a network of none of the PC's addresses: the plain message,
// nothing written, "Get Log" left disabled and "Clear" enabled.
TEST_F(ViewLogScreen, NoAddressOnTheDevicesNetworkIsRefused)
{
    seam_.deviceAddress = QStringLiteral("203.0.113.7");
    seam_.subnetMask = QStringLiteral("255.255.255.0");
    seam_.systemAddress = QStringLiteral("203.0.113.7");
    auto form = open();
    expectOneBox("Get PC's IP Address fail!", "KSR4710Module");  // the plain message box
    EXPECT_EQ(seam_.discoveries, 1) << "the PC's addresses were looked up again";
    EXPECT_TRUE(form->MayClose);
    EXPECT_FALSE(form->GetBtn->isEnabled());
    EXPECT_TRUE(form->Clear_Btn->isEnabled());
    EXPECT_TRUE(sets().empty());
    form->close();
    EXPECT_FALSE(form->isVisible());
}

// A refused destination write: its error text, no upload command, the
// buttons back.
TEST_F(ViewLogScreen, ARefusedDestinationEndsTheSequence)
{
    sim_->injectError(kServer, 5);
    auto form = openAndGet();
    EXPECT_EQ(status(*form), VtMapOutcome(5).second);
    EXPECT_EQ(sets().size(), 1u) << "no upload command";
    EXPECT_TRUE(form->GetBtn->isEnabled());
    EXPECT_TRUE(form->Clear_Btn->isEnabled());
}

// "Clear" writes the clear command; the list is emptied only when the
// device took it.
TEST_F(ViewLogScreen, ClearEmptiesTheListOnlyWhenTheWriteSucceeds)
{
    auto form = openAndGet();
    ASSERT_EQ(shownRows(*form), kDeviceRows);

    sim_->injectError(kClear, 5);
    sim_->clearJournal();
    click(form->Clear_Btn);
    EXPECT_EQ(shownRows(*form), kDeviceRows);
    EXPECT_EQ(status(*form), VtMapOutcome(5).second);

    sim_->injectError(kClear, 0);
    sim_->clearJournal();
    click(form->Clear_Btn);
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kClear + "=i:1"}));
    EXPECT_EQ(form->ViewListView->rowCount(), 0);
    EXPECT_TRUE(sim_->control("log").empty()) << "the device log is empty";
}

// Neither "Close", the title-bar button nor Escape closes the dialog between
// "Get Log" and the end of the upload.
TEST_F(ViewLogScreen, RefusesToCloseWhileTheLogIsFetched)
{
    sim_->control("delay 150");
    auto form = open();
    click(form->CloseBtn);
    form->reject();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }, 10000));
    EXPECT_EQ(status(*form), "Get OK.");
    click(form->CloseBtn);
    EXPECT_FALSE(form->isVisible());
}

// The TFTP port is taken: "TFTP Service Init Error:" and the end of the
// program; nothing is asked of the device.
TEST_F(ViewLogScreen, AServerThatCannotStartEndsTheProgram)
{
    LoopbackPort taken;
    setTftpPort(taken.port());
    auto form = std::make_unique<TLogForm>();
    EXPECT_EQ(programEnds_, 1);
    EXPECT_EQ(form->Server, nullptr);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].text,
              "TFTP Service Init Error:(VtTFTP) Fail to open socket!Please check if the network is ready.");
    EXPECT_TRUE(sim_->journal().empty());
}

TEST_F(ViewLogScreen, OpensFromItsMenuCommand)
{
    int rows = -1;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(LogForm);
        EXPECT_TRUE(waitUntil([&] { return idle(*LogForm); }, 10000));
        rows = LogForm->ViewListView->rowCount();
        LogForm->close();
    });
    openScreen<TLogForm, LogForm>();
    EXPECT_EQ(LogForm, nullptr);
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
