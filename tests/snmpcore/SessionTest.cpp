/*
 * Tests the boot counter that VtStartSNMP keeps in a file inside the folder it is given, and the
 * defaults that a start puts back into the shared request records. Each test gets a fresh folder
 * from mkdtemp, calls VtStartSNMP, then reads the file back to check this engine's line, that
 * other engines' lines survive, and which VtException codes a bad entry or a blocked save raises.
 * When run as root, the unreadable-file case runs in a child process under an unprivileged user.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "VtError.h"
#include "VtRequest.h"
#include "VtSession.h"

namespace {

class BootCounter : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/snmpcore-boot-XXXXXX";
        // mkdtemp fills in the XXXXXX of the buffer and returns that buffer, so dir_ takes a copy
        // before tmpl goes out of scope.
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    std::string file() const { return dir_ + "/VtSNMP_PP_BootCounter"; }
    std::string contents() const {
        std::ifstream in(file());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_;
};

TEST_F(BootCounter, FirstStartStoresOneAndTheNextTwo) {
    VtStartSNMP(dir_);
    EXPECT_EQ(contents(), "VtSNMP_PP_Application 1\n");
    // The same folder with a trailing slash must reach the same file, so the count goes from 1 to
    // 2 instead of starting over.
    VtStartSNMP(dir_ + "/");
    EXPECT_EQ(contents(), "VtSNMP_PP_Application 2\n");
    EXPECT_TRUE(VtSNMPStarted());
    EXPECT_EQ(VtSNMPEngineBoots(), 2);
}

TEST_F(BootCounter, OtherEnginesAreKeptAndABadEntryFails) {
    // The temporary ofstream is flushed and closed at the end of this statement, so the file is
    // complete before VtStartSNMP reads it.
    std::ofstream(file()) << "OtherEngine 40\nVtSNMP_PP_Application 6\n";
    VtStartSNMP(dir_);
    EXPECT_EQ(contents(), "OtherEngine 40\nVtSNMP_PP_Application 7\n");

    // A count that is not a number fails the load with -507 rather than counting as zero, unlike a
    // file that cannot be opened.
    std::ofstream(file()) << "VtSNMP_PP_Application seven\n";
    try {
        VtStartSNMP(dir_);
        FAIL();
    } catch (const VtException& e) {
        EXPECT_EQ(e.code(), -507);
        EXPECT_STREQ(e.what(), "(VtSNMP++) Error when loading SNMP engine boots counter!");
    }
}

TEST_F(BootCounter, FolderInPlaceOfTheCounterOrItsTemporaryFails) {
    // The counter is written through a temporary beside it: a folder in its
    // place makes the save fail; a folder in the counter's place, the load.
    mkdir((file() + ".new").c_str(), 0700);
    try {
        VtStartSNMP(dir_);
        FAIL();
    } catch (const VtException& e) {
        EXPECT_EQ(e.code(), -508);
        EXPECT_STREQ(e.what(), "(VtSNMP++) Error when saving SNMP engine boots counter!");
    }
    rmdir((file() + ".new").c_str());
    mkdir(file().c_str(), 0700);
    try {
        VtStartSNMP(dir_);
        FAIL();
    } catch (const VtException& e) {
        EXPECT_EQ(e.code(), -507);
    }
    rmdir(file().c_str());
}

TEST_F(BootCounter, FileThatCannotBeOpenedCountsAsZero) {
    std::ofstream(file()) << "VtSNMP_PP_Application 6\n";
    chmod(file().c_str(), 0);
    auto start = [&] {
        try {
            VtStartSNMP(dir_);
            return VtSNMPEngineBoots() == 1 ? 0 : 1;
        } catch (const VtException&) {
            return 2;
        }
    };
    int result = 0;
    if (geteuid() == 0) {
        // Root opens every file: start as an ordinary user, who may write
        // the folder but not read the file.
        ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
        // The child's exit code carries the result: 0 for one boot, 1 for another count, 2 for an
        // exception, 3 if dropping privileges failed. setgid comes first because it is no longer
        // permitted once the user ID is dropped.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(setgid(65534) == 0 && setuid(65534) == 0 ? start() : 3);
        int status = 0;
        waitpid(pid, &status, 0);
        // 4 marks a child that did not exit normally.
        result = WIFEXITED(status) ? WEXITSTATUS(status) : 4;
    } else {
        result = start();
    }
    EXPECT_EQ(result, 0);
    // Read permission is given back so contents() can open the file; the unreadable count of 6 was
    // replaced by 1.
    chmod(file().c_str(), 0600);
    EXPECT_EQ(contents(), "VtSNMP_PP_Application 1\n");
}

TEST_F(BootCounter, StartResetsRecordsThatNewRequestsCopy) {
    VtSNMPDevice.address = "10.1.1.1";
    VtSNMPSecurity.version = 3;
    VtSNMPDefaultTimeout = 5;
    VtStartSNMP(dir_);
    VtSNMPRequest request;
    EXPECT_EQ(request.Device.address, "127.0.0.1");
    EXPECT_EQ(request.Device.port, 161);
    EXPECT_EQ(request.Security.version, 0);
    EXPECT_EQ(request.Security.readCommunity, "gondek");
    EXPECT_EQ(request.Security.writeCommunity, "mardule");
    EXPECT_EQ(request.Timeout, 100);
    EXPECT_EQ(request.Retries, 1);
    VtSNMPDevice.address = "10.9.9.9";  // later changes leave the request alone
    EXPECT_EQ(request.Device.address, "127.0.0.1");
}

}  // namespace
