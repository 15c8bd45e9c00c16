#pragma once
// One transfer on its own UDP port: owns the socket and its notifier and
// feeds the packet machine; the server's timer drives its time-outs. Files
// come from the server's storage, which knows what other sessions use.

#include "core/TftpTransfer.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace ksr::tftp {
template <class Session>
class SessionList;
}

using VtTFTPProgress = std::function<void(const VtTFTPStatus& status, uint8_t& cancel)>;

class TFTPSession : public QObject {
    Q_OBJECT
public:
    // `sessions` is the server's list this session belongs to: its socket
    // handler counts as one of the server's handlers there.
    TFTPSession(const VtTFTPStatus& record, const std::string& folder, ksr::tftp::Endpoint peer,
                int maxRetries, uint32_t bindAddress, const VtTFTPProgress& progress,
                ksr::tftp::TftpStorage& storage, ksr::tftp::SessionList<TFTPSession>& sessions,
                QObject* parent = nullptr);
    // Reports 0.
    ~TFTPSession() override;

    // Reports status 1, opens the session's socket on the bind address (host
    // order) and a fresh port, and sends the first packet. Failing to open
    // the socket reports -1109.
    void Start();
    // Resends or times out when the deadline has passed.
    void CheckTimeout(int64_t nowMs);

    // 1 running, 2 finished, 0 failed.
    int Active() const { return machine_.state(); }
    const VtTFTPStatus& Status() const { return machine_.record(); }
    // The session's own UDP port (host order), 0 when it has no socket.
    uint16_t LocalPort() const { return localPort_; }

    static int64_t nowMs();

private:
    void onReadable();
    void apply(ksr::tftp::Step step);
    // One trace line when the transfer has ended: file, direction, peer,
    // bytes, duration and outcome.
    void traceEnd();

    ksr::tftp::TftpTransfer machine_;
    VtTFTPProgress progress_;
    ksr::tftp::SessionList<TFTPSession>& sessions_;
    uint32_t bindAddress_;
    int fd_ = -1;
    uint16_t localPort_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    int64_t startMs_ = 0;
    bool traced_ = false;
};
