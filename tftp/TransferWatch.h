#pragma once
// Follows the transfers of one TFTP server for a display. The server's
// progress callback hands every status report to report(), which only notes
// it: it runs once per data block and must stay cheap. A 100 ms timer, running
// while there is something to show, hands the state on through `changed`, so a
// display is updated at most ten times a second whatever the block rate.
//
// The watch follows the session that started last. A transfer that has not
// advanced for longer than its session's time-out is stalled until it
// advances again or ends. A finished transfer stays shown for a moment (its
// 100 %), then the watch is idle; a failed one stays with its status text
// until the next transfer starts.
//
//     auto* watch = new TransferWatch(server);
//     server->SetProgressCallback(watch->callback());
//     QObject::connect(watch, &TransferWatch::changed, display, &Display::show);

#include "TFTPSession.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class TransferWatch : public QObject {
    Q_OBJECT

public:
    enum class Phase {
        Idle,       // nothing to show
        Running,
        Succeeded,  // shown for kLingerMs, then Idle
        Failed,     // shown until the next transfer
    };

    struct State {
        Phase phase = Phase::Idle;
        int session = -1;        // the session's number on its server
        int kind = TFTP_READ;    // read: the device fetches; write: it sends
        std::string fileName;
        int64_t bytes = 0;       // moved so far
        int64_t size = -1;       // the whole file (reads); -1 unknown
        int64_t elapsedMs = 0;   // since the session started; to its end once ended
        bool stalled = false;    // no progress for longer than the session's time-out
        std::string statusText;  // of the last report (a failure's reason)

        // Share done in tenths of a percent, or -1 when the size is unknown.
        int permille() const;
        // Average rate since the start.
        int64_t bytesPerSecond() const;
    };

    static constexpr int kIntervalMs = 100;
    static constexpr int kLingerMs = 300;

    explicit TransferWatch(QObject* parent = nullptr);

    // A status report of one of the server's sessions.
    void report(const VtTFTPStatus& status);
    // A progress callback for the server that reports to this watch.
    VtTFTPProgress callback();

    // Gets every report as well, after the watch (a screen that follows the
    // transfers itself). Replacing it takes effect for running sessions too.
    std::function<void(const VtTFTPStatus&)> Follow;

    const State& state() const { return state_; }

signals:
    // At most every kIntervalMs.
    void changed(const TransferWatch::State& state);

private:
    void tick();
    static int64_t nowMs();

    State state_;
    int session_ = -1;          // the session followed
    int64_t startMs_ = 0;
    int64_t endMs_ = 0;
    int64_t lastAdvanceMs_ = 0;
    int64_t stallMs_ = 0;       // the session's time-out
    std::chrono::steady_clock::time_point lastEmit_;
    bool dirty_ = false;
    QTimer timer_;
};
