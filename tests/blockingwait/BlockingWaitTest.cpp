// The GUI thread while a blocking request waits, offscreen: repaint requests
// are served, nothing of the program runs (timers, the event pump and its
// completions, queued calls, socket notifiers), and all of it runs after the
// wait, nothing lost. Input and window closing need a real window system:
// BlockingWaitX11Test.cpp.
#include "BlockingWait.h"
#include "MainArrays.h"
#include "SimulatedDevice.h"
#include "SnmpEventProcessor.h"
#include "VtRequest.h"
#include "VtSession.h"
#include "WaitUntil.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using testsupport::waitUntil;

namespace {

class Painted : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// What a chained wait hook saw of one blocking wait.
struct WaitSeen {
    std::vector<VtWaitPhase> phases;
    bool waitingFlag = false;
    bool busyCursor = false;
};
WaitSeen g_seen;
VtBlockingWaitHook g_layer = nullptr;

void observe(VtWaitPhase phase)
{
    g_layer(phase);
    g_seen.phases.push_back(phase);
    if (phase == VtWaitPhase::Waiting) {
        g_seen.waitingFlag = g_seen.waitingFlag || BlockingWait::waiting();
        const QCursor* cursor = QGuiApplication::overrideCursor();
        g_seen.busyCursor = g_seen.busyCursor || (cursor && cursor->shape() == Qt::WaitCursor);
    }
}

class BlockingWaitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/blockingwait-XXXXXX";
        folder_ = mkdtemp(tmpl);
        VtStartSNMP(folder_);
        SnmpEventProcessor::start();
        silent_ = new simtest::SimulatedDevice;
        answering_ = new simtest::SimulatedDevice;
        silent_->setSilent(true);
    }
    static void TearDownTestSuite()
    {
        delete silent_;
        delete answering_;
        std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    void SetUp() override
    {
        g_seen = WaitSeen{};
        g_layer = VtSetBlockingWaitHook(&observe);
        ASSERT_NE(g_layer, nullptr);
    }
    void TearDown() override { VtSetBlockingWaitHook(g_layer); }

    void aim(VtSNMPRequest& r, const simtest::SimulatedDevice& sim)
    {
        r.Device.address = sim.address();
        r.Device.port = sim.port();
        r.Security.version = 1;
        r.VarList = VtSNMPVarList(MainStatusVars, SVT_SV);
        r.OnResult = [this](VtSNMPError* e) { reports.push_back(e->Code); };
    }

    std::vector<int> reports;
    static std::string folder_;
    static simtest::SimulatedDevice* silent_;
    static simtest::SimulatedDevice* answering_;
};
std::string BlockingWaitTest::folder_;
simtest::SimulatedDevice* BlockingWaitTest::silent_ = nullptr;
simtest::SimulatedDevice* BlockingWaitTest::answering_ = nullptr;

TEST_F(BlockingWaitTest, NothingOfTheProgramRunsWhileARequestWaitsAndAllOfItRunsAfter)
{
    bool inWait = false;
    std::vector<std::string> during, after;
    auto ran = [&](const char* what) { (inWait ? during : after).push_back(what); };
    auto ranAfter = [&](const char* what) { return std::count(after.begin(), after.end(), what) > 0; };

    // A timer of the program's (as LedBlink), firing every 5 ms.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ran("timer"); });
    timer.start();
    // An asynchronous request answered at once: its completion comes from the
    // 20 ms event pump.
    VtSNMPRequest async;
    aim(async, *answering_);
    int asyncCode = 1;
    async.ReadAsync(
        [&](VtSNMPError& e, VtSNMPVarList&) {
            asyncCode = e.Code;
            ran("completion");
        },
        true);
    // A queued call, as QTimer::singleShot(0, ...) makes one.
    QTimer::singleShot(0, [&] { ran("queued call"); });
    // A UDP socket watched by a notifier (as the TFTP server's); a datagram
    // arrives while the request waits.
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length), 0);
    QSocketNotifier notifier(sock, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char buffer[16];
        recv(sock, buffer, sizeof buffer, 0);
        ran("notifier");
    });
    std::thread sender([address] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int out = socket(AF_INET, SOCK_DGRAM, 0);
        sendto(out, "x", 1, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        close(out);
    });
    // A window with a repaint requested just before the wait.
    Painted window;
    window.resize(100, 60);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.paints > 0; }));
    window.update();
    const int paintsBefore = window.paints;

    VtSNMPRequest blocking;
    aim(blocking, *silent_);
    blocking.Timeout = 40;  // 0.4 s per try, two tries
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    inWait = true;
    blocking.Read(true, ok);
    inWait = false;
    const auto waited = std::chrono::steady_clock::now() - start;
    const int paintsDuring = window.paints - paintsBefore;
    sender.join();

    // The outcome is what it always was.
    EXPECT_FALSE(ok);
    EXPECT_EQ(reports, std::vector<int>{-405});
    EXPECT_EQ(blocking.VarList[0].Value, "");
    EXPECT_GE(waited, std::chrono::milliseconds(750));
    // Nothing of the program ran in between; the window repainted.
    EXPECT_TRUE(during.empty()) << during.front();
    EXPECT_GE(paintsDuring, 1);
    ASSERT_FALSE(g_seen.phases.empty());
    EXPECT_EQ(g_seen.phases.front(), VtWaitPhase::Begin);
    EXPECT_EQ(g_seen.phases.back(), VtWaitPhase::End);
    EXPECT_GT(std::count(g_seen.phases.begin(), g_seen.phases.end(), VtWaitPhase::Waiting), 20);
    EXPECT_TRUE(g_seen.waitingFlag);
    EXPECT_TRUE(g_seen.busyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(BlockingWait::waiting());

    // Afterwards all of it runs, nothing was lost.
    EXPECT_TRUE(waitUntil([&] {
        return ranAfter("timer") && ranAfter("completion") && ranAfter("queued call") && ranAfter("notifier");
    }));
    EXPECT_EQ(asyncCode, 0);
    close(sock);
}

TEST_F(BlockingWaitTest, AnAnsweredRequestComesBackWithItsValuesAndAQuickOneShowsNoBusyCursor)
{
    VtSNMPRequest blocking;
    aim(blocking, *answering_);
    bool ok = true;
    blocking.Read(true, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(blocking.VarList[0].Value, "KSR-4710 Wireless Access Point");
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(g_seen.busyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
