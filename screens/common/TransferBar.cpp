/*
 * Draws a transfer's progress as a bar and one line of text, and keeps both in whatever visibly
 * says "please wait" for a screen. TransferDisplay hears each state change of the watch: Idle
 * takes the bar away, a running transfer gets a bar in the current host, and each state is then
 * drawn by TransferBar::display, with the range from permille and the line from lineOf. The
 * session last shown keeps an ended transfer from coming back once its bar is gone.
 */
#include "TransferBar.h"

#include "VtStatusBar.h"
#include "Wait.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace {

// The bar counts in permille, so a permille of 375 fills 37.5 % of it.
constexpr int kBarRange = 1000;          // tenths of a percent
// Example: 10239 bytes reads "10239 bytes", while 15000 reads "14 KB", the division by 1024
// cutting down.
constexpr int64_t kKiloFrom = 10 * 1024;  // amounts from here on in KB
constexpr int kStatusBarWidth = 120;      // of the bar in a status bar

QString amount(int64_t bytes, bool kilo)
{
    return kilo ? QStringLiteral("%1 KB").arg(bytes / 1024) : QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace

const QString TransferBar::StalledText = QStringLiteral("No data from the device");

TransferBar::TransferBar(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TransferBar"));
    PB_Transfer = new QProgressBar(this);
    PB_Transfer->setObjectName(QStringLiteral("PB_Transfer"));
    PB_Transfer->setFormat(QStringLiteral("%p%"));
    PB_Transfer->setMaximumHeight(16);
    La_Transfer = new QLabel(this);
    La_Transfer->setObjectName(QStringLiteral("La_Transfer"));

    auto* layout = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
                                  this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(orientation == Qt::Vertical ? 3 : 6);
    if (orientation == Qt::Horizontal)
        PB_Transfer->setFixedWidth(kStatusBarWidth);
    layout->addWidget(PB_Transfer);
    layout->addWidget(La_Transfer);
}

QString TransferBar::lineOf(const TransferWatch::State& s)
{
    if (s.phase == TransferWatch::Phase::Failed)
        return QString::fromStdString(s.statusText);
    if (s.stalled)
        return StalledText;
    // A negative size means the size is unknown, so only the amount moved is shown.
    if (s.size < 0)
        return amount(s.bytes, s.bytes >= kKiloFrom);
    // Both numbers take the total's unit: 5000 of 20480 bytes reads "4 of 20 KB, ...".
    const bool kilo = s.size >= kKiloFrom;
    return QStringLiteral("%1 of %2, %3 KB/s")
        .arg(kilo ? s.bytes / 1024 : s.bytes)
        .arg(amount(s.size, kilo))
        .arg(s.bytesPerSecond() / 1024);
}

void TransferBar::display(const TransferWatch::State& s)
{
    const int permille = s.permille();
    if (permille >= 0) {
        PB_Transfer->setRange(0, kBarRange);
        PB_Transfer->setValue(permille);
    } else if (s.phase == TransferWatch::Phase::Running) {
        PB_Transfer->setRange(0, 0);  // no end known: the bar runs
    } else {
        // Ended with no share known: a full bar for success, an empty one otherwise.
        PB_Transfer->setRange(0, 1);
        PB_Transfer->setValue(s.phase == TransferWatch::Phase::Succeeded ? 1 : 0);
    }
    PB_Transfer->setTextVisible(permille >= 0);
    La_Transfer->setText(lineOf(s));
}

// ---------------------------------------------------------------------------

TransferDisplay::TransferDisplay(TransferWatch* watch, QWidget* screen) : QObject(watch), screen_(screen)
{
    connect(watch, &TransferWatch::changed, this, &TransferDisplay::show);
}

TransferDisplay::~TransferDisplay()
{
    remove();
}

void TransferDisplay::show(const TransferWatch::State& state)
{
    if (state.phase == TransferWatch::Phase::Idle) {
        remove();
        return;
    }
    const bool running = state.phase == TransferWatch::Phase::Running;
    // Example: session 3 has ended and its bar has gone with its wait dialog; a later state of
    // session 3 is dropped, while an ended session 4 is still shown.
    const bool shownBefore = state.session == shownSession_;
    // An ended transfer keeps its place; once that has gone, it is not shown anew.
    if (!bar_ && !running && shownBefore)
        return;
    QWidget* where = host();
    // A new bar is made when there is none, or when a running transfer's host has changed; an
    // ended transfer stays in its present host.
    if (!bar_ || (running && where != host_)) {
        remove();
        if (!where)
            return;
        host_ = where;
        if (auto* wait = qobject_cast<TFM_Waiting*>(where)) {
            bar_ = new TransferBar(Qt::Vertical);
            wait->setFooter(bar_);
        } else {
            // host() returns only a wait or a VtStatusBar, so anything that is not a wait is the
            // status bar.
            auto* statusBar = static_cast<QStatusBar*>(where);
            bar_ = new TransferBar(Qt::Horizontal, statusBar);
            statusBar->addPermanentWidget(bar_);
        }
    }
    shownSession_ = state.session;
    bar_->display(state);
}

QWidget* TransferDisplay::host() const
{
    TFM_Waiting* wait = TFM_Waiting::current();
    if (wait && wait->isVisible())
        return wait;
    if (!screen_)
        return nullptr;
    // The screen's status bar (some screens keep a hidden one for a log).
    for (VtStatusBar* statusBar : screen_->findChildren<VtStatusBar*>())
        if (statusBar->isVisibleTo(screen_))
            return statusBar;
    return nullptr;
}

void TransferDisplay::remove()
{
    if (bar_) {
        auto* wait = qobject_cast<TFM_Waiting*>(host_.data());
        // While it is still the wait's footer, the wait is told to drop it, and it is not deleted
        // here.
        if (wait && wait->footer() == bar_) {
            wait->setFooter(nullptr);
        } else {
            if (auto* statusBar = qobject_cast<QStatusBar*>(host_.data()))
                statusBar->removeWidget(bar_);
            delete bar_.data();
        }
    }
    host_ = nullptr;
}
