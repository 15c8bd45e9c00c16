/*
 * Implements the driver's polling: each timer timeout inspects the current wait dialog once,
 * records it on first sight, then closes it or gives it one countdown tick according to the mode.
 */
#include "WaitDialogDriver.h"

#include "Wait.h"

#include <QLabel>

WaitDialogDriver::WaitDialogDriver(Mode mode, int intervalMs) : mode_(mode)
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &WaitDialogDriver::look);
    timer_.start();
}

WaitDialogDriver::~WaitDialogDriver() = default;

void WaitDialogDriver::look()
{
    TFM_Waiting* wait = TFM_Waiting::current();
    // A dialog being set up is left alone until its caller shows it.
    if (!wait || !wait->isVisible())
        return;
    const bool busyNote = wait->Label1->isHidden();
    // last_ nulls itself when its dialog is destroyed, so a later dialog is recorded as new even
    // if it reuses the same address.
    if (wait != last_) {
        last_ = wait;
        seen.push_back({wait->windowTitle(), wait->Label2->text(), wait->Label3->text(), wait->Remaining,
                        wait->SendReboot, busyNote});
        wait->Timer1->stop();
    }
    if (busyNote)
        return;
    if (mode_ == Close) {
        wait->done(0);
    } else {
        ++ticks;
        wait->Timer1Timer();
    }
}
