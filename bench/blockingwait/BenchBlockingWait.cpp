// How the main window keeps painting while a blocking start-up read waits out
// a silent access point. The module's main window starts, as the management
// system starts it, against the simulated access point made silent, on a
// private X server. Another X client uncovers the window every 10 ms (as a
// window dragged across it would), and every paint of the main window is
// timed. The wait measured is the first blocking start-up read, the interface
// address: 10 s per try and one retry, 20 s. The last line is
// "max_paint_gap_ms <longest time between two paints of the main window
// during that wait, its start and its end included>".
#include "Main.h"
#include "ModuleProfile.h"
#include "SimulatedDevice.h"
#include "VtRequest.h"
#include "XServer.h"

#include <QApplication>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr auto kLongWait = std::chrono::seconds(15);  // the 20 s read, not a short one before it

std::vector<Clock::time_point> g_paints;
Clock::time_point g_waitStart, g_waitEnd, g_lastSlice;
double g_longestSlice = 0;  // between two calls of the wait hook, in ms
bool g_measured = false;
VtBlockingWaitHook g_layer = nullptr;

// Paints of the main window: of its native window (answering expose events)
// and of its widgets.
class PaintClock : public QObject {
public:
    explicit PaintClock(TMainForm*& form) : form_(form) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !form_)
            return false;
        const bool ofWindow = receiver == form_->windowHandle();
        const auto* widget = qobject_cast<QWidget*>(receiver);
        if (ofWindow || (widget && widget->window() == form_))
            g_paints.push_back(Clock::now());
        return false;
    }

private:
    TMainForm*& form_;
};

void timeWaits(VtWaitPhase phase)
{
    g_layer(phase);
    const auto now = Clock::now();
    if (phase == VtWaitPhase::Begin) {
        g_waitStart = g_lastSlice = now;
        g_longestSlice = 0;
    } else if (phase == VtWaitPhase::Waiting) {
        g_longestSlice = std::max(g_longestSlice, millis(now - g_lastSlice));
        g_lastSlice = now;
    }
    if (phase != VtWaitPhase::End || g_measured)
        return;
    g_waitEnd = now;
    if (g_waitEnd - g_waitStart < kLongWait)
        return;
    // Measured: the program ends as if its window had been closed during
    // the wait, without the remaining start-up reads.
    g_measured = true;
    VtStopRequests();
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv)
{
    xtest::XServer server;
    if (!server.started()) {
        std::fprintf(stderr, "bench-blocking-wait needs Xvfb\n");
        return 1;
    }
    char tmpl[] = "/tmp/bench-blockingwait-XXXXXX";
    const std::string folder = mkdtemp(tmpl);
    simtest::SimulatedDevice sim;
    sim.setSilent(true);
    // The device profile and the registry file that point the module at the
    // simulator; the boot-counter file and the per-device lock in the folder.
    setenv("VANTREL_REGISTRY", simtest::writeModuleProfile(folder, sim.port()).c_str(), 1);
    setenv("APPDATA", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    if (chdir(folder.c_str()) != 0)
        return 1;

    QApplication app(argc, argv);
    TMainForm* form = nullptr;
    PaintClock paintClock(form);
    app.installEventFilter(&paintClock);
    TMainForm window(QStringList{"/I127.0.0.1", "/Rgondek"});
    if (window.startupResult() != TMainForm::Startup::Started) {
        std::fprintf(stderr, "the module did not start\n");
        return 1;
    }
    form = &window;
    g_layer = VtSetBlockingWaitHook(&timeWaits);
    const auto shown = Clock::now();
    window.show();
    const auto id = static_cast<uint32_t>(window.winId());

    std::atomic<bool> done{false};
    std::thread uncover([&] {
        xtest::Exposer exposer;
        while (!done) {
            exposer.expose(id);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::printf("Main window against a silent access point on Xvfb %s, uncovered every 10 ms; "
                "first blocking start-up read: interface address, 10 s per try, 1 retry\n",
                server.display().c_str());
    QApplication::exec();
    done = true;
    uncover.join();
    std::system(("rm -rf '" + folder + "'").c_str());
    if (!g_measured) {
        std::fprintf(stderr, "no blocking wait of %lld s was seen\n", static_cast<long long>(kLongWait.count()));
        return 1;
    }

    std::vector<Clock::time_point> during;
    for (const auto& t : g_paints)
        if (t >= g_waitStart && t <= g_waitEnd)
            during.push_back(t);
    double longest = 0;
    Clock::time_point previous = g_waitStart;
    for (const auto& t : during) {
        longest = std::max(longest, millis(t - previous));
        previous = t;
    }
    longest = std::max(longest, millis(g_waitEnd - previous));
    const double firstPaint = g_paints.empty() ? -1 : millis(g_paints.front() - shown);
    std::vector<double> gaps;
    for (size_t i = 1; i < during.size(); ++i)
        gaps.push_back(millis(during[i] - during[i - 1]));
    std::sort(gaps.begin(), gaps.end());
    const double p99 = gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100];
    std::printf("first paint %.1f ms after show; wait %.1f s, %zu paints during it, 99%% of gaps under %.1f ms; "
                "longest slice of the wait (between two calls of its hook) %.1f ms\n",
                firstPaint, millis(g_waitEnd - g_waitStart) / 1000, during.size(), p99, g_longestSlice);
    std::printf("max_paint_gap_ms %.1f\n", longest);
    return 0;
}
