#pragma once
// Set-up of the tests of screens that move files by TFTP: the module's server
// and the simulated device's TFTP client meet on one free loopback port
// (KSR4710_TFTP_PORT for the module, --tftp-port for the simulator), and the
// end of the program that a server failing to start calls is counted instead
// of leaving the test.
//
//     class FirmwareScreen : public TftpScreenTest { ... };
//     LoopbackPort taken;   // holds a port: a server there cannot start

#include "ScreenFixture.h"
#include "ScreenTftp.h"
#include "VtRequest.h"
#include "Wait.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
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
