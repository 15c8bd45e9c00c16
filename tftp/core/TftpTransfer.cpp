/*
 * Runs one TFTP transfer. start opens the file through the storage and sends DATA 1 or ACK 0,
 * receive advances the lock-step exchange on each matching packet, and tick resends or times out
 * once the deadline set by arm has passed. Each status change goes through report, which records
 * it and, on success or a negative code, closes the file; from then on receive ignores every
 * datagram. The driver calls start first, then feeds datagrams and ticks until running() turns
 * false.
 */
#include "TftpTransfer.h"

#include "TftpPath.h"

namespace ksr::tftp {

TftpTransfer::TftpTransfer(const VtTFTPStatus& record, const std::string& folder, Endpoint peer,
                           int maxRetries, TftpStorage& storage)
    : record_(record), folder_(folder), peer_(peer), maxRetries_(maxRetries), storage_(storage)
{
    // Counters start fresh, and -1 marks that no block has moved yet and that the size is unknown.
    record_.TotalBytes = 0;
    record_.LastBlockSize = -1;
    record_.FileSize = -1;
}

Step TftpTransfer::start(int64_t nowMs)
{
    if (cancel)
        return fail(VtTFTP::Canceled);
    std::string path;
    // A name that confinedPath rejects is refused before any file is opened; the path it builds is
    // not used further.
    if (!confinedPath(folder_, record_.FileName, path))
        return failWithError(VtTFTP::AccessViolation, ErrAccess);

    // Links in the name and files in use by another transfer are refused as
    // access violations.
    Refusal why = Refusal::None;
    if (record_.Kind == TFTP_READ) {
        file_ = storage_.openForRead(folder_, record_.FileName, why);
        if (!file_ && why == Refusal::Access)
            return failWithError(VtTFTP::AccessViolation, ErrAccess);
        if (!file_)
            return failWithError(VtTFTP::FileNotFound, ErrNotFound);
        // This stays -1 when the storage cannot tell the size.
        record_.FileSize = file_->size();
        return sendNextBlock(nowMs);
    }
    if (record_.Kind == TFTP_WRITE) {
        file_ = storage_.openForWrite(folder_, record_.FileName, why);
        if (!file_)
            return failWithError(VtTFTP::AccessViolation, ErrAccess);
        // block_ counts acknowledged blocks, so the first DATA expected is block 1.
        block_ = 0;
        arm(nowMs);
        Step step;
        step.sends.push_back({peer_, makeAck(0)});
        return report(std::move(step), VtTFTP::Transferring);
    }
    return failWithError(VtTFTP::BadOperation, ErrIllegalOp);
}

Step TftpTransfer::receive(const uint8_t* data, std::size_t size, Endpoint from, int64_t nowMs)
{
    if (!file_)
        return {};
    if (from != peer_) {
        // Another host or port (RFC 1350 transfer ID): tell it, and carry on.
        Step step;
        step.sends.push_back({from, makeError(ErrUnknownTid)});
        return step;
    }
    if (size < 4)
        return {};
    const bool reading = record_.Kind == TFTP_READ;
    if (opcodeOf(data, size) != (reading ? ACK : DATA))
        return {};
    // Lock-step: only the acknowledgement of the block in flight, or the next
    // data block, moves the transfer; repeats get no reply.
    const uint16_t expected = static_cast<uint16_t>(reading ? block_ : block_ + 1);
    // The 16-bit cast gives the rollover: with block_ at 65535 on an upload, the next DATA must
    // carry block 0.
    if (blockOf(data, size) != expected)
        return {};
    // Any matching packet stops the time-out, even one that then ends the transfer by cancel.
    deadline_ = -1;
    if (cancel)
        return fail(VtTFTP::Canceled);

    if (reading) {
        // A short block ends the read, so its ACK means success. A 1024-byte file sends blocks of
        // 512, 512 and 0 bytes and finishes on the ACK of block 3.
        if (record_.LastBlockSize < static_cast<int>(kBlockSize))
            return report({}, VtTFTP::Success);
        return sendNextBlock(nowMs);
    }

    const std::size_t payload = size - 4;
    if (!file_->write(data + 4, payload))
        return failWithError(VtTFTP::DiskFull, ErrDiskFull);
    // The last block: the upload replaces the old file only now, and is
    // acknowledged only once it has.
    if (payload < kBlockSize && !file_->commit())
        return failWithError(VtTFTP::AccessViolation, ErrAccess);
    record_.LastBlockSize = static_cast<int>(payload);
    record_.TotalBytes += static_cast<int64_t>(payload);
    ++block_;
    Step step;
    step.sends.push_back({peer_, makeAck(expected)});
    if (payload >= kBlockSize) {
        arm(nowMs);
        return report(std::move(step), VtTFTP::Transferring);
    }
    return report(std::move(step), VtTFTP::Success);
}

Step TftpTransfer::tick(int64_t nowMs)
{
    if (state_ != Running || deadline_ < 0 || nowMs < deadline_)
        return {};
    // Only downloads resend; an upload waiting for DATA fails at its first time-out. With
    // maxRetries 3, a block goes out at most three times, because the first send counts as one.
    if (record_.Kind == TFTP_READ && record_.RetriesUsed < maxRetries_) {
        ++record_.RetriesUsed;
        arm(nowMs);
        Step step;
        step.sends.push_back({peer_, lastData_});
        return report(std::move(step), VtTFTP::Transferring);
    }
    return fail(VtTFTP::Timeout);
}

Step TftpTransfer::socketFailed()
{
    // Also after the step that ended the transfer: its last packet did not go out.
    if (state_ == Running)
        close();
    state_ = Failed;
    return report({}, VtTFTP::SocketIoFailed);
}

Step TftpTransfer::fail(int code)
{
    // A failure that arrives after the end sends no packet and reports nothing.
    if (state_ != Running)
        return {};
    return report({}, code);
}

Step TftpTransfer::failWithError(int code, uint16_t tftpError)
{
    // The ERROR is queued before report closes the file and ends the transfer.
    Step step;
    step.sends.push_back({peer_, makeError(tftpError)});
    return report(std::move(step), code);
}

Step TftpTransfer::sendNextBlock(int64_t nowMs)
{
    uint8_t buffer[kBlockSize];
    long n = file_->read(buffer, sizeof buffer);
    // A read of 0 bytes at the end still goes out as an empty final DATA block.
    if (n < 0)
        return failWithError(VtTFTP::UndefinedError, ErrUndefined);
    ++block_;
    record_.LastBlockSize = static_cast<int>(n);
    record_.TotalBytes += n;
    record_.RetriesUsed = 1;
    lastData_ = makeData(static_cast<uint16_t>(block_), buffer, static_cast<std::size_t>(n));
    arm(nowMs);
    Step step;
    step.sends.push_back({peer_, lastData_});
    return report(std::move(step), VtTFTP::Transferring);
}

// TimeOut counts tens of milliseconds, so a value of 50 sets the deadline 500 ms ahead.
void TftpTransfer::arm(int64_t nowMs) { deadline_ = nowMs + int64_t(record_.TimeOut) * 10; }

void TftpTransfer::close()
{
    // An upload that was not committed is discarded: the old file stays.
    file_.reset();
    deadline_ = -1;
}

Step TftpTransfer::report(Step step, int code)
{
    record_.setStatus(code);
    // Codes that are neither success nor negative, such as Transferring, leave the transfer
    // running with its file open.
    if (code == VtTFTP::Success) {
        state_ = Finished;
        close();
    } else if (code < 0) {
        state_ = Failed;
        close();
    }
    step.reported = true;
    return step;
}

}  // namespace ksr::tftp
