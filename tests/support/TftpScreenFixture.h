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
        setTftpPort(port_);
        ScreenTftp::replaceProgramEnd(previousEnd_);
        ScreenTest::TearDown();
    }

    // The port the module's servers listen on from now on.
    static void setTftpPort(int port) { ::setenv("KSR4710_TFTP_PORT", std::to_string(port).c_str(), 1); }

    static inline int port_ = 0;
    int programEnds_ = 0;
    ScreenTftp::ProgramEnd previousEnd_;
};
