// Command variables as the simulator dispatches them, without the agent:
// handlers on table columns, idle values, refused values, answers that wait
// and their retransmissions, and the device clock.

#include "Simulator.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace ksrsim;

namespace {

// Model for the tests below: a peers table with rows 1..4 under index prefix 1, whose column 2 is
// a name and column 3 a delete command, plus a scalar scan command and a writable clock. The OID
// helpers further down must build the same arcs.
const char* kModel = R"(define Root 1.3.6.1.4.1.28687.10.37.40
table peers Root.3.5.1 1..4 prefix 1
column peers 2 peerName s rw ""
column peers 3 peerDelete i rw 0
object peerScan Root.3.5.2.0 i rw 0
clock timeOfDay Root.4.8.7.0 rw
)";

// Parses an OID text and records a test failure on bad text rather than stopping, so later checks
// still run.
Oid oid(const std::string& text) {
    Oid o;
    EXPECT_TRUE(parseOid(text, o)) << text;
    return o;
}

Value integer(long n) {
    Value v;
    EXPECT_TRUE(parseValue('i', std::to_string(n), v));
    return v;
}

Value text(const std::string& t) {
    Value v;
    EXPECT_TRUE(parseValue('s', t, v));
    return v;
}

const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
// A cell OID is the entry, then the column, the prefix 1 and the row. For example, peerName(2)
// ends in .3.5.1.2.1.2.
std::string peerName(int row) { return kRoot + ".3.5.1.2.1." + std::to_string(row); }
std::string peerDelete(int row) { return kRoot + ".3.5.1.3.1." + std::to_string(row); }
const std::string kScan = kRoot + ".3.5.2.0";
const std::string kClock = kRoot + ".4.8.7.0";

class SimCommand : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, because a constructor cannot return early; the loader's error
    // text is printed if loading fails.
    SimCommand() {
        DeviceModel m;
        std::string error;
        EXPECT_TRUE(loadModelText(kModel, m, &error)) << error;
        sim = std::make_unique<Simulator>(std::move(m), SimSettings{});
    }

    // What the agent does with one SET varbind: store it, then run the command.
    int write(const std::string& target, const Value& v, const std::string& request = "req",
              Simulator::Done done = [](int) {}) {
        // find() must return a model object here, so every target has to be an OID that kModel
        // defines.
        Oid o = oid(target);
        // The value is stored before command() runs, so the handler and served() see the written
        // value, as they do behind the agent.
        sim->store().find(o)->value = v;
        return sim->command(o, v, request, std::move(done));
    }
    // Goes through served() rather than the stored value, so command cells show their idle value
    // and the clock shows its running time.
    std::string read(const std::string& target) { return valueText(sim->served(*sim->store().find(oid(target)))); }

    std::unique_ptr<Simulator> sim;
};

}  // namespace

TEST_F(SimCommand, ColumnHandlerGetsTheCellsSlotAndTheCellReadsIdleAfterwards) {
    std::vector<size_t> slots;
    // The third field lists the accepted values, which here is only 1. The fourth, which is empty
    // here, lists the values whose answer waits, as defers() shows in the next test.
    sim->define({"peerDelete", 0, {1}, {}, [&](Simulator& s, const CommandWrite& w, Simulator::Done) {
                     slots.push_back(w.slot);
                     EXPECT_EQ(w.table, s.model().tableNamed("peers"));
                     EXPECT_EQ(w.column, 3u);
                     // Removes the addressed row and moves the later rows up; the 0 it returns
                     // becomes the write's answer.
                     s.model().deleteAndCompact(*w.table, w.slot);
                     return 0;
                 }});
    // The final 2 names the column that decides whether a slot is free. The three names fill slots
    // 0, 1 and 2, which are rows 1 to 3.
    for (const char* name : {"first", "second", "third"})
        ASSERT_TRUE(sim->model().addRow(*sim->model().tableNamed("peers"), {{2, text(name)}}, 2));
    // Every row of the delete column has the handler, even the unused row 4; the name column has
    // none.
    EXPECT_TRUE(sim->hasBehaviour(oid(peerDelete(4))));
    EXPECT_FALSE(sim->hasBehaviour(oid(peerName(1))));

    // Row 2 is slot 1. After the compaction "third" moves up to row 2, and row 3 returns to its
    // empty default.
    EXPECT_EQ(write(peerDelete(2), integer(1)), 0);
    EXPECT_EQ(slots, std::vector<size_t>{1});
    EXPECT_EQ(read(peerName(1)), "s:\"first\"");
    EXPECT_EQ(read(peerName(2)), "s:\"third\"");
    EXPECT_EQ(read(peerName(3)), "s:\"\"");
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(read(peerDelete(row)), "i:0") << row;

    // The idle value starts nothing; a value outside the accepted ones is refused.
    EXPECT_EQ(write(peerDelete(1), integer(0), "req2"), 0);
    // 7 is not an accepted value, so the write is refused with status 10 and no handler runs.
    EXPECT_EQ(write(peerDelete(1), integer(7), "req3"), 10);
    EXPECT_EQ(slots.size(), 1u);
    // A retransmission of the first write gets its answer without a second run.
    EXPECT_EQ(write(peerDelete(2), integer(1)), 0);
    EXPECT_EQ(slots.size(), 1u);
    EXPECT_EQ(read(peerDelete(2)), "i:0");
}

TEST_F(SimCommand, AnswerThatWaitsIsSharedWithRetransmissions) {
    int runs = 0;
    Simulator::Done finishScan;
    // Returning -1 leaves the answer open. The Done kept in finishScan delivers it later.
    sim->define({"peerScan", 0, {1}, {1}, [&](Simulator&, const CommandWrite&, Simulator::Done done) {
                     ++runs;
                     finishScan = std::move(done);
                     return -1;
                 }});
    // defers() is true only for values in the fourth set: 1 waits, while 0 is the idle value.
    EXPECT_TRUE(sim->defers(oid(kScan), integer(1)));
    EXPECT_FALSE(sim->defers(oid(kScan), integer(0)));

    std::vector<int> answers;
    auto collect = [&](int status) { answers.push_back(status); };
    EXPECT_EQ(sim->command(oid(kScan), integer(1), "scan", collect), -1);
    // The same request "scan" while the first is still open adds its callback to the waiting one
    // instead of running the handler again.
    EXPECT_EQ(sim->command(oid(kScan), integer(1), "scan", collect), -1);  // joins the running scan
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(finishScan);
    // One status reaches both waiting callbacks, so answers becomes {5, 5}.
    finishScan(5);
    EXPECT_EQ(answers, (std::vector<int>{5, 5}));
    // Once answered, a retransmission of "scan" returns the stored 5 at once.
    EXPECT_EQ(sim->command(oid(kScan), integer(1), "scan", collect), 5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(read(kScan), "i:0");
    // A different request text is a new command, so the handler runs again and waits again.
    EXPECT_EQ(sim->command(oid(kScan), integer(1), "scan again", collect), -1);  // a new request runs again
    EXPECT_EQ(runs, 2);
}

TEST_F(SimCommand, ClockRunsOnFromTheTimeWrittenAndStampsTheLog) {
    // Unwritten, it reads this machine's local time.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char year[8];
    std::strftime(year, sizeof year, "%Y", &tm);
    std::string before = read(kClock);
    // The length of s:"MM/DD/YYYY HH:MM:SS" checks the layout. The three characters s:" and the
    // six of "MM/DD/" put the year at index 9.
    ASSERT_EQ(before.size(), std::string("s:\"01/01/2000 00:00:00\"").size()) << before;
    EXPECT_EQ(before.substr(9, 4), year);

    ASSERT_EQ(write(kClock, text("02/28/2011 23:59:58")), 0);
    std::string after = read(kClock);
    // Allows up to two seconds of running after the write. 2011 is not a leap year, so 23:59:59
    // rolls over to 03/01.
    EXPECT_TRUE(after == "s:\"02/28/2011 23:59:58\"" || after == "s:\"02/28/2011 23:59:59\"" ||
                after == "s:\"03/01/2011 00:00:00\"")
        << after;
    sim->restart(0);
    // After the restart, runDue lets the due work run, and the log's last line is then stamped
    // with the clock's running time rather than the machine's.
    sim->runDue();
    std::vector<std::string> log;
    std::string error;
    ASSERT_TRUE(sim->control("log", &log, &error));
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().rfind("02/28/2011 23:5", 0) == 0 || log.back().rfind("03/01/2011 00:00", 0) == 0)
        << log.back();

    // February 29 does not exist in 2011, and a one-digit month lacks the fixed layout. Both are
    // refused with 10 and leave the running clock where it was.
    for (const char* bad : {"02/29/2011 00:00:00", "2/28/2011 23:59:58"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(write(kClock, text(bad), bad), 10);
        std::string still = read(kClock);
        EXPECT_TRUE(still.rfind("s:\"02/28/2011", 0) == 0 || still.rfind("s:\"03/01/2011", 0) == 0) << still;
    }
}
