/*
 * Starts Xvfb as a child process and learns its display number through a pipe, then offers small X
 * helpers: finding a window by exact name through xdotool, sending a close request and expose
 * requests over xcb connections, and running xdotool commands. The constructor blocks until Xvfb
 * writes its number, the pipe closes, or 15 seconds pass. The environment is set only after a
 * number arrives, so a failed start leaves DISPLAY untouched.
 */
#include "XServer.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace xtest {

XServer::XServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // pipe() is called without close-on-exec, so the write end stays open in the child across exec
    // and Xvfb can write to it by its number given as -displayfd.
    const pid_t pid = fork();
    if (pid == 0) {
        // Xvfb writes the display number it took to this descriptor once it
        // accepts connections.
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent drops its copy of the write end; a child that exits without writing then closes
    // the last writer, read returns 0 and the loop ends instead of waiting the full 15 seconds.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Reads one byte at a time until a newline, end of pipe, a poll error or the deadline; if Xvfb
    // writes "3\n", number becomes "3" and display_ becomes ":3".
    while (std::chrono::steady_clock::now() < until && poll(&readable, 1, 200) >= 0) {
        if (!(readable.revents & (POLLIN | POLLHUP)))
            continue;
        char c = 0;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    // No number means Xvfb did not come up (exec failure exits with 127); the child is stopped and
    // reaped, and pid_ stays -1 so started() reports false.
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    pid_ = pid;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

XServer::~XServer()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

uint32_t findWindow(const std::string& title, int timeoutMs)
{
    // The title becomes an anchored regular expression with its special characters escaped, so
    // "a.b" turns into ^a\.b$ and matches only that exact name.
    std::string pattern = "^";
    for (char c : title) {
        if (std::strchr(".^$*+?()[]{}|\\", c))
            pattern += '\\';
        pattern += c;
    }
    pattern += '$';
    const std::string command = "xdotool search --onlyvisible --name '" + pattern + "' 2>/dev/null";
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The body runs at least once even with a zero timeout; each try takes the first id xdotool
    // prints and otherwise sleeps 50 ms before asking again.
    do {
        if (FILE* out = popen(command.c_str(), "r")) {
            unsigned long id = 0;
            const bool found = std::fscanf(out, "%lu", &id) == 1;
            pclose(out);
            if (found)
                return static_cast<uint32_t>(id);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return 0;
}

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // only_if_exists is 0, so the server creates the atom if needed; a missing reply gives
    // XCB_ATOM_NONE, and the reply is freed either way.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return value;
}

}  // namespace

void requestClose(uint32_t window)
{
    // A fresh connection for each call; xcb_disconnect runs whether or not it connected, freeing
    // the connection object in both cases.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom(connection, "WM_PROTOCOLS");
        event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the event goes to the client that created the window; the flush
        // pushes it out before the connection is closed.
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
}

// One connection is held for the object's lifetime, so repeated expose calls reuse it; if it
// failed, expose returns without doing anything.
Exposer::Exposer() : connection_(xcb_connect(nullptr, nullptr)) {}

Exposer::~Exposer()
{
    xcb_disconnect(static_cast<xcb_connection_t*>(connection_));
}

void Exposer::expose(uint32_t window)
{
    auto* connection = static_cast<xcb_connection_t*>(connection_);
    if (xcb_connection_has_error(connection) != 0)
        return;
    // The first argument 1 asks for exposures, and width and height 0 extend the area to the whole
    // window, so the window is cleared and gets Expose events.
    xcb_clear_area(connection, 1, window, 0, 0, 0, 0);
    xcb_flush(connection);
}

bool xdotool(const std::string& arguments)
{
    // The arguments reach the shell as given, so quoting in them is interpreted there; all output
    // is discarded and only the exit status counts.
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace xtest
