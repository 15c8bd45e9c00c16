// The TFTP support of the screens: the server a screen starts, the end of the
// program when it cannot, the PC address announced to the device, the split
// of a chosen path, and the transfer steps the file screens share, with a
// whole fetch by the simulated device.
#include "ScreenTftp.h"
#include "TftpCommands.h"
#include "TftpScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtSNMPRequest2Edits.h"
#include "VtTFTPServer.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

#define ROOT "1.3.6.1.4.1.28687.10.37.40"

using ScreenTftpTest = TftpScreenTest;

TEST_F(ScreenTftpTest, ServerThatCannotListenShowsTheInitErrorAndEndsTheProgram)
{
    LoopbackPort taken;
    setTftpPort(taken.port());
    QDialog screen;
    VtTFTPServer* server = ScreenTftp::startServer(&screen, 300, 3);

    EXPECT_EQ(server, nullptr);
    EXPECT_TRUE(screen.findChildren<VtTFTPServer*>().isEmpty());
    EXPECT_EQ(programEnds_, 1);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].caption, "KSR4710Module");
    EXPECT_EQ(dialogs_->shown[0].text,
              "TFTP Service Init Error:(VtTFTP) Fail to open socket!Please check if the network is ready.");
}

TEST_F(ScreenTftpTest, AddressChoiceReadsTheMainWindowHoldersAndDiscoversOnlyWhenNoInterfaceMatches)
{
    const std::vector<ksr::InterfaceAddress> interfaces = {
        {"10.9.0.4", "255.255.0.0"},
        {"192.168.1.7", "255.255.255.0"},
        {"192.168.1.8", "255.255.255.0"},
    };
    struct Case {
        const char* device;
        const char* mask;
        const char* system;
        std::vector<std::string> discovered;
        const char* chosen;  // nullptr: none
        int discoveries;
    };
    const Case cases[] = {
        // The device's network (address AND mask) picks the first interface on it.
        {"192.168.1.200", "255.255.255.0", "", {}, "192.168.1.7", 0},
        {"10.9.77.1", "255.255.0.0", "", {}, "10.9.0.4", 0},
        // No interface there: the PC's addresses in the system address's /24.
        {"172.16.0.2", "255.255.0.0", "172.16.5.1", {"10.0.0.1", " 172.16.5.9 "}, "172.16.5.9", 1},
        {"172.16.0.2", "255.255.0.0", "172.16.6.1", {"172.16.5.9"}, nullptr, 1},
        // Holders emptied by a silent device.
        {"", "", "", {}, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        seam_ = FixedMainSeam();
        seam_.deviceAddress = c.device;
        seam_.subnetMask = c.mask;
        seam_.systemAddress = c.system;
        seam_.discovered = c.discovered;
        const std::optional<QString> chosen = ScreenTftp::serverAddress(interfaces);
        if (c.chosen)
            EXPECT_EQ(chosen.value_or("(none)"), c.chosen);
        else
            EXPECT_FALSE(chosen.has_value()) << chosen->toStdString();
        EXPECT_EQ(seam_.discoveries, c.discoveries);
    }

    // On the PC's real interfaces: loopback is on the device's network here.
    seam_ = FixedMainSeam();
    seam_.deviceAddress = "127.0.0.2";
    seam_.subnetMask = "255.0.0.0";
    VtEdit box;
    box.setText("stale");
    EXPECT_TRUE(ScreenTftp::chooseServerAddress(&box));
    EXPECT_EQ(box.text(), "127.0.0.1");
    seam_.deviceAddress = "";
    EXPECT_FALSE(ScreenTftp::chooseServerAddress(&box));
    EXPECT_EQ(box.text(), "");
}

TEST_F(ScreenTftpTest, PathSplitsAtTheLastSeparatorOfEitherKind)
{
    struct Case {
        const char* path;
        const char* folder;  // nullptr: no separator
        const char* name;
    };
    const Case cases[] = {
        {"/home/ap/fw.bin", "/home/ap/", "fw.bin"},
        {"/fw.bin", "/", "fw.bin"},
        {"C:\\images\\fw.bin", "C:\\images\\", "fw.bin"},
        {"/home/ap\\old/fw.bin", "/home/ap\\old/", "fw.bin"},
        {"/home/ap/v1.2\\fw", "/home/ap/v1.2\\", "fw"},
        {"/home/ap/", "/home/ap/", ""},
        {"fw.bin", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto parts = ScreenTftp::splitPath(c.path);
        ASSERT_EQ(parts.has_value(), c.folder != nullptr);
        if (parts) {
            EXPECT_EQ(parts->folder, c.folder);
            EXPECT_EQ(parts->name, c.name);
        }
    }
}

// The flow every file screen runs (TftpCommands): server up, the PC address
// chosen, the file's folder served, the target written, "Get" written; the
// device fetches and its answer reaches the screen's step once.
TEST_F(ScreenTftpTest, DeviceFetchesTheChosenFileThroughTheSharedSteps)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("fw.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1300, 'k'));
    file.close();
    seam_.deviceAddress = "127.0.0.2";
    seam_.subnetMask = "255.0.0.0";

    QDialog screen;
    VtTFTPServer* server = ScreenTftp::startServer(&screen, 300, 3);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->parent(), &screen);
    EXPECT_EQ(server->Port(), port_);
    EXPECT_EQ(server->Request().TimeOut, 300);

    VtEdit Ed_TfpSrv(&screen), Ed_RemoteFile(&screen);
    QComboBox CB_TfpCom(&screen), CB_UpgCom(&screen);
    TftpCommands commands(&screen, {&Ed_TfpSrv, &Ed_RemoteFile, &CB_TfpCom, &CB_UpgCom}, {1000, 1000, 1000});
    std::vector<int> answers;
    commands.OnTransferAnswer = [&](VtSNMPError& result) { answers.push_back(result.Code); };
    EXPECT_EQ(CB_TfpCom.itemText(0), "Get");
    EXPECT_EQ(CB_UpgCom.itemText(3), "Reboot");

    sim_->clearJournal();
    sim_->control("tftp-journal clear");
    const std::optional<QString> name = commands.serve(server, file.fileName());
    ASSERT_EQ(name.value_or("(none)"), "fw.bin");
    EXPECT_EQ(Ed_TfpSrv.text(), "127.0.0.1");
    EXPECT_EQ(server->Folder(), folder.path().toStdString() + "/");  // already listening: only the folder changes
    VtSNMPError failure;
    ASSERT_TRUE(commands.writeTarget(*name, failure));
    EXPECT_EQ(Ed_RemoteFile.text(), "fw.bin");
    EXPECT_TRUE(commands.sendTransfer("Get"));
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }, 10000));
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          "SET v2c " ROOT ".4.3.2.1.0=a:127.0.0.1 " ROOT ".4.3.2.2.0=s:\"fw.bin\"",
                          "SET v2c " ROOT ".4.3.2.4.0=i:2",
                      }));
    EXPECT_EQ(sim_->tftpJournal(),
              std::vector<std::string>{"GET 127.0.0.1:" + std::to_string(port_) + " fw.bin 1300 ok"});
    EXPECT_EQ(programEnds_, 0);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(ScreenTftpTest, SharedStepsStopOrReportEveryFailureOnce)
{
    seam_.deviceAddress = "127.0.0.2";
    seam_.subnetMask = "255.0.0.0";
    QDialog screen;
    VtTFTPServer* server = ScreenTftp::startServer(&screen, 300, 3, "/first/");
    ASSERT_NE(server, nullptr);
    VtEdit Ed_TfpSrv(&screen), Ed_RemoteFile(&screen);
    QComboBox CB_TfpCom(&screen), CB_UpgCom(&screen);
    TftpCommands commands(&screen, {&Ed_TfpSrv, &Ed_RemoteFile, &CB_TfpCom, &CB_UpgCom}, {1000, 1000, 1000});
    std::vector<std::string> answers;
    commands.OnTransferAnswer = [&](VtSNMPError& r) { answers.push_back("transfer " + std::to_string(r.Code)); };
    commands.OnUpgradeAnswer = [&](VtSNMPError& r) { answers.push_back("upgrade " + std::to_string(r.Code)); };
    sim_->clearJournal();

    // No separator: the box, and the server keeps its folder.
    EXPECT_FALSE(commands.serve(server, "fw.bin").has_value());
    expectOneBox("The file path is error.", "Warning");
    EXPECT_EQ(server->Folder(), "/first/");
    // No PC address on the device's network: silent.
    dialogs_->clear();
    seam_.deviceAddress = "10.20.30.40";
    EXPECT_FALSE(commands.serve(server, "/images/fw.bin").has_value());
    EXPECT_EQ(Ed_TfpSrv.text(), "");
    EXPECT_TRUE(dialogs_->shown.isEmpty());

    // A refused target comes back with its message; refused commands reach
    // their step once.
    Ed_TfpSrv.setText("127.0.0.1");
    sim_->injectError(ROOT ".4.3.2.1.0", 5);
    VtSNMPError failure;
    EXPECT_FALSE(commands.writeTarget("fw.bin", failure));
    EXPECT_EQ(failure.Code, -105);
    EXPECT_EQ(failure.Message, "(SNMP) Cannot perform operation, General Error!");
    sim_->injectError(ROOT ".4.3.2.1.0", 0);
    sim_->injectError(ROOT ".4.3.2.4.0", 5);
    sim_->injectError(ROOT ".4.3.2.5.0", 19);
    EXPECT_TRUE(commands.sendTransfer("Get"));
    EXPECT_TRUE(commands.sendUpgrade("Firmwareupdate"));
    ASSERT_TRUE(waitUntil([&] { return answers.size() >= 2; }, 10000));
    sim_->injectError(ROOT ".4.3.2.4.0", 0);
    sim_->injectError(ROOT ".4.3.2.5.0", 0);
    EXPECT_TRUE(waitUntil([&] { return !commands.TransferCommand->Busy && !commands.UpgradeCommand->Busy; }, 10000));
    EXPECT_EQ(answers, (std::vector<std::string>{"transfer -105", "upgrade -119"}));
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          "SET v2c " ROOT ".4.3.2.1.0=a:127.0.0.1 " ROOT ".4.3.2.2.0=s:\"fw.bin\"",
                          "SET v2c " ROOT ".4.3.2.4.0=i:2",
                          "SET v2c " ROOT ".4.3.2.5.0=i:1",
                      }));
}

}  // namespace
