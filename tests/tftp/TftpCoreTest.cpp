// The transfer machine driven packet by packet over files in memory, the
// codec, the name confinement, the server's session list under re-entry and
// the server address choice.

#include "MemoryStorage.h"
#include "ServerAddress.h"
#include "SessionList.h"
#include "TftpPath.h"
#include "TftpTransfer.h"

#include <functional>

#include <gtest/gtest.h>

using namespace ksr::tftp;

namespace {

// Two endpoints that differ only in port: the second stands for a source other than the transfer's
// peer.
const Endpoint kPeer{0x7f000001, 40000};
const Endpoint kStranger{0x7f000001, 40001};

// i*7 alone repeats every 256 bytes, which would make all 512-byte blocks equal; the i/251 term
// shifts later bytes (v[251] is 222), so a block delivered twice or out of order changes the
// content.
std::vector<uint8_t> pattern(std::size_t size)
{
    std::vector<uint8_t> v(size);
    for (std::size_t i = 0; i < size; ++i)
        v[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return v;
}

// Only kind, name and time-out are set; the rest keep VtTFTPStatus's defaults.
VtTFTPStatus request(int kind, const std::string& name, int timeOut = 5)
{
    VtTFTPStatus r;
    r.Kind = kind;
    r.FileName = name;
    r.TimeOut = timeOut;
    return r;
}

// One transfer with a clock the test moves by hand; each step passes through note, so reports
// holds the statuses in the order the transfer announced them.
struct Machine {
    MemoryStorage own;
    // Refers to own by default, or to a storage shared with other machines so that file claims
    // between transfers come into play.
    MemoryStorage& storage;
    std::unique_ptr<TftpTransfer> t;
    std::vector<int> reports;
    int64_t now = 1000;

    // A transfer on storage of its own, or on one it shares with others.
    Machine() : storage(own) {}
    explicit Machine(MemoryStorage& shared) : storage(shared) {}

    void create(int kind, const std::string& name, int timeOut = 5, int retries = 3)
    {
        // Every transfer works under the folder "dir/" with kPeer as its peer, so its file is
        // "dir/<name>" in storage.
        t = std::make_unique<TftpTransfer>(request(kind, name, timeOut), "dir/", kPeer, retries, storage);
    }
    Step note(Step s)
    {
        // Only steps flagged as reported are recorded; ignored packets leave reports unchanged.
        if (s.reported)
            reports.push_back(t->record().Status);
        return s;
    }
    Step start() { return note(t->start(now)); }
    Step send(const Packet& p, Endpoint from = kPeer) { return note(t->receive(p.data(), p.size(), from, now)); }
    Step tick() { return note(t->tick(now)); }
};

// Checks that the step sent exactly one packet and returns it; an empty step yields an empty
// packet so the test can go on after the failure.
Packet only(const Step& s)
{
    EXPECT_EQ(s.sends.size(), 1u);
    return s.sends.empty() ? Packet{} : s.sends[0].bytes;
}

// Plays a well-behaved client that got `p` (DATA) and fetches the rest;
// returns what it received and the number of DATA packets.
std::pair<std::vector<uint8_t>, std::size_t> downloadFrom(Machine& m, Packet p)
{
    std::vector<uint8_t> got;
    std::size_t blocks = 0;
    // Acknowledges each DATA block by its own number until the machine sends nothing more; the
    // payload is whatever follows the 4-byte opcode and block header.
    for (;;) {
        EXPECT_EQ(opcodeOf(p.data(), p.size()), DATA);
        ++blocks;
        got.insert(got.end(), p.begin() + 4, p.end());
        Step s = m.send(makeAck(blockOf(p.data(), p.size())));
        if (s.sends.empty())
            break;
        p = only(s);
    }
    return {got, blocks};
}

// For a read, start sends block 1, which the client loop takes from there.
std::pair<std::vector<uint8_t>, std::size_t> download(Machine& m) { return downloadFrom(m, only(m.start())); }

}  // namespace

TEST(TftpStatus, CodesMapToTheirTexts)
{
    // Known codes map to fixed texts; codes outside the table, above 3 or in the negative range
    // around it, give an empty string.
    EXPECT_STREQ(VtTFTP::statusText(3), "(VtTFTP) Success to transfer file.");
    EXPECT_STREQ(VtTFTP::statusText(0), "(VtTFTP) A TFTP session is disconnected...");
    EXPECT_STREQ(VtTFTP::statusText(-1101), "(VtTFTP) Undefined error:");
    EXPECT_STREQ(VtTFTP::statusText(-1109), "(VtTFTP) Fail to open socket!Please check if the network is ready.");
    EXPECT_STREQ(VtTFTP::statusText(-1114), "(VtTFTP) Transfer has been canceled.");
    for (int outside : {4, -1, -1100, -1115})
        EXPECT_STREQ(VtTFTP::statusText(outside), "") << outside;
    // A fresh record starts as -1111 with its matching text.
    VtTFTPStatus defaults;
    EXPECT_EQ(defaults.Status, -1111);
    EXPECT_EQ(defaults.StatusText, "(VtTFTP) Socket is not ready!");
}

TEST(TftpPacket, RequestsIgnoreOptionsAndToleratesMissingTerminators)
{
    Packet p = makeRequest(RRQ, "fw.bin", "octet");
    // Option pairs after the mode are ignored; the literal carries an extra NUL of its own, hence
    // sizeof - 1.
    const char opts[] = "blksize\0" "1468\0";
    p.insert(p.end(), opts, opts + sizeof opts - 1);
    Request r;
    ASSERT_TRUE(parseRequest(p.data(), p.size(), r));
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.fileName, "fw.bin");
    EXPECT_EQ(r.mode, "octet");

    // Kind 2 with a name that has no terminator: the name runs to the end of the packet and the
    // mode is empty.
    const uint8_t unterminated[] = {0, 2, 'a', 'b', 'c'};
    ASSERT_TRUE(parseRequest(unterminated, sizeof unterminated, r));
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.fileName, "abc");
    EXPECT_EQ(r.mode, "");

    // A DATA packet is not a request, and three bytes are too short to hold one.
    const uint8_t data[] = {0, 3, 0, 1};
    const uint8_t tiny[] = {0, 1, 'a'};
    EXPECT_FALSE(parseRequest(data, sizeof data, r));
    EXPECT_FALSE(parseRequest(tiny, sizeof tiny, r));
    // An error packet is the opcode, the error code in two bytes, and an empty message with its
    // terminator.
    EXPECT_EQ(makeError(ErrNotFound), (Packet{0, 5, 0, 1, 0}));
}

TEST(TftpPath, NamesStayInsideTheFolder)
{
    struct Case { const char* name; bool allowed; };
    const Case cases[] = {
        {"fw.bin", true}, {"sub/fw.bin", true}, {"a..b", true}, {"..a", true},
        {"", false}, {"/etc/passwd", false}, {"../x", false}, {"a/../../x", false},
        {"..", false}, {"a/..", false}, {"..\\x", false}, {"a\\b", false},
        {"a\x01" "b", false}, {"a\nb", false}, {"a\x7f", false},
    };
    // Allowed names are joined to the folder unchanged; refused are empty names, absolute paths,
    // any ".." component, backslashes and control characters, while ".." inside a longer component
    // is accepted.
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(confinedPath("srv/", c.name, path), c.allowed) << c.name;
        if (c.allowed)
            EXPECT_EQ(path, std::string("srv/") + c.name);
    }
    // An empty folder stays empty; otherwise exactly one trailing "/" is kept, and a trailing
    // backslash becomes "/".
    EXPECT_EQ(folderWithSeparator(""), "");
    EXPECT_EQ(folderWithSeparator("/x"), "/x/");
    EXPECT_EQ(folderWithSeparator("/x/"), "/x/");
    EXPECT_EQ(folderWithSeparator("/x\\"), "/x/");
}

TEST(TftpTransfer, ReadsDeliverTheFileWithAnEmptyBlockAfterAFullLastOne)
{
    struct Case { std::size_t size; std::size_t blocks; };
    // Blocks hold 512 bytes and a short block ends a read, so a size that is a multiple of 512
    // needs a final empty block: 0 bytes take 1 block, 512 take 2, and 5000 take 10 (nine full
    // blocks of 4608 bytes, then 392).
    for (Case c : {Case{0, 1}, Case{511, 1}, Case{512, 2}, Case{513, 2}, Case{1024, 3}, Case{5000, 10}}) {
        Machine m;
        m.storage.files["dir/f"] = pattern(c.size);
        m.create(TFTP_READ, "f");
        auto [got, blocks] = download(m);
        EXPECT_EQ(got, pattern(c.size)) << c.size;
        EXPECT_EQ(blocks, c.blocks) << c.size;
        EXPECT_EQ(m.reports.back(), VtTFTP::Success) << c.size;
        EXPECT_EQ(m.t->record().TotalBytes, static_cast<int64_t>(c.size));
        EXPECT_EQ(m.t->record().FileSize, static_cast<int64_t>(c.size)) << "a read knows its file's size";
        EXPECT_FALSE(m.t->fileOpen());
    }
}

TEST(TftpTransfer, RepeatedAndStrayAcksGetNoReply)
{
    Machine m;
    m.storage.files["dir/f"] = pattern(1500);
    m.create(TFTP_READ, "f");
    m.start();
    // ACK 1 brings block 2, so block 2 is the one now awaiting its ACK.
    Packet data2 = only(m.send(makeAck(1)));
    EXPECT_EQ(blockOf(data2.data(), data2.size()), 2);
    const std::size_t reportsBefore = m.reports.size();
    // A repeated ACK 1, ACK 0, and ACKs for blocks not yet sent all get no reply.
    for (uint16_t stale : {1, 0, 3, 9})
        EXPECT_TRUE(m.send(makeAck(stale)).sends.empty()) << stale;
    EXPECT_TRUE(m.send(Packet{0, 3, 0, 2}).sends.empty());  // DATA to a read session
    EXPECT_TRUE(m.send(Packet{0, 4, 0}).sends.empty());     // short
    EXPECT_EQ(m.reports.size(), reportsBefore);
    // The ignored packets left the transfer waiting for ACK 2, which brings block 3.
    Packet data3 = only(m.send(makeAck(2)));
    EXPECT_EQ(blockOf(data3.data(), data3.size()), 3);
}

TEST(TftpTransfer, SilentPeerGetsTheBlockThreeTimesThenTimeOut)
{
    Machine m;
    m.storage.files["dir/f"] = pattern(2000);
    m.create(TFTP_READ, "f", /*timeOut=*/5);
    m.start();
    Packet data2 = only(m.send(makeAck(1)));
    // With a time-out of 5 the transfer resends every 50 clock units, so 49 units later nothing is
    // sent yet.
    m.now += 49;
    EXPECT_TRUE(m.tick().sends.empty());
    // Each expiry resends the same block 2 and counts a retry; RetriesUsed reads 2 and then 3, so
    // the first send already counts as 1.
    for (int resend = 2; resend <= 3; ++resend) {
        m.now += 50;
        EXPECT_EQ(only(m.tick()), data2);
        EXPECT_EQ(m.t->record().RetriesUsed, resend);
    }
    // With the 3 retries used, the next expiry sends nothing and fails the transfer with a Timeout
    // status.
    m.now += 50;
    EXPECT_TRUE(m.tick().sends.empty());
    EXPECT_EQ(m.reports.back(), VtTFTP::Timeout);
    EXPECT_EQ(m.t->state(), TftpTransfer::Failed);
}

TEST(TftpTransfer, ForeignSourceGetsUnknownTransferIdAndTransferGoesOn)
{
    Machine m;
    m.storage.files["dir/f"] = pattern(700);
    m.create(TFTP_READ, "f");
    m.start();
    // An ACK from another port is answered with an unknown-transfer-id error sent to that source,
    // and no status is reported.
    Step s = m.send(makeAck(1), kStranger);
    ASSERT_EQ(s.sends.size(), 1u);
    EXPECT_EQ(s.sends[0].to, kStranger);
    EXPECT_EQ(s.sends[0].bytes, makeError(ErrUnknownTid));
    EXPECT_FALSE(s.reported);
    // The real peer's ACK 1 is still awaited and brings block 2 to kPeer.
    Step next = m.send(makeAck(1));
    EXPECT_EQ(next.sends[0].to, kPeer);
    EXPECT_EQ(blockOf(next.sends[0].bytes.data(), next.sends[0].bytes.size()), 2);
}

TEST(TftpTransfer, BlockNumbersRollOverPast65535)
{
    // 65536 full blocks plus one of 100 bytes make 65537 blocks, so the 16-bit block number wraps
    // once and block 65536 travels as 0.
    const std::size_t size = 65536u * 512 + 100;  // 65537 blocks
    Machine read;
    read.storage.files["dir/big"] = pattern(size);
    read.create(TFTP_READ, "big");
    auto [got, blocks] = download(read);
    EXPECT_EQ(blocks, 65537u);
    EXPECT_TRUE(got == pattern(size));
    EXPECT_EQ(read.reports.back(), VtTFTP::Success);

    Machine write;
    write.create(TFTP_WRITE, "big");
    // An upload opens with ACK 0.
    EXPECT_EQ(only(write.start()), makeAck(0));
    const std::vector<uint8_t> src = pattern(size);
    // Sends each 512-byte slice under its wrapped number and expects that number acknowledged; the
    // loop stops after the first short block, the 100 bytes at offset 33554432.
    for (std::size_t block = 1, off = 0; off <= size; ++block, off += 512) {
        std::size_t n = std::min<std::size_t>(512, size - off);
        uint16_t wire = static_cast<uint16_t>(block);
        EXPECT_EQ(only(write.send(makeData(wire, src.data() + off, n))), makeAck(wire));
        if (n < 512)
            break;
    }
    EXPECT_EQ(write.reports.back(), VtTFTP::Success);
    // The == inside EXPECT_TRUE keeps a failure from printing two vectors of 32 MiB.
    EXPECT_TRUE(write.storage.files["dir/big"] == src);
}

TEST(TftpTransfer, WritesStoreTheDataAndIgnoreRepeatedBlocks)
{
    Machine m;
    m.create(TFTP_WRITE, "up.bin");
    EXPECT_EQ(only(m.start()), makeAck(0));
    const std::vector<uint8_t> src = pattern(1024 + 10);
    EXPECT_EQ(only(m.send(makeData(1, src.data(), 512))), makeAck(1));
    // A repeat of block 1 and block 3, sent before block 2, get no reply.
    EXPECT_TRUE(m.send(makeData(1, src.data(), 512)).sends.empty());
    EXPECT_TRUE(m.send(makeData(3, src.data(), 512)).sends.empty());
    EXPECT_EQ(only(m.send(makeData(2, src.data() + 512, 512))), makeAck(2));
    // Full blocks report Transferring; the 10-byte block ends the upload with Success.
    EXPECT_EQ(m.reports.back(), VtTFTP::Transferring);
    EXPECT_EQ(only(m.send(makeData(3, src.data() + 1024, 10))), makeAck(3));
    EXPECT_EQ(m.reports.back(), VtTFTP::Success);
    EXPECT_EQ(m.storage.files["dir/up.bin"], src);
    EXPECT_EQ(m.t->record().LastBlockSize, 10);
    EXPECT_EQ(m.t->record().FileSize, -1) << "the size of an upload is not known before its end";
}

TEST(TftpTransfer, RefusalsSendTheMatchingErrorAndStatus)
{
    struct Case { int kind; const char* name; uint16_t error; int status; };
    // Each refused request answers with one error packet and reports one status; kind 7, neither
    // read nor write, is an illegal operation.
    const Case cases[] = {
        {TFTP_READ, "absent", ErrNotFound, VtTFTP::FileNotFound},
        {TFTP_WRITE, "missing/x", ErrAccess, VtTFTP::AccessViolation},
        {TFTP_READ, "../x", ErrAccess, VtTFTP::AccessViolation},
        {TFTP_WRITE, "a/../../x", ErrAccess, VtTFTP::AccessViolation},
        {TFTP_READ, "/etc/passwd", ErrAccess, VtTFTP::AccessViolation},
        {TFTP_WRITE, "..\\x", ErrAccess, VtTFTP::AccessViolation},
        {7, "f", ErrIllegalOp, VtTFTP::BadOperation},
    };
    for (const Case& c : cases) {
        Machine m;
        m.create(c.kind, c.name);
        Step s = m.start();
        ASSERT_EQ(s.sends.size(), 1u) << c.name;
        EXPECT_EQ(s.sends[0].bytes, makeError(c.error)) << c.name;
        EXPECT_EQ(m.reports, std::vector<int>{c.status}) << c.name;
        EXPECT_EQ(m.t->state(), TftpTransfer::Failed);
        // Names refused by confinement never reach storage; "missing/x" passes confinement and is
        // refused by MemoryStorage itself, so it does get touched.
        if (c.status == VtTFTP::AccessViolation && c.error == ErrAccess && std::string(c.name) != "missing/x")
            EXPECT_TRUE(m.storage.touched.empty()) << c.name;
    }
}

TEST(TftpTransfer, DiskFailuresEndWithAnErrorAndLeaveNoPartialFile)
{
    Machine w;
    // Block 1 (512 bytes) fits under 600; block 2 would bring the file to 1024 and gets a
    // disk-full error.
    w.storage.writeLimit = 600;
    w.create(TFTP_WRITE, "up");
    w.start();
    const std::vector<uint8_t> src = pattern(1024);
    w.send(makeData(1, src.data(), 512));
    EXPECT_EQ(only(w.send(makeData(2, src.data() + 512, 512))), makeError(ErrDiskFull));
    EXPECT_EQ(w.reports.back(), VtTFTP::DiskFull);
    // The upload never committed, so no file appears under its name.
    EXPECT_EQ(w.storage.files.count("dir/up"), 0u);

    Machine r;
    r.storage.files["dir/f"] = pattern(100);
    r.storage.failReads = true;
    r.create(TFTP_READ, "f");
    // A failing read ends the transfer at its first block with an undefined error.
    EXPECT_EQ(only(r.start()), makeError(ErrUndefined));
    EXPECT_EQ(r.reports.back(), VtTFTP::UndefinedError);
}

// An upload replaces the old file only once its last block has arrived:
// whatever ends it before leaves the old file as it was.
TEST(TftpTransfer, BrokenUploadsLeaveThePreviousFileAsItWas)
{
    const std::vector<uint8_t> previous = pattern(700), src = pattern(1500);
    enum Ending { TimedOut, Canceled, DiskFull, ReplaceFails, SessionGone };
    struct Case { Ending ending; int status; };
    for (Case c : {Case{TimedOut, VtTFTP::Timeout}, Case{Canceled, VtTFTP::Canceled},
                   Case{DiskFull, VtTFTP::DiskFull}, Case{ReplaceFails, VtTFTP::AccessViolation},
                   Case{SessionGone, VtTFTP::Transferring}}) {
        Machine m;
        m.storage.files["dir/cfg"] = previous;
        // Only the DiskFull case limits writes: 1000 admits block 1 and refuses block 2 at 1024.
        m.storage.writeLimit = c.ending == DiskFull ? 1000 : SIZE_MAX;
        m.storage.failCommits = c.ending == ReplaceFails;
        m.create(TFTP_WRITE, "cfg");
        m.start();
        EXPECT_EQ(only(m.send(makeData(1, src.data(), 512))), makeAck(1));
        EXPECT_EQ(m.storage.files["dir/cfg"], previous) << c.ending;  // not yet replaced
        switch (c.ending) {
        case TimedOut:
            m.now += 50;
            m.tick();
            break;
        case Canceled:
            // cancel is set from outside the transfer; the next packet then ends it as Canceled.
            m.t->cancel = 1;
            m.send(makeData(2, src.data() + 512, 512));
            break;
        case DiskFull:
            EXPECT_EQ(only(m.send(makeData(2, src.data() + 512, 512))), makeError(ErrDiskFull));
            break;
        case ReplaceFails:
            // The last block is not acknowledged: the file did not get stored.
            m.send(makeData(2, src.data() + 512, 512));
            EXPECT_EQ(only(m.send(makeData(3, src.data() + 1024, 476))), makeError(ErrAccess));
            break;
        case SessionGone:
            m.send(makeData(2, src.data() + 512, 512));
            // Destroying the transfer mid-upload leaves Transferring as the last reported status
            // and commits nothing.
            m.t.reset();
            break;
        }
        EXPECT_EQ(m.reports.back(), c.status) << c.ending;
        EXPECT_EQ(m.storage.files["dir/cfg"], previous) << c.ending;
    }

    // The same upload carried through its 476-byte last block (512 + 512 + 476 = 1500) replaces
    // the previous file.
    Machine done;
    done.storage.files["dir/cfg"] = previous;
    done.create(TFTP_WRITE, "cfg");
    done.start();
    done.send(makeData(1, src.data(), 512));
    done.send(makeData(2, src.data() + 512, 512));
    EXPECT_EQ(only(done.send(makeData(3, src.data() + 1024, 476))), makeAck(3));
    EXPECT_EQ(done.reports.back(), VtTFTP::Success);
    EXPECT_EQ(done.storage.files["dir/cfg"], src);
}

// While one transfer reads a file, nobody writes it; while one writes it,
// nobody else reads or writes it. Several may read at once. The refused one
// gets ERROR 2 and -1103, the running one completes unchanged.
TEST(TftpTransfer, NoTransferWritesAFileAnotherOneUses)
{
    struct Case { int first; int second; bool refused; };
    // Pairs of first and second kinds: only two reads may use the file at once.
    for (Case c : {Case{TFTP_READ, TFTP_WRITE, true}, Case{TFTP_WRITE, TFTP_WRITE, true},
                   Case{TFTP_WRITE, TFTP_READ, true}, Case{TFTP_READ, TFTP_READ, false}}) {
        MemoryStorage shared;
        const std::vector<uint8_t> content = pattern(1300), upload = pattern(900);
        shared.files["dir/fw.bin"] = content;
        Machine first(shared), second(shared);
        first.create(c.first, "fw.bin");
        Packet opened = only(first.start());
        // The upload gets its first block so that it is in the middle of a transfer when the
        // second request comes.
        if (c.first == TFTP_WRITE)
            first.send(makeData(1, upload.data(), 512));

        second.create(c.second, "fw.bin");
        Packet answer = only(second.start());
        if (c.refused) {
            EXPECT_EQ(answer, makeError(ErrAccess)) << c.first << c.second;
            EXPECT_EQ(second.reports, std::vector<int>{VtTFTP::AccessViolation});
        } else {
            EXPECT_EQ(opcodeOf(answer.data(), answer.size()), DATA);
        }

        // The first transfer ends unaffected: the read returns the original content, and the
        // upload replaces it with its 900 bytes.
        if (c.first == TFTP_READ) {
            EXPECT_EQ(downloadFrom(first, opened).first, content);
        } else {
            first.send(makeData(2, upload.data() + 512, upload.size() - 512));
            EXPECT_EQ(shared.files["dir/fw.bin"], upload);
        }
        EXPECT_EQ(first.reports.back(), VtTFTP::Success) << c.first << c.second;

        // Once the first has ended, the file is free again.
        Machine third(shared);
        third.create(c.second, "fw.bin");
        // The first Machine still exists here, so the hold on the file ends when its transfer
        // finishes, not when it is destroyed.
        EXPECT_NE(only(third.start()), makeError(ErrAccess));
    }
}

namespace {

// A session as the server drives it: a transfer whose reports go to a
// progress callback. The callbacks of these tests enter the server's
// handlers again, as a callback that runs a nested event loop does.
struct LoopSession {
    using List = SessionList<LoopSession>;
    // The transfer runs under "dir/" with kPeer and 3 retries on the server's shared storage.
    LoopSession(List& list, MemoryStorage& storage, const VtTFTPStatus& r, int& destroyed)
        : list(list), machine(r, "dir/", kPeer, 3, storage), destroyed(destroyed)
    {
    }
    ~LoopSession()
    {
        // Counting and the final Disconnected report let the tests see when the list really
        // destroys a session, and let that report enter the list again.
        ++destroyed;
        machine.record().setStatus(VtTFTP::Disconnected);
        if (progress)
            progress(*this);
    }
    int Active() const { return machine.state(); }
    const VtTFTPStatus& Status() const { return machine.record(); }
    void CheckTimeout(int64_t now) { apply(machine.tick(now)); }
    // The session's socket handler.
    void receive(const Packet& p, int64_t now)
    {
        // While this guard lives, the first test expects the list to drop a finished session from
        // size() but to destroy it only later, when the guard has ended.
        List::Handler handler(list);
        apply(machine.receive(p.data(), p.size(), kPeer, now));
        // Still working on this session after the callback returned.
        lastSeen = machine.record().Status;
    }
    void apply(const Step& s)
    {
        // Only steps that report call progress.
        if (s.reported && progress)
            progress(*this);
    }

    List& list;
    TftpTransfer machine;
    int& destroyed;
    int lastSeen = 0;
    // Empty until a test sets it; then called for each report and once more from the destructor.
    std::function<void(LoopSession&)> progress;
};

struct LoopServer {
    MemoryStorage storage;
    int destroyed = 0;
    int64_t now = 1000;
    LoopSession::List list;  // last: its sessions refer to the rest

    LoopSession& open(int kind, const std::string& name)
    {
        // 100 bytes fit in one block, so ACK 1 finishes a read session.
        if (kind == TFTP_READ)
            storage.files["dir/" + name] = pattern(100);
        LoopSession& s = list.add(std::make_unique<LoopSession>(list, storage, request(kind, name), destroyed));
        s.apply(s.machine.start(now));
        return s;
    }
};

}  // namespace

// Without deferral the callback's nested tick would destroy the session whose
// handler is still on the stack (AddressSanitizer reports the use).
TEST(TftpSessionList, ACallbackThatEntersTheServerAgainNeverFreesTheSessionOnTheStack)
{
    LoopServer server;
    LoopSession& s = server.open(TFTP_READ, "f");
    int ticksInCallback = 0;
    s.progress = [&](LoopSession& self) {
        // Acts only on the Success report, which ACK 1 brings because the file fits in one block.
        if (self.Status().Status != VtTFTP::Success)
            return;
        server.list.tick(server.now);  // the nested loop's timer clears ended sessions away
        ++ticksInCallback;
        // Inside the handler, the ended session has already left the list but has not been
        // destroyed.
        EXPECT_EQ(server.list.size(), 0u);
        EXPECT_EQ(server.destroyed, 0);
    };
    s.receive(makeAck(1), server.now);
    // Once receive has returned, the deferred destruction has happened exactly once.
    EXPECT_EQ(ticksInCallback, 1);
    EXPECT_EQ(server.destroyed, 1);
    EXPECT_EQ(server.list.size(), 0u);
}

// Time-outs checked in order while callbacks add, end and remove sessions
// in nested ticks, and the end report of a destroyed session enters again.
TEST(TftpSessionList, NestedTicksKeepTheOuterScanValid)
{
    LoopServer server;
    std::vector<LoopSession*> silent;
    // Three uploads that never get data, so all of them expire at the tick 50 units later, plus
    // one read.
    for (const char* name : {"a", "b", "c"})
        silent.push_back(&server.open(TFTP_WRITE, name));
    LoopSession& reader = server.open(TFTP_READ, "r");
    int nested = 0;
    auto reenter = [&](LoopSession& self) {
        const int status = self.Status().Status;
        // Only the first Timeout report runs the nested loop; later ones just fall through.
        if (status == VtTFTP::Timeout && nested++ == 0) {
            // The nested loop: another session's packet ends it, a request
            // arrives, and the timer runs, all before the outer scan goes on.
            reader.receive(makeAck(1), server.now);
            // A session added while the outer scan runs; it is the one still running at the end.
            server.open(TFTP_READ, "late");
            for (int i = 0; i < 4; ++i)
                server.list.tick(server.now);
        }
        // The Disconnected report comes from a destructor and ticks the list again from inside
        // that destruction.
        if (status == VtTFTP::Disconnected)
            server.list.tick(server.now);
    };
    for (LoopSession* s : silent)
        s->progress = reenter;
    reader.progress = reenter;

    server.now += 50;
    server.list.tick(server.now);
    // Each of the five sessions (three uploads, the read and "late") is either destroyed or still
    // listed, so none is lost or counted twice.
    EXPECT_EQ(server.destroyed + static_cast<int>(server.list.size()), 5);
    // Every silent upload and the finished read are gone; "late" still runs.
    for (int i = 0; i < 10 && server.list.size() > 1; ++i)
        server.list.tick(server.now);
    EXPECT_EQ(server.list.size(), 1u);
    EXPECT_EQ(server.destroyed, 4);
    // The list still serves the "late" read but no longer serves the expired upload of "a".
    EXPECT_TRUE(server.list.serves(request(TFTP_READ, "late")));
    EXPECT_FALSE(server.list.serves(request(TFTP_WRITE, "a")));
}

TEST(ServerAddress, InterfaceOnTheDeviceNetworkThenTheLocalListThenNone)
{
    const std::vector<ksr::InterfaceAddress> itfs = {
        {"127.0.0.1", "255.0.0.0"}, {"10.1.2.3", "255.255.0.0"}, {"192.168.1.20", "255.255.255.0"}};
    int asked = 0;
    // Counts calls so the test can check that the local list is consulted only as a fallback; its
    // entries carry spaces, and the chosen address comes back without them.
    auto list = [&] { ++asked; return std::vector<std::string>{"172.16.0.9", " 192.168.7.44 "}; };

    EXPECT_EQ(ksr::chooseServerAddress(itfs, "192.168.1.1", "255.255.255.0", "192.168.7.1", list), "192.168.1.20");
    EXPECT_EQ(ksr::chooseServerAddress(itfs, "10.1.200.1", "255.255.0.0", "", list), "10.1.2.3");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ksr::chooseServerAddress(itfs, "192.168.9.1", "255.255.255.0", "192.168.7.1", list), "192.168.7.44");
    EXPECT_EQ(asked, 1);
    // Neither an interface nor a list entry is in 192.168.9.x or 192.168.8.x, so no address is
    // chosen.
    EXPECT_EQ(ksr::chooseServerAddress(itfs, "192.168.9.1", "255.255.255.0", "192.168.8.1", list), std::nullopt);
    // No interfaces and a null list give no address.
    EXPECT_EQ(ksr::chooseServerAddress({}, "192.168.9.1", "255.255.255.0", "192.168.8.1", nullptr), std::nullopt);
}
