// ksr4710-tftpd: the module's TFTP server on its own, on 127.0.0.1, for
// diagnostics and benchmarks. One line per session start and end on stdout.
// With --progress the screens' transfer watch follows the sessions as well
// and prints what a display would show, at most every 100 ms. SIGINT and
// SIGTERM stop it: running sessions may finish (up to 10 s), then it exits
// with 0.
//   ksr4710-tftpd --folder DIR [--port N] [--timeout UNITS_OF_10MS] [--retries N] [--progress]

#include "TransferWatch.h"
#include "VtError.h"
#include "VtTFTPServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void usage()
{
    std::fprintf(stderr, "usage: ksr4710-tftpd --folder DIR [--port N] [--timeout UNITS_OF_10MS] [--retries N]"
                         " [--progress]\n");
}

// Self-pipe: the handler only writes a byte, which is async-signal-safe;
// the event loop reads it and quits.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

bool quitOnSignals()
{
    if (::pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        // Drained, so that the notifier stays quiet while the server waits
        // for its sessions on the way out.
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// The session lines: start and end, not every block.
void printSession(const VtTFTPStatus& s)
{
    if (s.Status == VtTFTP::Transferring)
        return;
    std::printf("session %d %s %s:%d \"%s\" %lld bytes: %d %s\n", s.SessionNumber,
                s.Kind == TFTP_READ ? "read" : "write", s.PeerAddress.c_str(), s.PeerPort, s.FileName.c_str(),
                static_cast<long long>(s.TotalBytes), s.Status, s.StatusText.c_str());
    std::fflush(stdout);
}

void printProgress(const TransferWatch::State& s)
{
    std::printf("progress \"%s\" %lld of %lld bytes, %lld bytes/s%s %s\n", s.fileName.c_str(),
                static_cast<long long>(s.bytes), static_cast<long long>(s.size),
                static_cast<long long>(s.bytesPerSecond()), s.stalled ? ", stalled" : "",
                s.phase == TransferWatch::Phase::Idle ? "(idle)" : s.statusText.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string folder;
    int port = VtTFTPServer::DefaultPort();
    int timeOut = 1000;
    int retries = 3;
    bool haveFolder = false;
    bool progress = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--folder") && hasValue) {
            folder = argv[++i];
            haveFolder = true;
        } else if (!std::strcmp(argv[i], "--port") && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--timeout") && hasValue) {
            timeOut = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--retries") && hasValue) {
            retries = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--progress")) {
            progress = true;
        } else {
            usage();
            return 2;
        }
    }
    if (!haveFolder) {
        usage();
        return 2;
    }

    VtTFTPServer server;
    server.SetBindAddress("127.0.0.1");
    server.SetLimits(timeOut, retries);
    if (progress) {
        auto* watch = new TransferWatch(&server);
        watch->Follow = printSession;
        QObject::connect(watch, &TransferWatch::changed, printProgress);
        server.SetProgressCallback(watch->callback());
    } else {
        server.SetProgressCallback([](const VtTFTPStatus& s, uint8_t&) { printSession(s); });
    }
    try {
        server.Listen(folder, port);
    } catch (const VtException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!quitOnSignals()) {
        std::perror("ksr4710-tftpd: signal set-up");
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d, folder \"%s\"\n", server.Port(), server.Folder().c_str());
    std::fflush(stdout);
    return app.exec();
}
