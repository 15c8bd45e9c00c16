/*
 * Runs a TFTP server on one UDP socket. Listen binds the port and arms a socket notifier and a 20
 * ms timer. Each datagram that parses as a request is written into the request_ template, which is
 * reused across requests, and becomes a new TFTPSession unless a listed session already serves the
 * same request. The timer hands the current time to the session list, whose tick makes sessions
 * check their time-outs and removes ended ones. Stop closes the socket first, so no new sessions
 * start, then runs events until the list is empty.
 */
#include "VtTFTPServer.h"

#include "VtError.h"
#include "LocalAddresses.h"
#include "Trace.h"
#include "UdpSocket.h"
#include "core/TftpPath.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

using namespace ksr::tftp;

namespace {

constexpr int kWellKnownPort = 69;

[[noreturn]] void raiseOpenFailed()
{
    throw VtException(VtTFTP::SocketOpenFailed, VtTFTP::statusText(VtTFTP::SocketOpenFailed));
}

}  // namespace

int VtTFTPServer::DefaultPort()
{
    // Only a value that is wholly a decimal number from 0 to 65535 counts; "", "70x" or "99999"
    // fall back to 69.
    if (const char* text = std::getenv("KSR4710_TFTP_PORT")) {
        char* end = nullptr;
        long port = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && port >= 0 && port <= 65535)
            return static_cast<int>(port);
    }
    return kWellKnownPort;
}

VtTFTPServer::VtTFTPServer(QObject* owner) : QObject(owner)
{
    std::string hostAddress = ksr::hostFirstAddress();
    if (!hostAddress.empty())
        request_.LocalAddress = hostAddress;
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &VtTFTPServer::onTimer);
}

VtTFTPServer::~VtTFTPServer()
{
    Stop();
    sessions_.clear();
}

void VtTFTPServer::SetLimits(int timeOut, int retries)
{
    request_.TimeOut = timeOut;
    maxRetries_ = retries;
}

void VtTFTPServer::SetProgressCallback(VtTFTPProgress progress) { progress_ = std::move(progress); }

void VtTFTPServer::SetBindAddress(const std::string& address)
{
    in_addr a{};
    // Text that is no IPv4 address yields 0, that is all addresses; the value is kept in host
    // order.
    bindAddress_ = inet_pton(AF_INET, address.c_str(), &a) == 1 ? ntohl(a.s_addr) : 0;
}

void VtTFTPServer::Listen(const std::string& folder, int port)
{
    // Runs before the listening check, so a second call still replaces the folder.
    folder_ = folderWithSeparator(folder);
    if (fd_ >= 0)
        return;  // already listening: only the folder changes

    // Only 69 is swapped for the environment port; port 0 passes on, and the port actually bound
    // comes back in bound.
    if (port == kWellKnownPort)
        port = DefaultPort();
    if (port < 0 || port > 65535)
        raiseOpenFailed();
    // No SO_REUSEADDR: for UDP on Linux it would let a second server bind the
    // same port and silently take requests meant for the first; a busy port
    // must fail here instead.
    uint16_t bound = 0;
    int fd = openUdp(bindAddress_, static_cast<uint16_t>(port), bound);
    if (fd < 0) {
        ksr::trace("TFTP server: cannot bind port %d (errno %d)", port, errno);
        raiseOpenFailed();
    }
    fd_ = fd;
    // Sessions are built from request_, so they see the bound port.
    request_.Port = bound;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &VtTFTPServer::onReadable);
    timer_.start();
    ksr::trace("TFTP server: listening on port %d", request_.Port);
}

void VtTFTPServer::Stop()
{
    if (fd_ >= 0) {
        delete notifier_;
        notifier_ = nullptr;
        ::close(fd_);
        fd_ = -1;
    }
    // The timer runs only after a successful Listen, and its ticks are what remove ended sessions,
    // so the wait is useful only then.
    if (timer_.isActive()) {
        QElapsedTimer waited;
        waited.start();
        // Blocks until the next event; the 20 ms timer guarantees one.
        while (!sessions_.empty() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    timer_.stop();
}

void VtTFTPServer::onReadable()
{
    // Sessions removed by handlers nested inside a progress callback are destroyed only after this
    // handler returns.
    SessionList<TFTPSession>::Handler handler(sessions_);
    uint8_t buffer[kMaxDatagram];
    Endpoint peer;
    for (ssize_t n; (n = receiveFrom(fd_, buffer, sizeof buffer, peer)) >= 0;) {
        ksr::tftp::Request request;
        if (!parseRequest(buffer, static_cast<std::size_t>(n), request))
            continue;  // short datagrams and other opcodes get no reply

        request_.setStatus(VtTFTP::Connected);
        request_.Kind = request.kind;
        request_.Mode = request.mode;
        request_.FileName = request.fileName;
        request_.PeerAddress = dotted(peer.address);
        request_.PeerPort = peer.port;

        // The peer repeats its request when our first answer is slow: the
        // session that serves it already exists.
        if (sessions_.serves(request_))
            continue;

        // The counter starts at -1, so the first accepted request gets session 0; repeated
        // requests skipped above take no number.
        request_.RetriesUsed = 0;
        ++request_.SessionNumber;
        ksr::trace("TFTP server: %s request %d for \"%s\" from %s:%d", request.kind == TFTP_READ ? "read" : "write",
                   request_.SessionNumber, request_.FileName.c_str(), request_.PeerAddress.c_str(), request_.PeerPort);
        sessions_
            .add(std::make_unique<TFTPSession>(request_, folder_, peer, maxRetries_, bindAddress_, progress_,
                                               storage_, sessions_))
            .Start();
    }
}

void VtTFTPServer::onTimer() { sessions_.tick(TFTPSession::nowMs()); }
