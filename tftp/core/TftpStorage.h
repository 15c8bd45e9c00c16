#pragma once
// Files behind a transfer. The session machine only sees this interface, so
// tests and the fuzzer can run it over memory.
//
// One storage serves all sessions of a server and keeps track of the files
// they use: any number of transfers may read a file that no transfer writes,
// and a file being written is used by no other transfer.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace ksr::tftp {

// Why a file could not be opened.
enum class Refusal { None, NotFound, Access };

class TftpFile {
public:
    virtual ~TftpFile() = default;
    // Bytes read (0 at the end), or -1 on failure.
    virtual long read(uint8_t* buffer, std::size_t size) = 0;
    // True when all bytes were written.
    virtual bool write(const uint8_t* data, std::size_t size) = 0;
    // An upload puts what it received in place of its file; false when that
    // failed (the file then stays as it was). Destroying an upload that was
    // not committed discards what it received.
    virtual bool commit() { return true; }
    // Bytes in the file when it was opened for reading; -1 when unknown.
    virtual int64_t size() const { return -1; }
};

class TftpStorage {
public:
    virtual ~TftpStorage();
    // The existing regular file `name` beneath `folder` for reading, or null:
    // NotFound when there is no such file, Access when it may not be read
    // (a link, or a file being written).
    virtual std::unique_ptr<TftpFile> openForRead(const std::string& folder, const std::string& name,
                                                  Refusal& why) = 0;
    // An upload to `name` beneath `folder` (see TftpFile::commit), or null
    // with Access: the folder is missing, the name is a link or no regular
    // file, or the file is in use.
    virtual std::unique_ptr<TftpFile> openForWrite(const std::string& folder, const std::string& name,
                                                   Refusal& why) = 0;

    // Marks a file as in use for as long as it lives.
    class Claim {
    public:
        Claim(TftpStorage& storage, std::string key) : storage_(storage), key_(std::move(key)) {}
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

    private:
        TftpStorage& storage_;
        std::string key_;
    };

protected:
    // A claim on the file `key` for reading (shared) or writing (exclusive);
    // null when another transfer uses the file in a way that excludes it.
    std::unique_ptr<Claim> claim(const std::string& key, bool writing);

private:
    std::map<std::string, int> claims_;  // readers, or -1 for the writer
};

// The real file system. Names are opened beneath the folder without
// following any symbolic link in them; uploads go to a temporary file in the
// target's folder and are renamed over the target when complete.
class PosixStorage : public TftpStorage {
public:
    std::unique_ptr<TftpFile> openForRead(const std::string& folder, const std::string& name,
                                          Refusal& why) override;
    std::unique_ptr<TftpFile> openForWrite(const std::string& folder, const std::string& name,
                                           Refusal& why) override;
};

// Opens the relative `path` beneath the directory `dir` with `flags`, never
// following a symbolic link and never leaving `dir`: openat2() with
// RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, or, where the kernel lacks it (or
// `useOpenat2` is false), one component at a time with O_NOFOLLOW. Returns
// the descriptor, or -1 with errno (ELOOP for a link on the way).
int openBeneath(int dir, const std::string& path, int flags, bool useOpenat2 = true);

}  // namespace ksr::tftp
