#include "BlockingWait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGlobal>

#include <dlfcn.h>
#include <glib.h>

#include <vector>

#include "Trace.h"
#include "VtRequest.h"

namespace {

constexpr qint64 kBusyCursorAfterMs = 100;
// Qt's own glib sources are moved below the guard while the window system's
// events are handled, so that an iteration never reaches them.
constexpr gint kGuardPriority = G_PRIORITY_LOW + 500;
constexpr gint kHeldPriority = G_PRIORITY_LOW + 1000;
// Source ids searched for Qt's sources: they are made with the application
// object, among the first of the main context.
constexpr guint kSourceIdsSearched = 1024;

int g_depth = 0;                 // blocking waits in progress (never more than one)
QElapsedTimer g_waitClock;
bool g_cursorShown = false;
QPointer<QWindow> g_closing;     // the last window, closed during this wait
QPointer<QObject> g_filter;
bool g_guardReady = false;       // the guard source is ready (during an iteration of ours)
GSource* g_guard = nullptr;

// Qt's core glib sources of the main thread: posted events, socket
// notifiers, timers. They are told apart from the window system's sources
// (which live in the platform plugin or in Qt GUI) by the library their
// functions are in.
struct HeldSources {
    QAbstractEventDispatcher* dispatcher = nullptr;
    std::vector<GSource*> sources;
    bool usable = false;
};
HeldSources g_held;

void releaseHeldSources() {
    for (GSource* source : g_held.sources) g_source_unref(source);
    g_held = HeldSources{};
}

const HeldSources& heldSources() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (g_held.dispatcher == dispatcher) return g_held;
    releaseHeldSources();
    g_held.dispatcher = dispatcher;
    Dl_info core{};
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib") ||
        !dladdr(reinterpret_cast<void*>(&qVersion), &core)) {
        ksr::trace("blocking wait: no glib event dispatcher, the windows rest while requests wait");
        return g_held;
    }
    GMainContext* context = g_main_context_default();
    for (guint id = 1; id < kSourceIdsSearched; ++id) {
        GSource* source = g_main_context_find_source_by_id(context, id);
        Dl_info info{};
        if (source && source->source_funcs && dladdr(static_cast<const void*>(source->source_funcs), &info) &&
            info.dli_fbase == core.dli_fbase)
            g_held.sources.push_back(g_source_ref(source));
    }
    g_held.usable = !g_held.sources.empty();
    if (!g_held.usable) ksr::trace("blocking wait: Qt's event sources not found, the windows rest while requests wait");
    return g_held;
}

// An iteration of ours stops at the guard: it is always ready then, and the
// sources held below it are never prepared, checked or dispatched.
gboolean guardPrepare(GSource*, gint* timeout) {
    if (timeout) *timeout = g_guardReady ? 0 : -1;
    return g_guardReady;
}
gboolean guardCheck(GSource*) { return g_guardReady; }
gboolean guardDispatch(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }
GSourceFuncs g_guardFuncs = {guardPrepare, guardCheck, guardDispatch, nullptr, nullptr, nullptr};

void attachGuard() {
    if (g_guard) return;
    g_guard = g_source_new(&g_guardFuncs, sizeof(GSource));
    g_source_set_priority(g_guard, kGuardPriority);
    g_source_attach(g_guard, g_main_context_default());
}

void detachGuard() {
    if (!g_guard) return;
    g_source_destroy(g_guard);
    g_source_unref(g_guard);
    g_guard = nullptr;
}

// Handles what the window system has sent (expose, configure, focus, the
// window manager's pings; input is dropped by the filter) and the repaint and
// layout requests posted so far, and nothing else.
void handleWindowSystemEvents() {
    const HeldSources& held = heldSources();
    if (!held.usable) return;
    attachGuard();
    std::vector<gint> priorities;
    priorities.reserve(held.sources.size());
    for (GSource* source : held.sources) {
        priorities.push_back(g_source_get_priority(source));
        g_source_set_priority(source, kHeldPriority);
    }
    // The X connection's reader thread wakes the dispatcher through the
    // posted-event source, whose preparation tells the window system's source
    // that events came in: prepare the held sources as an iteration would
    // (that dispatches nothing).
    for (GSource* source : held.sources) {
        if (g_source_is_destroyed(source) || !source->source_funcs->prepare) continue;
        gint timeout = -1;
        source->source_funcs->prepare(source, &timeout);
    }
    g_guardReady = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    g_guardReady = false;
    for (size_t i = 0; i < held.sources.size(); ++i) g_source_set_priority(held.sources[i], priorities[i]);
    for (QEvent::Type type : {QEvent::LayoutRequest, QEvent::UpdateRequest, QEvent::UpdateLater})
        QCoreApplication::sendPostedEvents(nullptr, type);
}

// A window that counts for "last window closed": a visible top-level window
// that belongs to no other window and is not a popup or a tool tip.
bool primary(const QWindow* window) {
    return window->isTopLevel() && !window->transientParent() && window->type() != Qt::Popup &&
           window->type() != Qt::ToolTip && window->type() != Qt::Desktop;
}

bool closingEndsTheProgram(const QWindow* window) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QGuiApplication::quitOnLastWindowClosed() ||
        !primary(window))
        return false;
    for (const QWindow* other : QGuiApplication::topLevelWindows())
        if (other != window && other->isVisible() && primary(other)) return false;
    return true;
}

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
        return true;
    default:
        return false;
    }
}

// Installed on the application while it exists; acts only during a wait.
class InputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (g_depth == 0) return false;
        const QEvent::Type type = event->type();
        if (isInput(type)) return true;
        // Held sources make these rare (only an iteration already under way
        // when the wait began can reach them); a socket that is ready stays
        // ready, so its notifier fires again after the wait.
        if (type == QEvent::SockAct || type == QEvent::SockClose) return true;
        if (type == QEvent::Close) {
            auto* window = qobject_cast<QWindow*>(receiver);
            if (!window) return false;  // the widget's own close, after its window's
            if (!closingEndsTheProgram(window)) return true;
            ksr::trace("blocking wait: the last window is closed, the program ends after this request");
            g_closing = window;
        }
        return false;
    }
};

void waitHook(VtWaitPhase phase) {
    switch (phase) {
    case VtWaitPhase::Begin:
        if (g_depth++ == 0) {
            g_waitClock.start();
            g_cursorShown = false;
        }
        break;
    case VtWaitPhase::Waiting:
        if (!g_cursorShown && g_waitClock.elapsed() >= kBusyCursorAfterMs &&
            qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            g_cursorShown = true;
        }
        handleWindowSystemEvents();
        if (g_closing && !g_closing->isVisible()) {
            g_closing = nullptr;
            VtStopRequests();
        }
        break;
    case VtWaitPhase::End:
        if (--g_depth == 0 && g_cursorShown) {
            QGuiApplication::restoreOverrideCursor();
            g_cursorShown = false;
        }
        break;
    }
}

}  // namespace

namespace BlockingWait {

void install() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_filter) return;
    auto* filter = new InputFilter(app);
    app->installEventFilter(filter);
    g_filter = filter;
    VtSetBlockingWaitHook(&waitHook);
}

void uninstall() {
    VtSetBlockingWaitHook(nullptr);
    delete g_filter.data();
    g_filter = nullptr;
    detachGuard();
    releaseHeldSources();
}

bool waiting() { return g_depth > 0; }

}  // namespace BlockingWait
