#pragma once
// Set-up of the tests of screens that move files by TFTP: the module's server
// and the simulated device's TFTP client meet on one free loopback port
// (KSR4710_TFTP_PORT for the module, --tftp-port for the simulator), and the
// end of the program that a server failing to start calls is counted instead
// of leaving the test.
//
//     class FirmwareScreen : public TftpScreenTest { ... };
//     LoopbackPort taken;   // holds a port: a server there cannot start
//     BarRecorder bar;      // what the transfer bar showed, change by change

#include "ScreenFixture.h"
#include "ScreenTftp.h"
#include "TransferBar.h"
#include "VtRequest.h"
#include "Wait.h"

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

// A UDP socket on a loopback port the kernel hands out; while it is open,
// nothing else can bind that port.
class LoopbackPort {
public:
    LoopbackPort()
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackPort() { release(); }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    void release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// What the transfer bar showed while the recorder lived: every few
// milliseconds it looks for a visible bar in any window and notes what it
// shows when that differs from the last note. The bar changes at most every
// 100 ms, so no change is missed.
class BarRecorder : public QObject {
public:
    struct Sample {
        std::string host;    // "wait" (a countdown), "busy" (a busy note), "status" (the screen's status bar)
        std::string first;   // the wait dialog's lines beside the bar ("" in a status bar)
        std::string second;
        int value = 0;       // of PB_Transfer
        int maximum = 0;     // 0: no end known (the bar runs)
        std::string text;    // PB_Transfer's own text ("57%")
        std::string line;    // La_Transfer

        bool operator==(const Sample& o) const
        {
            return host == o.host && first == o.first && second == o.second && value == o.value
                   && maximum == o.maximum && text == o.text && line == o.line;
        }
    };

    BarRecorder()
    {
        connect(&timer_, &QTimer::timeout, this, &BarRecorder::look);
        timer_.start(2);
    }

    std::vector<Sample> samples;

    // The bars in any window now, shown or not.
    static int barsAlive()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += static_cast<int>(w->findChildren<TransferBar*>().size());
        return n;
    }

    bool saw(const std::string& line) const
    {
        for (const Sample& s : samples)
            if (s.line == line)
                return true;
        return false;
    }

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            for (TransferBar* bar : w->findChildren<TransferBar*>()) {
                if (!bar->isVisible())
                    continue;
                Sample s;
                if (auto* wait = qobject_cast<TFM_Waiting*>(bar->parentWidget())) {
                    s.host = wait->Label1->isHidden() ? "busy" : "wait";
                    s.first = wait->Label2->text().toStdString();
                    s.second = wait->Label3->text().toStdString();
                } else if (qobject_cast<QStatusBar*>(bar->parentWidget())) {
                    s.host = "status";
                }
                s.value = bar->PB_Transfer->value();
                s.maximum = bar->PB_Transfer->maximum();
                s.text = bar->PB_Transfer->isTextVisible() ? bar->PB_Transfer->text().toStdString() : "";
                s.line = bar->La_Transfer->text().toStdString();
                if (samples.empty() || !(samples.back() == s))
                    samples.push_back(s);
            }
        }
    }

    QTimer timer_;
};

// The device's TFTP variables, and the journal lines of writing them.
namespace tftpvars {
inline const std::string kServerAddress = "1.3.6.1.4.1.28687.10.37.40.4.3.2.1.0";
inline const std::string kRemoteFile = "1.3.6.1.4.1.28687.10.37.40.4.3.2.2.0";
inline const std::string kTransferCommand = "1.3.6.1.4.1.28687.10.37.40.4.3.2.4.0";
inline const std::string kUpgradeCommand = "1.3.6.1.4.1.28687.10.37.40.4.3.2.5.0";

// The target as a screen writes it on loopback: the PC's 127.0.0.1 and `name`.
inline std::string targetSet(const std::string& name)
{
    return "SET v2c " + kServerAddress + "=a:127.0.0.1 " + kRemoteFile + "=s:\"" + name + "\"";
}
inline std::string transferSet(int value)
{
    return "SET v2c " + kTransferCommand + "=i:" + std::to_string(value);
}
inline std::string upgradeSet(int value)
{
    return "SET v2c " + kUpgradeCommand + "=i:" + std::to_string(value);
}
}  // namespace tftpvars

class TftpScreenTest : public ScreenTest {
protected:
    static void SetUpTestSuite()
    {
        LoopbackPort free;
        port_ = free.port();
        free.release();
        setTftpPort(port_);
        startSuite({{"--tftp-port", std::to_string(port_)}});
    }
    static void TearDownTestSuite()
    {
        ScreenTest::TearDownTestSuite();
        ::unsetenv("KSR4710_TFTP_PORT");
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        previousEnd_ = ScreenTftp::replaceProgramEnd([this] { ++programEnds_; });
    }
    void TearDown() override
    {
        if (liftCap_)
            VtSetTimeoutCapForTests(0);
        setTftpPort(port_);
        ScreenTftp::replaceProgramEnd(previousEnd_);
        ScreenTest::TearDown();
    }

    // The port the module's servers listen on from now on.
    static void setTftpPort(int port) { ::setenv("KSR4710_TFTP_PORT", std::to_string(port).c_str(), 1); }

    // The device as a transfer test starts with it: on loopback's network
    // (the PC announces 127.0.0.1), answering, taking its TFTP variables,
    // installing in 50 ms, restarting without a silence, both journals
    // empty. A test that goes wrong ends in seconds, not in a screen's
    // minutes: the request time-outs are capped at 3 s a try (TearDown lifts
    // the cap).
    void presetDevice()
    {
        seam_.deviceAddress = "127.0.0.2";
        seam_.subnetMask = "255.0.0.0";
        for (const std::string& oid : {tftpvars::kServerAddress, tftpvars::kTransferCommand,
                                       tftpvars::kUpgradeCommand})
            sim_->injectError(oid, 0);
        sim_->setSilent(false);
        sim_->control("delay 0");
        sim_->control("install-delay 50");
        sim_->control("restart-silence 0");
        sim_->control("tftp-rate 0");
        sim_->control("tftp-stall off");
        sim_->control("tftp-answer after");
        sim_->control("tftp-journal clear");
        sim_->clearJournal();
        VtSetTimeoutCapForTests(300);
        liftCap_ = true;
    }

    // A file of the test's folder with this content; its path.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        EXPECT_TRUE(folder_.isValid());
        const QString path = folder_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // As waitUntil, but the event loop runs without pauses, so that the
    // screen's server answers each block as it comes: under waitUntil's
    // sleeps a transfer of megabytes would crawl.
    static bool waitServing(const std::function<bool()>& done, int ms)
    {
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        look.start(2);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        if (!done())
            loop.exec();
        return done();
    }

    // Whether a box with this text was shown.
    bool shownText(const char* text) const { return dialogs_->texts().contains(QString::fromLatin1(text)); }
    // Waits until a box with this text was shown and the screen is idle
    // again: no wait dialog, the screen enabled (an answer may come while a
    // wait still counts).
    template <class Form>
    bool waitForBox(const Form& form, const char* text, int ms = 20000)
    {
        return waitUntil([&] { return shownText(text) && !TFM_Waiting::current() && form.isEnabled(); }, ms);
    }

    QTemporaryDir folder_;

    static inline int port_ = 0;
    int programEnds_ = 0;
    ScreenTftp::ProgramEnd previousEnd_;
    bool liftCap_ = false;
};
