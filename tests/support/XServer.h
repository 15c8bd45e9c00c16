#pragma once
// A private X server (Xvfb) for tests and benchmarks that need a real window
// system: input typed and clicked with xdotool, windows closed the way a
// window manager closes them, expose events sent by another client. Qt-free;
// start it before the QApplication, which then uses it (xcb platform).

#include <cstdint>
#include <string>

namespace xtest {

class XServer {
public:
    // Starts Xvfb on a free display (listening on no TCP port), then points
    // DISPLAY at it and QT_QPA_PLATFORM at xcb. started() is false when Xvfb
    // is missing or did not come up; the environment is left alone then.
    XServer();
    ~XServer();  // stops the server
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& display() const { return display_; }  // ":N"

private:
    int pid_ = -1;
    std::string display_;
};

// The X window id of the top-level window whose name is exactly `title`, or 0
// (asks xdotool; waits up to `timeoutMs` for the window to be mapped).
uint32_t findWindow(const std::string& title, int timeoutMs = 5000);

// Sends WM_DELETE_WINDOW to `window`, as a window manager does when the user
// clicks the window's close button.
void requestClose(uint32_t window);

// Asks the X server to clear `window` and send it expose events, as when
// another window uncovered it. Uses a connection of its own, so it may be
// called from any thread.
class Exposer {
public:
    Exposer();
    ~Exposer();
    Exposer(const Exposer&) = delete;
    Exposer& operator=(const Exposer&) = delete;
    void expose(uint32_t window);

private:
    void* connection_ = nullptr;
};

// Runs xdotool with the given arguments (e.g. "type --delay 20 abc"); true
// when it exited with 0.
bool xdotool(const std::string& arguments);

}  // namespace xtest
