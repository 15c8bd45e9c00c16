// The wait dialog driven tick by tick, with a lamp standing in for the main
// window's 2.4 GHz lamp.
#include "LedLamp.h"
#include "Wait.h"
#include "WaitDialogDriver.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class WaitDialog : public ::testing::Test {
protected:
    void SetUp() override { TFM_Waiting::setAnswerLamp(&lamp); }
    void TearDown() override { TFM_Waiting::setAnswerLamp(nullptr); }

    // A dialog as Save and Activate sets it up, shown modeless so that the
    // test can tick it.
    std::unique_ptr<TFM_Waiting> countdown(int remaining)
    {
        auto dialog = std::make_unique<TFM_Waiting>();
        dialog->Remaining = remaining;
        dialog->SendReboot = false;
        dialog->show();
        return dialog;
    }

    LedLamp lamp;
};

TEST_F(WaitDialog, DesignStateAndCurrentInstance)
{
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    {
        TFM_Waiting dialog;
        EXPECT_EQ(TFM_Waiting::current(), &dialog);
        EXPECT_EQ(dialog.windowTitle(), "Please wait");
        EXPECT_EQ(dialog.size(), QSize(253, 69));
        EXPECT_EQ(dialog.Label2->text(), "Settings saved.");
        EXPECT_EQ(dialog.Label3->text(), "The device is restarting.");
        EXPECT_EQ(dialog.Label1->text(), "Please wait for");
        EXPECT_EQ(dialog.La_Time->text(), "");
        EXPECT_EQ(dialog.seconds->text(), "seconds.");
        EXPECT_EQ(dialog.Remaining, 25);
        EXPECT_TRUE(dialog.SendReboot);
        EXPECT_EQ(dialog.Timer1->interval(), 1200);
        EXPECT_TRUE(dialog.Timer1->isActive());
    }
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
}

TEST_F(WaitDialog, CountsDownThenClosesOnTheFirstTickThatSeesTheLampLit)
{
    auto dialog = countdown(20);
    // The device keeps answering, the lamp flashes: dark on even ticks.
    for (int tick = 1; tick <= 19; ++tick) {
        lamp.setColor(tick % 2 ? LedLamp::Lit : LedLamp::Dark);
        dialog->Timer1Timer();
        EXPECT_EQ(dialog->La_Time->text(), QString::number(20 - tick));
        EXPECT_TRUE(dialog->isVisible()) << tick;
    }
    lamp.setColor(LedLamp::Dark);  // 20th tick: lamp dark, the count holds
    dialog->Timer1Timer();
    EXPECT_EQ(dialog->La_Time->text(), "1");
    EXPECT_EQ(dialog->StalledTicks, 1);
    EXPECT_TRUE(dialog->isVisible());
    lamp.setColor(LedLamp::Lit);  // 21st tick: seen answering
    dialog->Timer1Timer();
    EXPECT_EQ(dialog->La_Time->text(), "0");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Timer1->isActive());
}

TEST_F(WaitDialog, SilentDeviceHoldsAtOneForSixTicksAndRefusesCloseForThree)
{
    auto dialog = countdown(3);
    lamp.setColor(LedLamp::Dark);
    dialog->Timer1Timer();
    dialog->Timer1Timer();
    EXPECT_EQ(dialog->La_Time->text(), "1");

    // The user's close (close box or Escape) is refused while counting.
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    for (int stalled = 1; stalled <= 2; ++stalled) {
        dialog->Timer1Timer();
        dialog->reject();
        EXPECT_TRUE(dialog->isVisible()) << stalled;
    }
    dialog->Timer1Timer();  // third stalled tick: the user may give up
    EXPECT_EQ(dialog->StalledTicks, 3);
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Remaining, 0);

    // Left alone, the stall limit closes it on the sixth stalled tick.
    auto alone = countdown(1);
    for (int stalled = 1; stalled <= 5; ++stalled) {
        alone->Timer1Timer();
        EXPECT_TRUE(alone->isVisible()) << stalled;
    }
    alone->Timer1Timer();
    EXPECT_FALSE(alone->isVisible());
    EXPECT_EQ(alone->La_Time->text(), "");  // never counted below the caller's 1
}

// What the commands call: the dialog runs modally until its own count ends
// it, and is gone afterwards.
TEST_F(WaitDialog, RunCountdownCountsWithoutRebootAndKeepsTheDesignLineForANullText)
{
    QWidget owner;
    owner.show();
    lamp.setColor(LedLamp::Lit);
    QString first, second;
    int remaining = -1, ticks = 0;
    bool sendReboot = true, modal = false;
    QTimer driver;  // one tick per turn of the dialog's event loop
    QObject::connect(&driver, &QTimer::timeout, [&] {
        TFM_Waiting* wait = TFM_Waiting::current();
        if (!wait || !wait->isVisible())
            return;
        if (ticks == 0) {
            first = wait->Label2->text();
            second = wait->Label3->text();
            remaining = wait->Remaining;
            sendReboot = wait->SendReboot;
            modal = wait->isModal() && wait->parentWidget() == &owner;
        }
        ++ticks;
        wait->Timer1Timer();
    });
    driver.start(1);
    TFM_Waiting::runCountdown(&owner, 3, QString(), "Loading pem file...");
    driver.stop();
    EXPECT_EQ(first, "Settings saved.");
    EXPECT_EQ(second, "Loading pem file...");
    EXPECT_EQ(remaining, 3);
    EXPECT_FALSE(sendReboot);
    EXPECT_TRUE(modal);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
}

TEST_F(WaitDialog, BusyNoteShowsNoCountAndDisablesItsCaller)
{
    QWidget caller;
    caller.show();
    auto* note = new TFM_Waiting(&caller);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    note->showBusyNote(&caller, QString(), "Installing the firmware...");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->Label2->text(), "Please wait...");
    EXPECT_EQ(note->Label3->text(), "Installing the firmware...");
    EXPECT_TRUE(note->Label1->isHidden());
    EXPECT_TRUE(note->seconds->isHidden());
    EXPECT_FALSE(note->Timer1->isActive());
    EXPECT_FALSE(note->SendReboot);
    EXPECT_FALSE(caller.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    note->close();  // the user cannot remove it
    EXPECT_TRUE(note->isVisible());

    // A completion handler ends it through the process-wide instance.
    EXPECT_EQ(TFM_Waiting::current(), note);
    TFM_Waiting::finishBusyNote(&caller);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    EXPECT_TRUE(caller.isEnabled());
    TFM_Waiting::finishBusyNote(&caller);  // nothing left: harmless
}

// A footer (the transfer bar) goes beneath the lines and the dialog grows by
// its height; replacing, removing or destroying it takes the dialog back.
TEST_F(WaitDialog, FooterGrowsTheDialogAndLeavesNothingBehind)
{
    TFM_Waiting dialog;
    const QRect label2 = dialog.Label2->geometry(), label1 = dialog.Label1->geometry();
    auto* first = new QLabel("first");
    first->setFixedHeight(30);
    dialog.setFooter(first);
    EXPECT_EQ(first->parentWidget(), &dialog);
    EXPECT_GE(first->y(), label1.bottom());
    EXPECT_EQ(first->width(), 253 - 2 * first->x());
    EXPECT_EQ(dialog.size(), QSize(253, first->geometry().bottom() + 1 + 8));
    EXPECT_EQ(dialog.Label2->geometry(), label2) << "the lines stay where they are";

    QPointer<QLabel> replaced = first;
    auto* second = new QLabel("second");
    second->setFixedHeight(20);
    dialog.setFooter(second);
    EXPECT_TRUE(replaced.isNull());
    EXPECT_EQ(dialog.height(), second->geometry().bottom() + 1 + 8);
    delete second;
    EXPECT_EQ(dialog.footer(), nullptr);
    EXPECT_EQ(dialog.size(), QSize(253, 69));

    QPointer<QLabel> third = new QLabel("third");
    dialog.setFooter(third);
    dialog.setFooter(nullptr);
    EXPECT_TRUE(third.isNull());
    EXPECT_EQ(dialog.size(), QSize(253, 69));
    dialog.setFooter(new QLabel("goes with the dialog"));
}

TEST_F(WaitDialog, DriverClosesOrTicksModalCountdownsAndRecordsThem)
{
    struct Case {
        const char* what;
        WaitDialogDriver::Mode mode;
        QRgb lamp;
        int remaining;
        int ticks;   // the driver's ticks until the dialog closed
        int result;  // of exec(): 0 closed by the driver, Accepted at the end of the count
    } cases[] = {
        {"closed at once", WaitDialogDriver::Close, LedLamp::Lit, 4, 0, 0},
        {"counted down, device answering", WaitDialogDriver::Tick, LedLamp::Lit, 4, 4, QDialog::Accepted},
        {"counted down, device silent", WaitDialogDriver::Tick, LedLamp::Dark, 3, 2 + 6, QDialog::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lamp.setColor(c.lamp);
        WaitDialogDriver driver(c.mode);
        TFM_Waiting dialog;
        dialog.Remaining = c.remaining;
        dialog.SendReboot = false;
        dialog.setWindowTitle("Tools \\ Firmware");
        dialog.setLines("The device is updating...", "Please DO NOT POWER OFF the device");
        QTimer::singleShot(5000, &dialog, [&] { dialog.done(99); });  // a driver that fails must not hang the test
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_EQ(driver.ticks, c.ticks);
        ASSERT_EQ(driver.seen.size(), 1u);
        EXPECT_EQ(driver.seen[0].title, "Tools \\ Firmware");
        EXPECT_EQ(driver.seen[0].first, "The device is updating...");
        EXPECT_EQ(driver.seen[0].second, "Please DO NOT POWER OFF the device");
        EXPECT_EQ(driver.seen[0].remaining, c.remaining);
        EXPECT_FALSE(driver.seen[0].sendReboot);
        EXPECT_FALSE(driver.seen[0].busyNote);
    }
}

TEST_F(WaitDialog, DriverLeavesBusyNotesToTheirCallerAndCountsEachDialogOnce)
{
    WaitDialogDriver driver(WaitDialogDriver::Close);
    QWidget caller;
    auto* note = new TFM_Waiting(&caller);
    note->showBusyNote(&caller, QString(), "Scanning...");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !driver.seen.empty(); }));
    QTest::qWait(30);
    EXPECT_TRUE(note->isVisible());
    TFM_Waiting::finishBusyNote(&caller);

    TFM_Waiting countdown;
    countdown.SendReboot = false;
    QTimer::singleShot(5000, &countdown, [&] { countdown.done(99); });
    EXPECT_EQ(countdown.exec(), 0);
    ASSERT_EQ(driver.seen.size(), 2u);
    EXPECT_TRUE(driver.seen[0].busyNote);
    EXPECT_EQ(driver.seen[0].first, "Please wait...");
    EXPECT_EQ(driver.seen[0].second, "Scanning...");
    EXPECT_FALSE(driver.seen[1].busyNote);
    EXPECT_EQ(driver.seen[1].remaining, 25);
}

}  // namespace
