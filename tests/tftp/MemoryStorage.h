/*
 * Keeps whole files as byte vectors keyed by folder plus name. Opening a file first takes a claim
 * from the TftpStorage base (claim(path, write)); a refused claim becomes an access refusal, and a
 * granted one is held by the returned file for as long as it lives. Reads work directly on the
 * stored vector, while an upload fills a buffer of its own and copies it into the map only when
 * commit succeeds, so an unfinished upload leaves the previous content in place.
 */
#pragma once
// Files in memory for driving the transfer machine without a disk, with
// switches for failing reads and writes. Uploads collect their bytes apart
// and replace the file on commit, as on disk.

#include "TftpStorage.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ksr::tftp {

class MemoryStorage : public TftpStorage {
public:
    std::map<std::string, std::vector<uint8_t>> files;
    // Recorded before any check, so a test can tell whether a request reached storage at all.
    std::vector<std::string> touched;  // every path opened
    bool failReads = false;
    // Compared with the file's total size, not with a single write: with 600, a first 512-byte
    // block fits and a second fails at 1024.
    std::size_t writeLimit = SIZE_MAX;  // writes beyond this many bytes fail
    bool failCommits = false;

    std::unique_ptr<TftpFile> openForRead(const std::string& folder, const std::string& name, Refusal& why) override
    {
        const std::string path = folder + name;
        touched.push_back(path);
        std::unique_ptr<Claim> claimed = claim(path, false);
        auto it = files.find(path);
        // The claim is tried first, so a file that is both claimed elsewhere and absent is refused
        // as Access, not NotFound.
        why = !claimed ? Refusal::Access : it == files.end() ? Refusal::NotFound : Refusal::None;
        return why == Refusal::None ? std::make_unique<File>(*this, it->second, std::move(claimed)) : nullptr;
    }

    std::unique_ptr<TftpFile> openForWrite(const std::string& folder, const std::string& name, Refusal& why) override
    {
        const std::string path = folder + name;
        touched.push_back(path);
        // Any path containing "missing/" is refused as if its folder could not be written, without
        // taking a claim.
        std::unique_ptr<Claim> claimed = path.find("missing/") == std::string::npos ? claim(path, true) : nullptr;
        why = claimed ? Refusal::None : Refusal::Access;
        return claimed ? std::make_unique<Upload>(*this, path, std::move(claimed)) : nullptr;
    }

private:
    class File : public TftpFile {
    public:
        File(MemoryStorage& owner, std::vector<uint8_t>& bytes, std::unique_ptr<Claim> claim)
            : owner_(owner), bytes_(bytes), claim_(std::move(claim))
        {
        }
        long read(uint8_t* buffer, std::size_t size) override
        {
            if (owner_.failReads)
                return -1;
            // n is the bytes left after pos_, capped by size, so once the end is reached read
            // returns 0.
            std::size_t n = std::min(size, bytes_.size() - pos_);
            std::copy(bytes_.begin() + static_cast<long>(pos_), bytes_.begin() + static_cast<long>(pos_ + n), buffer);
            pos_ += n;
            return static_cast<long>(n);
        }
        bool write(const uint8_t* data, std::size_t size) override
        {
            if (bytes_.size() + size > owner_.writeLimit)
                return false;
            bytes_.insert(bytes_.end(), data, data + size);
            return true;
        }
        int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }

    protected:
        MemoryStorage& owner_;

    private:
        // For a read this refers to the vector in the map, whose node keeps its place while other
        // keys are added; for an upload it refers to the Upload's own buffer.
        std::vector<uint8_t>& bytes_;
        std::unique_ptr<Claim> claim_;
        std::size_t pos_ = 0;
    };

    class Upload : public File {
    public:
        Upload(MemoryStorage& owner, std::string path, std::unique_ptr<Claim> claim)
            : File(owner, received_, std::move(claim)), path_(std::move(path))
        {
        }
        bool commit() override
        {
            if (owner_.failCommits)
                return false;
            // Copies the whole buffer over the map entry, creating the file or replacing its
            // previous content in one step.
            owner_.files[path_] = received_;
            return true;
        }

    private:
        std::vector<uint8_t> received_;
        std::string path_;
    };
};

}  // namespace ksr::tftp
