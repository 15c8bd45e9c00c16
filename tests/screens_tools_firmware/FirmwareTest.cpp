// Tools \ Firmware & SSL against the simulated access point, which really
// fetches the chosen file from the screen's TFTP server: the whole firmware
// flow up to the reboot and its wait, a refused image, certificate then key,
// the checks before an upload, a device that cannot fetch, and a server that
// cannot start.
#include "Firmware.h"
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
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tftpvars;
const std::string kFirmwareVersion = "1.3.6.1.4.1.28687.10.37.40.5.1.1.0";
const std::string kGetSet = transferSet(2);

class FirmwareScreen : public TftpScreenTest {
protected:
    void SetUp() override
    {
        TftpScreenTest::SetUp();
        presetDevice();
        KeyRebootFlag = 0;
        sim_->setValue(kFirmwareVersion, 's', "1.00 build 1");
        sim_->clearJournal();
    }

    std::unique_ptr<TFM_Firmware> open()
    {
        auto form = std::make_unique<TFM_Firmware>();
        showActive(form.get());
        return form;
    }

    static QString status(const TFM_Firmware& form) { return form.StatusBar->simpleText(); }

    // The four Upload buttons as the screen sets them (the form itself may be
    // disabled for a wait).
    static std::vector<bool> uploadButtons(const TFM_Firmware& form)
    {
        std::vector<bool> out;
        for (const QPushButton* b : {form.Bt_OK, form.Bt_CUpload, form.Bt_KUpload, form.Bt_Lpack})
            out.push_back(b->isEnabledTo(const_cast<TFM_Firmware*>(&form)));
        return out;
    }

    // The key box, its Browse and its Upload button.
    static std::vector<bool> keyRow(const TFM_Firmware& form)
    {
        return {form.EDT_Key->isEnabled(), form.Bt_KBrowse->isEnabled(), form.Bt_KUpload->isEnabled()};
    }
};

// What the device fetched last, as the simulator reports it: name, size and
// CRC-32 of the bytes.
std::string fetched(const QByteArray& bytes, const char* name)
{
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08lx",
                  crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size())));
    return std::string(name) + " " + std::to_string(bytes.size()) + " " + crc;
}

TEST_F(FirmwareScreen, FormCaptionsTabOrderAndHiddenHolders)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Tools \\ Firmware & SSL");
    EXPECT_EQ(form->GB_Firmware->title(), "Update Firmware From Local Hard Drive");
    EXPECT_EQ(form->GB_Ssl->title(), "Update SSL Certification From Local Hard Drive");
    EXPECT_EQ(form->GB_Language->title(), "Language Pack Upgrade");
    struct Row {
        QWidget* box;
        const char* caption;
        QPushButton* browse;
        QPushButton* upload;
    };
    for (const Row& r : {Row{form->Ed_UpgFile, "Upload Firmware From File:", form->Bt_Browse, form->Bt_OK},
                         Row{form->EDT_Certificate, "Upload Certificate From File :", form->Bt_CBrowse,
                             form->Bt_CUpload},
                         Row{form->EDT_Key, "Upload Key From File : ", form->Bt_KBrowse, form->Bt_KUpload},
                         Row{form->Ed_UpLanguageFile, "Upload Language From File:", form->Bt_Language,
                             form->Bt_Lpack}}) {
        EXPECT_EQ(buddyCaption(form.get(), r.box), r.caption);
        EXPECT_EQ(r.browse->text(), "Browse");
        EXPECT_EQ(r.upload->text(), "Upload");
    }
    for (QWidget* hidden : {static_cast<QWidget*>(form->Ed_TfpSrv), static_cast<QWidget*>(form->Ed_RemoteFile),
                            static_cast<QWidget*>(form->CB_TfpCom), static_cast<QWidget*>(form->CB_UpgCom),
                            static_cast<QWidget*>(form->StatusBar2)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(form->CB_TfpCom->itemText(0), "Get");
    for (auto [item, text] : {std::pair{0, "Firmwareupdate"}, {3, "Reboot"}, {5, "certificateFileUpdate"},
                              {6, "keyFileUpdate"}})
        EXPECT_EQ(form->CB_UpgCom->itemText(item), text);

    // A key needs a certificate first.
    EXPECT_EQ(keyRow(*form), std::vector<bool>(3, false));
    EXPECT_EQ(uploadButtons(*form), (std::vector<bool>{true, true, false, true}));

    expectTabOrderAndFixedSize(form.get(), {form->Ed_UpgFile, form->Bt_Browse, form->Bt_OK, form->EDT_Certificate,
                                            form->Bt_CBrowse, form->Bt_CUpload, form->Ed_UpLanguageFile,
                                            form->Bt_Language, form->Bt_Lpack});
    ASSERT_NE(form->Server, nullptr);
    EXPECT_EQ(form->Server->Port(), port_);
    EXPECT_EQ(form->Server->Request().TimeOut, 3000);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_TRUE(sim_->journal().empty());  // opening reads nothing
}

TEST_F(FirmwareScreen, BrowseUsesEachKindsFilterAndFillsItsBox)
{
    auto form = open();
    form->Bt_KBrowse->setEnabled(true);  // as after a certificate
    struct Case {
        QPushButton* browse;
        VtEdit* box;
        const char* filter;
        bool remoteToo;
    };
    const Case cases[] = {
        {form->Bt_Browse, form->Ed_UpgFile, "Firmware bin files (*.bin)|*.bin|All files (*.*)|*.*", true},
        {form->Bt_CBrowse, form->EDT_Certificate, "SSL files (*.pem)|*.pem|All files (*.*)|*.*", false},
        {form->Bt_KBrowse, form->EDT_Key, "Key files (*.pem)|*.pem|All files (*.*)|*.*", false},
        {form->Bt_Language, form->Ed_UpLanguageFile, "Language bin files (*.bin)|*.bin|All files (*.*)|*.*", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        dialogs_->clear();
        form->Ed_RemoteFile->setText("before");
        dialogs_->fileAnswers = {"/images/chosen.file"};
        click(c.browse);
        ASSERT_EQ(dialogs_->shown.size(), 1);
        EXPECT_EQ(dialogs_->shown[0].kind, "open");
        EXPECT_EQ(dialogs_->shown[0].text, c.filter);
        EXPECT_EQ(c.box->text(), "/images/chosen.file");
        EXPECT_EQ(form->Ed_RemoteFile->text(), c.remoteToo ? "/images/chosen.file" : "before");

        click(c.browse);  // cancelled: the box keeps its path
        EXPECT_EQ(c.box->text(), "/images/chosen.file");
    }
}

TEST_F(FirmwareScreen, FirmwareIsFetchedInstalledAndTheDeviceRebooted)
{
    const QByteArray image = QByteArray("KSR4710-VERSION 2.10 build 3\n") + QByteArray(1300, 'f');
    const QString path = writeFile("fw.bin", image);
    auto form = open();

    // Whether an Upload button was usable before the success box: sampled
    // all through the flow.
    bool enabledTooEarly = false;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const std::vector<bool> b = uploadButtons(*form);
        if ((b[0] || b[1] || b[3]) && !shownText("Update firmware success!"))
            enabledTooEarly = true;
    });

    WaitDialogDriver waits(WaitDialogDriver::Tick);
    typeInto(form->Ed_UpgFile, path);
    click(form->Bt_OK);
    sampler.start(2);
    ASSERT_TRUE(waitForBox(*form, "Update firmware success!"));
    sampler.stop();
    EXPECT_FALSE(enabledTooEarly);

    EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("fw.bin"), kGetSet, upgradeSet(1), upgradeSet(4)}));
    EXPECT_EQ(form->Server->Folder(), folder_.path().toStdString() + "/");
    EXPECT_EQ(sim_->control("tftp-fetched"), std::vector<std::string>{fetched(image, "fw.bin")});
    EXPECT_EQ(sim_->value(kFirmwareVersion), "s:\"2.10 build 3\"");

    // 5 s while the device loads the file, the busy note while it installs,
    // 60 s while it restarts.
    ASSERT_EQ(waits.seen.size(), 3u);
    EXPECT_EQ(waits.seen[0].second, "Loading firmware file...");
    EXPECT_EQ(waits.seen[0].remaining, 5);
    EXPECT_FALSE(waits.seen[0].sendReboot);
    EXPECT_TRUE(waits.seen[1].busyNote);
    EXPECT_EQ(waits.seen[1].first, "Updating firmware file now...");
    EXPECT_EQ(waits.seen[1].second, "Please DO NOT POWER OFF the device !");
    EXPECT_EQ(waits.seen[2].second, "Device is restarting...");
    EXPECT_EQ(waits.seen[2].remaining, 60);
    EXPECT_FALSE(waits.seen[2].sendReboot);
    EXPECT_GE(waits.ticks, 60);

    const DialogRecorder::Shown& box = dialogs_->shown.back();
    EXPECT_EQ(box.kind, "messageBox");
    EXPECT_EQ(box.caption, "OK");
    EXPECT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(uploadButtons(*form), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(form->Ed_UpgFile->text(), path);
    EXPECT_EQ(KeyRebootFlag, 2);

    // After a reboot no reminder of a key.
    form.reset();
    dialogs_->clear();
    open();
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(FirmwareScreen, LanguagePackIsInstalledByTheFirmwareCommand)
{
    const QByteArray pack(700, 'l');
    const QString path = writeFile("lang.bin", pack);
    auto form = open();
    WaitDialogDriver waits(WaitDialogDriver::Tick);
    typeInto(form->Ed_UpLanguageFile, path);
    click(form->Bt_Lpack);
    ASSERT_TRUE(waitForBox(*form, "Update language file success!"));

    EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("lang.bin"), kGetSet, upgradeSet(1), upgradeSet(4)}));
    EXPECT_EQ(sim_->control("tftp-fetched"), std::vector<std::string>{fetched(pack, "lang.bin")});
    ASSERT_EQ(waits.seen.size(), 3u);
    EXPECT_EQ(waits.seen[0].second, "Loading language file...");
    EXPECT_EQ(waits.seen[1].first, "Updating Language Pack now...");
    EXPECT_EQ(dialogs_->shown.back().caption, "OK");
    EXPECT_EQ(KeyRebootFlag, 2);
}

TEST_F(FirmwareScreen, RefusedImageEndsUnderTheBusyNoteWithoutReboot)
{
    const QString path = writeFile("old.bin", QByteArray("header KSR4710-REFUSED trailer"));
    auto form = open();
    WaitDialogDriver waits(WaitDialogDriver::Tick);
    typeInto(form->Ed_UpgFile, path);
    click(form->Bt_OK);
    ASSERT_TRUE(waitUntil([&] { return status(*form) == "(SNMP) Cannot download the overdue firmware!"; }, 20000))
        << status(*form).toStdString();

    EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("old.bin"), kGetSet, upgradeSet(1)}));
    ASSERT_EQ(waits.seen.size(), 2u);
    EXPECT_TRUE(waits.seen[1].busyNote);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(uploadButtons(*form), (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(KeyRebootFlag, 0);
    EXPECT_EQ(sim_->value(kFirmwareVersion), "s:\"1.00 build 1\"");
}

// A 2 MiB image chosen with Browse, fetched by a device slowed to 2 MiB/s:
// the bar advances to 100 % where the user looks at the moment (the screen's
// status bar while the device fetches before it answers; the countdown and
// the busy note when it answers first and fetches after), then goes. The
// flow's texts, boxes and writes are those of a screen without a bar, a
// refused image included.
TEST_F(FirmwareScreen, BarFollowsASlowFetchAndTheFlowStaysAsItWas)
{
    struct Case {
        const char* name;
        const char* answer;  // when the device answers "Get"
        bool refused;
        std::set<std::string> hosts;
    };
    const Case cases[] = {
        {"answer after the fetch", "after", false, {"status"}},
        {"answer before the fetch", "at-once", false, {"wait", "busy"}},
        {"answer before the fetch, image refused", "at-once", true, {"wait", "busy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray image = QByteArray(c.refused ? "KSR4710-REFUSED\n" : "KSR4710-VERSION 2.20 build 4\n");
        image += QByteArray(2 * 1024 * 1024 - image.size(), 'i');
        const QString path = writeFile("big.bin", image);
        sim_->control("tftp-rate 2097152");
        sim_->control(std::string("tftp-answer ") + c.answer);
        // The install takes long enough for the finished fetch to show its
        // 100 % under the busy note.
        sim_->control("install-delay 600");
        auto form = open();
        dialogs_->clear();
        sim_->clearJournal();

        BarRecorder bar;
        WaitDialogDriver waits(WaitDialogDriver::Tick);
        dialogs_->fileAnswers = {path};
        click(form->Bt_Browse);
        ASSERT_EQ(form->Ed_UpgFile->text(), path);
        dialogs_->clear();
        click(form->Bt_OK);
        ASSERT_TRUE(waitServing(
            [&] {
                const bool ended = c.refused ? status(*form) == "(SNMP) Cannot download the overdue firmware!"
                                             : shownText("Update firmware success!");
                return ended && !TFM_Waiting::current() && form->isEnabled();
            },
            20000));
        ASSERT_TRUE(waitServing([] { return BarRecorder::barsAlive() == 0; }, 2000)) << "the bar goes";

        // Where, what and how it grew.
        ASSERT_GE(bar.samples.size(), 4u) << "a slow fetch shows several steps";
        int previous = 0;
        for (const BarRecorder::Sample& s : bar.samples) {
            EXPECT_TRUE(c.hosts.count(s.host)) << s.host;
            EXPECT_EQ(s.maximum, 1000) << "the size of a fetched file is known";
            EXPECT_GE(s.value, previous) << s.line;
            previous = s.value;
            if (s.host == "wait") {
                EXPECT_EQ(s.first, "Settings saved.");
                EXPECT_EQ(s.second, "Loading firmware file...");
            } else if (s.host == "busy") {
                EXPECT_EQ(s.first, "Updating firmware file now...");
                EXPECT_EQ(s.second, "Please DO NOT POWER OFF the device !");
            }
            EXPECT_TRUE(QString::fromStdString(s.line).contains(QRegularExpression("^\\d+ of 2048 KB, \\d+ KB/s$")))
                << s.line;
        }
        EXPECT_EQ(bar.samples.back().value, 1000);
        EXPECT_EQ(bar.samples.back().text, "100%");
        EXPECT_EQ(bar.samples.back().line.rfind("2048 of 2048 KB, ", 0), 0u) << bar.samples.back().line;

        // The flow as without a bar.
        EXPECT_EQ(sim_->control("tftp-fetched"), std::vector<std::string>{fetched(image, "big.bin")});
        if (c.refused) {
            EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("big.bin"), kGetSet, upgradeSet(1)}));
            ASSERT_EQ(waits.seen.size(), 2u);
            EXPECT_TRUE(dialogs_->shown.isEmpty());
        } else {
            EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("big.bin"), kGetSet, upgradeSet(1), upgradeSet(4)}));
            ASSERT_EQ(waits.seen.size(), 3u);
            EXPECT_EQ(waits.seen[2].second, "Device is restarting...");
            EXPECT_EQ(waits.seen[2].remaining, 60);
            expectOneBox("Update firmware success!", "OK");
        }
        EXPECT_EQ(waits.seen[0].second, "Loading firmware file...");
        EXPECT_EQ(waits.seen[0].remaining, 5);
        EXPECT_EQ(waits.seen[1].first, "Updating firmware file now...");
        EXPECT_TRUE(form->isEnabled());
    }
}

// A device that falls silent part-way while the busy note is up: once the
// server's time-out has passed without a block, the bar says so; when the
// server gives up, its reason. The flow ends as for any failed fetch.
TEST_F(FirmwareScreen, StalledFetchIsToldApartFromASlowOne)
{
    const QString path = writeFile("fw.bin", QByteArray(256 * 1024, 'f'));
    sim_->control("tftp-answer at-once");
    sim_->control("tftp-stall 65536 1500");
    auto form = open();
    form->Server->SetLimits(20, 3);  // 0.2 s, three sends of a block
    dialogs_->clear();
    sim_->clearJournal();

    BarRecorder bar;
    WaitDialogDriver waits(WaitDialogDriver::Tick);
    typeInto(form->Ed_UpgFile, path);
    click(form->Bt_OK);
    ASSERT_TRUE(waitServing([&] { return waits.seen.size() == 2 && !TFM_Waiting::current() && form->isEnabled(); },
                            20000));

    // Stalled, then given up, at the place the transfer had reached.
    std::vector<std::string> lines;
    for (const BarRecorder::Sample& s : bar.samples)
        if (lines.empty() || lines.back() != s.line)
            lines.push_back(s.line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "No data from the device");
    EXPECT_EQ(lines.back(), "(VtTFTP) Timeout!");
    EXPECT_EQ(bar.samples.back().host, "busy");
    EXPECT_LT(bar.samples.back().value, 1000);
    EXPECT_EQ(BarRecorder::barsAlive(), 0) << "gone with the busy note";

    // The install of a fetch that failed: as ever.
    EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("fw.bin"), kGetSet, upgradeSet(1)}));
    EXPECT_EQ(status(*form), "(SNMP) Cannot perform operation, General Error!");
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(uploadButtons(*form), (std::vector<bool>{true, true, false, true}));
}

TEST_F(FirmwareScreen, CertificateThenKeyAsksForAReboot)
{
    const QString certificate = writeFile("cert.pem", QByteArray("-----BEGIN CERTIFICATE-----\n"));
    const QString key = writeFile("key.pem", QByteArray("-----BEGIN PRIVATE KEY-----\n"));
    auto form = open();
    WaitDialogDriver waits(WaitDialogDriver::Tick);

    typeInto(form->EDT_Certificate, certificate);
    click(form->Bt_CUpload);
    ASSERT_TRUE(waitForBox(*form, "Update SSL success!"));
    EXPECT_EQ(dialogs_->shown.back().caption, "OK");
    EXPECT_EQ(form->EDT_Certificate->text(), "");
    EXPECT_EQ(keyRow(*form), std::vector<bool>(3, true));
    EXPECT_TRUE(form->Bt_CUpload->isEnabled());
    ASSERT_EQ(waits.seen.size(), 1u);
    EXPECT_EQ(waits.seen[0].second, "Loading pem file...");
    EXPECT_EQ(waits.seen[0].remaining, 5);
    EXPECT_EQ(KeyRebootFlag, 0);

    typeInto(form->EDT_Key, key);
    click(form->Bt_KUpload);
    ASSERT_TRUE(waitForBox(*form, "Update KEY success!Please reboot the device for update ssl key setting."));
    EXPECT_EQ(dialogs_->shown.back().caption, "OK");
    EXPECT_EQ(form->EDT_Key->text(), "");
    EXPECT_EQ(keyRow(*form), std::vector<bool>(3, false));
    EXPECT_EQ(uploadButtons(*form), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(KeyRebootFlag, 1);

    EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("cert.pem"), kGetSet, upgradeSet(7), targetSet("key.pem"),
                                                kGetSet, upgradeSet(8)}));
    EXPECT_EQ(sim_->control("tftp-fetched"), std::vector<std::string>{fetched("-----BEGIN PRIVATE KEY-----\n",
                                                                              "key.pem")});

    // Reopened before any reboot: the reminder.
    form.reset();
    dialogs_->clear();
    open();
    expectOneBox("Please reboot the device for update ssl key setting.", "Warning");
}

TEST_F(FirmwareScreen, UploadChecksRefuseBeforeAnythingIsWritten)
{
    writeFile("fw.txt", "x");
    writeFile("fw.bin.txt", "x");
    writeFile("cert.crt", "x");
    writeFile("lang.txt", "x");
    writeFile("fw.bin", "x");
    const QString dir = folder_.path() + "/";
    auto form = open();
    form->EDT_Key->setEnabled(true);  // as after a certificate

    struct Case {
        const char* name;
        VtEdit* box;
        QPushButton* upload;
        QString path;
        const char* message;  // nullptr: no box at all
        bool focused;         // the box has the focus after the message
        bool onNetwork;       // the PC has an address on the device's network
    };
    const Case cases[] = {
        {"empty firmware box", form->Ed_UpgFile, form->Bt_OK, "", "Please put in the firmware file & path.", false,
         true},
        {"firmware path ending in a folder", form->Ed_UpgFile, form->Bt_OK, dir,
         "Please put in the firmware file & path.", false, true},
        {"firmware without .bin", form->Ed_UpgFile, form->Bt_OK, dir + "fw.txt",
         "Please put in valid firmware file & path.", false, true},
        {"missing firmware", form->Ed_UpgFile, form->Bt_OK, dir + "gone.bin",
         "Please put in valid firmware file & path.", false, true},
        // Holding ".bin" is enough; the device is elsewhere: silent end.
        {"fw.bin.txt, no PC address", form->Ed_UpgFile, form->Bt_OK, dir + "fw.bin.txt", nullptr, false, false},
        {"firmware without a folder", form->Ed_UpgFile, form->Bt_OK, "fw.bin", "The file path is error.", false,
         true},
        {"empty certificate box", form->EDT_Certificate, form->Bt_CUpload, "", "Empty file is not accepted!", false,
         true},
        {"certificate named .crt", form->EDT_Certificate, form->Bt_CUpload, dir + "cert.crt",
         "File format error! Please try again.", true, true},
        {"missing certificate", form->EDT_Certificate, form->Bt_CUpload, dir + "gone.pem",
         "Please put in valid pem file & path.", false, true},
        {"missing key", form->EDT_Key, form->Bt_KUpload, dir + "gone.pem", "Please put in valid pem file & path.",
         false, true},
        {"language without .bin", form->Ed_UpLanguageFile, form->Bt_Lpack, dir + "lang.txt",
         "File format error! Please try again.", true, true},
        {"missing language pack", form->Ed_UpLanguageFile, form->Bt_Lpack, dir + "gone.bin",
         "Please put in valid Language file & path.", false, true},
    };
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(folder_.path());  // "fw.bin" exists here, as a bare name
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_->clear();
        seam_.deviceAddress = c.onNetwork ? "127.0.0.2" : "10.20.30.40";
        seam_.systemAddress = c.onNetwork ? "" : "10.20.30.40";
        c.box->setText(c.path);
        if (c.upload == form->Bt_KUpload)
            c.upload->setEnabled(true);  // as after a certificate
        form->Bt_OK->setFocus();
        click(c.upload);
        if (c.message) {
            expectOneBox(c.message, "Warning");
        } else {
            EXPECT_TRUE(dialogs_->shown.isEmpty());
        }
        EXPECT_EQ(c.box->hasFocus(), c.focused);
        EXPECT_TRUE(c.upload->isEnabled());
        EXPECT_EQ(c.box->text(), c.path);
    }
    QDir::setCurrent(previousFolder);
    EXPECT_TRUE(sim_->journal().empty());
}

TEST_F(FirmwareScreen, DeviceThatCannotFetchShowsTheFailure)
{
    struct Case {
        const char* name;
        bool removeFile;      // the file is gone before the device asks for it
        std::string refused;  // a variable the device refuses
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"file removed before the fetch", true, "", {targetSet("fw.bin"), kGetSet}},
        {"transfer command refused", false, kTransferCommand, {targetSet("fw.bin"), kGetSet}},
        // Without its target the device is not told to fetch.
        {"target refused", false, kServerAddress, {targetSet("fw.bin")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile("fw.bin", QByteArray(600, 'f'));
        if (!c.refused.empty())
            sim_->injectError(c.refused, 5);
        auto form = open();
        dialogs_->clear();
        sim_->clearJournal();
        sim_->control("tftp-journal clear");
        if (c.removeFile)
            form->Commands->Target->AfterSave = [path] { QFile::remove(path); };
        WaitDialogDriver waits(WaitDialogDriver::Tick);
        typeInto(form->Ed_UpgFile, path);
        click(form->Bt_OK);
        ASSERT_TRUE(waitForBox(*form, "Can't Perform Operation,Please try again!"));
        if (!c.refused.empty())
            sim_->injectError(c.refused, 0);

        EXPECT_EQ(dialogs_->shown.back().caption, "Warning");
        EXPECT_EQ(dialogs_->shown.size(), 1);
        EXPECT_EQ(status(*form), "(SNMP) Cannot perform operation, General Error!");
        EXPECT_EQ(sets(), c.writes);
        if (c.removeFile) {
            const std::vector<std::string> transfers = sim_->tftpJournal();
            ASSERT_EQ(transfers.size(), 1u);
            EXPECT_EQ(transfers[0].rfind("GET 127.0.0.1:" + std::to_string(port_) + " fw.bin 0 error", 0), 0u)
                << transfers[0];
        }
        EXPECT_TRUE(waits.seen.empty());
        EXPECT_EQ(uploadButtons(*form), (std::vector<bool>{true, true, false, true}));
    }
}

TEST_F(FirmwareScreen, ServerThatCannotStartEndsTheProgram)
{
    LoopbackPort taken;
    setTftpPort(taken.port());
    TFM_Firmware form;
    EXPECT_EQ(form.Server, nullptr);
    EXPECT_EQ(programEnds_, 1);
    expectOneBox("TFTP Service Init Error:(VtTFTP) Fail to open socket!Please check if the network is ready.",
                 "KSR4710Module");
}

}  // namespace
