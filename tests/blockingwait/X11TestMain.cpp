// main() for the tests that need a real window system: a private Xvfb for the
// whole run, then a QApplication on it. Without Xvfb the QApplication runs
// offscreen and those tests skip themselves.
#include "XServer.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as CTest does to register them) needs no server.
    std::unique_ptr<xtest::XServer> server;
    if (!GTEST_FLAG_GET(list_tests))
        server = std::make_unique<xtest::XServer>();
    if (!server || !server->started())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
