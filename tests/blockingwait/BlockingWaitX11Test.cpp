// The GUI thread while a blocking request waits, on a real X server (a
// private Xvfb, see X11TestMain.cpp): keys and clicks made during the wait are
// dropped, windows repaint when uncovered, closing the program's last window
// ends it after the waiting request, and the module itself, started against a
// slow access point, closes that way during its start-up reads.
#include "BlockingWait.h"
#include "MainArrays.h"
#include "ModuleProfile.h"
#include "SimulatedDevice.h"
#include "SnmpEventProcessor.h"
#include "TempFolder.h"
#include "VtRequest.h"
#include "VtSession.h"
#include "WaitUntil.h"
#include "XServer.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using testsupport::waitUntil;

namespace {

constexpr char kInterfaceAddress[] = "1.3.6.1.4.1.28687.10.37.40.5.1.2.1.1.2.1";
constexpr char kCommitApply[] = "1.3.6.1.4.1.28687.10.37.40.4.2.3.0";

class BlockingWaitX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/blockingwait-x11-XXXXXX";
        folder_ = mkdtemp(tmpl);
        VtStartSNMP(folder_);
        SnmpEventProcessor::start();
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "no X server (Xvfb) to run on";
        VtStopRequests(false);
    }

    void aim(VtSNMPRequest& r)
    {
        r.Device.address = sim.address();
        r.Device.port = sim.port();
        r.Security.version = 1;
        r.VarList = VtSNMPVarList(MainStatusVars, SVT_SV);
        r.OnResult = [this](VtSNMPError* e) { reports.push_back(e->Code); };
    }

    // Shows `window` with a unique title and returns its X window id.
    static uint32_t showOnX(QWidget& window, const char* title)
    {
        window.setWindowTitle(QString::fromLatin1(title));
        window.setGeometry(40, 40, 240, 120);
        window.show();
        window.activateWindow();
        const uint32_t id = xtest::findWindow(title);
        EXPECT_NE(id, 0u) << title;
        waitUntil([&] { return window.isActiveWindow(); }, 3000);
        return id;
    }

    // Sends the window manager's close request three times, 150 ms apart:
    // now and then such a message sent to a client of this X server never
    // reaches its event queue (seen with a plain processEvents loop as well).
    // A close that reaches an already closed window changes nothing.
    static void requestCloseRepeatedly(uint32_t id)
    {
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            xtest::requestClose(id);
        }
    }

    std::vector<std::string> getsInJournal()
    {
        std::vector<std::string> gets;
        for (const std::string& line : sim.journal())
            if (line.rfind("GET ", 0) == 0)
                gets.push_back(line);
        return gets;
    }

    simtest::SimulatedDevice sim;
    std::vector<int> reports;
    static std::string folder_;
};
std::string BlockingWaitX11::folder_;

TEST_F(BlockingWaitX11, KeysAndClicksMadeDuringAWaitAreDropped)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* button = new QPushButton(QStringLiteral("Press"));
    layout->addWidget(edit);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    const uint32_t id = showOnX(window, "InputDuringAWait");
    edit->setFocus();
    ASSERT_TRUE(waitUntil([&] { return edit->hasFocus(); }));
    const QPoint buttonCentre = button->mapTo(&window, button->rect().center());

    sim.setSilent(true);
    VtSNMPRequest blocking;
    aim(blocking);
    blocking.Timeout = 100;  // 1 s per try, two tries
    std::atomic<bool> typed{false};
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        typed = xtest::xdotool("type --delay 10 abc") &&
                xtest::xdotool("mousemove --window " + std::to_string(id) + " " + std::to_string(buttonCentre.x()) +
                               " " + std::to_string(buttonCentre.y()) + " click 1");
    });
    bool ok = true;
    QElapsedTimer waited;
    waited.start();
    blocking.Read(true, ok);
    user.join();
    ASSERT_TRUE(typed);
    ASSERT_GT(waited.elapsed(), 1000) << "the input came after the wait";
    EXPECT_EQ(reports, std::vector<int>{-405});

    // Not acted on in between, and not afterwards either.
    QElapsedTimer settle;
    settle.start();
    waitUntil([&] { return settle.elapsed() > 500; });
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(clicks, 0);

    // Input outside a wait is handled as usual.
    ASSERT_TRUE(xtest::xdotool("type --delay 10 xyz"));
    EXPECT_TRUE(waitUntil([&] { return edit->text() == "xyz"; })) << edit->text().toStdString();
}

TEST_F(BlockingWaitX11, AnUncoveredWindowRepaintsWhileARequestWaits)
{
    QWidget window;
    const uint32_t id = showOnX(window, "RepaintDuringAWait");
    int paints = 0;
    struct PaintCounter : QObject {
        int* paints;
        explicit PaintCounter(int* p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*paints;
            return false;
        }
    } counter(&paints);
    window.windowHandle()->installEventFilter(&counter);

    sim.setSilent(true);
    VtSNMPRequest blocking;
    aim(blocking);
    blocking.Timeout = 50;
    std::atomic<bool> done{false};
    std::thread uncover([&] {
        xtest::Exposer exposer;
        while (!done) {
            exposer.expose(id);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    bool ok = true;
    blocking.Read(true, ok);
    const int paintsDuring = paints;
    done = true;
    uncover.join();
    EXPECT_GT(paintsDuring, 10);  // about 50 uncoverings in one second
}

TEST_F(BlockingWaitX11, ClosingTheLastWindowDuringAWaitEndsTheProgramAfterThatRequest)
{
    QWidget window;
    const uint32_t id = showOnX(window, "LastWindow");
    sim.control("delay 1000");
    sim.clearJournal();
    bool firstOk = false, secondOk = true, hiddenAfterFirst = false;
    std::string firstValue;
    // Started from a timer. Started from a queued call (a zero-time single
    // shot) on a loaded machine, the close sent during the wait now and then
    // never reached the window at all, during or after the wait: an open
    // question about waits inside a queued call's delivery.
    QTimer::singleShot(50, [&] {
        VtSNMPRequest first, second;
        aim(first);
        aim(second);
        first.Timeout = 300;  // the answer comes after 1 s, within the first try
        std::thread closer([id] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            requestCloseRepeatedly(id);
        });
        firstOk = true;
        first.Read(true, firstOk);
        firstValue = first.VarList[0].Value;
        closer.join();
        hiddenAfterFirst = !window.isVisible();
        second.Read(true, secondOk);
    });
    QElapsedTimer clock;
    clock.start();
    // A close that never arrives fails the test instead of leaving it waiting.
    QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    const qint64 ran = clock.elapsed();
    sim.control("delay 0");

    EXPECT_TRUE(hiddenAfterFirst);  // closed during the first request's wait
    EXPECT_TRUE(firstOk);           // which ran to its answer
    EXPECT_EQ(firstValue, "KSR-4710 Wireless Access Point");
    EXPECT_FALSE(secondOk);         // the second was not sent
    EXPECT_EQ(getsInJournal().size(), 1u);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(VtRequestsStopped());
    EXPECT_LT(ran, 5000);  // the event loop ended once control came back to it
}

TEST_F(BlockingWaitX11, ClosingAnotherWindowDuringAWaitIsIgnored)
{
    QWidget main;
    showOnX(main, "MainOfTwo");
    QDialog dialog(&main);
    const uint32_t id = showOnX(dialog, "DialogOfTwo");
    sim.setSilent(true);
    VtSNMPRequest blocking;
    aim(blocking);
    blocking.Timeout = 50;
    std::thread closer([id] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xtest::requestClose(id);
    });
    bool ok = true;
    blocking.Read(true, ok);
    closer.join();
    QElapsedTimer settle;
    settle.start();
    waitUntil([&] { return settle.elapsed() > 300; });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(VtRequestsStopped());
}

// The module as the management system starts it, against an access point
// that answers every request after 1.5 s: its window is closed while the
// first blocking start-up read (the interface address) waits. That read runs
// to its answer, the start-up reads after it are not sent, and the module
// ends with code 0 (releasing its per-device lock with the process).
TEST_F(BlockingWaitX11, TheModuleClosedDuringItsStartUpReadsEndsAfterTheReadThatWaits)
{
    TempFolder folder;
    const std::string registry = simtest::writeModuleProfile(folder.path(), sim.port());
    sim.control("delay 1500");
    sim.clearJournal();

    QProcess module;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KSR4710_TRACE", "1");
    env.insert("KSR4710_DIALOGS", "auto");
    env.insert("APPDATA", QString::fromStdString(folder.path()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.path()));
    env.insert("VANTREL_REGISTRY", QString::fromStdString(registry));
    module.setProcessEnvironment(env);
    module.setWorkingDirectory(QString::fromStdString(folder.path()));
    module.start(KSR_MODULE_PATH, {"/I127.0.0.1", "/Rgondek"});
    ASSERT_TRUE(module.waitForStarted(5000));

    const QString interfaceWaits = QStringLiteral("snmp get %1: waiting").arg(kInterfaceAddress);
    QString trace;
    for (int i = 0; i < 200 && !trace.contains(interfaceWaits); ++i) {
        module.waitForReadyRead(100);
        trace += QString::fromLocal8Bit(module.readAllStandardError());
    }
    ASSERT_TRUE(trace.contains(interfaceWaits)) << trace.toStdString();
    const uint32_t id = xtest::findWindow("KSR-4710 : 127.0.0.1");
    ASSERT_NE(id, 0u);
    requestCloseRepeatedly(id);

    const bool ended = module.waitForFinished(10000);
    trace += QString::fromLocal8Bit(module.readAllStandardError());
    sim.control("delay 0");
    if (!ended) {
        module.kill();
        module.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << trace.toStdString();
    EXPECT_EQ(module.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(module.exitCode(), 0);
    EXPECT_TRUE(trace.contains(QStringLiteral("snmp get %1 -> 0").arg(kInterfaceAddress))) << trace.toStdString();
    EXPECT_TRUE(trace.contains("snmp requests stopped")) << trace.toStdString();
    EXPECT_FALSE(trace.contains(kCommitApply)) << trace.toStdString();
    for (const std::string& line : sim.journal())
        EXPECT_EQ(line.find(kCommitApply), std::string::npos) << line;
}

}  // namespace
