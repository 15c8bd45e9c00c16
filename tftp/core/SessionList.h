#pragma once
// The sessions of a TFTP server, safe against re-entry. A progress callback
// may run a nested event loop (a message box), in which the server's
// handlers run again and end, add or time out sessions while an outer handler
// is still working on one of them. So no session is destroyed while any
// handler of the server is on the stack: removing one takes it out of the
// list at once, and it is destroyed when the outermost handler returns.
// Slots keep their places until then, so an outer scan stays valid.
//
// `Session` offers Active() (a TftpTransfer::State), Status() (its
// VtTFTPStatus) and CheckTimeout(nowMs).

#include "TftpStatus.h"
#include "TftpTransfer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ksr::tftp {

template <class Session>
class SessionList {
public:
    // Held by every handler of the server (socket readiness, timer) for as
    // long as it runs.
    class Handler {
    public:
        explicit Handler(SessionList& list) : list_(list) { ++list_.depth_; }
        ~Handler()
        {
            if (--list_.depth_ == 0)
                list_.sweep();
        }
        Handler(const Handler&) = delete;
        Handler& operator=(const Handler&) = delete;

    private:
        SessionList& list_;
    };

    SessionList() = default;
    SessionList(const SessionList&) = delete;
    SessionList& operator=(const SessionList&) = delete;
    ~SessionList() { clear(); }

    // Sessions in the list (removed ones waiting to be destroyed not counted).
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    Session& add(std::unique_ptr<Session> session)
    {
        slots_.push_back(std::move(session));
        ++live_;
        return *slots_.back();
    }

    // A session in the list that serves the same request: same kind, mode,
    // peer address, peer port and file name.
    bool serves(const VtTFTPStatus& request) const
    {
        for (const auto& s : slots_) {
            if (!s)
                continue;
            const VtTFTPStatus& r = s->Status();
            if (r.Kind == request.Kind && r.Mode == request.Mode && r.PeerAddress == request.PeerAddress
                && r.PeerPort == request.PeerPort && r.FileName == request.FileName)
                return true;
        }
        return false;
    }

    // The 20 ms tick: the first session that is no longer running is removed
    // and nothing else happens. Otherwise running sessions check their
    // time-outs in order; the first that ends by it is removed and the scan
    // stops there.
    void tick(int64_t nowMs)
    {
        Handler handler(*this);
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i] && slots_[i]->Active() != TftpTransfer::Running) {
                remove(i);
                return;
            }
        }
        // Indices, not iterators: sessions added meanwhile do not move the others.
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            Session* s = slots_[i].get();
            if (!s)
                continue;
            s->CheckTimeout(nowMs);
            if (s->Active() != TftpTransfer::Running) {
                if (slots_[i].get() == s)
                    remove(i);
                return;
            }
        }
    }

    // Removes and destroys every session (the server goes away).
    void clear()
    {
        Handler handler(*this);
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i])
                remove(i);
    }

private:
    void remove(std::size_t slot)
    {
        removed_.push_back(std::move(slots_[slot]));
        --live_;
    }

    // The outermost handler has returned. Destroying a session reports its
    // end to the progress callback, which may enter the handlers again: they
    // count as nested, and what they remove is destroyed in a later round.
    void sweep()
    {
        ++depth_;
        while (!removed_.empty()) {
            std::vector<std::unique_ptr<Session>> doomed;
            doomed.swap(removed_);
            doomed.clear();
        }
        std::vector<std::unique_ptr<Session>> kept;
        for (auto& s : slots_)
            if (s)
                kept.push_back(std::move(s));
        slots_.swap(kept);
        --depth_;
    }

    std::vector<std::unique_ptr<Session>> slots_;    // null: removed
    std::vector<std::unique_ptr<Session>> removed_;  // destroyed at the next sweep
    std::size_t live_ = 0;
    int depth_ = 0;
};

}  // namespace ksr::tftp
