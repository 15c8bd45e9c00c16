/*
 * Builds the "Please wait" dialog: fixed-size labels, a 1200 ms timer that drives the countdown,
 * an optional footer that grows the dialog, and a modeless busy-note mode. The constructor
 * publishes the dialog in a file-level pointer that current() returns. The destructor clears that
 * pointer only if it still names this dialog, so the newest dialog is the one current() returns.
 * Each tick lowers the count, holds it at 1 while the answer lamp is unlit, and runs the reboot
 * step once. reject refuses user closes until mayClose allows them.
 */
#include "Wait.h"

#include "LedLamp.h"
#include "MainArrays.h"
#include "Trace.h"
#include "VtEdit.h"
#include "VtSNMPRequest2Edits.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

// The most recently constructed dialog; an older dialog's destruction leaves a newer one
// published.
TFM_Waiting* g_current = nullptr;

// The dialog's design size; a footer goes beneath the count's line.
constexpr int kWidth = 253;
constexpr int kHeight = 69;
constexpr int kMargin = 16;
constexpr int kFooterTop = 66;
// A QPointer, so a destroyed lamp reads as null and deviceAnswering then returns false.
QPointer<LedLamp> g_answerLamp;

// The normal arrow: drop every override cursor a long command may have set.
void setNormalCursor()
{
    // Override cursors stack, and each restore removes only one, hence the loop.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

}  // namespace

TFM_Waiting::TFM_Waiting(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_Waiting"));
    setWindowTitle(QStringLiteral("Please wait"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);

    Label2 = makeLabel(this, "Label2", QStringLiteral("Settings saved."), QRect(16, 6, 229, 16));
    Label3 = makeLabel(this, "Label3", QStringLiteral("The device is restarting."), QRect(16, 25, 229, 16));
    Label1 = makeLabel(this, "Label1", QStringLiteral("Please wait for"), QRect(16, 46, 86, 16));
    La_Time = makeLabel(this, "La_Time", QString(), QRect(104, 46, 24, 16));
    La_Time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    seconds = makeLabel(this, "seconds", QStringLiteral("seconds."), QRect(132, 46, 60, 16));

    Ed_Reboot = new VtEdit(this);
    Ed_Reboot->setObjectName(QStringLiteral("Ed_Reboot"));
    Ed_Reboot->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1200);
    connect(Timer1, &QTimer::timeout, this, &TFM_Waiting::Timer1Timer);
    Timer1->start();

    // Centres on the owner using the fixed 253×69 size; an owner centred at (400,300) puts the
    // dialog at (274,266).
    if (owner) {
        const QPoint centre = owner->geometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
    g_current = this;
}

TFM_Waiting::~TFM_Waiting()
{
    // The footer goes with the dialog's children: no fitting then.
    if (footer_)
        footer_->disconnect(this);
    if (g_current == this)
        g_current = nullptr;
}

TFM_Waiting* TFM_Waiting::current()
{
    return g_current;
}

void TFM_Waiting::setAnswerLamp(LedLamp* lamp)
{
    g_answerLamp = lamp;
}

void TFM_Waiting::setLines(const QString& first, const QString& second)
{
    Label2->setText(first);
    Label3->setText(second);
}

void TFM_Waiting::setFooter(QWidget* footer)
{
    if (footer == footer_)
        return;
    // Deleting the old footer emits destroyed, whose handler clears footer_ and refits before the
    // new footer is stored.
    delete footer_.data();
    footer_ = footer;
    if (footer) {
        footer->setParent(this);
        // Emitted before the pointer to it is cleared.
        connect(footer, &QObject::destroyed, this, [this](QObject* gone) {
            if (footer_.data() == gone)
                footer_.clear();
            fitFooter();
        });
        footer->show();
    }
    fitFooter();
}

void TFM_Waiting::fitFooter()
{
    if (!footer_) {
        setFixedSize(kWidth, kHeight);
        return;
    }
    // With a footer whose hint is 30 high, it spans y 66..95 and is 221 wide; the dialog becomes
    // 95+1+8 = 104 high.
    footer_->setGeometry(kMargin, kFooterTop, kWidth - 2 * kMargin, footer_->sizeHint().height());
    setFixedSize(kWidth, footer_->geometry().bottom() + 1 + kMargin / 2);
}

void TFM_Waiting::runCountdown(QWidget* owner, int remaining, const QString& first, const QString& second)
{
    // On the stack, so it stays current() only while exec runs and is destroyed on return.
    TFM_Waiting wait(owner);
    wait.Remaining = remaining;
    wait.SendReboot = false;
    if (!first.isNull())
        wait.Label2->setText(first);
    if (!second.isNull())
        wait.Label3->setText(second);
    wait.exec();
}

bool TFM_Waiting::deviceAnswering() const
{
    return g_answerLamp && g_answerLamp->isLit();
}

void TFM_Waiting::Timer1Timer()
{
    const bool answering = deviceAnswering();
    // At 1 without an answer the count stays put and the stall counter rises. With no lamp, 25
    // reaches 1 after 24 ticks, and the sixth stalled tick closes the dialog.
    if (Remaining != 1 || answering) {
        --Remaining;
        La_Time->setText(QString::number(Remaining));
    } else {
        ++StalledTicks;
    }
    // Starts at 2, so the reboot step comes on the second tick; it keeps falling afterwards, which
    // is harmless.
    --RebootDelay;

    if ((Remaining <= 0 && answering) || StalledTicks >= 6) {
        // After more than two stalled ticks mayClose also zeroes the count, which is what lets a
        // stalled dialog close.
        if (mayClose()) {
            Timer1->stop();
            done(QDialog::Accepted);
        }
    }

    if (RebootPending && RebootDelay <= 0) {
        if (SendReboot)
            sendRebootCommand();
        // Cleared even when nothing was sent, so the step runs at most once.
        RebootPending = false;
    }
}

bool TFM_Waiting::mayClose()
{
    if (StalledTicks > 2)
        Remaining = 0;
    return Remaining <= 0;
}

// Close box and Escape both end here; refused while the count runs.
void TFM_Waiting::reject()
{
    if (!mayClose())
        return;
    Timer1->stop();
    QDialog::reject();
}

void TFM_Waiting::showBusyNote(QWidget* caller, const QString& first, const QString& second)
{
    setLines(first.isEmpty() ? QStringLiteral("Please wait...") : first, second);
    Label1->hide();
    seconds->hide();
    SendReboot = false;
    // Stopping the timer means a busy note never counts, closes itself or reaches the reboot step.
    Timer1->stop();
    show();
    // Paints synchronously, so the text shows even if the event loop does not run before the
    // caller's command.
    repaint();
    setNormalCursor();
    if (caller)
        caller->setEnabled(false);
}

void TFM_Waiting::endBusyNote(QWidget* caller)
{
    if (caller)
        caller->setEnabled(true);
    setNormalCursor();
    hide();
}

void TFM_Waiting::finishBusyNote(QWidget* caller)
{
    if (TFM_Waiting* note = current()) {
        note->endBusyNote(caller);
        // The destructor clears the published pointer as well.
        delete note;
    }
}

// Left asynchronous and without a result handler: whether the device took
// the command shows only in whether it comes back.
void TFM_Waiting::sendRebootCommand()
{
    try {
        // Parented to the dialog, so the request is destroyed with it.
        rebootRequest_ = new VtSNMPRequest2Edits(this);
        rebootRequest_->Request.VarList = VtSNMPVarList(MainUpgradeCommandVars, SVT_SV);
        rebootRequest_->BindFormatted(0, QStringLiteral("%s"), Ed_Reboot);
        Ed_Reboot->setText(QStringLiteral("reboot"));  // the option list maps it to 4, "Reboot"
        rebootRequest_->Save(true, true);
    } catch (const VtException& e) {
        // A failure is only traced; the countdown carries on.
        ksr::trace("wait dialog: reboot command not sent: %s", e.what());
    }
}
