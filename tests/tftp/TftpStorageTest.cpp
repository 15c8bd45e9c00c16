// Files on disk beneath the transfer folder: links are never followed,
// uploads replace the old file only when committed, and a file is shared
// only between readers, whatever spelling of its name is used.

#include "TftpStorage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using namespace ksr::tftp;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh tree under /tmp: root holds srv/, the folder being served, and outside/,
// which no open through srv/ may reach. TearDown removes the whole tree again.
class PosixStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/ksr-tftp-XXXXXX";
        // mkdtemp rewrites the trailing XXXXXX in place, so templ must be a writable array. A null
        // result fails SetUp, and the test body is then skipped.
        ASSERT_NE(::mkdtemp(templ), nullptr);
        root = templ;
        // folder keeps its trailing slash, so names are appended directly: folder + "sub" is
        // root/srv/sub.
        folder = root + "/srv/";
        fs::create_directories(folder + "sub");
        fs::create_directories(root + "/outside");
        write(root + "/outside/secret", "outside");
        write(folder + "sub/f", "inside");
        // There are four links: one to a file outside, one to a folder outside, one to
        // outside/new, which does not exist yet (so a write through it would create a file
        // outside), and a relative one to sub that stays inside but is still a link.
        fs::create_symlink(root + "/outside/secret", folder + "lfile");
        fs::create_symlink(root + "/outside", folder + "ldir");
        fs::create_symlink(root + "/outside/new", folder + "dangling");
        fs::create_symlink("sub", folder + "lsub");  // a link that stays inside
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const std::string& path, const std::string& content)
    {
        // The temporary stream is flushed and closed at the end of the statement, so the content
        // is on disk before the next line runs.
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static std::string readAll(TftpFile& f)
    {
        std::string s;
        uint8_t buffer[512];
        // Reads 512 bytes at a time until read returns 0 or less. A negative result ends the loop
        // as end of file does, so an error shows up only as shorter content.
        for (long n; (n = f.read(buffer, sizeof buffer)) > 0;)
            s.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(n));
        return s;
    }
    static bool put(TftpFile& f, const std::string& s)
    {
        return f.write(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
    // Names in the folder, sorted.
    std::vector<std::string> listing() const
    {
        std::vector<std::string> names;
        // directory_iterator leaves out . and .. and gives no order, hence the sort before
        // listings are compared.
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root, folder;
    PosixStorage storage;
};

}  // namespace

TEST_F(PosixStorageTest, LinksAreNeverFollowedForReadingOrWriting)
{
    const auto before = listing();
    // "sub/../lfile" reaches a link after a .. step. Every name must fail for both reading and
    // writing, with Access rather than NotFound.
    for (const char* name : {"lfile", "ldir/secret", "dangling", "lsub/f", "sub/../lfile"}) {
        Refusal why = Refusal::None;
        EXPECT_EQ(storage.openForRead(folder, name, why), nullptr) << name;
        EXPECT_EQ(why, Refusal::Access) << name;
        why = Refusal::None;
        EXPECT_EQ(storage.openForWrite(folder, name, why), nullptr) << name;
        EXPECT_EQ(why, Refusal::Access) << name;
    }
    // Nothing outside was read, changed or created, and srv/ keeps exactly its names, so a refused
    // write leaves no temporary file behind.
    EXPECT_EQ(read(root + "/outside/secret"), "outside");
    EXPECT_FALSE(fs::exists(root + "/outside/new"));
    EXPECT_EQ(fs::directory_iterator(root + "/outside")->path().filename(), "secret");
    EXPECT_EQ(listing(), before);  // links still there, no temporary files

    Refusal why = Refusal::None;
    auto f = storage.openForRead(folder, "sub/f", why);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(*f), "inside");
    // A missing file, a missing parent folder, and a folder with or without a trailing slash are
    // all NotFound for reading. Writing refuses the same kinds of names with Access.
    for (const char* name : {"absent", "sub/absent", "nodir/f", "sub", "sub/"}) {
        EXPECT_EQ(storage.openForRead(folder, name, why), nullptr) << name;
        EXPECT_EQ(why, Refusal::NotFound) << name;
    }
}

TEST_F(PosixStorageTest, OpenBeneathRefusesLinksWithAndWithoutOpenat2)
{
    // An O_PATH descriptor only anchors the lookups made by openBeneath. It cannot be read from.
    int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    struct Case { const char* path; int flags; int error; };
    const Case cases[] = {
        {"sub/f", O_RDONLY, 0}, {"sub", O_PATH | O_DIRECTORY, 0}, {"./sub//f", O_RDONLY, 0},
        {".", O_PATH | O_DIRECTORY, 0},
        {"lfile", O_RDONLY, ELOOP}, {"ldir/secret", O_RDONLY, ELOOP}, {"ldir", O_PATH | O_DIRECTORY, ELOOP},
        {"lsub/f", O_RDONLY, ELOOP}, {"dangling", O_RDONLY, ELOOP}, {"dangling", O_PATH, ELOOP},
        {"absent/f", O_RDONLY, ENOENT}, {"../srv/sub/f", O_RDONLY, EXDEV},
    };
    // Every case runs with openat2 and with the fallback, and both must give the same errno. That
    // is ELOOP for a link anywhere on the way, even as the last component under O_PATH, and EXDEV
    // for a .. that leaves the folder, even if the path comes back in.
    for (bool openat2 : {true, false}) {
        for (const Case& c : cases) {
            // Cleared so that an errno left by an earlier case cannot match by chance.
            errno = 0;
            int fd = openBeneath(dir, c.path, c.flags, openat2);
            if (c.error == 0) {
                EXPECT_GE(fd, 0) << c.path << " openat2 " << openat2;
            } else {
                EXPECT_EQ(fd, -1) << c.path << " openat2 " << openat2;
                EXPECT_EQ(errno, c.error) << c.path << " openat2 " << openat2;
            }
            if (fd >= 0)
                ::close(fd);
        }
    }
    ::close(dir);
}

TEST_F(PosixStorageTest, AnUploadReplacesTheOldFileOnlyWhenCommitted)
{
    write(folder + "cfg.bin", "previous");
    ::chmod((folder + "cfg.bin").c_str(), 0640);
    const auto before = listing();
    Refusal why = Refusal::None;
    {
        auto broken = storage.openForWrite(folder, "cfg.bin", why);
        ASSERT_NE(broken, nullptr);
        EXPECT_TRUE(put(*broken, "half of the new"));
        EXPECT_EQ(read(folder + "cfg.bin"), "previous");
        EXPECT_EQ(listing().size(), before.size() + 1);  // the temporary file beside it
    }
    EXPECT_EQ(read(folder + "cfg.bin"), "previous");
    EXPECT_EQ(listing(), before);

    auto upload = storage.openForWrite(folder, "cfg.bin", why);
    ASSERT_NE(upload, nullptr);
    EXPECT_TRUE(put(*upload, "the new contents"));
    EXPECT_TRUE(upload->commit());
    // The file is closed before its content and mode are read back.
    upload.reset();
    EXPECT_EQ(read(folder + "cfg.bin"), "the new contents");
    EXPECT_EQ(fs::status(folder + "cfg.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(listing(), before);

    auto fresh = storage.openForWrite(folder, "sub/new.bin", why);
    ASSERT_NE(fresh, nullptr);
    // A new file does not appear under its name before commit.
    EXPECT_FALSE(fs::exists(folder + "sub/new.bin"));
    EXPECT_TRUE(put(*fresh, "x"));
    EXPECT_TRUE(fresh->commit());
    EXPECT_EQ(read(folder + "sub/new.bin"), "x");

    // No folder to put it in, a folder in the way: refused, nothing created.
    for (const char* name : {"nodir/x", "sub", "sub/"}) {
        EXPECT_EQ(storage.openForWrite(folder, name, why), nullptr) << name;
        EXPECT_EQ(why, Refusal::Access) << name;
    }
    EXPECT_FALSE(fs::exists(folder + "nodir"));
}

TEST_F(PosixStorageTest, AFileIsSharedOnlyBetweenReadersWhateverItsSpelling)
{
    write(folder + "sub/fw.bin", "firmware");
    Refusal why = Refusal::None;
    auto reader = storage.openForRead(folder, "sub/fw.bin", why);
    ASSERT_NE(reader, nullptr);
    // A second reader is let in even though it spells the same path differently.
    auto second = storage.openForRead(folder, "./sub//fw.bin", why);
    EXPECT_NE(second, nullptr);
    for (const char* name : {"sub/fw.bin", "sub//fw.bin", "./sub/fw.bin"}) {
        EXPECT_EQ(storage.openForWrite(folder, name, why), nullptr) << name;
        EXPECT_EQ(why, Refusal::Access) << name;
    }
    // Another folder whose path leads to the same place.
    EXPECT_EQ(storage.openForWrite(root + "/srv/sub", "fw.bin", why), nullptr);
    reader.reset();
    second.reset();

    auto writer = storage.openForWrite(folder, "sub/fw.bin", why);
    ASSERT_NE(writer, nullptr);
    // While the writer is open, both a reader and a second writer are refused.
    EXPECT_EQ(storage.openForRead(folder, "sub//fw.bin", why), nullptr);
    EXPECT_EQ(why, Refusal::Access);
    EXPECT_EQ(storage.openForWrite(folder, "sub/fw.bin", why), nullptr);
    writer.reset();
    EXPECT_NE(storage.openForRead(folder, "sub/fw.bin", why), nullptr);
    // The writer was dropped without commit, so the old content remains.
    EXPECT_EQ(read(folder + "sub/fw.bin"), "firmware");

    // A file that exists only once its first upload is complete.
    auto first = storage.openForWrite(folder, "new.bin", why);
    ASSERT_NE(first, nullptr);
    // new.bin does not exist yet, but while its first upload is open a reader gets Access, not
    // NotFound.
    EXPECT_EQ(storage.openForRead(folder, "new.bin", why), nullptr);
    EXPECT_EQ(why, Refusal::Access);
}

TEST_F(PosixStorageTest, AFifoIsNotServedAndDoesNotBlock)
{
    // A plain blocking open of a FIFO for reading waits for a writer, so the test would hang
    // there. Instead, the FIFO is NotFound for reading and Access for writing.
    ASSERT_EQ(::mkfifo((folder + "pipe").c_str(), 0644), 0);
    Refusal why = Refusal::None;
    EXPECT_EQ(storage.openForRead(folder, "pipe", why), nullptr);
    EXPECT_EQ(why, Refusal::NotFound);
    EXPECT_EQ(storage.openForWrite(folder, "pipe", why), nullptr);
    EXPECT_EQ(why, Refusal::Access);
}
