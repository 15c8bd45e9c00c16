#include "TftpStorage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace ksr::tftp {

TftpStorage::~TftpStorage() = default;

std::unique_ptr<TftpStorage::Claim> TftpStorage::claim(const std::string& key, bool writing)
{
    auto it = claims_.find(key);
    const int users = it == claims_.end() ? 0 : it->second;
    if (writing ? users != 0 : users < 0)
        return nullptr;
    claims_[key] = writing ? -1 : users + 1;
    return std::make_unique<Claim>(*this, key);
}

TftpStorage::Claim::~Claim()
{
    auto it = storage_.claims_.find(key_);
    if (it == storage_.claims_.end())
        return;
    if (it->second > 1)
        --it->second;
    else
        storage_.claims_.erase(it);
}

namespace {

// Closes its descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) {
            int saved = errno;
            ::close(fd_);
            errno = saved;
        }
        fd_ = fd;
    }

private:
    int fd_;
};

std::atomic<bool> openat2Missing{false};

// One component at a time: every component but the last opens as a folder,
// none may be a link.
int openByComponents(int dir, const std::string& path, int flags)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            errno = EXDEV;
            return -1;
        }
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        start = end + 1;
    }
    if (parts.empty())
        parts.push_back(".");

    Fd current;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int at = current.get() >= 0 ? current.get() : dir;
        const bool last = i + 1 == parts.size();
        const int f = (last ? flags : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC;
        Fd fd(::openat(at, parts[i].c_str(), f, 0));
        const int error = errno;
        struct stat st {};
        // O_PATH opens a link itself, and O_DIRECTORY reports it as no
        // folder: whichever way, a link on the way counts as a link.
        const bool link = fd.get() >= 0
            ? ::fstat(fd.get(), &st) == 0 && S_ISLNK(st.st_mode)
            : ::fstatat(at, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        if (link || fd.get() < 0) {
            errno = link ? ELOOP : error;
            return -1;
        }
        current.reset(fd.release());
    }
    return current.release();
}

// The folder holding `name` beneath `folder`, or -1 with errno; `base`
// receives the last component of the name.
int openParent(const std::string& folder, const std::string& name, std::string& base)
{
    Fd top(::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (top.get() < 0)
        return -1;
    const std::size_t slash = name.rfind('/');
    base = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::string parent = slash == std::string::npos || slash == 0 ? "." : name.substr(0, slash);
    return openBeneath(top.get(), parent, O_PATH | O_DIRECTORY);
}

// Names a file by its folder's identity and its own name, so that different
// spellings of one path ("a/b", "a//b", "./a/b") are one file.
std::string fileKey(int dir, const std::string& base)
{
    struct stat st {};
    ::fstat(dir, &st);
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + base;
}

// Reads ahead in large chunks: a transfer asks for 512 bytes at a time, and
// one system call per block would cost more than the rest of the work.
class PosixFile : public TftpFile {
public:
    PosixFile(int fd, std::unique_ptr<TftpStorage::Claim> claim, int64_t size = -1)
        : fd_(fd), claim_(std::move(claim)), size_(size)
    {
    }

    long read(uint8_t* buffer, std::size_t size) override
    {
        if (pos_ == fill_) {
            if (chunk_.empty())
                chunk_.resize(64 * 1024);
            ssize_t n;
            do
                n = ::read(fd_.get(), chunk_.data(), chunk_.size());
            while (n < 0 && errno == EINTR);
            if (n < 0)
                return -1;
            pos_ = 0;
            fill_ = static_cast<std::size_t>(n);
        }
        std::size_t n = std::min(size, fill_ - pos_);
        std::copy(chunk_.data() + pos_, chunk_.data() + pos_ + n, buffer);
        pos_ += n;
        return static_cast<long>(n);
    }

    bool write(const uint8_t* data, std::size_t size) override
    {
        while (size > 0) {
            ssize_t n = ::write(fd_.get(), data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    int64_t size() const override { return size_; }

protected:
    Fd fd_;

private:
    std::unique_ptr<TftpStorage::Claim> claim_;
    int64_t size_;
    std::vector<uint8_t> chunk_;
    std::size_t pos_ = 0;
    std::size_t fill_ = 0;
};

// Receives into a temporary file beside the target and renames it over the
// target on commit; an upload that ends otherwise removes the temporary file.
class PosixUpload : public PosixFile {
public:
    PosixUpload(int fd, std::unique_ptr<TftpStorage::Claim> claim, int dir, std::string temp, std::string target)
        : PosixFile(fd, std::move(claim)), dir_(dir), temp_(std::move(temp)), target_(std::move(target))
    {
    }
    ~PosixUpload() override
    {
        if (!committed_)
            ::unlinkat(dir_.get(), temp_.c_str(), 0);
    }

    bool commit() override
    {
        if (::close(fd_.release()) != 0 || ::renameat(dir_.get(), temp_.c_str(), dir_.get(), target_.c_str()) != 0)
            return false;
        committed_ = true;
        return true;
    }

private:
    Fd dir_;
    std::string temp_;
    std::string target_;
    bool committed_ = false;
};

// A new file ".<name>.<6 letters>" in `dir`, created with `mode`; -1 on failure.
int createTemporary(int dir, const std::string& base, mode_t mode, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string stem = "." + base.substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long seed = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count())
            ^ (static_cast<unsigned long long>(::getpid()) << 20) ^ (counter++ * 0x9e3779b97f4a7c15ULL);
        name = stem;
        for (int i = 0; i < 6; ++i, seed /= 36)
            name += letters[seed % 36];
        int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

int openBeneath(int dir, const std::string& path, int flags, bool useOpenat2)
{
#ifdef SYS_openat2
    if (useOpenat2 && !openat2Missing.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        long fd = ::syscall(SYS_openat2, dir, path.c_str(), &how, sizeof how);
        if (fd >= 0)
            return static_cast<int>(fd);
        // Kernels before 5.6, and sandboxes that filter the call.
        if (errno != ENOSYS && errno != EPERM)
            return -1;
        if (errno == ENOSYS)
            openat2Missing.store(true, std::memory_order_relaxed);
    }
#endif
    return openByComponents(dir, path, flags);
}

std::unique_ptr<TftpFile> PosixStorage::openForRead(const std::string& folder, const std::string& name, Refusal& why)
{
    // Links anywhere in the name are refused; any other failure to reach a
    // regular file means there is none.
    std::string base;
    Fd dir(openParent(folder, name, base));
    if (dir.get() < 0 || base.empty()) {
        why = dir.get() < 0 && (errno == ELOOP || errno == EXDEV) ? Refusal::Access : Refusal::NotFound;
        return nullptr;
    }
    // A file being written is refused even before its first upload is in place.
    std::unique_ptr<Claim> claimed = claim(fileKey(dir.get(), base), false);
    if (!claimed) {
        why = Refusal::Access;
        return nullptr;
    }
    // Not blocking: a FIFO must not hold up the server (it is refused below).
    Fd fd(::openat(dir.get(), base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        why = errno == ELOOP ? Refusal::Access : Refusal::NotFound;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = Refusal::NotFound;
        return nullptr;
    }
    why = Refusal::None;
    return std::make_unique<PosixFile>(fd.release(), std::move(claimed), static_cast<int64_t>(st.st_size));
}

std::unique_ptr<TftpFile> PosixStorage::openForWrite(const std::string& folder, const std::string& name, Refusal& why)
{
    why = Refusal::Access;
    std::string base;
    Fd dir(openParent(folder, name, base));
    if (dir.get() < 0 || base.empty() || base == ".")
        return nullptr;
    // An existing file must be a regular file that may be written; the new
    // one takes over its permissions.
    struct stat old {};
    bool replacing = ::fstatat(dir.get(), base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && (!S_ISREG(old.st_mode) || ::faccessat(dir.get(), base.c_str(), W_OK, AT_EACCESS) != 0))
        return nullptr;
    if (!replacing && errno != ENOENT)
        return nullptr;
    std::unique_ptr<Claim> claimed = claim(fileKey(dir.get(), base), true);
    if (!claimed)
        return nullptr;
    std::string temp;
    Fd fd(createTemporary(dir.get(), base, replacing ? 0600 : 0644, temp));
    if (fd.get() < 0)
        return nullptr;
    if (replacing)
        ::fchmod(fd.get(), old.st_mode & 0777);
    why = Refusal::None;
    return std::make_unique<PosixUpload>(fd.release(), std::move(claimed), dir.release(), temp, base);
}

}  // namespace ksr::tftp
