// Tools \ System Settings against the simulated access point: each command
// writes exactly its own variable after its confirmation, Restart and Restore
// wait for the device to come back, and a refused write shows its error
// instead of a wait.
#include "Firmware.h"  // KeyRebootFlag
#include "LedLamp.h"
#include "MainArrays.h"
#include "ScreenFixture.h"
#include "System.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtRequest.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "Wait.h"
#include "WaitDialogDriver.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

#define ROOT "1.3.6.1.4.1.28687.10.37.40"
const std::string kRestart = ROOT ".4.2.1.0";
const std::string kRestore = ROOT ".4.2.2.0";
const std::string kLanguageClear = ROOT ".4.2.5.0";
const std::string kSysName = "1.3.6.1.2.1.1.5.0";
const std::string kLinkIntegrity = ROOT ".3.2.1.1.3.1";

std::string commandSet(const std::string& oid)
{
    return "SET v2c " + oid + "=i:1";
}

// Stands in for the main window's LED poll: asks the device for sysDescr
// every 20 ms and keeps the wait dialog's answer lamp lit while it answers.
class AnswerLamp {
public:
    AnswerLamp() : probe_(new VtSNMPRequest2Edits(&owner_))
    {
        probe_->Request.VarList = VtSNMPVarList(MainStatusVars, SVT_SV);
        probe_->Request.Timeout = 10;
        probe_->OnLoadDone = [this](VtSNMPRequest2Controls*, VtSNMPError& result) {
            lamp_.setColor(result.Code == 0 ? LedLamp::Lit : LedLamp::Dark);
            ++(result.Code == 0 ? answers : silences);
        };
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!probe_->Busy)
                probe_->Load();
        });
        TFM_Waiting::setAnswerLamp(&lamp_);
    }
    ~AnswerLamp()
    {
        TFM_Waiting::setAnswerLamp(nullptr);
        probe_->OnLoadDone = nullptr;
    }
    void start() { timer_.start(20); }

    int answers = 0;
    int silences = 0;

private:
    QWidget owner_;
    LedLamp lamp_;
    VtSNMPRequest2Edits* probe_;
    QTimer timer_;
};

class SystemScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        KeyRebootFlag = 1;  // a key waiting for a reboot
        for (const std::string& oid : {kRestart, kRestore, kLanguageClear})
            sim_->injectError(oid, 0);
        sim_->control("silent off");
        sim_->control("restart-silence 0");
        sim_->clearJournal();
        VtSetTimeoutCapForTests(30);
    }
    void TearDown() override
    {
        VtSetTimeoutCapForTests(0);
        sim_->control("silent off");
        ScreenTest::TearDown();
    }

    std::unique_ptr<TFM_Sytem> open()
    {
        auto form = std::make_unique<TFM_Sytem>();
        showActive(form.get());
        return form;
    }

    static QString status(const TFM_Sytem& form) { return form.StatusBar->simpleText(); }
};

TEST_F(SystemScreen, ThreeLabelledButtonsAndHiddenHolders)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Tools \\ System Settings");
    EXPECT_EQ(buddyCaption(form.get(), form->Button1), "Restart the Device");
    EXPECT_EQ(buddyCaption(form.get(), form->Button2), "Restore to Factory Default Settings");
    EXPECT_EQ(buddyCaption(form.get(), form->Bt_LanguageClear), "Clear Language Pack");
    EXPECT_EQ(form->Button1->text(), "Restart");
    EXPECT_EQ(form->Button2->text(), "Restore");
    EXPECT_EQ(form->Bt_LanguageClear->text(), "Clear");
    struct Holder {
        QComboBox* box;
        const char* command;
    };
    for (const Holder& h : {Holder{form->CB_Restart, "reboot"}, Holder{form->CB_Restore, "reset"},
                            Holder{form->Cbox_LanguagePack, "clear"}}) {
        EXPECT_FALSE(h.box->isVisible());
        EXPECT_EQ(h.box->itemText(0), "nothing");
        EXPECT_EQ(h.box->itemText(1), h.command);
    }
    expectTabOrderAndFixedSize(form.get(), {form->Button1, form->Button2, form->Bt_LanguageClear});
    EXPECT_TRUE(sim_->journal().empty());  // the variables are only written
}

TEST_F(SystemScreen, EachCommandWritesOnlyItsOwnVariableAfterOk)
{
    struct Step {
        int button;  // 1 Restart, 2 Restore, 3 Clear
        bool ok;     // the answer to the confirmation
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> writes;
        QStringList questions;
        int waits;  // wait dialogs shown
    };
    const Case cases[] = {
        {"Restart, then Clear",
         {{1, true}, {3, true}},
         {commandSet(kRestart), commandSet(kLanguageClear)},
         {"Device will reboot, continue?", "Clear the language pack ?"},
         1},
        {"Cancel at Restore, then Restart",
         {{2, false}, {1, true}},
         {commandSet(kRestart)},
         {"Restore to Factory Default Settings?", "Device will reboot, continue?"},
         1},
        {"Cancel alone", {{1, false}}, {}, {"Device will reboot, continue?"}, 0},
        {"Clear alone", {{3, true}}, {commandSet(kLanguageClear)}, {"Clear the language pack ?"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->clearJournal();
        dialogs_->clear();
        auto form = open();
        WaitDialogDriver waits(WaitDialogDriver::Close);
        for (const Step& s : c.steps) {
            dialogs_->confirmAnswers = {s.ok};
            click(s.button == 1 ? form->Button1 : s.button == 2 ? form->Button2 : form->Bt_LanguageClear);
        }
        EXPECT_EQ(sets(), c.writes);
        EXPECT_EQ(dialogs_->texts(), c.questions);
        for (const DialogRecorder::Shown& shown : dialogs_->shown) {
            EXPECT_EQ(shown.kind, "confirm");
            EXPECT_EQ(shown.caption, "Warning");
        }
        EXPECT_EQ(static_cast<int>(waits.seen.size()), c.waits);
    }
}

TEST_F(SystemScreen, RestartWaitsUntilTheDeviceAnswersAgain)
{
    sim_->control("restart-silence 300");
    AnswerLamp lamp;
    lamp.start();
    ASSERT_TRUE(waitUntil([&] { return lamp.answers > 0; }, 5000));
    auto form = open();

    WaitDialogDriver waits(WaitDialogDriver::Tick, 20);
    int finalRemaining = -1, finalStalled = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (TFM_Waiting* w = TFM_Waiting::current()) {
            finalRemaining = w->Remaining;
            finalStalled = w->StalledTicks;
        }
    });
    watch.start(1);
    click(form->Button1);

    EXPECT_EQ(sets(), std::vector<std::string>{commandSet(kRestart)});
    ASSERT_EQ(waits.seen.size(), 1u);
    EXPECT_EQ(waits.seen[0].title, "System is rebooting, please waiting.....");
    EXPECT_EQ(waits.seen[0].remaining, 60);
    EXPECT_FALSE(waits.seen[0].sendReboot);
    EXPECT_EQ(waits.seen[0].first, "Settings saved.");
    EXPECT_EQ(waits.seen[0].second, "The device is restarting.");
    // The device was away for a while and the count ended with it back.
    EXPECT_GT(lamp.silences, 0);
    EXPECT_EQ(waits.ticks, 60);
    EXPECT_EQ(finalStalled, 0);
    EXPECT_LE(finalRemaining, 1);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    EXPECT_EQ(KeyRebootFlag, 2);
    EXPECT_TRUE(dialogs_->shown.size() == 1 && dialogs_->shown[0].kind == "confirm");
}

TEST_F(SystemScreen, RefusedRestartOrRestoreShowsTheErrorInsteadOfAWait)
{
    for (const std::string& oid : {kRestart, kRestore}) {
        SCOPED_TRACE(oid);
        sim_->injectError(oid, 5);
        dialogs_->clear();
        auto form = open();
        WaitDialogDriver waits(WaitDialogDriver::Close);
        click(oid == kRestart ? form->Button1 : form->Button2);
        sim_->injectError(oid, 0);

        ASSERT_EQ(dialogs_->shown.size(), 2);
        EXPECT_EQ(dialogs_->shown[1].kind, "messageBox");
        EXPECT_EQ(dialogs_->shown[1].caption, "Error");
        EXPECT_EQ(dialogs_->shown[1].text, "(SNMP) Cannot perform operation, General Error!");
        EXPECT_TRUE(status(*form).startsWith("Set: (SNMP) Cannot perform operation, General Error!"))
            << status(*form).toStdString();
        EXPECT_TRUE(waits.seen.empty());
        EXPECT_EQ(KeyRebootFlag, 1);
    }
}

TEST_F(SystemScreen, RestoreResetsTheDeviceAndASilentDeviceEndsTheWaitByItsStallLimit)
{
    sim_->setValue(kSysName, 's', "changed-name");
    sim_->setValue(kLinkIntegrity, 'i', "1");
    AnswerLamp lamp;
    lamp.start();
    auto form = open();

    // The device comes back at its factory address: here it stays silent.
    QTimer silence;
    QObject::connect(&silence, &QTimer::timeout, [&] {
        if (TFM_Waiting::current()) {
            sim_->control("silent on");
            silence.stop();
        }
    });
    silence.start(1);
    WaitDialogDriver waits(WaitDialogDriver::Tick, 20);
    click(form->Button2);

    EXPECT_EQ(sets(), std::vector<std::string>{commandSet(kRestore)});
    ASSERT_EQ(waits.seen.size(), 1u);
    EXPECT_EQ(waits.seen[0].title, "System is rebooting, please waiting.....!");
    EXPECT_EQ(waits.seen[0].second, "The system IP will be 192.168.0.50 !");
    EXPECT_EQ(waits.seen[0].remaining, 60);
    EXPECT_FALSE(waits.seen[0].sendReboot);
    // Counted down to 1, then six ticks without the device.
    EXPECT_EQ(waits.ticks, 59 + 6);
    EXPECT_EQ(KeyRebootFlag, 1);

    // Every value is back to the model's.
    EXPECT_EQ(sim_->value(kSysName), "s:\"KSR-4710\"");
    EXPECT_EQ(sim_->value(kLinkIntegrity), "i:0");
}

}  // namespace
