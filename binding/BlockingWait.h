#pragma once
// The GUI thread while a blocking SNMP request waits for its answer (up to
// Timeout x (Retries + 1): minutes against a silent device). The request
// engine waits in short slices and calls this layer between them, which keeps
// the windows alive without running anything of the program:
//
// - the window system's events are handled: windows repaint, move, resize and
//   answer the window manager's pings; repaint and layout requests posted
//   before the wait are delivered; the busy cursor shows after 100 ms;
// - no timer fires (the 20 ms event pump's included, so no asynchronous
//   completion runs), no socket notifier fires, no queued call or other posted
//   event is delivered: all of them run after the wait, in their usual order;
// - user input made during the wait (keys, clicks, wheel, pointer moves,
//   drag and drop) is dropped: it is not acted on, then or later;
// - closing the program's last window is the one exception: the window
//   closes at once, the waiting request runs to its end, requests after it
//   are not sent (VtStopRequests), and the program ends when control returns
//   to its event loop. Closing any other window during a wait is ignored.
//
// Holding back timers, notifiers and posted events needs Qt's glib event
// dispatcher (Qt's default on Linux); with another dispatcher the wait handles
// no events at all, as a plain blocking call would.

namespace BlockingWait {

// Installs the request engine's wait hook and the input filter; needs the
// application object. Idempotent.
void install();
// Removes both (the application object is going away).
void uninstall();
// True while a blocking request waits.
bool waiting();

}  // namespace BlockingWait
