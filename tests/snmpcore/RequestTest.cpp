// The request engine end to end against the simulated access point: real
// SNMP over loopback, checked through the values it stores and the PDU
// journal of the simulator.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

#include "MainArrays.h"
#include "SimulatedDevice.h"
#include "VtMessages.h"
#include "VtRequest.h"
#include "VtSession.h"

using simtest::SimulatedDevice;

namespace {

constexpr char kTable[] = "1.3.6.1.4.1.99999.1.1";  // test table beyond every device object

class Requests : public ::testing::Test {
protected:
    // One temporary folder and one VtStartSNMP serve the whole suite, and TearDownTestSuite
    // removes the folder.
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/snmpcore-req-XXXXXX";
        folder_ = mkdtemp(tmpl);
        VtStartSNMP(folder_);
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    // Version 0 goes out as v1, 1 as v2c and 3 as v3, as the journals show. Each report is
    // appended so that tests can count them.
    void aim(VtSNMPRequest& r, int version, SimulatedDevice& sim) {
        r.Device.address = sim.address();
        r.Device.port = sim.port();
        r.Security.version = static_cast<uint8_t>(version);
        r.OnResult = [this](VtSNMPError* e) { reports.push_back(*e); };
    }

    // Waits for asynchronous completions the way a caller without Qt does.
    static void waitFor(const std::function<bool()>& done) {
        // The five-second limit makes a request that never completes fail the test instead of
        // hanging it. VtProcessEvents runs the queued completions on this thread.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) VtProcessEvents();
    }

    // Each test gets a fresh fixture, so reports starts empty for every test.
    std::vector<VtSNMPError> reports;
    static std::string folder_;
};
std::string Requests::folder_;

// Entries are terminated by an all-null entry. sysUpTime's invalid access keeps it out of every
// request.
const VtSNMPVariable kSystemVars[] = {
    {"1.3.6.1.2.1.1.1", "sysDescr", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {"1.3.6.1.2.1.1.2", "sysObjectID", VT_SYNTAX_OBJECTID, VT_ACCESS_READONLY, nullptr},
    {"1.3.6.1.2.1.1.3", "sysUpTime", VT_SYNTAX_TIMETICKS, VT_ACCESS_INVALID, nullptr},
    {"1.3.6.1.2.1.1.5", "sysName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Each scalar goes out with .0 appended, and all three travel in one GET. For example, sysName is
// asked as 1.3.6.1.2.1.1.5.0.
TEST_F(Requests, ScalarListIsOneGetOfInstanceZeroPerVersion) {
    SimulatedDevice sim;
    for (int version : {0, 1}) {
        sim.clearJournal();
        VtSNMPRequest r;
        aim(r, version, sim);
        r.VarList = VtSNMPVarList(kSystemVars, SVT_SV);
        bool ok = true;
        // A scalar list has no further rows, so Read returns false even on success.
        EXPECT_FALSE(r.Read(true, ok));
        EXPECT_TRUE(ok);
        EXPECT_EQ(r.VarList[0].Value, "KSR-4710 Wireless Access Point");
        EXPECT_EQ(r.VarList[1].Value, DeviceRoot);
        EXPECT_EQ(r.VarList[2].Value, "");  // invalid: never requested
        EXPECT_EQ(r.VarList[3].Value, "KSR-4710");
        std::string v = version == 0 ? "v1" : "v2c";
        EXPECT_EQ(sim.journal(), std::vector<std::string>{"GET " + v +
                                                          " 1.3.6.1.2.1.1.1.0 1.3.6.1.2.1.1.2.0 1.3.6.1.2.1.1.5.0"});
    }
    EXPECT_TRUE(reports.empty());
}

// Writes an option label and reads numbers back as labels.
TEST_F(Requests, FixedListWritesOptionValuesAndReadsLabels) {
    SimulatedDevice sim;
    VtSNMPRequest r;
    aim(r, 1, sim);
    r.VarList = VtSNMPVarList(MainApModeVars, MVT_SV);
    r.VarList[0].Value = "wds";  // labels match without regard to case
    bool ok = true;
    r.Write(ok);
    EXPECT_TRUE(ok);
    std::string oid = std::string(DeviceRoot) + ".2.1.3.3.1.1.1.28.1";
    // The label "wds" in lower case is sent as integer 3.
    EXPECT_EQ(sim.value(oid), "i:3");
    // The device value 9 has no label, so it reads back as the number itself.
    sim.setValue(oid, 'i', "9");  // a value without a label stays a number
    r.Read(true, ok);
    EXPECT_EQ(r.VarList[0].Value, "9");
    sim.setValue(oid, 'i', "4");
    r.Read(true, ok);
    EXPECT_EQ(r.VarList[0].Value, "Wireless Client");
    EXPECT_TRUE(ok);
}

// "(NULL)" goes out as a null varbind, shown as n in the journal. The item made read-only is left
// out of the SET.
TEST_F(Requests, NullValueGoesOutAsNullVarbind) {
    SimulatedDevice sim;
    VtSNMPRequest r;
    aim(r, 1, sim);
    r.VarList = VtSNMPVarList(MainAddressVars, MVT_SV);
    r.VarList[0].Value = "10.0.0.9";
    r.VarList[1].Value = "(NULL)";
    r.VarList[2].Access = VT_ACCESS_READONLY;
    bool ok = true;
    r.Write(ok);
    auto journal = sim.journal();
    ASSERT_EQ(journal.size(), 1u);
    std::string root = DeviceRoot;
    EXPECT_EQ(journal[0], "SET v2c " + root + ".2.1.1.1.1.2.1=a:10.0.0.9 " + root + ".2.1.1.1.1.3.1=n");
}

// Three columns with key count 1; column 3 ends after two rows.
const VtSNMPVariable kWalkVars[] = {
    {"1.3.6.1.4.1.99999.1.1.9", "index", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {"1.3.6.1.4.1.99999.1.1.1", "name", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {"1.3.6.1.4.1.99999.1.1.2", "other", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {"1.3.6.1.4.1.99999.1.1.3", "short", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// The table is filled with three rows of three string columns valued rNcM. Removing column 3's row
// 3 makes that column end one row early.
TEST_F(Requests, WalkFollowsInstanceOidsAndMarksEarlyEndedColumns) {
    SimulatedDevice sim;
    // Uses the simulator's "table fill" control with three rows and three string columns.
    sim.control(std::string("table fill ") + kTable + " 3 3 s");
    sim.control(std::string("unset ") + kTable + ".3.3");
    VtSNMPRequest r;
    aim(r, 1, sim);
    r.VarList = VtSNMPVarList(kWalkVars, MVT_UMV, 1);
    std::vector<std::vector<std::string>> rows;
    bool ok = true;
    // Read(true) starts the walk and Read(false) asks the next row. The loop stops when Read
    // returns false.
    for (bool more = r.Read(true, ok); more; more = r.Read(false, ok))
        rows.push_back({r.VarList[0].Value, r.VarList[1].Value, r.VarList[2].Value, r.VarList[3].Value});
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"1", "r1c1", "r1c2", "r1c3"}, {"2", "r2c1", "r2c2", "r2c3"}, {"3", "r3c1", "r3c2", "(NOTDONE)"}}));
    // The index item's InstanceOid keeps the suffix of the last row read, .3.
    EXPECT_EQ(r.VarList[0].InstanceOid, std::string(kWalkVars[0].Oid) + ".3");
    auto journal = sim.journal();
    ASSERT_EQ(journal.size(), 4u);  // three rows and the step that finds every column ended
    std::string t = kTable;
    // The first step asks the bare column OIDs and the next one starts from row 1.
    EXPECT_EQ(journal[0], "GETNEXT v2c " + t + ".1 " + t + ".2 " + t + ".3");
    EXPECT_EQ(journal[1], "GETNEXT v2c " + t + ".1.1 " + t + ".2.1 " + t + ".3.1");
    // An ended column asks again from the row before the one it missed.
    EXPECT_EQ(journal[3], "GETNEXT v2c " + t + ".1.3 " + t + ".2.3 " + t + ".3.2");
    EXPECT_TRUE(reports.empty());
}

// Two rows over v1. The end of the table ends the walk without a report.
TEST_F(Requests, Version1EndOfTableIsSilentAndAnEmptyTableReports102) {
    SimulatedDevice sim;
    sim.control(std::string("table fill ") + kTable + " 2 2 s");
    const VtSNMPVariable vars[] = {kWalkVars[0], kWalkVars[1], kWalkVars[2], {nullptr, nullptr, 0, 0, nullptr}};
    VtSNMPRequest r;
    aim(r, 0, sim);
    r.VarList = VtSNMPVarList(vars, MVT_UMV, 1);
    int rows = 0;
    bool ok = true;
    // Counts the rows the walk reads until Read returns false.
    for (bool more = r.Read(true, ok); more; more = r.Read(false, ok)) ++rows;
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(reports.empty());

    VtSNMPRequest empty;
    aim(empty, 0, sim);
    const VtSNMPVariable none[] = {{"1.3.6.1.4.1.99999.2.1.9", "i", 2, 1, nullptr},
                                   {"1.3.6.1.4.1.99999.2.1.1", "c", 76, 2, nullptr},
                                   {"1.3.6.1.4.1.99999.2.1.2", "d", 76, 2, nullptr},
                                   {nullptr, nullptr, 0, 0, nullptr}};
    empty.VarList = VtSNMPVarList(none, MVT_FMV, 1);
    // Nothing exists under 99999.2, so the first step fails.
    EXPECT_FALSE(empty.Read(true, ok));
    EXPECT_FALSE(ok);
    // The report carries -102 and Number 1, although two columns found nothing.
    ASSERT_EQ(reports.size(), 1u);  // one report per step, not one per column
    EXPECT_EQ(reports[0].Code, -102);
    EXPECT_EQ(reports[0].Message, "(SNMP) Variable does not exist!");
    EXPECT_EQ(reports[0].Number, 1);
}

// Two keys: items 0 and 1 carry the values 3 and 17, which form the instance suffix .3.17. The
// keys themselves are not sent, and neither is "seen".
TEST_F(Requests, TableWriteAddressesBothKeysAndLeavesKeysOut) {
    SimulatedDevice sim;
    std::string t = kTable;
    sim.setValue(t + ".3.3.17", 's', "old");
    sim.setValue(t + ".4.3.17", 'i', "0");
    const VtSNMPVariable vars[] = {{" ", "ifIndex", 2, 1, nullptr},
                                   {"1.3.6.1.4.1.99999.1.1.2", "index", 2, 1, nullptr},
                                   {"1.3.6.1.4.1.99999.1.1.3", "name", 76, 6, nullptr},
                                   {"1.3.6.1.4.1.99999.1.1.4", "mode", 2, 6, nullptr},
                                   {"1.3.6.1.4.1.99999.1.1.5", "seen", 2, 2, nullptr},
                                   {nullptr, nullptr, 0, 0, nullptr}};
    VtSNMPRequest r;
    aim(r, 1, sim);
    r.VarList = VtSNMPVarList(vars, MVT_FMV, 2);
    r.VarList[0].Value = "3";
    r.VarList[1].Value = "17";
    r.VarList[2].Value = "new";
    r.VarList[3].Value = "5";
    bool ok = true;
    r.Write(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(sim.journal(), std::vector<std::string>{"SET v2c " + t + ".3.3.17=s:\"new\" " + t + ".4.3.17=i:5"});
}

TEST_F(Requests, RequestWithoutQualifyingItemsIsSentAndAnswered) {
    SimulatedDevice sim;
    VtSNMPRequest r;
    aim(r, 1, sim);
    r.VarList = VtSNMPVarList(kSystemVars, SVT_SV);
    // With every item invalid, nothing qualifies. Each call still sends one empty PDU, and the
    // journal shows four.
    for (int i = 0; i < r.VarList.Count(); ++i) r.VarList[i].Access = VT_ACCESS_INVALID;
    bool ok = true;
    EXPECT_FALSE(r.Read(true, ok));
    r.Write(ok);
    EXPECT_TRUE(ok);
    std::vector<VtSNMPError> done;
    auto completion = [&](VtSNMPError& e, VtSNMPVarList&) { done.push_back(e); };
    r.ReadAsync(completion, true);
    r.WriteAsync(completion);
    waitFor([&] { return done.size() == 2; });
    ASSERT_EQ(done.size(), 2u);
    for (const VtSNMPError& e : done) {
        EXPECT_EQ(e.Code, 0);
        // Both asynchronous completions report success and mark themselves as the last answer.
        EXPECT_TRUE(e.Last);
    }
    EXPECT_EQ(sim.journal(), (std::vector<std::string>{"GET v2c", "SET v2c", "GET v2c", "SET v2c"}));

    // The device's answer is mapped as for any PDU.
    sim.setSilent(true);
    r.Timeout = 10;
    r.Retries = 0;
    // A silent device still times out the empty SET and reports -405, just as it would a full PDU.
    r.Write(ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Code, -405);
}

TEST_F(Requests, TableWriteWithoutKeysReportsAnInvalidObjectIdentifier) {
    SimulatedDevice sim;
    const VtSNMPVariable vars[] = {{"1.3.6.1.4.1.99999.1.1.3", "name", 76, 6, nullptr},
                                   {nullptr, nullptr, 0, 0, nullptr}};
    VtSNMPRequest r;
    aim(r, 1, sim);
    // A key count of 0 leaves the table item without an instance suffix. The write then reports
    // -417 instead of throwing.
    r.VarList = VtSNMPVarList(vars, MVT_FMV, 0);
    r.VarList[0].Value = "new";
    bool ok = true;
    EXPECT_NO_THROW(r.Write(ok));
    EXPECT_FALSE(ok);
    bool completed = false;
    // The asynchronous write reports -417 at once, as report Number 2. It never becomes pending,
    // never calls its completion and sends nothing.
    EXPECT_NO_THROW(r.WriteAsync([&](VtSNMPError&, VtSNMPVarList&) { completed = true; }));
    EXPECT_EQ(r.Pending, 0);
    ASSERT_EQ(reports.size(), 2u);  // the blocking write, then the asynchronous one at once
    for (const VtSNMPError& e : reports) {
        EXPECT_EQ(e.Code, -417);
        EXPECT_EQ(e.Message, "(SNMPClass) Invalid Object Identifier!");
    }
    EXPECT_EQ(reports[1].Number, 2);
    VtProcessEvents();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(sim.journal().empty());
}

TEST_F(Requests, WalkEndsAtTheFirstAnswerThatIsNotPastThePreviousOne) {
    SimulatedDevice sim;
    std::string t = kTable;
    sim.control("table fill " + t + " 3 1 s");
    // The GETNEXT from row 2 is answered with row 1 again, which is not past row 2, so the walk
    // stops after two rows.
    sim.control("next-redirect " + t + ".1.3 " + t + ".1.1");  // 1, 2, then back to 1, 2, ...
    const VtSNMPVariable vars[] = {kWalkVars[0], kWalkVars[1], {nullptr, nullptr, 0, 0, nullptr}};
    const std::vector<std::string> expected{"1/r1c1", "2/r2c1"};
    const std::vector<std::string> journal{"GETNEXT v2c " + t + ".1", "GETNEXT v2c " + t + ".1.1",
                                           "GETNEXT v2c " + t + ".1.2"};

    VtSNMPRequest blocking;
    aim(blocking, 1, sim);
    blocking.VarList = VtSNMPVarList(vars, MVT_UMV, 1);
    std::vector<std::string> rows;
    bool ok = true;
    // The cap of 10 rows keeps the test finite if the walk fails to stop.
    for (bool more = blocking.Read(true, ok); more && rows.size() < 10; more = blocking.Read(false, ok))
        rows.push_back(blocking.VarList[0].Value + "/" + blocking.VarList[1].Value);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(sim.journal(), journal);

    sim.clearJournal();
    VtSNMPRequest async;
    aim(async, 1, sim);
    async.VarList = VtSNMPVarList(vars, MVT_UMV, 1);
    rows.clear();
    bool finished = false;
    // Each completion stores a row and starts the next step from inside the completion. It stops
    // on an error or on the answer marked Last.
    std::function<void(VtSNMPError&, VtSNMPVarList&)> step = [&](VtSNMPError& e, VtSNMPVarList& l) {
        if (e.Code == 0 && !e.Last && rows.size() < 10) {
            rows.push_back(l[0].Value + "/" + l[1].Value);
            async.ReadAsync(step, false);
        } else {
            finished = true;
        }
    };
    async.ReadAsync(step, true);
    waitFor([&] { return finished; });
    EXPECT_EQ(rows, expected);
    // The asynchronous walk sends the same three GETNEXTs and also stops after two rows.
    EXPECT_EQ(sim.journal(), journal);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Requests, AddressOfAnotherTypeShowsNull) {
    SimulatedDevice sim;
    // Both objects are read with IP address syntax, but only the second holds an address type.
    sim.setValue("1.3.6.1.4.1.99999.3.1.0", 's', "255.255.255.0");
    sim.setValue("1.3.6.1.4.1.99999.3.2.0", 'a', "255.255.255.0");
    const VtSNMPVariable vars[] = {{"1.3.6.1.4.1.99999.3.1", "text", VT_SYNTAX_IPADDRESS, 2, nullptr},
                                   {"1.3.6.1.4.1.99999.3.2", "mask", VT_SYNTAX_IPADDRESS, 2, nullptr},
                                   {nullptr, nullptr, 0, 0, nullptr}};
    VtSNMPRequest r;
    aim(r, 1, sim);
    r.VarList = VtSNMPVarList(vars, SVT_SV);
    bool ok = true;
    r.Read(true, ok);
    EXPECT_TRUE(ok);
    // A string value under address syntax is shown as "(NULL)".
    EXPECT_EQ(r.VarList[0].Value, "(NULL)");
    EXPECT_EQ(r.VarList[1].Value, "255.255.255.0");
}

TEST_F(Requests, DisabledRequestAndEveryRequestOfAnEndingProgramSendAndReportNothing) {
    SimulatedDevice sim;
    // Pass 1 disables the request itself. Pass 2 keeps it enabled but stops all requests first.
    for (bool ending : {false, true}) {
        VtSNMPRequest r;
        aim(r, 1, sim);
        r.VarList = VtSNMPVarList(kSystemVars, SVT_SV);
        r.Enabled = ending;
        VtStopRequests(ending);
        bool ok = true;
        EXPECT_FALSE(r.Read(true, ok));
        EXPECT_FALSE(ok);
        ok = true;
        r.Write(ok);
        EXPECT_FALSE(ok);
        bool called = false;
        r.ReadAsync([&](VtSNMPError&, VtSNMPVarList&) { called = true; }, true);
        r.WriteAsync([&](VtSNMPError&, VtSNMPVarList&) { called = true; });
        // Requests are released again before the checks, so a failed check leaves later tests
        // unaffected.
        VtStopRequests(false);
        // Neither pass sends, reports, leaves anything pending or runs a completion.
        EXPECT_EQ(r.Pending, 0) << ending;
        EXPECT_TRUE(sim.journal().empty()) << ending;
        EXPECT_TRUE(reports.empty()) << ending;
        EXPECT_FALSE(called) << ending;
    }
    EXPECT_FALSE(VtRequestsStopped());
}

// A blocking request waits in slices with the wait hook between them: Begin,
// then Waiting after every slice, then End; the outcome is unchanged.
VtWaitPhase g_phases[4096];
// recordPhase stops at the array's size, so a long wait cannot write past it.
size_t g_phaseCount = 0;
void recordPhase(VtWaitPhase phase) {
    if (g_phaseCount < sizeof g_phases / sizeof g_phases[0]) g_phases[g_phaseCount++] = phase;
}

TEST_F(Requests, BlockingWaitCallsTheWaitHookBetweenItsSlices) {
    SimulatedDevice sim;
    for (bool silent : {true, false}) {
        sim.setSilent(silent);
        VtSNMPRequest r;
        aim(r, 1, sim);
        // Timeout counts hundredths of a second, so 20 gives 0.2 s, and the default retry adds a
        // second try.
        r.Timeout = 20;  // 0.2 s per try, two tries
        r.VarList = VtSNMPVarList(kSystemVars, SVT_SV);
        g_phaseCount = 0;
        VtBlockingWaitHook previous = VtSetBlockingWaitHook(&recordPhase);
        bool ok = true;
        r.Read(true, ok);
        // Putting the previous hook back returns the hook that was installed, which is
        // recordPhase.
        EXPECT_EQ(VtSetBlockingWaitHook(previous), &recordPhase);
        EXPECT_EQ(ok, !silent);
        ASSERT_GE(g_phaseCount, 2u) << silent;
        EXPECT_EQ(g_phases[0], VtWaitPhase::Begin);
        EXPECT_EQ(g_phases[g_phaseCount - 1], VtWaitPhase::End);
        if (silent) EXPECT_GT(g_phaseCount, 20u);  // 0.4 s in slices of at most 10 ms
    }
    // Only the silent pass reports: one -405.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Code, -405);
}

TEST_F(Requests, BlockingTimeoutReports405AndLeavesNullValues) {
    SimulatedDevice sim;
    sim.setSilent(true);
    VtSNMPRequest r;
    aim(r, 1, sim);
    // 10 with no retries gives a single 0.1 s try.
    r.Timeout = 10;
    r.Retries = 0;
    r.VarList = VtSNMPVarList(kSystemVars, SVT_SV);
    for (int i = 0; i < r.VarList.Count(); ++i) r.VarList[i].Value = "stale";
    bool ok = true;
    r.Read(true, ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Code, -405);
    EXPECT_EQ(reports[0].Message, "(SNMPClass) SNMP request timed out!");
    // On a timeout, requested items are reset to their empty form: "" for a display string and
    // "(NULL)" for an object identifier. The unrequested sysUpTime keeps "stale".
    EXPECT_EQ(r.VarList[0].Value, "");        // display string
    EXPECT_EQ(r.VarList[1].Value, "(NULL)");  // object identifier
    EXPECT_EQ(r.VarList[2].Value, "stale");   // not requested
    EXPECT_EQ(r.ErrorCount, 1u);
}

TEST_F(Requests, ErrorStatusAndBadAddressAndMisuse) {
    SimulatedDevice sim;
    VtSNMPRequest r;
    aim(r, 1, sim);
    r.VarList = VtSNMPVarList(MainCommitVars, SVT_SV);
    // Error status 19 on the commit object arrives as report -119 with its own message.
    sim.injectError(std::string(DeviceRoot) + ".4.2.4.0", 19);
    bool ok = true;
    r.Write(ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Code, -119);
    EXPECT_EQ(reports[0].Message, "(SNMP) Cannot download the overdue firmware!");

    sim.clearJournal();
    VtSNMPRequest bad;
    // An address that does not resolve throws -509 instead of producing a report.
    bad.Device.address = "no-such-host.invalid";
    bad.VarList = VtSNMPVarList(kSystemVars, SVT_SV);
    try {
        bad.Read(true, ok);
        FAIL();
    } catch (const VtException& e) {
        EXPECT_EQ(e.code(), -509);
        EXPECT_STREQ(e.what(), "(VtSNMP++) Invalid IP Address or DNS name!");
    }
    EXPECT_THROW(r.Read(false, ok), VtException);  // walk step on a scalar list: -510
    // An item type outside the known ones throws -515 at the start of Read.
    r.VarList.ItemType = 7;
    try {
        r.Read(true, ok);
        FAIL();
    } catch (const VtException& e) {
        EXPECT_EQ(e.code(), -515);
    }
    // None of the throwing calls sends a PDU.
    EXPECT_TRUE(sim.journal().empty());
}

TEST_F(Requests, ShortInstanceSuffixRaises514) {
    SimulatedDevice sim;
    // The filled rows have a single index arc.
    sim.control(std::string("table fill ") + kTable + " 1 1 s");
    const VtSNMPVariable vars[] = {{" ", "a", 2, 1, nullptr},
                                   {"1.3.6.1.4.1.99999.1.1.8", "b", 2, 1, nullptr},
                                   {"1.3.6.1.4.1.99999.1.1.1", "c", 76, 2, nullptr},
                                   {nullptr, nullptr, 0, 0, nullptr}};
    VtSNMPRequest r;
    aim(r, 1, sim);
    // The list declares two keys. The one-arc instance suffix from the walk is too short for them,
    // so Read throws -514.
    r.VarList = VtSNMPVarList(vars, MVT_UMV, 2);
    bool ok = true;
    try {
        r.Read(true, ok);
        FAIL();
    } catch (const VtException& e) {
        EXPECT_EQ(e.code(), -514);
    }
}

TEST_F(Requests, AsynchronousWalkCompletesRowByRow) {
    SimulatedDevice sim;
    // Three rows of two string columns.
    sim.control(std::string("table fill ") + kTable + " 3 2 s");
    const VtSNMPVariable vars[] = {kWalkVars[0], kWalkVars[1], kWalkVars[2], {nullptr, nullptr, 0, 0, nullptr}};
    for (int version : {0, 1}) {
        VtSNMPRequest r;
        aim(r, version, sim);
        r.VarList = VtSNMPVarList(vars, MVT_UMV, 1);
        std::vector<std::string> rows;
        bool finished = false;
        int lastCode = 99;
        // Each row's completion starts the next step from inside itself. Over v1 the end of the
        // table still arrives with code 0.
        std::function<void(VtSNMPError&, VtSNMPVarList&)> step = [&](VtSNMPError& e, VtSNMPVarList& l) {
            lastCode = e.Code;
            EXPECT_EQ(e.AgentAddress, "127.0.0.1");
            EXPECT_EQ(e.AgentPort, sim.port());
            if (e.Code == 0 && !e.Last) {
                rows.push_back(l[0].Value + "/" + l[1].Value);
                r.ReadAsync(step, false);
            } else {
                finished = true;
            }
        };
        r.ReadAsync(step, true);
        // The request is pending as soon as ReadAsync returns, before any answer.
        EXPECT_EQ(r.Pending, 1);
        waitFor([&] { return finished; });
        EXPECT_EQ(rows, (std::vector<std::string>{"1/r1c1", "2/r2c1", "3/r3c1"})) << version;
        EXPECT_EQ(lastCode, 0) << version;  // the v1 end of table counts as success
        EXPECT_EQ(r.Pending, 0);
    }
}

TEST_F(Requests, AsynchronousTimeoutGoesToTheCompletionOnly) {
    SimulatedDevice sim;
    sim.setSilent(true);
    VtSNMPRequest r;
    aim(r, 1, sim);
    r.Timeout = 10;
    r.VarList = VtSNMPVarList(kSystemVars, SVT_SV);
    VtSNMPError result;
    r.ReadAsync([&](VtSNMPError& e, VtSNMPVarList&) { result = e; }, true);
    // The timeout reaches only the completion, marked Last. OnResult stays empty.
    waitFor([&] { return r.Pending == 0; });
    EXPECT_EQ(result.Code, -405);
    EXPECT_TRUE(result.Last);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(sim.journal().size(), 0u);  // a silent device journals nothing
}

TEST_F(Requests, DestructionWaitsForAnswersThenDropsLateOnes) {
    SimulatedDevice sim;
    using Clock = std::chrono::steady_clock;
    int answered = 0;
    // The "delay 300" control makes the simulator hold back its answers.
    sim.control("delay 300");
    auto start = Clock::now();
    {
        VtSNMPRequest r;
        aim(r, 1, sim);
        r.VarList = VtSNMPVarList(kSystemVars, SVT_SV);
        r.ReadAsync([&](VtSNMPError& e, VtSNMPVarList&) { answered += e.Code == 0; }, true);
    }
    // Leaving the scope destroyed the request. The destructor waited for the delayed answer, so
    // the completion had already run with code 0.
    EXPECT_EQ(answered, 1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));

    // A completion that destroys its own request does not wait for itself.
    auto* owned = new VtSNMPRequest;
    aim(*owned, 1, sim);
    owned->VarList = VtSNMPVarList(kSystemVars, SVT_SV);
    // The completion deletes its own request and clears owned, which ends the loop below.
    owned->ReadAsync([&](VtSNMPError&, VtSNMPVarList&) { delete owned; owned = nullptr; }, true);
    start = Clock::now();
    while (owned && Clock::now() - start < std::chrono::seconds(10)) VtProcessEvents();
    EXPECT_EQ(owned, nullptr);
    // Finishing in under 3 s shows that the destructor called from inside the completion did not
    // wait for that completion.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));

    // Silent device, answer due after the bounded wait: the request is gone
    // when the time-out fires, and its completion must not run.
    sim.setSilent(true);
    start = Clock::now();
    {
        VtSNMPRequest r;
        aim(r, 1, sim);
        // Timeout 650 with no retries gives one 6.5 s try.
        r.Timeout = 650;
        r.Retries = 0;
        r.VarList = VtSNMPVarList(kSystemVars, SVT_SV);
        r.ReadAsync([&](VtSNMPError&, VtSNMPVarList&) { ++answered; }, true);
    }
    // The destructor's wait ends near 5.9 s, before the 6.5 s timeout.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(5900));
    // The next 1.2 s of events reach past 6.5 s, so the timeout fires for the destroyed request,
    // and answered must stay 1.
    auto until = Clock::now() + std::chrono::milliseconds(1200);
    while (Clock::now() < until) VtProcessEvents();
    EXPECT_EQ(answered, 1);
}

TEST_F(Requests, Version3UserAndPasswordChanges) {
    simtest::SimOptions options;
    // Gives the simulator one v3 user with SHA authentication and AES privacy.
    options.extraArgs = {"--v3-user", "alice:SHA:authpass12:AES:privpass12"};
    SimulatedDevice sim(options);
    auto makeRequest = [&](VtSNMPRequest& r, const std::string& authPassword) {
        aim(r, 3, sim);
        r.Security.securityModel = 3;
        r.Security.securityLevel = 3;
        r.Security.securityName = "alice";
        r.Security.authProtocol = 3;
        r.Security.authPassword = authPassword;
        r.Security.privProtocol = 3;
        r.Security.privPassword = "privpass12";
        r.Timeout = 50;
        r.Retries = 0;
        r.VarList = VtSNMPVarList(MainStatusVars, SVT_SV);
    };
    bool ok = true;
    {
        VtSNMPRequest r;
        makeRequest(r, "authpass12");
        r.Read(true, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(r.VarList[0].Value, "KSR-4710 Wireless Access Point");
        auto journal = sim.journal();
        ASSERT_FALSE(journal.empty());
        // The good credentials read the value, and the journal records the GET as v3.
        EXPECT_EQ(journal.back(), "GET v3 1.3.6.1.2.1.1.1.0");
    }
    {
        // The same user with a wrong password after a success must fail.
        VtSNMPRequest r;
        makeRequest(r, "wrongpass99");
        r.Read(true, ok);
        EXPECT_FALSE(ok);
        ASSERT_FALSE(reports.empty());
        // The known user with a wrong authentication password, after a successful exchange, is
        // reported as -308.
        EXPECT_EQ(reports.back().Code, -308);
    }
    {
        VtSNMPRequest r;
        makeRequest(r, "authpass12");
        r.Security.securityName = "mallory";
        ok = true;
        r.Read(true, ok);
        EXPECT_FALSE(ok);
        // An unknown user name is reported as -304.
        EXPECT_EQ(reports.back().Code, -304);
    }
    {
        // Asynchronous v3, good password again.
        VtSNMPRequest r;
        makeRequest(r, "authpass12");
        int code = 99;
        r.ReadAsync([&](VtSNMPError& e, VtSNMPVarList&) { code = e.Code; }, true);
        waitFor([&] { return r.Pending == 0; });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(r.VarList[0].Value, "KSR-4710 Wireless Access Point");
    }
}

// Each test gets a fresh simulator with the v3 user, and aimV3 fills in that user's credentials.
class Version3Requests : public Requests {
protected:
    void SetUp() override {
        simtest::SimOptions options;
        options.extraArgs = {"--v3-user", "alice:SHA:authpass12:AES:privpass12"};
        sim_ = std::make_unique<SimulatedDevice>(options);
    }
    void aimV3(VtSNMPRequest& r) {
        aim(r, 3, *sim_);
        r.Security.securityModel = 3;
        r.Security.securityLevel = 3;
        r.Security.securityName = "alice";
        r.Security.authProtocol = 3;
        r.Security.authPassword = "authpass12";
        r.Security.privProtocol = 3;
        r.Security.privPassword = "privpass12";
        r.VarList = VtSNMPVarList(MainStatusVars, SVT_SV);
    }
    std::unique_ptr<SimulatedDevice> sim_;
};

TEST_F(Version3Requests, AsynchronousSendToASilentAgentReturnsAtOnceAndTimesOutThroughThePump) {
    using Clock = std::chrono::steady_clock;
    sim_->setSilent(true);
    VtSNMPRequest r;
    aimV3(r);
    r.Timeout = 100;  // 1 s per try, two tries
    // Timeout 100 is 1 s per try, and Retries 1 gives two tries, so the completion comes only
    // after about two seconds.
    r.Retries = 1;
    VtSNMPError result;
    Clock::duration answeredAfter{};
    auto start = Clock::now();
    r.ReadAsync(
        [&](VtSNMPError& e, VtSNMPVarList&) {
            result = e;
            answeredAfter = Clock::now() - start;
        },
        true);
    // Back before a single try could have timed out: nothing waited for the agent.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(r.Pending, 1);
    waitFor([&] { return r.Pending == 0; });
    EXPECT_EQ(result.Code, -405);
    EXPECT_EQ(result.Message, "(SNMPClass) SNMP request timed out!");
    EXPECT_GE(answeredAfter, std::chrono::milliseconds(1900));  // Timeout x (Retries + 1)
    EXPECT_TRUE(reports.empty());

    // The agent answers again: the next send discovers its engine and completes.
    sim_->setSilent(false);
    int code = 99;
    r.ReadAsync([&](VtSNMPError& e, VtSNMPVarList&) { code = e.Code; }, true);
    waitFor([&] { return r.Pending == 0; });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(r.VarList[0].Value, "KSR-4710 Wireless Access Point");
}

TEST_F(Version3Requests, TimeoutCapShortensEveryKindOfRequest) {
    using Clock = std::chrono::steady_clock;
    // The destructor of Uncap removes the cap even when an ASSERT leaves the test early.
    struct Uncap {
        ~Uncap() { VtSetTimeoutCapForTests(0); }
    } uncap;
    VtSetTimeoutCapForTests(20);
    sim_->setSilent(true);
    auto start = Clock::now();
    for (int version : {1, 3}) {
        VtSNMPRequest r;
        if (version == 3) {
            aimV3(r);
        } else {
            aim(r, version, *sim_);
            r.VarList = VtSNMPVarList(MainStatusVars, SVT_SV);
        }
        // A timeout of 100 s per try would take far longer than the 5 s limit below, so the cap
        // must shorten blocking and asynchronous v2c and v3 reads alike.
        r.Timeout = 10000;  // 100 s per try
        bool ok = true;
        r.Read(true, ok);
        EXPECT_FALSE(ok) << version;
        int code = 99;
        r.ReadAsync([&](VtSNMPError& e, VtSNMPVarList&) { code = e.Code; }, true);
        waitFor([&] { return r.Pending == 0; });
        EXPECT_EQ(code, -405) << version;
    }
    // Only the two blocking reads report. The asynchronous ones hand their -405 to the completion.
    ASSERT_EQ(reports.size(), 2u);
    for (const VtSNMPError& e : reports) EXPECT_EQ(e.Code, -405);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
