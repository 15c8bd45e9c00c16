// How long an asynchronous SNMPv3 request to a silent agent holds up the
// thread that sends it (the GUI thread): each send must return at once, and
// each 20 ms pump tick while the requests wait out their time-outs must be
// short. Modelled on the main window: three requests every round (its status
// poll and holders), default time-out (1 s) and one retry, so every request
// ends with the time-out after 2 s. The last line is
// "stall_ms <longest send or pump tick, in milliseconds>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "MainArrays.h"
#include "SimulatedDevice.h"
#include "VtRequest.h"
#include "VtSession.h"

namespace {

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kRounds = 5;

}  // namespace

int main() {
    char tmpl[] = "/tmp/bench-v3stall-XXXXXX";
    std::string folder = mkdtemp(tmpl);
    VtStartSNMP(folder);
    simtest::SimOptions options;
    options.extraArgs = {"--v3-user", "alice:SHA:authpass12:AES:privpass12"};
    simtest::SimulatedDevice sim(options);
    sim.setSilent(true);

    const VtSNMPVariable* lists[] = {MainStatusVars, MainApModeVars, MainAddressVars};
    const uint8_t types[] = {SVT_SV, MVT_SV, MVT_SV};
    double longest = 0;
    bool allTimedOut = true;
    std::printf("SNMPv3 authPriv to a silent agent over loopback: %d rounds of 3 asynchronous requests, "
                "time-out 1 s, 1 retry\n", kRounds);
    for (int round = 1; round <= kRounds; ++round) {
        std::vector<VtSNMPRequest> requests(3);
        std::vector<int> codes(3, 1);
        std::vector<double> endedAfter(3, 0);
        double sendMax = 0, tickMax = 0;
        auto start = Clock::now();
        for (int i = 0; i < 3; ++i) {
            VtSNMPRequest& r = requests[i];
            r.Device.address = sim.address();
            r.Device.port = sim.port();
            r.Security.version = 3;
            r.Security.securityModel = 3;
            r.Security.securityLevel = 3;
            r.Security.securityName = "alice";
            r.Security.authProtocol = 3;
            r.Security.authPassword = "authpass12";
            r.Security.privProtocol = 3;
            r.Security.privPassword = "privpass12";
            r.VarList = VtSNMPVarList(lists[i], types[i]);
            auto before = Clock::now();
            r.ReadAsync(
                [&, i](VtSNMPError& e, VtSNMPVarList&) {
                    codes[i] = e.Code;
                    endedAfter[i] = millis(Clock::now() - start);
                },
                true);
            sendMax = std::max(sendMax, millis(Clock::now() - before));
        }
        while (std::any_of(codes.begin(), codes.end(), [](int c) { return c == 1; }) &&
               Clock::now() - start < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            auto before = Clock::now();
            VtSNMPProcessPendingEvents();
            tickMax = std::max(tickMax, millis(Clock::now() - before));
        }
        for (int c : codes) allTimedOut = allTimedOut && c == -405;
        std::printf("round %d: longest send %7.3f ms, longest pump tick %7.3f ms, time-outs after %.0f/%.0f/%.0f ms "
                    "(codes %d %d %d)\n",
                    round, sendMax, tickMax, endedAfter[0], endedAfter[1], endedAfter[2], codes[0], codes[1], codes[2]);
        longest = std::max({longest, sendMax, tickMax});
    }
    std::system(("rm -rf '" + folder + "'").c_str());
    if (!allTimedOut) {
        std::fprintf(stderr, "not every request ended with the time-out (-405)\n");
        return 1;
    }
    std::printf("stall_ms %.3f\n", longest);
    return 0;
}
