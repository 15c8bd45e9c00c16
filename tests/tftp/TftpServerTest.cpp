// The server on loopback against real TFTP clients (curl, tftp-hpa) and a
// scripted UDP client for the packet-level cases; ksr4710-tftpd as a process.

#include "TransferWatch.h"
#include "VtError.h"
#include "VtTFTPServer.h"
#include "core/TftpPacket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ksr::tftp;

namespace {

// Lets the event loop run until `done` or `ms` have passed, waking at least
// every 2 ms to look at sockets the loop does not watch.
void pumpUntil(const std::function<bool()>& done, int ms)
{
    // The timer is never connected to anything; its timeout events on their own are what wake
    // WaitForMoreEvents, so `done` gets polled even while no watched socket or server timer has
    // work.
    QTimer wake;
    wake.start(2);
    QElapsedTimer t;
    t.start();
    // `done` is checked before any events are processed, so a condition that already holds returns
    // at once, and a zero `ms` runs no events at all.
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Because the condition never holds, this always waits the full `ms`, so the server's own timers
// (resends, time-outs, clearing away ended sessions) get the chance to fire.
void pumpFor(int ms) { pumpUntil([] { return false; }, ms); }

// The content depends on both the index and the seed, so files made with different seeds differ;
// for example, bytes(3, 1) gives 7, 38, 69.
std::string bytes(std::size_t size, unsigned seed = 1)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 31 + seed * 7 + i / 509) & 0xff);
    return s;
}

void writeFile(const std::string& path, const std::string& content)
{
    // The unnamed stream truncates the file and is closed at the end of this statement, so the
    // whole content is on disk before the server opens the file.
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    // A file that is missing or cannot be opened reads back as an empty string, not as an error.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// access() follows symbolic links, so a link whose target is missing counts as absent here.
bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Names in a folder, sorted.
std::vector<std::string> listing(const std::string& folder)
{
    std::vector<std::string> names;
    // directory_iterator leaves out "." and "..", so only real entries, including symbolic links
    // themselves, are listed; a missing folder makes it throw.
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Sorting makes the result comparable with a fixed vector, whatever order the directory hands
    // its entries out in.
    std::sort(names.begin(), names.end());
    return names;
}

// A TFTP client that sends what the test says, from 127.0.0.1 on a port of its own.
class ScriptedClient {
public:
    ScriptedClient()
    {
        // The socket is non-blocking, so recvfrom in receive() returns at once when nothing is
        // queued instead of freezing the event loop the server needs.
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // The port is left at zero, so bind lets the kernel pick a free port; port() can read it
        // back before anything has been sent.
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~ScriptedClient() { ::close(fd_); }

    void sendTo(uint16_t port, const Packet& p)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        ::sendto(fd_, p.data(), p.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // Replies go back to the port the last packet came from.
    void reply(const Packet& p) { sendTo(lastFrom_, p); }

    // The next datagram, letting the server run meanwhile; empty after `ms`.
    Packet receive(int ms = 2000)
    {
        // The buffer is sized for the largest datagram and trimmed afterwards to what actually
        // arrived.
        Packet p(kMaxDatagram);
        // -1 stays when nothing arrives within `ms`, which turns into an empty packet below.
        ssize_t n = -1;
        pumpUntil([&] {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            // Each poll tries to read exactly one datagram; the sender's port is recorded only on
            // success.
            n = ::recvfrom(fd_, p.data(), p.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n >= 0)
                lastFrom_ = ntohs(from.sin_port);
            return n >= 0;
        }, ms);
        // An empty packet is how callers see a time-out, as in the loops that run until
        // `p.empty()`.
        p.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        return p;
    }
    uint16_t lastFrom() const { return lastFrom_; }
    // getsockname reports the port the kernel chose in the constructor.
    uint16_t port() const
    {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.sin_port);
    }

private:
    int fd_ = -1;
    // Stays 0 until the first datagram arrives; reply() before that would send to port 0. After a
    // request it holds the session's own port, not the listening one.
    uint16_t lastFrom_ = 0;
};

uint16_t block(const Packet& p) { return blockOf(p.data(), p.size()); }
uint16_t opcode(const Packet& p) { return opcodeOf(p.data(), p.size()); }

class TftpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory and everything under it are removed when the fixture is
        // destroyed.
        ASSERT_TRUE(root.isValid());
        folder = root.path().toStdString() + "/srv";
        ::mkdir(folder.c_str(), 0755);
        server.SetBindAddress("127.0.0.1");
        // Every report is recorded. Since settle() waits until each session has reported status 0
        // (Disconnected), the tests read a session's outcome at statuses.end()[-2].
        server.SetProgressCallback([this](const VtTFTPStatus& s, uint8_t&) {
            statuses.push_back(s.Status);
            last = s;
        });
        // Port 0 lets the system choose a free port, which Port() then reads back for url() and
        // the scripted clients.
        server.Listen(folder, 0);
        port = static_cast<uint16_t>(server.Port());
    }

    std::string in(const std::string& name) const { return folder + "/" + name; }
    std::string url(const std::string& name) const
    {
        return "tftp://127.0.0.1:" + std::to_string(port) + "/" + name;
    }

    // Runs a client program to its end while the server keeps working.
    int run(const QString& program, const QStringList& args, const QByteArray& input = {})
    {
        // pumpUntil is used instead of a blocking wait, because the server lives on this thread
        // and only answers while events are processed.
        QProcess p;
        p.setProgram(program);
        p.setArguments(args);
        p.start();
        // A program that cannot be started, such as a client tool that is not installed, yields
        // -1.
        if (!p.waitForStarted())
            return -1;
        // Closing the write channel after the input gives the program end-of-file on its standard
        // input.
        if (!input.isEmpty()) {
            p.write(input);
            p.closeWriteChannel();
        }
        pumpUntil([&] { return p.state() == QProcess::NotRunning; }, 30000);
        // After 30 s the program is killed and -2 returned; a crash gives -3, so only a normal
        // exit passes its exit code through.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return -2;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
    }
    int curl(const QStringList& args)
    {
        // The 20 s limit is shorter than run()'s 30 s, so curl gives up and reports an exit code
        // before it would be killed.
        return run("curl", QStringList{"-s", "--max-time", "20"} + args);
    }
    // Waits until every session has been cleared away (status 0 reported).
    void settle() { pumpUntil([&] { return server.SessionCount() == 0; }, 5000); }

    QTemporaryDir root;
    std::string folder;
    // Before the server: its sessions report to them while it is destroyed.
    std::vector<int> statuses;
    // The whole record of the latest report, used where the byte count or the final status
    // matters.
    VtTFTPStatus last;
    VtTFTPServer server;
    uint16_t port = 0;
};

}  // namespace

TEST_F(TftpServerTest, CurlGetsAndPutsByteIdenticalFiles)
{
    // 511, 512 and 513 straddle one block: 512 bytes need a second, empty DATA block to end the
    // transfer, and 0 bytes need a single empty block. 1 << 20 is 2048 full blocks and a final
    // empty one.
    for (std::size_t size : {0u, 511u, 512u, 513u, 1u << 20}) {
        const std::string name = "f" + std::to_string(size);
        const std::string content = bytes(size, static_cast<unsigned>(size));
        writeFile(in(name), content);
        const std::string got = root.path().toStdString() + "/got";
        EXPECT_EQ(curl({"-o", QString::fromStdString(got), QString::fromStdString(url(name))}), 0) << size;
        EXPECT_TRUE(readFile(got) == content) << size;
        settle();
        // The last report is the status 0 (Disconnected) raised when the session is cleared away,
        // and it still carries the byte count.
        EXPECT_EQ(last.Status, VtTFTP::Disconnected);
        EXPECT_EQ(last.TotalBytes, static_cast<int64_t>(size));
        EXPECT_EQ(statuses.end()[-2], VtTFTP::Success) << size;

        const std::string src = root.path().toStdString() + "/src";
        writeFile(src, content);
        // The upload goes to a new name, so the served file and the uploaded one are checked
        // separately.
        EXPECT_EQ(curl({"-T", QString::fromStdString(src), QString::fromStdString(url("up" + name))}), 0) << size;
        settle();
        EXPECT_TRUE(readFile(in("up" + name)) == content) << size;
        EXPECT_EQ(statuses.end()[-2], VtTFTP::Success) << size;
    }
}

TEST_F(TftpServerTest, TftpHpaClientGetsAndPutsInBinaryMode)
{
    const std::string content = bytes(3000, 5);
    writeFile(in("cfg.bin"), content);
    const std::string got = root.path().toStdString() + "/cfg.got";
    const QString host = "127.0.0.1";
    // tftp-hpa takes host and port as arguments and runs the command given after -c. Binary mode
    // requests octet transfers, so the bytes must arrive unchanged.
    EXPECT_EQ(run("tftp", {"-m", "binary", host, QString::number(port), "-c", "get", "cfg.bin",
                           QString::fromStdString(got)}), 0);
    EXPECT_TRUE(readFile(got) == content);
    EXPECT_EQ(run("tftp", {"-m", "binary", host, QString::number(port), "-c", "put",
                           QString::fromStdString(got), "back.bin"}), 0);
    settle();
    EXPECT_TRUE(readFile(in("back.bin")) == content);
}

TEST_F(TftpServerTest, MissingFileAndMissingFolderAreRefused)
{
    ScriptedClient c;
    ::mkdir(in("sub").c_str(), 0755);
    // A directory named in a read request is answered like a missing file.
    for (const char* name : {"absent.bin", "sub"}) {
        c.sendTo(port, makeRequest(RRQ, name));
        EXPECT_EQ(c.receive(), makeError(ErrNotFound)) << name;
        settle();
        EXPECT_EQ(statuses.end()[-2], VtTFTP::FileNotFound) << name;
    }

    // A write into a subfolder that does not exist is refused as an access violation, and the
    // subfolder is not created (checked below).
    c.sendTo(port, makeRequest(WRQ, "nodir/x.bin"));
    EXPECT_EQ(c.receive(), makeError(ErrAccess));
    settle();
    EXPECT_EQ(statuses.end()[-2], VtTFTP::AccessViolation);
    EXPECT_FALSE(exists(in("nodir")));
}

TEST_F(TftpServerTest, TraversalNamesAreRefusedAndNothingOutsideIsTouched)
{
    const std::string outside = root.path().toStdString() + "/x";
    // Parent steps, a nested parent step, an absolute path and a backslash form are each tried as
    // both a read and a write request.
    for (const char* name : {"../x", "a/../../x", "/etc/passwd", "..\\x"}) {
        for (int kind : {RRQ, WRQ}) {
            ScriptedClient c;
            c.sendTo(port, makeRequest(kind, name));
            EXPECT_EQ(c.receive(), makeError(ErrAccess)) << name << " " << kind;
            settle();
            EXPECT_EQ(statuses.end()[-2], VtTFTP::AccessViolation) << name;
        }
    }
    EXPECT_FALSE(exists(outside));
    // The backslash name must not be stored verbatim as a file in the folder either.
    EXPECT_FALSE(exists(folder + "/..\\x"));
}

TEST_F(TftpServerTest, SilentClientGetsTheBlockThreeTimesThenTimeOut)
{
    // The time-out and retry count are limits passed to the server; the loop below counts the
    // copies of block 2 they produce.
    server.SetLimits(/*timeOut=*/5, /*retries=*/3);
    writeFile(in("f"), bytes(1500));
    ScriptedClient c;
    c.sendTo(port, makeRequest(RRQ, "f"));
    EXPECT_EQ(block(c.receive()), 1);
    c.reply(makeAck(1));
    int sends = 0;
    // The first copy of block 2 may take up to 2 s; after that, 300 ms of silence ends the loop.
    // With 1500 bytes, block 2 is full, so a third block is still due and the transfer cannot have
    // ended.
    for (Packet p = c.receive(); !p.empty(); p = c.receive(300)) {
        EXPECT_EQ(opcode(p), DATA);
        EXPECT_EQ(block(p), 2);
        ++sends;
    }
    // Exactly three copies of block 2 arrive before the session gives up and reports Timeout.
    EXPECT_EQ(sends, 3);
    settle();
    EXPECT_EQ(statuses.end()[-2], VtTFTP::Timeout);
}

TEST_F(TftpServerTest, RepeatedAcksAndRepeatedRequestsAreIgnored)
{
    const std::string content = bytes(1100);
    writeFile(in("f"), content);
    ScriptedClient c;
    c.sendTo(port, makeRequest(RRQ, "f"));
    // Both requests come from the same client port, so the server must treat the second as the
    // same transfer rather than start another session.
    c.sendTo(port, makeRequest(RRQ, "f"));  // the same request again, same port
    Packet d1 = c.receive();
    EXPECT_EQ(block(d1), 1);
    // 150 ms of silence is taken to mean no second session sent its own block 1.
    EXPECT_TRUE(c.receive(150).empty());  // no second session answered
    EXPECT_EQ(server.SessionCount(), 1u);
    EXPECT_EQ(server.Request().SessionNumber, 0);

    c.reply(makeAck(1));
    Packet d2 = c.receive();
    EXPECT_EQ(block(d2), 2);
    // Stale ACKs for block 1 arrive after block 2 went out; they must not make the server send
    // block 2 again.
    c.reply(makeAck(1));
    c.reply(makeAck(1));
    EXPECT_TRUE(c.receive(150).empty());
    c.reply(makeAck(2));
    Packet d3 = c.receive();
    EXPECT_EQ(block(d3), 3);
    c.reply(makeAck(3));
    settle();
    EXPECT_EQ(statuses.end()[-2], VtTFTP::Success);
    std::string got;
    // 1100 bytes arrive as 512 + 512 + 76; each payload follows the 4-byte opcode and block
    // header.
    for (const Packet* p : {&d1, &d2, &d3})
        got.append(p->begin() + 4, p->end());
    EXPECT_EQ(got, content);
}

TEST_F(TftpServerTest, PacketFromAForeignPortGetsUnknownTransferId)
{
    const std::string content = bytes(700);
    writeFile(in("f"), content);
    ScriptedClient device, stranger;
    device.sendTo(port, makeRequest(RRQ, "f"));
    Packet d1 = device.receive();
    // The stranger sends to the session's port, which the device learned from block 1, so the
    // session sees a packet from a foreign port. The error reply must not end the device's
    // transfer.
    stranger.sendTo(device.lastFrom(), makeAck(1));
    EXPECT_EQ(stranger.receive(), makeError(ErrUnknownTid));
    device.reply(makeAck(1));
    Packet d2 = device.receive();
    EXPECT_EQ(block(d2), 2);
    device.reply(makeAck(2));
    settle();
    EXPECT_EQ(statuses.end()[-2], VtTFTP::Success);
    EXPECT_EQ(std::string(d1.begin() + 4, d1.end()) + std::string(d2.begin() + 4, d2.end()), content);
}

TEST_F(TftpServerTest, SecondListenOnlyChangesTheFolder)
{
    const std::string other = root.path().toStdString() + "/other";
    ::mkdir(other.c_str(), 0755);
    writeFile(other + "/o.bin", "from other");
    // The port asked for always differs from the current one, so the check that Port() is
    // unchanged means something.
    server.Listen(other, port == 60000 ? 60001 : 60000);
    EXPECT_EQ(server.Port(), port);
    // The folder is reported with a trailing slash added.
    EXPECT_EQ(server.Folder(), other + "/");
    const std::string got = root.path().toStdString() + "/o.got";
    EXPECT_EQ(curl({"-o", QString::fromStdString(got), QString::fromStdString(url("o.bin"))}), 0);
    EXPECT_EQ(readFile(got), "from other");
}

TEST_F(TftpServerTest, BusyPortRaisesAndTheEnvironmentPicksTheWellKnownPort)
{
    VtTFTPServer second;
    second.SetBindAddress("127.0.0.1");
    try {
        // Binding a port the fixture's server already holds must throw instead of leaving a
        // half-started server.
        second.Listen(folder, port);
        ADD_FAILURE() << "bound a port in use";
    } catch (const VtException& e) {
        EXPECT_EQ(e.code(), -1109);
        EXPECT_STREQ(e.what(), "(VtTFTP) Fail to open socket!Please check if the network is ready.");
    }
    // After the failure the second server is not listening.
    EXPECT_FALSE(second.Listening());

    // Other processes on this machine may hold any fixed number: take one
    // the kernel just handed out and gave back.
    int freePort = ScriptedClient().port();
    ::setenv("KSR4710_TFTP_PORT", std::to_string(freePort).c_str(), 1);
    // Listen without a port reads KSR4710_TFTP_PORT. The variable is removed right after, so later
    // tests do not inherit it.
    VtTFTPServer third;
    third.SetBindAddress("127.0.0.1");
    third.Listen(folder);
    ::unsetenv("KSR4710_TFTP_PORT");
    EXPECT_EQ(third.Port(), freePort);
}

TEST_F(TftpServerTest, StopWaitsForRunningSessions)
{
    writeFile(in("f"), bytes(600));
    ScriptedClient c;
    c.sendTo(port, makeRequest(RRQ, "f"));
    EXPECT_EQ(block(c.receive()), 1);
    c.reply(makeAck(1));
    EXPECT_EQ(block(c.receive()), 2);
    c.reply(makeAck(2));
    // The last ACK for the 600-byte file (512 + 88) was just sent. Stop() returns only after the
    // session has taken it, cleared the session away and reported Success.
    server.Stop();
    EXPECT_EQ(server.SessionCount(), 0u);
    EXPECT_FALSE(server.Listening());
    // The outcome is at end()[-2] because clearing the session away appended status 0 after it.
    EXPECT_EQ(statuses.end()[-2], VtTFTP::Success);
}

TEST_F(TftpServerTest, AFileInUseIsNotWrittenByAnotherSessionAndItsTransferCompletes)
{
    const std::string content = bytes(2000, 3);
    writeFile(in("fw.bin"), content);
    const std::string src = root.path().toStdString() + "/src";
    writeFile(src, bytes(700, 9));

    // The device is fetching fw.bin when another client tries to replace it.
    ScriptedClient device;
    device.sendTo(port, makeRequest(RRQ, "fw.bin"));
    Packet p = device.receive();
    ASSERT_EQ(block(p), 1);
    // curl reports the TFTP access violation (ERROR 2) as its exit code 69.
    EXPECT_EQ(curl({"--tftp-no-options", "-T", QString::fromStdString(src), QString::fromStdString(url("fw.bin"))}),
              69);
    ScriptedClient other;
    // A scripted write request to the same file gets the same refusal that curl turned into exit
    // code 69.
    other.sendTo(port, makeRequest(WRQ, "fw.bin"));
    EXPECT_EQ(other.receive(), makeError(ErrAccess));
    // The two refused sessions are cleared away, leaving only the device's read.
    pumpUntil([&] { return server.SessionCount() == 1; }, 2000);
    // One refusal for curl's upload and one for the scripted client.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), VtTFTP::AccessViolation), 2);

    std::string got;
    while (!p.empty()) {
        got.append(p.begin() + 4, p.end());
        // A DATA packet shorter than 516 bytes ends the transfer; 2000 bytes arrive as three full
        // blocks and one of 464.
        const bool last = p.size() < 4 + kBlockSize;
        device.reply(makeAck(block(p)));
        // After the final ACK nothing more is expected, so the loop stops without waiting for a
        // time-out.
        p = last ? Packet{} : device.receive();
    }
    settle();
    EXPECT_EQ(got, content);
    EXPECT_EQ(readFile(in("fw.bin")), content);
    EXPECT_EQ(statuses.end()[-2], VtTFTP::Success);

    // While the device uploads a file, nobody reads it or writes it.
    const std::string upload = bytes(900, 4);
    device.sendTo(port, makeRequest(WRQ, "log.txt"));
    // ACK 0 is the server's answer to a write request; the first data block is numbered 1.
    EXPECT_EQ(device.receive(), makeAck(0));
    device.reply(makeData(1, reinterpret_cast<const uint8_t*>(upload.data()), 512));
    EXPECT_EQ(device.receive(), makeAck(1));
    const std::string got2 = root.path().toStdString() + "/got2";
    // Once block 1 of the upload is acknowledged, the file counts as in use, so reading it through
    // curl fails as well.
    EXPECT_EQ(curl({"--tftp-no-options", "-o", QString::fromStdString(got2), QString::fromStdString(url("log.txt"))}),
              69);
    for (int kind : {RRQ, WRQ}) {
        ScriptedClient c;
        c.sendTo(port, makeRequest(kind, "log.txt"));
        EXPECT_EQ(c.receive(), makeError(ErrAccess)) << kind;
    }
    // The second block carries the remaining 388 bytes; being short, it ends the upload.
    device.reply(makeData(2, reinterpret_cast<const uint8_t*>(upload.data()) + 512, upload.size() - 512));
    EXPECT_EQ(device.receive(), makeAck(2));
    settle();
    EXPECT_EQ(readFile(in("log.txt")), upload);
}

// A callback that opens a message box runs a nested event loop, in which the
// timer clears ended sessions away and other sockets are served. Sessions on
// the stack must survive it (the sanitizer build reports any use after free).
TEST_F(TftpServerTest, ProgressCallbackRunningANestedEventLoopBreaksNothing)
{
    server.SetLimits(/*timeOut=*/5, /*retries=*/3);
    int nestedLoops = 0;
    // This callback replaces the fixture's, so the nested loops run inside the server's reporting
    // path.
    server.SetProgressCallback([&](const VtTFTPStatus& s, uint8_t&) {
        statuses.push_back(s.Status);
        // Transferring reports after the first 512 bytes return at once; every other report runs a
        // 45 ms nested loop.
        if (s.Status == VtTFTP::Transferring && s.TotalBytes > 512)
            return;
        ++nestedLoops;
        QEventLoop box;
        // The single-shot timer is owned by `box`, so it quits that loop and no other.
        QTimer::singleShot(45, &box, &QEventLoop::quit);
        box.exec();
    });
    const std::string content = bytes(1500, 6);
    writeFile(in("a.bin"), content);
    const std::string got = root.path().toStdString() + "/got";
    const std::string src = root.path().toStdString() + "/src";
    writeFile(src, content);
    EXPECT_EQ(curl({"-o", QString::fromStdString(got), QString::fromStdString(url("a.bin"))}), 0);
    EXPECT_EQ(curl({"-T", QString::fromStdString(src), QString::fromStdString(url("b.bin"))}), 0);
    // A client that goes silent: its time-out is reported from the timer.
    ScriptedClient silent;
    silent.sendTo(port, makeRequest(WRQ, "c.bin"));
    EXPECT_EQ(silent.receive(), makeAck(0));
    settle();
    EXPECT_EQ(readFile(got), content);
    EXPECT_EQ(readFile(in("b.bin")), content);
    // The silent upload timed out before its first DATA block, and no c.bin appears in the folder.
    EXPECT_FALSE(exists(in("c.bin")));
    // One Success for curl's download and one for its upload; the silent client adds the Timeout.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), VtTFTP::Success), 2);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), VtTFTP::Timeout), 1);
    // One Disconnected per session: download, upload and the silent one.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), VtTFTP::Disconnected), 3);
    EXPECT_GE(nestedLoops, 9);
}

TEST_F(TftpServerTest, LinksInTheFolderAreNeitherServedNorWrittenThrough)
{
    const std::string outside = root.path().toStdString() + "/outside";
    ::mkdir(outside.c_str(), 0755);
    // Three kinds of link: one to a file outside, one to a folder outside, and one whose target
    // does not exist yet.
    writeFile(outside + "/secret", "not for the device");
    ::symlink((outside + "/secret").c_str(), in("lfile").c_str());
    ::symlink(outside.c_str(), in("ldir").c_str());
    ::symlink((outside + "/new").c_str(), in("dangling").c_str());
    // "ldir/secret" reaches the outside file through a linked folder rather than through a linked
    // file.
    for (const char* name : {"lfile", "ldir/secret", "dangling"}) {
        for (int kind : {RRQ, WRQ}) {
            ScriptedClient c;
            c.sendTo(port, makeRequest(kind, name));
            EXPECT_EQ(c.receive(), makeError(ErrAccess)) << name << " " << kind;
            settle();
            EXPECT_EQ(statuses.end()[-2], VtTFTP::AccessViolation) << name << " " << kind;
        }
    }
    const std::string got = root.path().toStdString() + "/got";
    const std::string src = root.path().toStdString() + "/src";
    writeFile(src, "overwritten");
    // curl reports each refusal as exit code 69, as in the test for files in use.
    EXPECT_EQ(curl({"--tftp-no-options", "-o", QString::fromStdString(got), QString::fromStdString(url("lfile"))}),
              69);
    EXPECT_EQ(curl({"--tftp-no-options", "-T", QString::fromStdString(src), QString::fromStdString(url("ldir/secret"))}),
              69);
    EXPECT_EQ(curl({"--tftp-no-options", "-T", QString::fromStdString(src), QString::fromStdString(url("dangling"))}),
              69);
    settle();
    EXPECT_EQ(readFile(outside + "/secret"), "not for the device");
    // No file named "new" appeared outside, so the dangling link was not written through.
    EXPECT_EQ(listing(outside), std::vector<std::string>{"secret"});
    // The folder holds only the three links, so refused writes leave nothing of their own behind.
    EXPECT_EQ(listing(folder), (std::vector<std::string>{"dangling", "ldir", "lfile"}));
}

TEST_F(TftpServerTest, AnUploadCutOffMidTransferLeavesThePreviousFile)
{
    server.SetLimits(/*timeOut=*/5, /*retries=*/3);
    // 1800 bytes are 512 + 512 + 512 + 264, so two acknowledged blocks leave the upload
    // unfinished.
    const std::string previous = bytes(1800, 7), next = bytes(1800, 8);
    writeFile(in("cfg.bin"), previous);
    const auto* data = reinterpret_cast<const uint8_t*>(next.data());
    ScriptedClient device;
    device.sendTo(port, makeRequest(WRQ, "cfg.bin"));
    EXPECT_EQ(device.receive(), makeAck(0));
    device.reply(makeData(1, data, 512));
    EXPECT_EQ(device.receive(), makeAck(1));
    device.reply(makeData(2, data + 512, 512));
    EXPECT_EQ(device.receive(), makeAck(2));
    // Even with two blocks acknowledged, the file still holds its old content; the new bytes are
    // kept elsewhere until the upload ends.
    EXPECT_EQ(readFile(in("cfg.bin")), previous);
    // The cable is pulled here.
    settle();
    EXPECT_EQ(statuses.end()[-2], VtTFTP::Timeout);
    EXPECT_EQ(readFile(in("cfg.bin")), previous);
    // Nothing of the failed upload remains in the folder.
    EXPECT_EQ(listing(folder), std::vector<std::string>{"cfg.bin"});

    // A complete upload replaces it.
    const std::string src = root.path().toStdString() + "/src";
    writeFile(src, next);
    EXPECT_EQ(curl({"-T", QString::fromStdString(src), QString::fromStdString(url("cfg.bin"))}), 0);
    settle();
    EXPECT_EQ(readFile(in("cfg.bin")), next);
    // The replacement also leaves nothing beside the file.
    EXPECT_EQ(listing(folder), std::vector<std::string>{"cfg.bin"});
}

// The watch the screens' transfer bars follow, on a download at full speed:
// thousands of block reports, never two updates within 100 ms, bytes that
// only grow, then the whole file and, after a moment, nothing to show.
TEST_F(TftpServerTest, WatchHandsOnAtMostOneUpdateATenthOfASecond)
{
    // The server is the watch's parent, so the watch is deleted with the fixture's server.
    auto* watch = new TransferWatch(&server);
    // This callback replaces the fixture's, so `statuses` stays empty in this test.
    server.SetProgressCallback(watch->callback());
    int reports = 0;
    // Follow sees every raw report, before the watch thins them out into updates.
    watch->Follow = [&](const VtTFTPStatus&) { ++reports; };
    std::vector<std::pair<std::chrono::steady_clock::time_point, TransferWatch::State>> updates;
    QObject::connect(watch, &TransferWatch::changed, [&](const TransferWatch::State& state) {
        updates.emplace_back(std::chrono::steady_clock::now(), state);
    });
    // 8 MiB is 16384 full blocks plus a final empty one, hence more than 16384 reports.
    const std::string content = bytes(8 << 20);
    writeFile(in("big.bin"), content);

    ASSERT_EQ(curl({"--tftp-no-options", "-o", root.path() + "/got.bin", QString::fromStdString(url("big.bin"))}), 0);
    // The watch goes back to Idle a while after the end; that update is the last one expected.
    pumpUntil([&] { return !updates.empty() && updates.back().second.phase == TransferWatch::Phase::Idle; }, 3000);
    settle();
    // `reports` is a local that the watch, living as long as the server, would otherwise still
    // point at after the test returns.
    watch->Follow = nullptr;

    // The message names the reason for the bound: each block produces a report.
    EXPECT_GT(reports, 16384) << "a report per block";
    ASSERT_GE(updates.size(), 3u);
    // The times are taken in the handler, a little after the watch's own
    // check of the spacing, and that little varies (by a microsecond on a
    // quiet machine, more under load); without the spacing the updates
    // would come a block apart, microseconds.
    for (std::size_t i = 1; i < updates.size(); ++i) {
        EXPECT_GE(updates[i].first - updates[i - 1].first, std::chrono::milliseconds(90)) << i;
        EXPECT_GE(updates[i].second.bytes, updates[i - 1].second.bytes) << i;
    }
    // The final update is the Idle one, so the Succeeded state is the one before it.
    const TransferWatch::State& done = updates.end()[-2].second;
    EXPECT_EQ(done.phase, TransferWatch::Phase::Succeeded);
    EXPECT_EQ(done.fileName, "big.bin");
    EXPECT_EQ(done.bytes, static_cast<int64_t>(content.size()));
    EXPECT_EQ(done.size, static_cast<int64_t>(content.size()));
    // permille() of a finished file is 1000.
    EXPECT_EQ(done.permille(), 1000);
    EXPECT_FALSE(done.stalled);
}

// A peer that stops acknowledging is stalled once the time-out has passed
// without progress, no longer when it acknowledges again, and when it stops
// for good the failure stays shown.
TEST_F(TftpServerTest, WatchTellsAStalledTransferFromAMovingAndAFailedOne)
{
    // The test relies on these limits so that block 1 is sent again within the 250 ms below, and
    // the session fails within the 3 s wait later on.
    server.SetLimits(/*timeOut=*/10, /*retries=*/3);
    auto* watch = new TransferWatch(&server);
    server.SetProgressCallback(watch->callback());
    std::vector<TransferWatch::State> updates;
    QObject::connect(watch, &TransferWatch::changed,
                     [&](const TransferWatch::State& state) { updates.push_back(state); });
    // 2000 bytes need four blocks, so the transfer is still running when the client stops
    // acknowledging after block 2.
    writeFile(in("f.bin"), bytes(2000));
    ScriptedClient c;
    c.sendTo(port, makeRequest(RRQ, "f.bin"));
    ASSERT_EQ(block(c.receive()), 1);

    // No ACK is sent during this wait, so the watch sees the time-out pass without progress.
    pumpFor(250);  // block 1 goes again meanwhile
    EXPECT_TRUE(watch->state().stalled);
    EXPECT_EQ(watch->state().phase, TransferWatch::Phase::Running);
    c.reply(makeAck(1));
    Packet p;
    // Resent copies of block 1 may still be queued; they are skipped until block 2 arrives.
    do
        p = c.receive();
    while (!p.empty() && block(p) != 2);
    EXPECT_FALSE(watch->state().stalled) << "data moves again";

    // No further ACK is sent, so the session runs out of retries and the watch turns to Failed.
    pumpUntil([&] { return !updates.empty() && updates.back().phase == TransferWatch::Phase::Failed; }, 3000);
    // The extra wait shows that Failed is not replaced by Idle, unlike Succeeded in the test
    // above.
    pumpFor(500);
    settle();
    ASSERT_FALSE(updates.empty());
    EXPECT_TRUE(std::any_of(updates.begin(), updates.end(), [](const auto& u) { return u.stalled; }));
    const TransferWatch::State& failed = updates.back();
    EXPECT_EQ(failed.phase, TransferWatch::Phase::Failed) << "stays until the next transfer";
    EXPECT_EQ(failed.statusText, "(VtTFTP) Timeout!");
    // Both blocks that were sent count, 512 each, though only block 1 was acknowledged.
    EXPECT_EQ(failed.bytes, 1024);
    EXPECT_EQ(failed.size, 2000);
    // 1024 * 1000 / 2000 = 512.
    EXPECT_EQ(failed.permille(), 512);
}

TEST(TftpDaemon, StopsOnSigtermAndSigint)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.path().toStdString() + "/f.bin", "served");
    for (int signal : {SIGTERM, SIGINT}) {
        QProcess daemon;
        // Port 0 leaves the choice to the system; the daemon reports the port it got in its first
        // line of output.
        daemon.start(KSR_TFTPD_PROGRAM, {"--folder", folder.path(), "--port", "0"});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(daemon.waitForReadyRead(5000));
        const QString banner = QString::fromUtf8(daemon.readLine());
        // Takes the text after the first colon up to the next one, then cuts it at the first
        // comma.
        const QString port = banner.section(':', 1).section(',', 0, 0);
        ASSERT_TRUE(banner.startsWith("listening on 127.0.0.1:")) << banner.toStdString();
        const QString got = folder.path() + "/got";
        // QProcess::execute blocks this thread, which is safe here because the server runs in its
        // own process.
        EXPECT_EQ(QProcess::execute("curl", {"-s", "--max-time", "20", "-o", got,
                                             "tftp://127.0.0.1:" + port + "/f.bin"}), 0);
        EXPECT_EQ(readFile(got.toStdString()), "served");
        ::kill(static_cast<pid_t>(daemon.processId()), signal);
        EXPECT_TRUE(daemon.waitForFinished(5000)) << signal;
        // A normal exit with code 0 shows the daemon caught the signal and shut down, rather than
        // being killed by it.
        EXPECT_EQ(daemon.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(daemon.exitCode(), 0) << signal;
    }
}
