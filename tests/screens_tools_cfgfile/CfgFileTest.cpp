// Tools \ Configuration File against the simulated access point, which really
// sends its configuration to the screen's TFTP server ("Put") and fetches a
// file from it ("Get", "Configsave"): a save into the chosen folder, the
// restore of that file up to the reboot and its wait, the checks before a
// transfer, and every way the device can fail the flow.
#include "Cfghis.h"
#include "TftpCommands.h"
#include "TftpScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtRequest.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "VtTFTPServer.h"
#include "Wait.h"
#include "WaitDialogDriver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tftpvars;
const std::string kSysName = "1.3.6.1.2.1.1.5.0";

const char* const kFail = "Fail to save the configuration file!";
const char* const kSaved = "The configuration file saved successfully!";
const char* const kUpdated = "The configuration file update successfully!";

class CfgFileScreen : public TftpScreenTest {
protected:
    void SetUp() override
    {
        TftpScreenTest::SetUp();
        presetDevice();
        sim_->setValue(kSysName, 's', "lab-ap");
        sim_->clearJournal();
    }

    std::unique_ptr<TFM_CfgFile> open()
    {
        auto form = std::make_unique<TFM_CfgFile>();
        showActive(form.get());
        return form;
    }

    // No command is waiting for the device, and what its answers started has run.
    static bool allAnswered(const TFM_CfgFile& form)
    {
        if (form.Commands->TransferCommand->Busy || form.Commands->UpgradeCommand->Busy)
            return false;
        QCoreApplication::processEvents();  // the steps run from the event loop
        return true;
    }

    // Chooses `answer` in the save dialog and presses the save's OK.
    void save(TFM_CfgFile& form, const QString& answer)
    {
        dialogs_->fileAnswers = {answer};
        click(form.Bt_SavBrw);
        click(form.Bt_Upload);
    }

};

TEST_F(CfgFileScreen, FormCaptionsTabOrderAndHiddenHolders)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Tools \\ Configuration File");
    EXPECT_EQ(form->GB_UpdateFile->title(), "Update Configuration File ");
    EXPECT_EQ(form->LA_Download->text(), "Download Configuration File ");
    EXPECT_EQ(form->GB_SaveFile->title(), "Load Settings to Local Hard Drive");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_UpgFile), "Update File");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_SaveFile), "Save File");
    for (QPushButton* b : {form->Bt_Browse, form->Bt_SavBrw})
        EXPECT_EQ(b->text(), "Browse");
    for (QPushButton* b : {form->Bt_OK, form->Bt_Upload})
        EXPECT_EQ(b->text(), "OK");
    EXPECT_TRUE(form->Ed_SaveFile->isReadOnly());
    for (QWidget* hidden : {static_cast<QWidget*>(form->Ed_TfpSrv), static_cast<QWidget*>(form->CB_TfpCom),
                            static_cast<QWidget*>(form->CB_UpgCom)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(form->CB_TfpCom->itemText(1), "Put");
    for (auto [item, text] : {std::pair{1, "configSetting"}, {2, "Configsave"}, {3, "Reboot"}})
        EXPECT_EQ(form->CB_UpgCom->itemText(item), text);
    EXPECT_EQ(form->StatusBar->panelCount(), 1);

    expectTabOrderAndFixedSize(form.get(), {form->Ed_UpgFile, form->Bt_Browse, form->Bt_OK, form->Ed_SaveFile,
                                            form->Bt_SavBrw, form->Bt_Upload});
    ASSERT_NE(form->Server, nullptr);
    EXPECT_EQ(form->Server->Port(), port_);
    EXPECT_EQ(form->Server->Request().TimeOut, 300);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_TRUE(sim_->journal().empty());  // opening reads nothing
}

TEST_F(CfgFileScreen, BrowseFillsItsBoxAndClearsTheSaveBox)
{
    auto form = open();
    const QString filter = ".dcf document|*.dcf|All Files|*.*";

    dialogs_->fileAnswers = {"/backups/ap"};
    click(form->Bt_SavBrw);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].kind, "save");
    EXPECT_EQ(dialogs_->shown[0].text, filter);
    EXPECT_EQ(dialogs_->shown[0].defaultExtension, ".dcf");
    EXPECT_EQ(form->Ed_SaveFile->text(), "/backups/ap.dcf");
    click(form->Bt_SavBrw);  // cancelled: the box keeps its path
    EXPECT_EQ(form->Ed_SaveFile->text(), "/backups/ap.dcf");

    // The save box takes no typing.
    form->Ed_SaveFile->setFocus();
    QTest::keyClicks(form->Ed_SaveFile, "x");
    EXPECT_EQ(form->Ed_SaveFile->text(), "/backups/ap.dcf");

    dialogs_->clear();
    dialogs_->fileAnswers = {"/backups/old.dcf"};
    click(form->Bt_Browse);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].kind, "open");
    EXPECT_EQ(dialogs_->shown[0].text, filter);
    EXPECT_EQ(form->Ed_UpgFile->text(), "/backups/old.dcf");
    EXPECT_EQ(form->Ed_SaveFile->text(), "");
}

TEST_F(CfgFileScreen, SaveWritesTheDevicesConfigurationIntoTheChosenFile)
{
    auto form = open();
    WaitDialogDriver waits(WaitDialogDriver::Tick);
    save(*form, folder_.filePath("backup"));  // the dialog adds ".dcf"
    ASSERT_TRUE(waitForBox(*form, kSaved));

    EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("backup.dcf"), transferSet(3), upgradeSet(2)}));
    const QByteArray dump = readFile(folder_.filePath("backup.dcf"));
    EXPECT_TRUE(dump.startsWith("# KSR-4710 configuration\n")) << dump.left(80).toStdString();
    EXPECT_TRUE(dump.contains(QByteArray(kSysName.c_str()) + " s:\"lab-ap\"\n"));
    EXPECT_EQ(form->Server->Folder(), folder_.path().toStdString() + "/");

    ASSERT_EQ(dialogs_->shown.size(), 2);  // the save dialog, then the result
    EXPECT_EQ(dialogs_->shown.back().caption, "OK");
    ASSERT_EQ(waits.seen.size(), 1u);
    EXPECT_TRUE(waits.seen[0].busyNote);
    EXPECT_EQ(waits.seen[0].first, "Please wait...");
    EXPECT_EQ(waits.seen[0].second, "The settings are saving now.");
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(CfgFileSaving);
    EXPECT_EQ(form->Ed_UpgFile->text(), "");
}

TEST_F(CfgFileScreen, SaveNamesGetTheExtensionOnlyWhenTheyLackIt)
{
    struct Case {
        const char* chosen;  // what the save dialog returns
        const char* told;    // the name the device is told
    };
    const Case cases[] = {
        {"BACKUP.DCF", "BACKUP.DCF"},
        {"backup.old", "backup.old.dcf"},
        {"site.dcf.1", "site.dcf.1"},
    };
    auto form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        dialogs_->clear();
        sim_->clearJournal();
        save(*form, folder_.filePath(c.chosen));
        ASSERT_TRUE(waitForBox(*form, kSaved));
        ASSERT_FALSE(sets().empty());
        EXPECT_EQ(sets()[0], targetSet(c.told));
        EXPECT_TRUE(QFile::exists(folder_.filePath(c.told)));
    }
}

TEST_F(CfgFileScreen, UpdateRestoresASavedConfigurationAndRestartsTheDevice)
{
    auto form = open();
    {
        WaitDialogDriver waits(WaitDialogDriver::Tick);
        save(*form, folder_.filePath("backup"));
        ASSERT_TRUE(waitForBox(*form, kSaved));
    }
    const QString path = folder_.filePath("backup.dcf");
    sim_->setValue(kSysName, 's', "changed");
    sim_->clearJournal();
    sim_->control("tftp-journal clear");
    dialogs_->clear();

    WaitDialogDriver waits(WaitDialogDriver::Tick);
    typeInto(form->Ed_UpgFile, path);
    click(form->Bt_OK);
    // "Configsave" follows "Get" at once: both are at the device before the
    // fetch can end (the screen's server has not served a block yet).
    for (int i = 0; i < 400 && sets().size() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("backup.dcf"), transferSet(2), upgradeSet(3)}));
    EXPECT_TRUE(sim_->tftpJournal().empty());
    EXPECT_EQ(form->Ed_UpgFile->text(), path);

    ASSERT_TRUE(waitForBox(*form, kUpdated));
    EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("backup.dcf"), transferSet(2), upgradeSet(3),
                                                upgradeSet(4)}));
    EXPECT_EQ(sim_->value(kSysName), "s:\"lab-ap\"");

    // The busy note until the device has installed the file, 10 s while it
    // takes it, 60 s while it restarts.
    ASSERT_EQ(waits.seen.size(), 3u);
    EXPECT_TRUE(waits.seen[0].busyNote);
    EXPECT_EQ(waits.seen[1].second, "Updating config file...");
    EXPECT_EQ(waits.seen[1].remaining, 10);
    EXPECT_FALSE(waits.seen[1].sendReboot);
    EXPECT_EQ(waits.seen[2].second, "Device is restarting...");
    EXPECT_EQ(waits.seen[2].remaining, 60);
    EXPECT_FALSE(waits.seen[2].sendReboot);
    EXPECT_GE(waits.ticks, 70);
    EXPECT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown.back().caption, "OK");
    EXPECT_FALSE(form->UpdateStarted);
}

// A slow device: the busy note of a save shows the bytes the device has sent
// (no size known), that of an update the share of the file it has fetched;
// the note's lines stay, and the flows end as ever.
TEST_F(CfgFileScreen, BusyNoteShowsTheTransferUnderway)
{
    auto form = open();
    sim_->control("tftp-rate 200000");  // half a second for a configuration
    sim_->control("install-delay 600");
    WaitDialogDriver waits(WaitDialogDriver::Tick);
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "update" : "save");
        dialogs_->clear();
        BarRecorder bar;
        if (update) {
            typeInto(form->Ed_UpgFile, folder_.filePath("backup.dcf"));
            click(form->Bt_OK);
        } else {
            save(*form, folder_.filePath("backup"));
        }
        ASSERT_TRUE(waitServing(
            [&] { return shownText(update ? kUpdated : kSaved) && !TFM_Waiting::current() && form->isEnabled(); },
            20000));

        ASSERT_GE(bar.samples.size(), 2u);
        int previous = 0;
        for (const BarRecorder::Sample& s : bar.samples) {
            EXPECT_EQ(s.host, "busy");
            EXPECT_EQ(s.first, "Please wait...");
            EXPECT_EQ(s.second, "The settings are saving now.");
            if (update) {
                EXPECT_EQ(s.maximum, 1000);
                EXPECT_GE(s.value, previous);
                previous = s.value;
            } else if (&s != &bar.samples.back()) {
                EXPECT_EQ(s.maximum, 0) << "runs without an end while the file comes";
            }
        }
        if (update)
            EXPECT_EQ(bar.samples.back().text, "100%");
    }
    EXPECT_EQ(BarRecorder::barsAlive(), 0);
}

TEST_F(CfgFileScreen, ChecksRefuseBeforeAnythingIsWritten)
{
    writeFile("backup.dcf", "x");
    writeFile("settings.dcf.bak", "x");
    writeFile("notes.txt", "x");
    const QString dir = folder_.path() + "/";
    auto form = open();

    struct Case {
        const char* name;
        QPushButton* button;
        QString path;         // typed into the update box, or chosen in the save dialog
        const char* message;  // nullptr: no box at all
        bool onNetwork;       // the PC has an address on the device's network
        bool addressChoice;   // the server address choice ran
    };
    const Case cases[] = {
        {"empty update box", form->Bt_OK, "", "Empty file is not accepted.", true, false},
        {"missing file", form->Bt_OK, dir + "gone.dcf", "File format error! Please try again!", true, false},
        {"file without .dcf", form->Bt_OK, dir + "notes.txt", "File format error! Please try again!", true, false},
        // Holding ".dcf" is enough; the device is elsewhere: a silent end.
        {"settings.dcf.bak, no PC address", form->Bt_OK, dir + "settings.dcf.bak", nullptr, false, true},
        {"bare update name", form->Bt_OK, "backup.dcf", "The file path is error.", false, true},
        {"nothing chosen to save", form->Bt_Upload, "", "Empty file is not accepted.", true, false},
        {"bare save name", form->Bt_Upload, "backup.dcf", "The file path is error.", false, true},
    };
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(folder_.path());  // "backup.dcf" exists here, as a bare name
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Off the device's network the address is found through the
        // system address holder, after a discovery.
        seam_.deviceAddress = c.onNetwork ? "127.0.0.2" : "10.20.30.40";
        seam_.systemAddress = QString::fromLatin1(c.name).startsWith("bare") ? "127.0.0.2" : "10.20.30.40";
        seam_.discovered = {"127.0.0.1"};
        seam_.discoveries = 0;
        if (c.button == form->Bt_OK) {
            typeInto(form->Ed_UpgFile, c.path);
        } else {
            form->Ed_SaveFile->clear();
            if (!c.path.isEmpty()) {
                dialogs_->fileAnswers = {c.path};
                click(form->Bt_SavBrw);
            }
        }
        dialogs_->clear();
        click(c.button);
        if (c.message) {
            expectOneBox(c.message, "Warning");
        } else {
            EXPECT_TRUE(dialogs_->shown.isEmpty());
        }
        EXPECT_EQ(seam_.discoveries > 0, c.addressChoice);
        EXPECT_TRUE(form->isEnabled());
        EXPECT_EQ(TFM_Waiting::current(), nullptr);
    }
    QDir::setCurrent(previousFolder);
    EXPECT_TRUE(sim_->journal().empty());
}

TEST_F(CfgFileScreen, EveryFailureOfTheDeviceEndsTheFlowWithTheMessage)
{
    const QByteArray notADump = "this is not a configuration\n";
    struct Case {
        const char* name;
        bool update;          // an update; otherwise a save
        QByteArray content;   // the update's file
        bool removeFile;      // the file is gone before the device asks for it
        std::string refused;  // a variable the device refuses
        bool silent;          // the device stops answering after the target
        std::vector<std::string> writes;
    };
    const QByteArray dump = "# KSR-4710 configuration\n" + QByteArray(kSysName.c_str()) + " s:\"x\"\n";
    const Case cases[] = {
        {"install refused", true, dump, false, kUpgradeCommand, false,
         {targetSet("in.dcf"), transferSet(2), upgradeSet(3)}},
        {"file not a configuration", true, notADump, false, "", false,
         {targetSet("in.dcf"), transferSet(2), upgradeSet(3)}},
        {"file removed before the fetch", true, dump, true, "", false,
         {targetSet("in.dcf"), transferSet(2), upgradeSet(3)}},
        {"fetch refused", true, dump, false, kTransferCommand, false,
         {targetSet("in.dcf"), transferSet(2), upgradeSet(3)}},
        // Without its target the device is told nothing further.
        {"update target refused", true, dump, false, kServerAddress, false, {targetSet("in.dcf")}},
        {"send refused", false, {}, false, kTransferCommand, false, {targetSet("out.dcf"), transferSet(3)}},
        {"save target refused", false, {}, false, kServerAddress, false, {targetSet("out.dcf")}},
        // A silent device journals nothing.
        {"device silent after the target", false, {}, false, "", true, {targetSet("out.dcf")}},
    };
    auto form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile("in.dcf", c.content);
        if (!c.refused.empty())
            sim_->injectError(c.refused, 5);
        form->Commands->Target->AfterSave = [&] {
            if (c.removeFile)
                QFile::remove(path);
            if (c.silent)
                sim_->setSilent(true);
        };
        sim_->setValue(kSysName, 's', "kept");
        sim_->clearJournal();
        VtSetTimeoutCapForTests(c.silent ? 30 : 300);
        dialogs_->clear();
        {
            WaitDialogDriver waits(WaitDialogDriver::Tick);
            if (c.update) {
                typeInto(form->Ed_UpgFile, path);
                click(form->Bt_OK);
            } else {
                save(*form, folder_.filePath("out"));
                dialogs_->shown.removeFirst();  // the save dialog
            }
            ASSERT_TRUE(waitForBox(*form, kFail));
            // Every answer in: nothing follows the failure (no second box,
            // no reboot).
            ASSERT_TRUE(waitUntil([&] { return allAnswered(*form); }, 20000));
        }
        sim_->setSilent(false);
        if (!c.refused.empty())
            sim_->injectError(c.refused, 0);

        expectOneBox(kFail, "ERROR");
        EXPECT_EQ(sets(), c.writes);
        EXPECT_EQ(sim_->value(kSysName), "s:\"kept\"");
        EXPECT_EQ(TFM_Waiting::current(), nullptr);
        EXPECT_TRUE(form->isEnabled());
        EXPECT_FALSE(form->UpdateStarted);
        EXPECT_FALSE(CfgFileSaving);
    }
    form->Commands->Target->AfterSave = nullptr;
    VtSetTimeoutCapForTests(300);

    // The screen is usable again.
    dialogs_->clear();
    save(*form, folder_.filePath("after"));
    ASSERT_TRUE(waitForBox(*form, kSaved));
}

TEST_F(CfgFileScreen, ServerThatCannotStartEndsTheProgram)
{
    LoopbackPort taken;
    setTftpPort(taken.port());
    TFM_CfgFile form;
    EXPECT_EQ(form.Server, nullptr);
    EXPECT_EQ(programEnds_, 1);
    expectOneBox("TFTP Service Init Error:(VtTFTP) Fail to open socket!Please check if the network is ready.",
                 "KSR4710Module");
}

}  // namespace
