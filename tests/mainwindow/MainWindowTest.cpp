// The main window against the simulated access point: start-up reads, the LED
// poll and blink, the holder refresh, the commit commands and the wait
// dialog's reboot step. Timers are driven by calling their handlers; the
// window's own timers run too, so assertions about a single step are made
// without letting events run in between.
#include "About.h"
#include "Dialogs.h"
#include "LedLamp.h"
#include "Main.h"
#include "MainMenu.h"
#include "SimulatedDevice.h"
#include "VtEdit.h"
#include "VtMessages.h"
#include "VtSession.h"
#include "Wait.h"
#include "WaitDialogDriver.h"
#include "WrappingMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "WaitUntil.h"

using testsupport::waitUntil;

#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

// Prefix of the device's private variables; each constant below joins it with its suffix by
// literal concatenation.
#define ROOT "1.3.6.1.4.1.28687.10.37.40"
const char kLanLed[] = ROOT ".5.1.2.1.1.14.1";
const char kLed24[] = ROOT ".5.1.2.1.1.6.1";
const char kLed5[] = ROOT ".5.1.2.1.1.7.1";
// In the tests below, AP mode 1 reads back as Access Point and 4 as Wireless Client.
const char kApMode[] = ROOT ".2.1.3.3.1.1.1.28.1";
// First of the three variables the commit commands write; SetUp injects error 0 on it so no test
// inherits a refusal.
const char kApply[] = ROOT ".4.2.3.0";
const char kUpgradeCommand[] = ROOT ".4.3.2.5.0";


// Fixed clock for the result log. mktime reads the fields as local time, and tm_isdst -1 lets the
// library decide daylight saving, so the status line shows 03:04:05 PM in any time zone.
std::time_t threeFourFivePm()
{
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 11;
    t.tm_hour = 15;
    t.tm_min = 4;
    t.tm_sec = 5;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class MainWindow : public ::testing::Test {
protected:
    // One simulator serves every test in the suite, started with the extra arguments shown; SetUp
    // resets the state each test relies on.
    static void SetUpTestSuite()
    {
        simtest::SimOptions options;
        options.extraArgs = {"--restart-silence", "300"};
        sim_ = new simtest::SimulatedDevice(options);
    }
    static void TearDownTestSuite()
    {
        delete sim_;
        sim_ = nullptr;
    }

    void SetUp() override
    {
        // Each test runs in its own temporary folder, which holds the working directory, APPDATA
        // and XDG_RUNTIME_DIR. Files written by one test's form therefore never reach the next
        // test.
        ASSERT_TRUE(folder.isValid());
        // getcwd returns its buffer on success, so the comparison checks the call worked; TearDown
        // changes back to this directory.
        ASSERT_EQ(::getcwd(oldCwd, sizeof oldCwd), oldCwd);
        ASSERT_EQ(::chdir(folder.path().toLocal8Bit().constData()), 0);  // boot-counter file
        setenv("APPDATA", folder.path().toLocal8Bit().constData(), 1);
        setenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit().constData(), 1);
        writeProfile();

        // Restores the shared simulator: answering, all three LED enables at 1, AP mode 1, no
        // error on the commit variable, and an empty journal.
        sim().setSilent(false);
        for (const char* oid : {kLanLed, kLed24, kLed5})
            sim().setValue(oid, 'i', "1");
        sim().setValue(kApMode, 'i', "1");
        sim().injectError(kApply, 0);
        sim().clearJournal();
    }

    void TearDown() override
    {
        // Destroys the form first, then clears the fixed log clock so one test's clock does not
        // carry into the next.
        form.reset();
        VtSetResultLogClock(nullptr);
        ASSERT_EQ(::chdir(oldCwd), 0);
    }

    static simtest::SimulatedDevice& sim() { return *sim_; }

    // The module as the management system starts it for the simulator: the
    // profile (with the port) is applied before every argument after "/I".
    void start()
    {
        // The command-line arguments as given; the profile written in SetUp supplies the
        // simulator's port for 127.0.0.1.
        form = std::make_unique<TMainForm>(QStringList{"/I127.0.0.1", "/Rgondek"});
        // On failure, prints the texts of the dialogs recorded during start-up.
        ASSERT_EQ(form->startupResult(), TMainForm::Startup::Started) << dialogs.texts().join('\n').toStdString();
        form->show();
        // The start-up reads run as the window's first event; the AP mode is
        // the last blocking one, the LED enables may still be on their way.
        ASSERT_TRUE(waitUntil([&] { return form->CB_ApMode->currentIndex() >= 0; }, 10000));
        // The second wait covers the reads that may still be in flight: the LAN LED box and the IP
        // address can fill in after the AP mode.
        ASSERT_TRUE(waitUntil([&] { return form->CB_LedLan->currentIndex() >= 0 && !form->IPAddressEdit->text().isEmpty(); }));
    }

    QString status() const { return form->statusText(); }

    // True when the lamp is not explicitly hidden, whether or not the form is on screen.
    static bool shown(const LedLamp* lamp) { return !lamp->isHidden(); }

    // After a command that restarts the simulator: waits out its silence
    // until it journals requests again.
    void waitForDeviceBack()
    {
        // The 500 ms pause comes before the clear, so journal lines from before the restart are
        // not taken as the device being back. The 8 s limit covers its silence.
        QTest::qWait(500);
        sim().clearJournal();
        ASSERT_TRUE(waitUntil([&] { return !sim().journal().empty(); }, 8000));
    }

    // Keeps only SET lines: the poll's GETs keep arriving and would upset exact comparisons.
    std::vector<std::string> setsInJournal()
    {
        std::vector<std::string> sets;
        for (const std::string& line : sim().journal())
            if (line.rfind("SET ", 0) == 0)
                sets.push_back(line);
        return sets;
    }

    void writeProfile()
    {
        // Writes a profile named after the device address with the simulator's port. It then
        // writes a registry file whose Path entry points at the profiles folder, and exports that
        // file's location in the environment for the form to read.
        const QString profiles = folder.filePath("profiles/");
        QDir().mkpath(profiles);
        QFile profile(profiles + "127.0.0.1.cfg");
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
        profile.write(QStringLiteral("[Program Information]\nAgentPort=%1\nVersion=0\nContextName=\nContextEngineID=\n"
                                     "SecurityModel=1\nSecurityLevel=0\nSecurityName=\nAuthProtocol=0\n"
                                     "PrivProtocol=0\nAuthPassword=\nPrivPassword=\n")
                          .arg(sim().port())
                          .toUtf8());
        QFile registry(folder.filePath("registry.ini"));
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write(("[SOFTWARE\\Vantrel\\Vistrum5.1\\MibFile]\nPath=" + profiles + "\n").toUtf8());
        setenv("VANTREL_REGISTRY", folder.filePath("registry.ini").toLocal8Bit().constData(), 1);
    }

    // Raw pointer so the suite decides when the simulator is created and destroyed.
    static inline simtest::SimulatedDevice* sim_ = nullptr;
    // Working directory saved by SetUp and restored by TearDown.
    char oldCwd[4096] = {};
    QTemporaryDir folder;
    // Captures the caption and text of each message dialog shown during the test.
    DialogRecorder dialogs;
    // Recreated by start in each test and reset in TearDown.
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainWindow, FirstPollLightsTheLampsAndWritesTheStatusLine)
{
    // Set before start, so the first result line already carries the fixed time.
    VtSetResultLogClock(&threeFourFivePm);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitUntil([&] { return !status().isEmpty(); }));
    EXPECT_EQ(status(), "Get: (VtSNMP++) Ok!. Receive at 03:04:05 PM.");
    EXPECT_TRUE(form->DeviceAnswering);

    // Holders as the device reports them.
    EXPECT_EQ(form->IPAddressEdit->text(), QString::fromStdString(sim().value(ROOT ".2.1.1.1.1.2.1")).mid(2));
    EXPECT_FALSE(form->SubMaskEdit->text().isEmpty());
    EXPECT_FALSE(form->Ed_SysIpaddress->text().isEmpty());
    EXPECT_EQ(form->Cbox_SaveAct->currentText(), "nothing");
    EXPECT_EQ(form->CB_LedLan->currentText(), "blinking");
    EXPECT_EQ(form->CB_ApMode->currentText(), "Access Point");
    EXPECT_TRUE(form->Menu()->action("TFM_ARPSpoofing")->isVisible());

    // The power lamp lights on the first answer; the AP status lamp only after a later blink step.
    EXPECT_TRUE(form->LED_Power->isLit());
    EXPECT_TRUE(shown(form->LED_Power));
    // The next blink step sees the LAN LED enabled.
    ASSERT_TRUE(waitUntil([&] { return form->LED_APstatus->isLit() && shown(form->LED_APstatus); }, 2000));
    // Each blink step flips the wireless lamps.
    const bool lit24 = form->LED_24GLan->isLit();
    const bool lit5 = form->LED_5GLan->isLit();
    // Calling the blink handler directly makes exactly one step, with no events run in between.
    form->LedBlinkTimer();
    EXPECT_NE(form->LED_24GLan->isLit(), lit24);
    EXPECT_NE(form->LED_5GLan->isLit(), lit5);
    EXPECT_TRUE(shown(form->LED_24GLan));
    EXPECT_TRUE(shown(form->LED_5GLan));

    // The poll reads sysDescr and nothing else.
    bool polled = false;
    for (const std::string& line : sim().journal())
        polled = polled || line == "GET v1 1.3.6.1.2.1.1.1.0";
    EXPECT_TRUE(polled);
}

TEST_F(MainWindow, LedEnablesDecideWhichLampsShowAndFlash)
{
    // Only the second LED enable stays on. Its lamp must flash; the other two stay hidden and
    // dark, and power stays lit.
    sim().setValue(kLanLed, 'i', "0");
    sim().setValue(kLed24, 'i', "1");
    sim().setValue(kLed5, 'i', "0");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitUntil([&] { return form->LED_Power->isLit(); }));

    form->LedBlinkTimer();
    const bool lit = form->LED_24GLan->isLit();
    form->LedBlinkTimer();
    EXPECT_NE(form->LED_24GLan->isLit(), lit);
    EXPECT_TRUE(shown(form->LED_24GLan));
    EXPECT_TRUE(form->LED_Power->isLit());
    EXPECT_FALSE(shown(form->LED_APstatus));
    EXPECT_FALSE(shown(form->LED_5GLan));
    EXPECT_FALSE(form->LED_5GLan->isLit());
}

TEST_F(MainWindow, SilentDeviceDarkensEveryLampAndFlashingResumesWhenItAnswers)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitUntil([&] { return form->LED_Power->isLit(); }));

    form->StatusPollTimeout = 20;  // 0.2 s per try instead of 30 s
    sim().setSilent(true);
    ASSERT_TRUE(waitUntil([&] { return !form->DeviceAnswering; }, 8000));
    EXPECT_EQ(status(), "(SNMPClass) SNMP request timed out!");
    // While the device is silent, every lamp, power included, is dark but still shown.
    for (LedLamp* lamp : {form->LED_APstatus, form->LED_24GLan, form->LED_5GLan, form->LED_Power}) {
        EXPECT_FALSE(lamp->isLit()) << lamp->objectName().toStdString();
        EXPECT_TRUE(shown(lamp)) << lamp->objectName().toStdString();
    }
    form->LedBlinkTimer();  // rests while the device is silent
    EXPECT_FALSE(form->LED_24GLan->isLit());
    EXPECT_FALSE(form->LED_Power->isLit());

    sim().setSilent(false);
    // The test makes no call here: the form's own poll keeps running and notices the answers.
    ASSERT_TRUE(waitUntil([&] { return form->DeviceAnswering; }, 8000));
    EXPECT_TRUE(form->LED_Power->isLit());
    const bool lit = form->LED_24GLan->isLit();
    form->LedBlinkTimer();
    EXPECT_NE(form->LED_24GLan->isLit(), lit);
    EXPECT_TRUE(status().startsWith("Get: (VtSNMP++) Ok!. Receive at "));
}

TEST_F(MainWindow, HoldersAreEmptiedOnTheEighthTickAndTheActivityLampsGoOut)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitUntil([&] { return form->LED_Power->isLit(); }));
    // Stops the real timer and zeroes the counter, so each Timer1Timer call is exactly one counted
    // tick.
    form->Timer1->stop();
    form->Timer1Ticks = 0;
    for (int tick = 1; tick <= 7; ++tick) {
        form->Timer1Timer();
        EXPECT_FALSE(form->IPAddressEdit->text().isEmpty()) << tick;
    }
    EXPECT_EQ(form->Timer1Ticks, 7);

    sim().setSilent(true);  // the refresh that follows brings nothing back
    // The eighth tick empties the holders and restarts the count. Timer1Ticks reading 1 shows this
    // tick counts as the first of the next round.
    form->Timer1Timer();
    EXPECT_TRUE(form->IPAddressEdit->text().isEmpty());
    EXPECT_TRUE(form->SubMaskEdit->text().isEmpty());
    EXPECT_EQ(form->Timer1Ticks, 1);

    // After the holders are emptied, a blink step hides the activity lamps and leaves power lit.
    form->LedBlinkTimer();
    EXPECT_TRUE(form->LED_Power->isLit());
    for (LedLamp* lamp : {form->LED_APstatus, form->LED_24GLan, form->LED_5GLan})
        EXPECT_FALSE(shown(lamp)) << lamp->objectName().toStdString();
}

TEST_F(MainWindow, WirelessClientModeHidesArpSpoofingPrevention)
{
    // AP mode 4 is read back as Wireless Client, and the ARP spoofing item is hidden for it.
    sim().setValue(kApMode, 'i', "4");
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(form->CB_ApMode->currentText(), "Wireless Client");
    EXPECT_FALSE(form->Menu()->action("TFM_ARPSpoofing")->isVisible());
}

TEST_F(MainWindow, MenuOpensAboutOnTheWindowAndLeavesMissingScreensDisabled)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // The commit and About items have handlers in this form; the Wireless screen has none, so its
    // item stays disabled.
    for (const char* command : {MainCmdSaveAndActivate, MainCmdDiscardChanges, MainCmdAbout})
        EXPECT_TRUE(form->Menu()->action(command)->isEnabled()) << command;
    EXPECT_FALSE(form->Menu()->action("TFM_Wirless")->isEnabled());

    QObject* aboutOwner = nullptr;
    // Queued before the trigger, so it runs inside About's modal loop. It finds the visible About
    // form among the top-level widgets, records its parent and clicks OK to return.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* about = qobject_cast<TAboutForm*>(window); about && about->isVisible()) {
                aboutOwner = about->parent();
                about->BT_Ok->click();
            }
    });
    form->Menu()->action(MainCmdAbout)->trigger();
    EXPECT_EQ(aboutOwner, form.get());
}

// At 318 pixels the six menus do not fit on one row: the bar wraps like a
// desktop menu bar instead of hiding menus behind an overflow arrow, and the
// window grows by the extra row.
TEST_F(MainWindow, MenuBarShowsEveryMenuAndAltLetterOpensIt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The menu widget is the wrapping bar, which holds one QMenuBar per row.
    auto* bar = qobject_cast<WrappingMenuBar*>(form->menuWidget());
    ASSERT_NE(bar, nullptr);

    QStringList titles;
    for (QMenuBar* row : bar->rows()) {
        EXPECT_TRUE(row->isVisible());
        for (QAction* title : row->actions()) {
            // Every title must lie wholly inside its row, and no row may show Qt's overflow
            // extension button.
            EXPECT_TRUE(row->rect().contains(row->actionGeometry(title))) << title->text().toStdString();
            titles << QString(title->text()).remove('&');
        }
        for (QToolButton* arrow : row->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible()) << "overflow arrow on " << row->objectName().toStdString();
    }
    EXPECT_EQ(titles, QStringList({"Home", "Advanced", "Tools", "Configuration", "Status", "Help"}));
    // More than one row exactly when the bar's single-row width exceeds 318.
    EXPECT_EQ(bar->rows().size() > 1, bar->sizeHint().width() > 318);
    // The picture keeps its place and size below however many rows there are.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 318, bar->heightForWidth(318)));
    // The picture starts right below the bar. 458 less the picture's 439 leaves 19 pixels of
    // window beneath it.
    EXPECT_EQ(form->centralWidget()->geometry(), QRect(0, bar->height(), 318, 439));
    EXPECT_EQ(form->height(), bar->height() + 458);

    auto* status = form->findChild<QMenu*>("MN_Status");
    ASSERT_NE(status, nullptr);
    // Alt+S must open Status even when its title sits on a later row.
    QTest::keyClick(form.get(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return status->isVisible(); }, 2000));
    QTest::keyClick(status, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !status->isVisible(); }, 2000));

    // Right on the last title of a row opens the first menu of the next row.
    if (bar->rows().size() > 1) {
        QMenu* last = bar->rows()[0]->actions().last()->menu();
        QMenu* next = bar->rows()[1]->actions().first()->menu();
        // Activating the last title of the first row opens its menu. Right must then cross to the
        // next row's first menu and close the current one.
        bar->rows()[0]->setActiveAction(last->menuAction());
        ASSERT_TRUE(waitUntil([&] { return last->isVisible(); }, 2000));
        QTest::keyClick(last, Qt::Key_Right);
        EXPECT_TRUE(waitUntil([&] { return next->isVisible() && !last->isVisible(); }, 2000));
        QTest::keyClick(next, Qt::Key_Escape);
    }
}

TEST_F(MainWindow, CommitCommandsWriteTheThreeVariablesInOneSetThenCountDown)
{
    // The command as a member-function pointer, the exact SET line expected in the journal, the
    // countdown length and the wait dialog's first line.
    struct Case {
        void (TMainForm::*command)();
        const char* set;
        int remaining;
        const char* firstLine;
    };
    // Save and Activate writes 1, 0, 0 and counts down 20; Discard Changes writes 0, 1, 0 and
    // counts down 50. Each case is a single SET with three variables.
    const Case cases[] = {
        {&TMainForm::SaveAndActivateClick, "SET v1 " ROOT ".4.2.3.0=i:1 " ROOT ".4.2.4.0=i:0 " ROOT ".4.2.1.0=i:0",
         20, "The device is activate..."},
        {&TMainForm::DiscardChangesClick, "SET v1 " ROOT ".4.2.3.0=i:0 " ROOT ".4.2.4.0=i:1 " ROOT ".4.2.1.0=i:0",
         50, "The device is rebooting..."},
    };
    ASSERT_NO_FATAL_FAILURE(start());
    for (const Case& c : cases) {
        sim().clearJournal();
        // Records each wait dialog as it opens and closes it, so the countdown never holds up the
        // test.
        WaitDialogDriver waits(WaitDialogDriver::Close);
        (form.get()->*c.command)();
        EXPECT_EQ(setsInJournal(), std::vector<std::string>{c.set});
        ASSERT_EQ(waits.seen.size(), 1u);
        EXPECT_EQ(waits.seen[0].remaining, c.remaining);
        EXPECT_FALSE(waits.seen[0].sendReboot);
        EXPECT_EQ(waits.seen[0].first, c.firstLine);
        EXPECT_EQ(waits.seen[0].second, "Please DO NOT POWER OFF the device");
        // Once closed, the wait dialog no longer registers itself as current.
        EXPECT_EQ(TFM_Waiting::current(), nullptr);
        // The device restarts after the commit; let it come back.
        ASSERT_NO_FATAL_FAILURE(waitForDeviceBack());
    }
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(MainWindow, RefusedCommitShowsTheErrorAndStartsNoCountdown)
{
    ASSERT_NO_FATAL_FAILURE(start());
    sim().injectError(kApply, 4);  // readOnly
    WaitDialogDriver waits(WaitDialogDriver::Close);  // would end a countdown instead of hanging the test
    form->SaveAndActivateClick();
    EXPECT_TRUE(waits.seen.empty());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Error");
    // The error text is the mapped outcome text for error 4.
    EXPECT_EQ(dialogs.shown[0].text.toStdString(), VtMapOutcome(4).second);
}

TEST_F(MainWindow, WaitDialogSendsTheRebootCommandOnTheSecondTick)
{
    ASSERT_NO_FATAL_FAILURE(start());
    sim().clearJournal();
    // Built directly, with its timer stopped, so every tick is made by hand.
    TFM_Waiting wait(form.get());
    wait.Timer1->stop();
    // The first tick sends nothing. The 200 ms wait gives any send time to reach the journal
    // before the check.
    wait.Timer1Timer();
    QTest::qWait(200);
    EXPECT_TRUE(setsInJournal().empty());
    wait.Timer1Timer();
    // The second tick writes 4 to the upgrade command variable and shows reboot in its edit. The
    // wait is needed because the SET reaches the simulator asynchronously.
    ASSERT_TRUE(waitUntil([&] { return setsInJournal() == std::vector<std::string>{"SET v1 " ROOT ".4.3.2.5.0=i:4"}; })) << ::testing::PrintToString(setsInJournal());
    EXPECT_EQ(wait.Ed_Reboot->text(), "reboot");
    for (int tick = 3; tick <= 5; ++tick)
        wait.Timer1Timer();
    QTest::qWait(200);
    // Ticks three to five add no further SET.
    EXPECT_EQ(setsInJournal().size(), 1u);  // one-shot
    // The reboot restarts the simulator, so the test waits until it answers again before the next
    // one starts.
    ASSERT_NO_FATAL_FAILURE(waitForDeviceBack());
}

}  // namespace
