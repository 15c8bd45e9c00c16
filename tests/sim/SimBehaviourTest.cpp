// The simulator's device behaviour through a Net-SNMP manager: exact error
// statuses, empty PDUs, end of the tree, silence and delays, restarts, and
// the TFTP commands against tftpd-hpa on loopback.

#include "SimulatedDevice.h"
#include "SnmpProbe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

using namespace simtest;
using Clock = std::chrono::steady_clock;

namespace {

// Base of the device's own subtree. Every device-specific OID below is this prefix with a suffix
// appended.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
const std::string kSysDescr = "1.3.6.1.2.1.1.1.0";
const std::string kSysUpTime = "1.3.6.1.2.1.1.3.0";
const std::string kSysName = "1.3.6.1.2.1.1.5.0";
// The tests write apply, discard and restart together in one SET: 1/0/0 saves and activates, and
// 0/1/0 discards.
const std::string kApply = kRoot + ".4.2.3.0";
const std::string kDiscard = kRoot + ".4.2.4.0";
const std::string kRestart = kRoot + ".4.2.1.0";
// Server and file name are written first and the command afterwards; the command acts on whatever
// the first two hold, and fetch() keeps that order.
const std::string kTftpServer = kRoot + ".4.3.2.1.0";
const std::string kTftpFile = kRoot + ".4.3.2.2.0";
const std::string kTftpCommand = kRoot + ".4.3.2.4.0";
// The value written here picks an action on the fetched file. After each such action the tests
// read i:6 back.
const std::string kUpgrade = kRoot + ".4.3.2.5.0";
// The log upload has its own server and file objects, separate from the TFTP ones above.
const std::string kLogServer = kRoot + ".5.4.4.0";
const std::string kLogFile = kRoot + ".5.4.5.0";
const std::string kLogGet = kRoot + ".5.4.6.0";
const std::string kLogClear = kRoot + ".5.4.10.0";

// Elapsed milliseconds on the steady clock, so a change of wall-clock time cannot distort it.
long msSince(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// Waits until the device answers the sysDescr poll again; returns the time it took.
long waitForAnswer(SimulatedDevice& sim, int limitMs) {
    auto start = Clock::now();
    // With a 200 ms timeout and no retries, each unanswered poll costs about 200 ms, so the loop
    // tries about five times a second until limitMs runs out. A return of -1 means the device
    // stayed silent for the whole limit.
    SnmpProbe poll(sim.address(), sim.port(), "v2c", "gondek", 200, 0);
    while (msSince(start) < limitMs)
        if (!poll.get({kSysDescr}).timeout) return msSince(start);
    return -1;
}

// Binds a loopback UDP socket to port 0 so the kernel picks an unused port, reads that port back
// with getsockname, and closes the socket before returning the number in host order.
uint16_t freeUdpPort() {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
    close(s);
    return ntohs(sa.sin_port);
}

// tftpd-hpa serving (and accepting new files into) a fresh folder on a free
// loopback port, for as long as the object lives.
class TftpServer {
public:
    // Makes a fresh folder, picks a port, and forks; the child execs tftpd-hpa. Its options: -L
    // stays in the foreground, so the child's pid is the server; -a listens on that loopback port;
    // -c accepts new files; -s serves the folder as its root.
    TftpServer() {
        char templ[] = "/tmp/ksr-tftpd-XXXXXX";
        dir = mkdtemp(templ);
        port = freeUdpPort();
        std::string addr = "127.0.0.1:" + std::to_string(port);
        pid_ = fork();
        if (pid_ == 0) {
            execl("/usr/sbin/in.tftpd", "in.tftpd", "-L", "-a", addr.c_str(), "-c", "-p", "-u", "root", "-s",
                  dir.c_str(), static_cast<char*>(nullptr));
            // Reached only if exec fails. _exit ends the child without running the parent's exit
            // handlers or flushing buffers it copied.
            _exit(127);
        }
        // Gives the server 150 ms to bind before any test sends to it; nothing else checks that it
        // is ready.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Stops and reaps the server before deleting the folder it serves.
    ~TftpServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::string rm = "rm -rf '" + dir + "'";
        // The empty branch only takes the return value; a failed removal is otherwise ignored.
        if (system(rm.c_str()) != 0) {}
    }
    // Writes straight into the served folder, so the device's next fetch of that name receives
    // this content.
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << content;
    }
    // A file that does not exist reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream f(dir + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    bool exists(const std::string& name) const {
        struct stat st {};
        return stat((dir + "/" + name).c_str(), &st) == 0;
    }

    std::string dir;
    uint16_t port = 0;

private:
    // Stays -1 if fork failed, and the destructor signals only a positive pid.
    pid_t pid_ = -1;
};

}  // namespace

// For v1 and for v2c, each injected status from 1 to 19 has to come back unchanged. The error
// index points at sysName's place in the varbind list: 2 in the GET, where it follows sysDescr,
// and 1 in the SET, where it stands alone.
TEST(SimBehaviour, InjectedErrorsReachTheManagerUnchanged) {
    SimulatedDevice sim;
    for (const char* version : {"v1", "v2c"}) {
        SnmpProbe read(sim.address(), sim.port(), version, "gondek");
        SnmpProbe write(sim.address(), sim.port(), version, "mardule");
        for (int status = 1; status <= 19; ++status) {
            SCOPED_TRACE(std::string(version) + " status " + std::to_string(status));
            // Each injection replaces the previous one for that object; writing 0 clears it.
            sim.injectError(kSysName, status);
            Reply g = read.get({kSysDescr, kSysName});
            EXPECT_EQ(g.errstat, status);
            EXPECT_EQ(g.errindex, 2);
            Reply s = write.set({{kSysName, 's', "changed"}});
            EXPECT_EQ(s.errstat, status);
            EXPECT_EQ(s.errindex, 1);
        }
        // GET-NEXT meets the error on the object it would return.
        Reply n = read.getNext({"1.3.6.1.2.1.1.4.0"});
        // Status 19 is still injected from the last turn of the loop, and the GET-NEXT reaches
        // sysName as its next object.
        EXPECT_EQ(n.errstat, 19);
        sim.injectError(kSysName, 0);
        EXPECT_EQ(read.get({kSysName}).errstat, 0);
    }
    // Every SET above was refused, so sysName still holds its starting value.
    EXPECT_EQ(sim.value(kSysName), "s:\"KSR-4710\"");  // no refused SET got through
}

TEST(SimBehaviour, EmptyPdusEndOfTreeAndNullValues) {
    SimulatedDevice sim;
    // The last object the model serves.
    const std::vector<std::string> all = sim.control("walk 1.3");
    ASSERT_FALSE(all.empty());
    const std::string last = all.back().substr(0, all.back().find(' '));
    for (const char* version : {"v1", "v2c"}) {
        SCOPED_TRACE(version);
        SnmpProbe read(sim.address(), sim.port(), version, "gondek");
        SnmpProbe write(sim.address(), sim.port(), version, "mardule");
        // A GET or SET with no varbinds at all is answered without error, not dropped.
        Reply g = read.get({});
        EXPECT_FALSE(g.timeout);
        EXPECT_EQ(g.errstat, 0);
        Reply s = write.set({});
        EXPECT_FALSE(s.timeout);
        EXPECT_EQ(s.errstat, 0);

        // A GET-NEXT past the last object keeps the request's OID. v1 reports noSuchName at index
        // 1 with a null value ("n"); v2c reports no error and endOfMibView.
        Reply end = read.getNext({last});
        ASSERT_EQ(end.vars.size(), 1u);
        EXPECT_EQ(end.vars[0].first, last);  // the request's varbind comes back
        if (std::string(version) == "v1") {
            EXPECT_EQ(end.errstat, 2);  // noSuchName
            EXPECT_EQ(end.errindex, 1);
            EXPECT_EQ(end.vars[0].second, "n");
        } else {
            EXPECT_EQ(end.errstat, 0);
            EXPECT_EQ(end.vars[0].second, "endOfMibView");
        }

        // A null value is refused for a cell that holds an address, and the cell keeps 0.0.0.0.
        Reply null = write.set({{kRoot + ".2.1.1.1.1.4.1", 'n', ""}});
        EXPECT_EQ(null.errstat, std::string(version) == "v1" ? 3 : 7);  // badValue / wrongType
    }
    EXPECT_EQ(sim.value(kRoot + ".2.1.1.1.1.4.1"), "a:0.0.0.0");
}

TEST(SimBehaviour, SilenceAndDelay) {
    SimulatedDevice sim;
    // 500 ms timeout and no retries, so a 1200 ms delay is enough to make it time out.
    SnmpProbe quick(sim.address(), sim.port(), "v2c", "gondek", 500, 0);
    // The journal is cleared first, so an empty journal afterwards shows that the silent device
    // recorded nothing.
    sim.clearJournal();
    sim.setSilent(true);
    EXPECT_TRUE(quick.get({kSysDescr}).timeout);
    EXPECT_TRUE(sim.journal().empty());  // a silent device hears nothing
    sim.setSilent(false);
    EXPECT_FALSE(quick.get({kSysDescr}).timeout);

    // Every answer is now held back 1200 ms: too long for the 500 ms probe, well within the 5000
    // ms one. The check at 1150 ms leaves 50 ms of slack for timing.
    sim.control("delay 1200");
    EXPECT_TRUE(quick.get({kSysDescr}).timeout);
    SnmpProbe patient(sim.address(), sim.port(), "v2c", "gondek", 5000, 0);
    auto start = Clock::now();
    Reply late = patient.get({kSysDescr});
    EXPECT_FALSE(late.timeout);
    EXPECT_GE(msSince(start), 1150);
    sim.control("delay 0");
    EXPECT_FALSE(quick.get({kSysDescr}).timeout);
}

TEST(SimBehaviour, RestartingCommandsAnswerThenGoSilentThenComeBack) {
    SimulatedDevice sim;
    // After each restarting command the device answers and then stays silent for about 800 ms.
    sim.control("restart-silence 800");
    struct Case {
        const char* what;
        std::vector<Varbind> set;
    } cases[] = {
        {"save and activate", {{kApply, 'i', "1"}, {kDiscard, 'i', "0"}, {kRestart, 'i', "0"}}},
        {"discard", {{kApply, 'i', "0"}, {kDiscard, 'i', "1"}, {kRestart, 'i', "0"}}},
        {"restart", {{kRestart, 'i', "1"}}},
        {"reboot command", {{kUpgrade, 'i', "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to be answered first; only then does the device go quiet, which the
        // immediate 200 ms poll shows by timing out.
        SnmpProbe write(sim.address(), sim.port(), "v2c", "mardule", 1000, 0);
        Reply r = write.set(c.set);
        ASSERT_FALSE(r.timeout);
        EXPECT_EQ(r.errstat, 0);
        SnmpProbe poll(sim.address(), sim.port(), "v2c", "gondek", 200, 0);
        EXPECT_TRUE(poll.get({kSysDescr}).timeout);
        long back = waitForAnswer(sim, 5000);
        // The silence has already used up part of its 800 ms during the 200 ms poll, so at least
        // 400 ms of waiting is required.
        EXPECT_GE(back, 400);
        ASSERT_GE(back, 0) << "the device never came back";
        // substr(2) drops the two-character type prefix. An uptime under 300 shows that it started
        // again from zero, and every command object reads back reset.
        Reply up = poll.get({kSysUpTime, kApply, kDiscard, kRestart, kUpgrade});
        ASSERT_EQ(up.vars.size(), 5u);
        EXPECT_LT(std::stol(up.vars[0].second.substr(2)), 300);  // uptime restarted
        EXPECT_EQ(up.vars[1].second, "i:0");
        EXPECT_EQ(up.vars[2].second, "i:0");
        EXPECT_EQ(up.vars[3].second, "i:0");
        EXPECT_EQ(up.vars[4].second, "i:6");
    }
}

TEST(SimBehaviour, ApplyKeepsSettingsAndDiscardDropsTheRest) {
    SimulatedDevice sim;
    // A short 100 ms restart silence keeps the two restarts quick. sysName "kept" is applied;
    // "dropped" is then discarded by the second restart.
    sim.control("restart-silence 100");
    SnmpProbe write(sim.address(), sim.port(), "v2c", "mardule", 1000, 0);
    ASSERT_EQ(write.set({{kSysName, 's', "kept"}}).errstat, 0);
    ASSERT_EQ(write.set({{kApply, 'i', "1"}, {kDiscard, 'i', "0"}, {kRestart, 'i', "0"}}).errstat, 0);
    ASSERT_GE(waitForAnswer(sim, 3000), 0);
    ASSERT_EQ(write.set({{kSysName, 's', "dropped"}}).errstat, 0);
    ASSERT_EQ(write.set({{kApply, 'i', "0"}, {kDiscard, 'i', "1"}, {kRestart, 'i', "0"}}).errstat, 0);
    ASSERT_GE(waitForAnswer(sim, 3000), 0);
    EXPECT_EQ(sim.value(kSysName), "s:\"kept\"");
    // An apply also writes applied.txt into the simulator's state directory, and it has to contain
    // the applied sysName value.
    std::ifstream applied(sim.stateDir() + "/applied.txt");
    std::stringstream ss;
    ss << applied.rdbuf();
    EXPECT_NE(ss.str().find(kSysName + " s:\"kept\""), std::string::npos) << ss.str();
}

// The device clock reads as "MM/DD/YYYY hh:mm:ss", runs on from a written
// value, and refuses a text it cannot parse without changing.
TEST(SimBehaviour, ClockRunsFromTheWrittenTimeAndRefusesOtherTexts) {
    SimulatedDevice sim;
    const std::string clock = kRoot + ".4.8.7.0";
    SnmpProbe write(sim.address(), sim.port(), "v2c", "mardule", 1000, 0);
    // The write community can read as well. An empty string stands for a reply without varbinds.
    auto read = [&] {
        Reply r = write.get({clock});
        EXPECT_EQ(r.errstat, 0);
        return r.vars.empty() ? std::string() : r.vars[0].second;
    };
    // The format of any clock reading: s:"MM/DD/YYYY hh:mm:ss".
    const std::string shape = "s:\"00/00/0000 00:00:00\"";
    // A '0' in the shape stands for any digit, and every other character has to match exactly.
    // s:"12/31/2011 23:59:59" passes; s:"1/31/2011 23:59:59" fails on its length alone.
    auto hasShape = [&](const std::string& v) {
        if (v.size() != shape.size()) return false;
        for (size_t i = 0; i < v.size(); ++i)
            if (shape[i] == '0' ? !isdigit(static_cast<unsigned char>(v[i])) : v[i] != shape[i]) return false;
        return true;
    };
    EXPECT_TRUE(hasShape(read())) << read();

    ASSERT_EQ(write.set({{clock, 's', "12/31/2011 23:59:59"}}).errstat, 0);
    const std::string after = read();
    // Either value is accepted, because a second may already have ticked between the SET and the
    // read.
    EXPECT_TRUE(after == "s:\"12/31/2011 23:59:59\"" || after == "s:\"01/01/2012 00:00:00\"") << after;
    // Within a second and a bit the clock has run on past midnight.
    auto start = Clock::now();
    std::string later = read();
    // rfind(prefix, 0) == 0 tests whether the text starts with the prefix. The loop rereads every
    // 50 ms for up to 3 s until the clock shows the first seconds after midnight.
    while (later.rfind("s:\"01/01/2012 00:00:0", 0) != 0 && msSince(start) < 3000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        later = read();
    }
    EXPECT_TRUE(hasShape(later) && later.rfind("s:\"01/01/2012 00:00:0", 0) == 0) << later;
    EXPECT_EQ(sim.value(clock).substr(0, 13), "s:\"01/01/2012") << "the control connection reads it too";

    // Empty text, missing year, month 13, February 30, hour 24, dashes and a trailing space are
    // each refused with wrongValue, and the clock keeps running on its 2012 date.
    for (const char* bad : {"", "12/31/ 23:59:59", "13/01/2011 00:00:00", "02/30/2011 00:00:00",
                            "12/31/2011 24:00:00", "12-31-2011 23:59:59", "12/31/2011 23:59:59 "}) {
        SCOPED_TRACE(bad);
        Reply r = write.set({{clock, 's', bad}});
        EXPECT_EQ(r.errstat, 10);  // wrongValue
        EXPECT_EQ(read().substr(0, 13), "s:\"01/01/2012");
    }
    EXPECT_EQ(write.set({{clock, 'i', "1"}}).errstat, 7);  // wrongType
    EXPECT_EQ(write.set({{clock, 's', "02/29/2012 08:05:09"}}).errstat, 0) << "a leap day is a date";
    // setValue writes through the control connection, without SNMP. Only minutes are compared
    // because the seconds may tick; a preset without a time throws.
    sim.setValue(clock, 's', "03/15/2010 08:05:09");
    EXPECT_EQ(read().substr(0, 20), "s:\"03/15/2010 08:05:") << "a test presets the clock";
    EXPECT_THROW(sim.setValue(clock, 's', "03/15/2010"), std::runtime_error);
}

TEST(SimBehaviour, JournalRecordsWhatWasWrittenInOrder) {
    // --v3-user registers a v3 user. The v3 probe carries the same credentials in its version
    // string and uses an empty community.
    SimulatedDevice sim(SimOptions{{"--v3-user", "carol:SHA:carolauth1:AES:carolpriv1"}});
    SnmpProbe v1(sim.address(), sim.port(), "v1", "mardule");
    SnmpProbe v3(sim.address(), sim.port(), "v3:carol:SHA:carolauth1:AES:carolpriv1", "");
    sim.clearJournal();
    v1.set({{kRoot + ".2.1.1.1.1.1.1", 'i', "1"}});
    v1.set({{kRoot + ".2.1.1.1.1.2.1", 'a', "127.0.0.9"}, {kRoot + ".2.1.1.1.1.3.1", 'a', "255.0.0.0"},
            {kRoot + ".2.1.1.1.1.4.1", 'a', "0.0.0.0"}});
    v3.set({{kSysName, 's', "a \"quoted\" name"}, {"1.3.6.1.2.1.1.6.0", 'x', "00FF"}});
    v1.get({kSysDescr});
    v1.getNext({kRoot + ".2.1.1.1.1.1"});
    // Each journal entry holds the operation, the version and the request's varbinds in order.
    // SETs show OID=type:value with quotes inside strings backslash-escaped; GET and GETNEXT show
    // only OIDs.
    EXPECT_EQ(sim.journal(),
              (std::vector<std::string>{
                  "SET v1 " + kRoot + ".2.1.1.1.1.1.1=i:1",
                  "SET v1 " + kRoot + ".2.1.1.1.1.2.1=a:127.0.0.9 " + kRoot + ".2.1.1.1.1.3.1=a:255.0.0.0 " + kRoot +
                      ".2.1.1.1.1.4.1=a:0.0.0.0",
                  "SET v3 " + kSysName + "=s:\"a \\\"quoted\\\" name\" 1.3.6.1.2.1.1.6.0=x:00FF",
                  "GET v1 " + kSysDescr,
                  "GETNEXT v1 " + kRoot + ".2.1.1.1.1.1",
              }));
}

class SimTftp : public ::testing::Test {
protected:
    // Skipped unless running as root. tftpd starts first because the device needs its port;
    // members are destroyed in reverse order, so the probe and device go before the server.
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "tftpd-hpa needs root to serve a folder of its own";
        tftpd = std::make_unique<TftpServer>();
        sim = std::make_unique<SimulatedDevice>(
            SimOptions{{"--tftp-port", std::to_string(tftpd->port), "--install-delay", "100", "--tftp-timeout", "5"}});
        // A 10 s timeout with no retries, because fetches and installs answer only after they
        // finish.
        write = std::make_unique<SnmpProbe>(sim->address(), sim->port(), "v2c", "mardule", 10000, 0);
    }
    // Server and file go in one SET, which has to succeed; command 2 then fetches. The command's
    // reply is returned so a test can check its status.
    Reply fetch(const std::string& name) {
        EXPECT_EQ(write->set({{kTftpServer, 'a', "127.0.0.1"}, {kTftpFile, 's', name}}).errstat, 0);
        return write->set({{kTftpCommand, 'i', "2"}});
    }

    std::unique_ptr<TftpServer> tftpd;
    std::unique_ptr<SimulatedDevice> sim;
    std::unique_ptr<SnmpProbe> write;
};

TEST_F(SimTftp, GetFetchesTheFileAndInstallRefusesAMarkedImage) {
    std::string good(3000, 'g');
    tftpd->put("good.bin", good);
    // This file contains the marker KSR4710-REFUSED, and installing it is answered with 19. It is
    // 30 bytes long: 6 + 1 + 15 + 1 + 7.
    tftpd->put("overdue.bin", "header KSR4710-REFUSED trailer");

    EXPECT_EQ(fetch("good.bin").errstat, 0);
    EXPECT_EQ(write->set({{kUpgrade, 'i', "1"}}).errstat, 0);
    EXPECT_EQ(fetch("overdue.bin").errstat, 0);
    EXPECT_EQ(write->set({{kUpgrade, 'i', "1"}}).errstat, 19);
    // The failed fetch leaves nothing to install, even though earlier fetches succeeded, so the
    // install that follows also gives genErr.
    Reply missing = fetch("missing.bin");
    EXPECT_EQ(missing.errstat, 5);  // genErr: the transfer failed
    EXPECT_EQ(write->set({{kUpgrade, 'i', "1"}}).errstat, 5);  // nothing fetched to install
    // Refused SETs start nothing: read community, and a wrong type beside the command.
    SnmpProbe readOnly(sim->address(), sim->port(), "v2c", "gondek", 3000, 0);
    EXPECT_EQ(readOnly.set({{kTftpCommand, 'i', "2"}}).errstat, 6);  // noAccess
    // A wrong type next to the command refuses the whole SET, so the command does not run.
    EXPECT_EQ(write->set({{kTftpCommand, 'i', "2"}, {kTftpFile, 'i', "1"}}).errstat, 7);  // wrongType

    std::string port = std::to_string(tftpd->port);
    auto j = sim->tftpJournal();
    // Only three transfers were made, so neither refused SET started one. Each entry reads "GET
    // server:port file bytes ok" or "... error reason".
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j[0], "GET 127.0.0.1:" + port + " good.bin 3000 ok");
    EXPECT_EQ(j[1], "GET 127.0.0.1:" + port + " overdue.bin 30 ok");
    EXPECT_EQ(j[2].rfind("GET 127.0.0.1:" + port + " missing.bin 0 error ", 0), 0u) << j[2];
    EXPECT_EQ(sim->value(kTftpCommand), "i:4");
    EXPECT_EQ(sim->value(kUpgrade), "i:6");
}

TEST_F(SimTftp, InstallWaitsForTheFetchAndTheAgentKeepsAnswering) {
    tftpd->put("good.bin", std::string(600, 'g'));
    tftpd->put("overdue.bin", std::string(200000, 'x') + "KSR4710-REFUSED");
    ASSERT_EQ(fetch("good.bin").errstat, 0);
    // The install now takes 3 s, giving time for the sysDescr poll to be answered while it runs.
    sim->control("install-delay 3000");

    // "Get" then at once the install, without waiting for the Get's answer:
    // the install must judge the file just fetched, not the older one.
    ASSERT_EQ(write->set({{kTftpFile, 's', "overdue.bin"}}).errstat, 0);
    // sendSet sends without waiting for the reply; collect() picks it up later. The install goes
    // out at once from a second probe.
    write->sendSet({{kTftpCommand, 'i', "2"}});
    SnmpProbe install(sim->address(), sim->port(), "v2c", "mardule", 10000, 0);
    // The install has to judge overdue.bin, with its marker at the end of 200015 bytes, and not
    // the good.bin fetched before. That is why the reply below is 19.
    install.sendSet({{kUpgrade, 'i', "1"}});

    // Meanwhile the sysDescr poll is answered, long before the install ends.
    SnmpProbe poll(sim->address(), sim->port(), "v2c", "gondek", 1500, 0);
    auto start = Clock::now();
    EXPECT_FALSE(poll.get({kSysDescr}).timeout);
    EXPECT_LT(msSince(start), 1500);

    EXPECT_EQ(write->collect(10000).errstat, 0);
    Reply installed = install.collect(10000);
    EXPECT_FALSE(installed.timeout);
    EXPECT_EQ(installed.errstat, 19);
}

// The device's client slowed, stopped part-way, or answering "Get" before it
// has fetched (the install still waits for the file).
TEST_F(SimTftp, PaceStallAndEarlyAnswerOfTheFetch) {
    tftpd->put("good.bin", std::string(3000, 'g'));
    const std::string port = std::to_string(tftpd->port);

    // The transfer stops after 1024 bytes; the journal records that count and the command reports
    // genErr.
    sim->control("tftp-stall 1024 100");
    EXPECT_EQ(fetch("good.bin").errstat, 5);
    auto j = sim->tftpJournal();
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0].rfind("GET 127.0.0.1:" + port + " good.bin 1024 error ", 0), 0u) << j[0];

    sim->control("tftp-stall off");
    // At 6000 bytes per second, the 3000-byte file takes half a second.
    sim->control("tftp-rate 6000");  // half a second for the file
    // With "at-once" the Get is answered before the transfer ends, so the journal is still empty.
    // The install then waits for the file, and afterwards one complete transfer is recorded.
    sim->control("tftp-answer at-once");
    sim->control("tftp-journal clear");
    EXPECT_EQ(fetch("good.bin").errstat, 0);
    EXPECT_TRUE(sim->tftpJournal().empty()) << "answered while the fetch runs";
    EXPECT_EQ(write->set({{kUpgrade, 'i', "1"}}).errstat, 0);
    EXPECT_EQ(sim->tftpJournal(), std::vector<std::string>{"GET 127.0.0.1:" + port + " good.bin 3000 ok"});

    sim->control("tftp-rate 0");
    sim->control("tftp-answer after");
    // Malformed control commands throw runtime_error.
    for (const char* bad : {"tftp-rate fast", "tftp-stall 10", "tftp-answer later"})
        EXPECT_THROW(sim->control(bad), std::runtime_error) << bad;
}

TEST_F(SimTftp, RetransmittedInstallRunsOnce) {
    tftpd->put("good.bin", "image");
    ASSERT_EQ(fetch("good.bin").errstat, 0);
    sim->control("install-delay 1000");
    // The log is cleared so that only installs from this test are counted.
    sim->control("log clear");
    sim->clearJournal();
    // A manager that gives up waiting after 250 ms and sends the same request
    // (same request id) again, several times.
    SnmpProbe impatient(sim->address(), sim->port(), "v2c", "mardule", 250, 8);
    Reply r = impatient.set({{kUpgrade, 'i', "1"}});
    EXPECT_FALSE(r.timeout);
    EXPECT_EQ(r.errstat, 0);
    // Lets duplicates still in flight reach the device before the journal and log are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // late duplicates drain
    auto journal = sim->journal();
    EXPECT_GE(journal.size(), 3u);  // the retransmissions did arrive
    auto log = sim->control("log");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("Firmware image installed") != std::string::npos; }),
              1);
}

TEST_F(SimTftp, ConfigsaveAppliesOnlyAConfigurationTheDeviceWrote) {
    // notes.dcf has no configuration header line and is refused with genErr, leaving sysName
    // unchanged. saved.dcf starts with the header and uses CRLF line ends, and it is applied.
    tftpd->put("notes.dcf", kSysName + " s:\"from notes\"\n");
    tftpd->put("saved.dcf", "# KSR-4710 configuration\r\n" + kSysName + " s:\"restored\"\r\n");
    ASSERT_EQ(fetch("notes.dcf").errstat, 0);
    EXPECT_EQ(write->set({{kUpgrade, 'i', "3"}}).errstat, 5);  // genErr: not a configuration
    EXPECT_EQ(sim->value(kSysName), "s:\"KSR-4710\"");
    ASSERT_EQ(fetch("saved.dcf").errstat, 0);
    EXPECT_EQ(write->set({{kUpgrade, 'i', "3"}}).errstat, 0);
    EXPECT_EQ(sim->value(kSysName), "s:\"restored\"");
}

TEST_F(SimTftp, MacAclKeepsSlotsAndTravelsAsAFile) {
    const std::string acl = kRoot + ".2.1.3.3.2.3.2.1";
    const std::string add = acl + ".2.1", del = acl + ".3.1", mode = acl + ".1.1";
    const std::string zone = kRoot + ".2.1.3.3.7.1.1.1.1";
    const std::string slot = kRoot + ".2.1.3.3.2.3.3.1.2.";
    // The first two addresses take slots 1 and 2. An all-zero address is refused; it is the value
    // a free slot reads, as slot 1 shows after its delete.
    EXPECT_EQ(write->set({{add, 'x', "00A0C9000001"}}).errstat, 0);
    EXPECT_EQ(write->set({{add, 'x', "00A0C9000002"}}).errstat, 0);
    EXPECT_EQ(write->set({{add, 'x', "000000000000"}}).errstat, 10);  // wrongValue
    EXPECT_EQ(write->set({{del, 'x', "00A0C9000001"}}).errstat, 0);
    EXPECT_EQ(write->set({{del, 'x', "00A0C9000001"}}).errstat, 5);   // listed no more
    EXPECT_EQ(sim->value(slot + "1"), "x:000000000000");                // a gap
    EXPECT_EQ(sim->value(slot + "2"), "x:00A0C9000002");
    // The next address fills the gap left in slot 1. Bytes 41 to 46 are printable ASCII, so the
    // value prints as the string "ABCDEF".
    EXPECT_EQ(write->set({{add, 'x', "414243444546"}}).errstat, 0);    // into the gap
    EXPECT_EQ(sim->value(slot + "1"), "s:\"ABCDEF\"");

    // Sent and taken back as one address per line.
    ASSERT_EQ(write->set({{kTftpServer, 'a', "127.0.0.1"}, {kTftpFile, 's', "list.acl"}}).errstat, 0);
    // Command 5 sends the list with one uppercase hex address per line, in slot order, and with no
    // line for the free slots.
    ASSERT_EQ(write->set({{kTftpCommand, 'i', "5"}}).errstat, 0);
    EXPECT_EQ(tftpd->read("list.acl"), "414243444546\n00A0C9000002\n");
    // CRLF line ends, blank lines and lowercase hex are all accepted; the addresses are stored in
    // uppercase.
    tftpd->put("new.acl", "00A0C9000003\r\n\n00a0c9000004\n");
    tftpd->put("bad.acl", "00A0C9000005\nnot an address\n");
    // The last transfer was a send, not a fetch, so the load runs without error and leaves the
    // table as it was.
    EXPECT_EQ(write->set({{kUpgrade, 'i', "9"}}).errstat, 0);  // nothing fetched: unchanged
    EXPECT_EQ(sim->value(slot + "2"), "x:00A0C9000002");
    // A single line that is not an address refuses the whole file, and slot 2 keeps its value.
    ASSERT_EQ(fetch("bad.acl").errstat, 0);
    EXPECT_EQ(write->set({{kUpgrade, 'i', "9"}}).errstat, 5);
    EXPECT_EQ(sim->value(slot + "2"), "x:00A0C9000002");
    ASSERT_EQ(fetch("new.acl").errstat, 0);
    // A loaded list replaces the table: slots 1 and 2 take the new addresses and slot 3 is free.
    EXPECT_EQ(write->set({{kUpgrade, 'i', "9"}}).errstat, 0);
    EXPECT_EQ(sim->value(slot + "1"), "x:00A0C9000003");
    EXPECT_EQ(sim->value(slot + "2"), "x:00A0C9000004");
    EXPECT_EQ(sim->value(slot + "3"), "x:000000000000");

    // Full: no slot for another address.
    sim->control("table fill " + kRoot + ".2.1.3.3.2.3.3.1 256");
    EXPECT_EQ(write->set({{add, 'x', "00A0C9000009"}}).errstat, 5);

    // Any mode but "Reject" ends zone defence.
    ASSERT_EQ(write->set({{zone, 'i', "1"}}).errstat, 0);
    EXPECT_EQ(write->set({{mode, 'i', "2"}}).errstat, 0);
    EXPECT_EQ(sim->value(zone), "i:1");
    EXPECT_EQ(write->set({{mode, 'i', "1"}}).errstat, 0);
    EXPECT_EQ(sim->value(zone), "i:0");
    EXPECT_EQ(write->set({{mode, 'i', "4"}}).errstat, 10);
}

TEST_F(SimTftp, LogUploadEndsBeforeTheAnswerAndPutSendsTheConfiguration) {
    // Writing 0 to the get object uploads nothing, as the missing file shows; only 1 starts an
    // upload.
    ASSERT_EQ(write->set({{kLogServer, 'a', "127.0.0.1"}, {kLogFile, 's', "LogFile.RD"}, {kLogGet, 'i', "0"}}).errstat,
              0);
    EXPECT_FALSE(tftpd->exists("LogFile.RD"));
    ASSERT_EQ(write->set({{kLogGet, 'i', "1"}}).errstat, 0);
    std::string log = tftpd->read("LogFile.RD");  // there as soon as the answer is
    // Each log line has the form "MM/DD/YYYY hh:mm:ss | [category] text", and every line is
    // checked for both separators.
    EXPECT_NE(log.find("01/01/2010 00:00:01 | [System] System started\n"), std::string::npos) << log;
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);) {
        EXPECT_NE(l.find(" | ["), std::string::npos) << l;
        EXPECT_NE(l.find("] "), std::string::npos) << l;
    }

    // After a clear, the next upload writes an empty file.
    ASSERT_EQ(write->set({{kLogClear, 'i', "1"}}).errstat, 0);
    ASSERT_EQ(write->set({{kLogGet, 'i', "1"}}).errstat, 0);
    EXPECT_EQ(tftpd->read("LogFile.RD"), "");

    ASSERT_EQ(write->set({{kSysName, 's', "configured"}}).errstat, 0);
    ASSERT_EQ(write->set({{kTftpServer, 'a', "127.0.0.1"}, {kTftpFile, 's', "saved.dcf"}}).errstat, 0);
    // Command 3 sends the configuration, which contains the sysName just written as an "OID value"
    // line.
    ASSERT_EQ(write->set({{kTftpCommand, 'i', "3"}}).errstat, 0);
    EXPECT_NE(tftpd->read("saved.dcf").find(kSysName + " s:\"configured\""), std::string::npos);

    // No server at the address: the command fails instead of claiming success.
    ASSERT_EQ(write->set({{kLogServer, 'a', "0.0.0.0"}}).errstat, 0);
    EXPECT_EQ(write->set({{kLogGet, 'i', "1"}}).errstat, 5);
}

namespace {

// A device model file of a test's own, removed with the object.
class ModelFile {
public:
    // mkstemp reserves a unique name; the descriptor is closed and the file rewritten through
    // ofstream. Every model starts with the Root definition and a sysDescr object, the one
    // waitForAnswer polls, followed by the test's text.
    explicit ModelFile(const std::string& text) {
        char templ[] = "/tmp/ksr-simmodel-XXXXXX";
        int fd = mkstemp(templ);
        if (fd >= 0) close(fd);
        path = templ;
        std::ofstream(path) << "define Root 1.3.6.1.4.1.28687.10.37.40\n"
                               "object sysDescr 1.3.6.1.2.1.1.1.0 s ro \"test\"\n"
                            << text;
    }
    ~ModelFile() { unlink(path.c_str()); }
    // Options that make the simulator load this model instead of its default one.
    SimOptions options() const { return SimOptions{{"--model", path}}; }

    std::string path;
};

}  // namespace

TEST(SimBehaviour, ModelTablesKeepTheirFreeSlots) {
    // Three slots with prefix 1 give indices 1.1, 1.2 and 1.3. Each column declares a free value;
    // peerAddr declares none and reads 0.0.0.0. The "cell" line puts "first" into column 3 of slot
    // 1.1.
    ModelFile model("table peers Root.3.5.1 1..3 prefix 1\n"
                    "column peers 2 peerMac x rw 000000000000\n"
                    "column peers 3 peerName s rw \"\"\n"
                    "column peers 4 peerAddr a rw\n"
                    "cell peers 1.1 3 first\n");
    SimulatedDevice sim(model.options());
    const std::string entry = kRoot + ".3.5.1";
    SnmpProbe read(sim.address(), sim.port(), "v1", "gondek");
    // A walk step over the three columns reads the first slot.
    Reply first = read.getNext({entry + ".2", entry + ".3", entry + ".4"});
    ASSERT_EQ(first.vars.size(), 3u);
    EXPECT_EQ(first.vars[0], std::make_pair(entry + ".2.1.1", std::string("x:000000000000")));
    EXPECT_EQ(first.vars[1], std::make_pair(entry + ".3.1.1", std::string("s:\"first\"")));
    EXPECT_EQ(first.vars[2], std::make_pair(entry + ".4.1.1", std::string("a:0.0.0.0")));

    // Filling generates values from the row and column numbers, as row 2 shows: MAC 001122330002,
    // name "r2c3", address 10.0.0.2.
    sim.control("table fill " + entry + " 2");
    EXPECT_EQ(sim.value(entry + ".2.1.2"), "x:001122330002");
    EXPECT_EQ(sim.value(entry + ".3.1.2"), "s:\"r2c3\"");
    EXPECT_EQ(sim.value(entry + ".4.1.2"), "a:10.0.0.2");
    EXPECT_EQ(sim.value(entry + ".3.1.3"), "s:\"\"");  // beyond the filled rows: still free

    sim.control("table empty " + entry);
    auto walk = sim.control("walk " + entry);
    // The walk goes column by column: 3 columns × 3 slots = 9 lines. walk[1] is column 2, slot 2;
    // walk[4] is column 3, slot 2; walk[8] is column 4, slot 3.
    ASSERT_EQ(walk.size(), 9u);  // every slot stays, back to its free value
    EXPECT_EQ(walk[1], entry + ".2.1.2 x:000000000000");
    EXPECT_EQ(walk[4], entry + ".3.1.2 s:\"\"");
    EXPECT_EQ(walk[8], entry + ".4.1.3 a:0.0.0.0");
}

TEST(SimBehaviour, DynamicTableServesOnlyItsRowsInUse) {
    // A dynamic table serves only the rows in use; here only row 1, through its "cell" line.
    ModelFile model("table gateways Root.3.15.2.4.1 1..8 dynamic\n"
                    "column gateways 2 gatewayIp a rw\n"
                    "column gateways 3 gatewayMac x rw 000000000000\n"
                    "cell gateways 1 2 10.0.0.1\n");
    SimulatedDevice sim(model.options());
    const std::string entry = kRoot + ".3.15.2.4.1";
    SnmpProbe read(sim.address(), sim.port(), "v2c", "gondek");

    // A walk step past the last row leaves the column.
    Reply first = read.getNext({entry + ".2", entry + ".3"});
    ASSERT_EQ(first.vars.size(), 2u);
    EXPECT_EQ(first.vars[0], std::make_pair(entry + ".2.1", std::string("a:10.0.0.1")));
    EXPECT_EQ(first.vars[1], std::make_pair(entry + ".3.1", std::string("x:000000000000")));
    // Row 2 is not in use, so the next object after .2.1 is the first cell of column 3, and a GET
    // of .2.2 gets noSuchObject.
    EXPECT_EQ(read.getNext({entry + ".2.1"}).vars[0].first, entry + ".3.1");
    EXPECT_EQ(read.get({entry + ".2.2"}).vars[0].second, "noSuchObject");
    sim.control("table fill " + entry + " 3");
    // Filling 3 rows in 2 columns serves 6 cells; emptying the table leaves nothing to walk.
    EXPECT_EQ(sim.control("walk " + entry).size(), 6u);
    sim.control("table empty " + entry);
    EXPECT_TRUE(sim.control("walk " + entry).empty());
}

// Writing the AP mode marks it "changed" until the next restart; WDS and
// client mode also switch multi-SSID off. The new mode survives an apply.
TEST(SimBehaviour, ApModeWriteIsPendingUntilRestartAndEndsMultiSsid) {
    SimulatedDevice sim;
    sim.control("restart-silence 100");
    const std::string mode = kRoot + ".2.1.3.3.1.1.1.28.1";
    const std::string status = kRoot + ".2.1.3.3.1.1.1.38.1";
    const std::string multi = kRoot + ".3.3.1.1.1.1";
    SnmpProbe write(sim.address(), sim.port(), "v2c", "mardule", 1000, 0);
    EXPECT_EQ(sim.value(status), "s:\"\"");
    struct Case {
        const char* mode;
        const char* multiAfter;
    } cases[] = {{"2", "i:1"}, {"3", "i:0"}, {"4", "i:0"}, {"1", "i:1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        sim.setValue(multi, 'i', "1");
        ASSERT_EQ(write.set({{mode, 'i', c.mode}}).errstat, 0);
        EXPECT_EQ(sim.value(mode), std::string("i:") + c.mode);
        EXPECT_EQ(sim.value(status), "s:\"changed\"");
        EXPECT_EQ(sim.value(multi), c.multiAfter);
    }
    ASSERT_EQ(write.set({{mode, 'i', "3"}}).errstat, 0);
    // Apply and the restart that follows clear "changed" and keep mode 3.
    ASSERT_EQ(write.set({{kApply, 'i', "1"}, {kDiscard, 'i', "0"}, {kRestart, 'i', "0"}}).errstat, 0);
    ASSERT_GE(waitForAnswer(sim, 3000), 0);
    EXPECT_EQ(sim.value(status), "s:\"\"");
    EXPECT_EQ(sim.value(mode), "i:3");
}

// The DHCP static lease delete command frees the row it names: every cell
// back to its free value. An index that names no slot is refused.
TEST(SimBehaviour, StaticLeaseDeleteFreesItsRow) {
    SimulatedDevice sim;
    const std::string entry = kRoot + ".3.1.3.2.1";
    const std::string del = kRoot + ".3.1.3.3.0";
    SnmpProbe write(sim.address(), sim.port(), "v2c", "mardule", 1000, 0);
    // Both cells of row 7 are written in one SET; delete command 7 then returns them to their free
    // values.
    ASSERT_EQ(write.set({{entry + ".4.7", 'a', "192.168.0.77"}, {entry + ".5.7", 'x', "00112233AA07"}}).errstat, 0);
    EXPECT_EQ(write.set({{del, 'i', "7"}}).errstat, 0);
    EXPECT_EQ(sim.value(entry + ".4.7"), "a:0.0.0.0");
    EXPECT_EQ(sim.value(entry + ".5.7"), "x:000000000000");
    // The command object reads back 0 after it has acted.
    EXPECT_EQ(sim.value(del), "i:0");
    // 0 and 17 name no slot, so both are refused with wrongValue.
    for (const char* index : {"0", "17"}) {
        Reply refused = write.set({{del, 'i', index}});
        EXPECT_EQ(refused.errstat, 10) << index;  // wrongValue
    }
}

// The QoS rule delete command removes the rule it names and moves the later
// rules up, so the rules stay in rows 1 .. n; the last row becomes free.
TEST(SimBehaviour, QosRuleDeleteMovesTheLaterRulesUp) {
    SimulatedDevice sim;
    const std::string entry = kRoot + ".3.7.2.5.1";
    const std::string del = kRoot + ".3.7.2.4.0";
    // All 64 rows are filled first, so the last row holds generated values, such as "r64c3".
    sim.control("table fill " + entry + " 64");
    SnmpProbe write(sim.address(), sim.port(), "v2c", "mardule", 1000, 0);
    ASSERT_EQ(write.set({{entry + ".3.2", 's', "voip"}, {entry + ".7.3", 'a', "192.168.0.3"}}).errstat, 0);
    // Deleting rule 1 moves each later rule up one row: "voip" goes from row 2 to row 1, the
    // address from row 3 to row 2, and row 64's values to row 63. Row 64 is left free.
    EXPECT_EQ(write.set({{del, 'i', "1"}}).errstat, 0);
    EXPECT_EQ(sim.value(entry + ".3.1"), "s:\"voip\"");
    EXPECT_EQ(sim.value(entry + ".7.2"), "a:192.168.0.3");
    EXPECT_EQ(sim.value(entry + ".3.63"), "s:\"r64c3\"");
    EXPECT_EQ(sim.value(entry + ".3.64"), "s:\"\"");
    EXPECT_EQ(sim.value(entry + ".7.64"), "a:0.0.0.0");
    EXPECT_EQ(sim.value(del), "i:0");
    // 0 and 65 lie outside the 64 rows, so both are refused.
    for (const char* index : {"0", "65"})
        EXPECT_EQ(write.set({{del, 'i', index}}).errstat, 10) << index;  // wrongValue
}

// The ARP gateway command: "add" appends up to eight distinct pairs, "del"
// removes the matching pair and moves the later rows up; refusals change
// nothing. Only rows in use are published.
TEST(SimBehaviour, ArpGatewayCommandAddsAndDeletesRows) {
    SimulatedDevice sim;
    const std::string ip = kRoot + ".3.15.2.1.0", mac = kRoot + ".3.15.2.2.0", action = kRoot + ".3.15.2.3.0";
    const std::string entry = kRoot + ".3.15.2.4.1";
    SnmpProbe write(sim.address(), sim.port(), "v2c", "mardule", 1000, 0);
    // Gateway n uses address 10.0.0.n and MAC 00AABB0000 followed by 10 + n. For n = 1 that is
    // 00AABB000011, the MAC that the refused add below reuses.
    auto gateway = [&](int n, int act) {
        return write.set({{ip, 'a', "10.0.0." + std::to_string(n)}, {mac, 'x', "00AABB0000" + std::to_string(10 + n)},
                          {action, 'i', std::to_string(act)}}).errstat;
    };
    EXPECT_TRUE(sim.control("walk " + entry).empty());
    for (int n = 1; n <= 8; ++n) ASSERT_EQ(gateway(n, 1), 0) << n;
    EXPECT_EQ(gateway(9, 1), 5);  // a ninth
    EXPECT_EQ(write.set({{ip, 'a', "10.0.0.9"}, {mac, 'x', "00AABB000011"}, {action, 'i', "1"}}).errstat, 5)
        << "a listed MAC address";
    // Eight rows in three columns are published: 8 × 3 = 24 cells.
    EXPECT_EQ(sim.control("walk " + entry).size(), 24u);

    ASSERT_EQ(gateway(3, 0), 0);
    EXPECT_EQ(gateway(3, 0), 5);  // no longer listed
    EXPECT_EQ(write.set({{ip, 'a', "10.0.0.4"}, {mac, 'x', "00AABB000015"}, {action, 'i', "0"}}).errstat, 5)
        << "address and MAC of different gateways";
    EXPECT_EQ(gateway(4, 2), 10);  // no such action
    auto walk = sim.control("walk " + entry);
    // Seven rows remain, so the walk has 21 cells and each column takes 7 entries. Column 1 still
    // numbers row 3 as 3; rows 3 to 7 now hold gateways 4 to 8.
    ASSERT_EQ(walk.size(), 21u);
    EXPECT_EQ(walk[2], entry + ".1.3 i:3");
    EXPECT_EQ(walk[7 + 2], entry + ".2.3 a:10.0.0.4");
    EXPECT_EQ(walk[14 + 2], entry + ".3.3 x:00AABB000014");
    EXPECT_EQ(walk[14 + 6], entry + ".3.7 x:00AABB000018");

    // A row written in place keeps its place.
    ASSERT_EQ(write.set({{entry + ".2.3", 'a', "10.0.0.40"}}).errstat, 0);
    EXPECT_EQ(sim.value(entry + ".2.3"), "a:10.0.0.40");
    EXPECT_EQ(write.set({{entry + ".2.9", 'a', "10.0.0.41"}}).errstat, 11) << "noCreation";
}

// The mail service index selects which field set the e-mail row shows: the
// presets of a web service the first time, what was written for it later.
TEST(SimBehaviour, MailServiceIndexSwitchesTheFieldSets) {
    SimulatedDevice sim;
    const std::string row = kRoot + ".5.4.11.1.1.";
    auto cell = [&](int col) { return row + std::to_string(col) + ".1"; };
    SnmpProbe write(sim.address(), sim.port(), "v2c", "mardule", 1000, 0);
    // The address, user name and notification switch are written while service index 1 is
    // selected.
    ASSERT_EQ(write.set({{cell(5), 'a', "192.168.0.25"}, {cell(13), 's', "alice"}, {cell(2), 'i', "1"}}).errstat, 0);

    // The first switch to service 2 shows its preset fields. The notification switch is not part
    // of the field sets, so it stays 1.
    ASSERT_EQ(write.set({{cell(12), 'i', "2"}}).errstat, 0);
    EXPECT_EQ(sim.value(cell(5)), "a:74.125.24.108");
    EXPECT_EQ(sim.value(cell(10)), "i:465");
    EXPECT_EQ(sim.value(cell(13)), "s:\"gmailuser\"");
    EXPECT_EQ(sim.value(cell(6)), "i:1");
    EXPECT_EQ(sim.value(cell(2)), "i:1") << "the notification switch is shared";
    // Values written with the index go to the service chosen.
    ASSERT_EQ(write.set({{cell(12), 'i', "3"}, {cell(13), 's', "bob"}}).errstat, 0);
    EXPECT_EQ(sim.value(cell(10)), "i:587");
    EXPECT_EQ(sim.value(cell(13)), "s:\"bob\"");

    // Back on service 1, the values written for it come back along with port 25. Service 3 keeps
    // "bob", and index 4 is refused, leaving 3 selected.
    ASSERT_EQ(write.set({{cell(12), 'i', "1"}}).errstat, 0);
    EXPECT_EQ(sim.value(cell(5)), "a:192.168.0.25");
    EXPECT_EQ(sim.value(cell(13)), "s:\"alice\"");
    EXPECT_EQ(sim.value(cell(10)), "i:25");
    ASSERT_EQ(write.set({{cell(12), 'i', "3"}}).errstat, 0);
    EXPECT_EQ(sim.value(cell(13)), "s:\"bob\"");
    EXPECT_EQ(write.set({{cell(12), 'i', "4"}}).errstat, 10);
    EXPECT_EQ(sim.value(cell(12)), "i:3");
}

// The rogue survey: a scan lists the access points heard again in the order
// of channel and BSSID, each keeping its class; an add-to variable moves the
// row it names, and refuses a row that is not listed.
TEST(SimBehaviour, RogueScanKeepsEachClassAndAddtoMovesARow) {
    SimulatedDevice sim;
    const std::string entry = kRoot + ".3.4.4.4.1";
    const std::string refresh = kRoot + ".3.4.4.1.0", addtoRouge = kRoot + ".3.4.4.7.0";
    SnmpProbe write(sim.address(), sim.port(), "v2c", "mardule", 2000, 0);
    // Eight access points at 7 columns each give 56 cells.
    ASSERT_EQ(sim.control("walk " + entry).size(), 8u * 7u) << "eight access points at start";

    // A ninth one, heard on channel 2: the last row until the next scan.
    for (auto [col, type, value] : {std::tuple{"3", 'i', "2"}, std::tuple{"5", 'x', "00AA00BB00CC"},
                                    std::tuple{"8", 'i', "1"}, std::tuple{"9", 's', "newcomer"},
                                    std::tuple{"10", 's', "01/01/2010 00:00:00"}, std::tuple{"11", 'i', "1"},
                                    std::tuple{"12", 'i', "2"}})
        sim.setValue(entry + "." + col + ".9", type, value);
    // The add-to object names row 9 and changes its class in column 11 to 4; the object then reads
    // back 0.
    ASSERT_EQ(write.set({{addtoRouge, 'i', "9"}}).errstat, 0);
    EXPECT_EQ(sim.value(entry + ".11.9"), "i:4");
    EXPECT_EQ(sim.value(addtoRouge), "i:0");

    // The scan sorts rows by channel and then by BSSID. The two access points on channel 1 come
    // first, so the new one moves to row 3, its class moves with it, and its last-seen time is
    // renewed.
    ASSERT_EQ(write.set({{refresh, 'i', "1"}}).errstat, 0);
    EXPECT_EQ(sim.control("walk " + entry).size(), 9u * 7u);
    EXPECT_EQ(sim.value(entry + ".5.3"), "x:00AA00BB00CC") << "channel 2 follows the two on channel 1";
    EXPECT_EQ(sim.value(entry + ".11.3"), "i:4") << "its class went with it";
    EXPECT_NE(sim.value(entry + ".10.3"), "s:\"01/01/2010 00:00:00\"") << "seen now";
    EXPECT_EQ(sim.value(refresh), "i:0");

    // Writing 0 is accepted. Row 10 is not listed, so it is refused with wrongValue.
    EXPECT_EQ(write.set({{addtoRouge, 'i', "0"}}).errstat, 0);
    EXPECT_EQ(write.set({{addtoRouge, 'i', "10"}}).errstat, 10);  // wrongValue: no such row
}
