// The 20 ms event pump: asynchronous completions run from its timer on the
// GUI thread, never inside a blocking request.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtTest/QTest>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <unistd.h>

#include "MainArrays.h"
#include "SimulatedDevice.h"
#include "SnmpEventProcessor.h"
#include "VtMessages.h"
#include "VtRequest.h"
#include "VtSession.h"
#include "WaitUntil.h"

namespace {

TEST(EventPump, CompletesAsynchronousRequestsOnlyFromItsTimer) {
    // Each test gets its own temporary folder for VtStartSNMP and removes it at the end.
    char tmpl[] = "/tmp/snmpcore-pump-XXXXXX";
    std::string folder = mkdtemp(tmpl);
    VtStartSNMP(folder);
    SnmpEventProcessor* pump = SnmpEventProcessor::start();
    // A second start() returns the running instance instead of making another pump.
    ASSERT_EQ(pump, SnmpEventProcessor::start());  // one global pump
    EXPECT_EQ(pump->timer()->interval(), 20);
    EXPECT_TRUE(pump->timer()->isActive());

    simtest::SimulatedDevice sim;
    // Points a request at the simulator. Version 1 goes out as v2c, as the request tests' journals
    // show.
    auto aim = [&](VtSNMPRequest& r) {
        r.Device.address = sim.address();
        r.Device.port = sim.port();
        r.Security.version = 1;
    };
    VtSNMPRequest async;
    aim(async);
    async.VarList = VtSNMPVarList(MainStatusVars, SVT_SV);
    int completions = 0;
    std::string value;
    // The completion records the first value or the error message. true starts the list from its
    // first step.
    async.ReadAsync(
        [&](VtSNMPError& e, VtSNMPVarList& l) {
            ++completions;
            value = e.Code == 0 ? l[0].Value : e.Message;
        },
        true);

    // Its answer arrives while the blocking request waits: it must stay queued.
    VtSNMPRequest blocking;
    aim(blocking);
    blocking.VarList = VtSNMPVarList(MainApModeVars, MVT_SV);
    bool ok = true;
    // The blocking read's own answer is handled inside Read. The asynchronous answer that arrives
    // meanwhile is left for the pump, so completions stays 0.
    blocking.Read(true, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(blocking.VarList[0].Value, "Access Point");
    EXPECT_EQ(completions, 0);

    // Polls for up to three seconds in 10 ms waits, which run the Qt event loop and with it the
    // pump's timer.
    for (int waited = 0; completions == 0 && waited < 3000; waited += 10) QTest::qWait(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, "KSR-4710 Wireless Access Point");
    EXPECT_EQ(async.Pending, 0);

    // After stop() the global instance is gone, so the other test's start() builds a new pump.
    SnmpEventProcessor::stop();
    EXPECT_EQ(SnmpEventProcessor::instance(), nullptr);
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(EventPump, CompletionThatRaisesIsReportedAndLaterRequestsStillComplete) {
    char tmpl[] = "/tmp/snmpcore-pump-XXXXXX";
    std::string folder = mkdtemp(tmpl);
    VtStartSNMP(folder);
    SnmpEventProcessor* pump = SnmpEventProcessor::start();
    simtest::SimulatedDevice sim;
    VtSNMPRequest r;
    r.Device.address = sim.address();
    r.Device.port = sim.port();
    r.Security.version = 1;
    r.VarList = VtSNMPVarList(MainStatusVars, SVT_SV);
    std::vector<VtSNMPError> reports;
    // OnResult receives every error the pump reports for this request.
    r.OnResult = [&](VtSNMPError* e) { reports.push_back(*e); };

    struct Case {
        std::function<void()> raise;
        int code;
        std::string message;
    };
    const std::string badValue = VtCodeText(-518);
    // A standard exception becomes -528 with its what() text. VtRaise keeps its code and
    // VtCodeText message. Any other thrown value becomes -528 with the unknown error message.
    const Case cases[] = {
        {[] { throw std::runtime_error("screen handler failed"); }, -528, "screen handler failed"},
        {[] { VtRaise(-518); }, -518, badValue},
        {[] { throw 42; }, -528, "(VtSNMP++) Unknown error code!"},
    };
    for (const Case& c : cases) {
        reports.clear();
        r.ReadAsync([&](VtSNMPError&, VtSNMPVarList&) { c.raise(); }, true);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !reports.empty(); }, 3000)) << c.message;
        EXPECT_EQ(reports[0].Code, c.code);
        EXPECT_EQ(reports[0].Message, c.message);
        // After each throwing completion the request is no longer pending and the pump's timer
        // still runs.
        EXPECT_EQ(r.Pending, 0);
        EXPECT_TRUE(pump->timer()->isActive());
    }

    // The pump goes on: the next asynchronous request completes.
    std::string value;
    r.ReadAsync([&](VtSNMPError& e, VtSNMPVarList& l) { value = e.Code == 0 ? l[0].Value : e.Message; }, true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !value.empty(); }, 3000));
    EXPECT_EQ(value, "KSR-4710 Wireless Access Point");
    // Only the report from the last raising case is left; the successful read adds none.
    EXPECT_EQ(reports.size(), 1u);

    SnmpEventProcessor::stop();
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
