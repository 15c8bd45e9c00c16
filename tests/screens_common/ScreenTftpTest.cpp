// The TFTP support of the screens: the server a screen starts, the end of the
// program when it cannot, the PC address announced to the device, the split
// of a chosen path, and a whole fetch by the simulated device through the
// shared target and transfer-command arrays.
#include "ScreenTftp.h"
#include "TftpArrays.h"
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

// The flow every file screen runs: server up with the file's folder, the PC
// address chosen, the target written, "Get" written; the device fetches.
TEST_F(ScreenTftpTest, DeviceFetchesTheChosenFileThroughTheSharedArrays)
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
    QComboBox CB_TfpCom(&screen);
    ASSERT_TRUE(ScreenTftp::chooseServerAddress(&Ed_TfpSrv));
    const auto parts = ScreenTftp::splitPath(file.fileName());
    ASSERT_TRUE(parts.has_value());
    server->Listen(parts->folder.toStdString());  // already listening: only the folder changes
    EXPECT_EQ(server->Folder(), parts->folder.toStdString());
    Ed_RemoteFile.setText(parts->name);

    auto* target = new VtSNMPRequest2Edits(&screen);
    target->Request.VarList = VtSNMPVarList(TftpTargetVars, SVT_SV);
    target->Asynchronous = false;
    target->BindFormatted(0, QStringLiteral("%s"), &Ed_TfpSrv);
    target->BindFormatted(1, QStringLiteral("%s"), &Ed_RemoteFile);
    auto* command = new VtSNMPRequest2Edits(&screen);
    command->Request.VarList = VtSNMPVarList(TftpCommandVars, SVT_SV);
    command->BindComboBox(0, &CB_TfpCom);
    int answered = 0;
    command->OnSaveDone = [&](VtSNMPRequest2Controls*, VtSNMPError& result) {
        answered = result.Code == 0 ? 1 : -1;
    };
    EXPECT_EQ(CB_TfpCom.itemText(0), "Get");

    sim_->clearJournal();
    sim_->control("tftp-journal clear");
    ASSERT_TRUE(target->Save(true, true));
    CB_TfpCom.setCurrentIndex(0);
    command->Save(true, true);
    ASSERT_TRUE(waitUntil([&] { return answered != 0; }, 10000));
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          "SET v2c " ROOT ".4.3.2.1.0=a:127.0.0.1 " ROOT ".4.3.2.2.0=s:\"fw.bin\"",
                          "SET v2c " ROOT ".4.3.2.4.0=i:2",
                      }));
    EXPECT_EQ(sim_->tftpJournal(),
              std::vector<std::string>{"GET 127.0.0.1:" + std::to_string(port_) + " fw.bin 1300 ok"});
    EXPECT_EQ(programEnds_, 0);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
