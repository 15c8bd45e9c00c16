#include "TransferWatch.h"

#include <algorithm>
#include <chrono>

int TransferWatch::State::permille() const
{
    if (size < 0)
        return -1;
    if (size == 0)
        return phase == Phase::Running ? 0 : 1000;
    return static_cast<int>(std::clamp<int64_t>(bytes * 1000 / size, 0, 1000));
}

int64_t TransferWatch::State::bytesPerSecond() const
{
    return bytes * 1000 / std::max<int64_t>(elapsedMs, 1);
}

TransferWatch::TransferWatch(QObject* parent) : QObject(parent)
{
    // Never early, so that no two updates come closer than the interval.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &TransferWatch::tick);
}

int64_t TransferWatch::nowMs()
{
    return TFTPSession::nowMs();
}

VtTFTPProgress TransferWatch::callback()
{
    return [this](const VtTFTPStatus& status, uint8_t&) { report(status); };
}

void TransferWatch::report(const VtTFTPStatus& status)
{
    if (status.Status == VtTFTP::Connected && status.SessionNumber != session_) {
        // A new session: follow it from now on.
        session_ = status.SessionNumber;
        state_ = State{};
        state_.phase = Phase::Running;
        state_.session = session_;
        state_.kind = status.Kind;
        state_.fileName = status.FileName;
        startMs_ = lastAdvanceMs_ = nowMs();
        stallMs_ = int64_t(status.TimeOut) * 10;
        dirty_ = true;
    } else if (status.SessionNumber != session_ || state_.phase != Phase::Running) {
        // Another session, or the end of this one already noted (the report
        // of its destruction).
        if (Follow)
            Follow(status);
        return;
    }

    if (status.TotalBytes > state_.bytes) {
        state_.bytes = status.TotalBytes;
        lastAdvanceMs_ = nowMs();
        state_.stalled = false;
        dirty_ = true;
    }
    state_.size = status.FileSize;
    if (status.Status == VtTFTP::Success || status.Status < 0 || status.Status == VtTFTP::Disconnected) {
        state_.phase = status.Status == VtTFTP::Success ? Phase::Succeeded : Phase::Failed;
        // A session destroyed while it ran did not complete.
        state_.statusText = status.Status == VtTFTP::Disconnected ? VtTFTP::statusText(VtTFTP::Canceled)
                                                                   : status.StatusText;
        state_.stalled = false;
        endMs_ = nowMs();
        dirty_ = true;
    }
    if (!timer_.isActive())
        timer_.start();
    if (Follow)
        Follow(status);
}

void TransferWatch::tick()
{
    const int64_t now = nowMs();
    switch (state_.phase) {
    case Phase::Running:
        state_.elapsedMs = now - startMs_;
        if (now - lastAdvanceMs_ > stallMs_)
            state_.stalled = true;
        dirty_ = true;  // the elapsed time and the rate move on
        break;
    case Phase::Succeeded:
        state_.elapsedMs = endMs_ - startMs_;
        if (!dirty_ && now - endMs_ >= kLingerMs) {
            state_.phase = Phase::Idle;
            dirty_ = true;
        }
        break;
    case Phase::Failed:
        state_.elapsedMs = endMs_ - startMs_;
        break;
    case Phase::Idle:
        break;
    }
    // A tick that came late does not bring the next one closer.
    const auto emitted = std::chrono::steady_clock::now();
    if (dirty_ && emitted - lastEmit_ >= std::chrono::milliseconds(kIntervalMs)) {
        dirty_ = false;
        lastEmit_ = emitted;
        emit changed(state_);
    }
    // Nothing more to show until the next report (which may have come
    // while the update was handed on).
    if (!dirty_ && (state_.phase == Phase::Failed || state_.phase == Phase::Idle))
        timer_.stop();
}
