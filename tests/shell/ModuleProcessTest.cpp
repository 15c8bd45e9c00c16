// The real program, started as the management system starts it: offscreen,
// with trace on and every box answered by KSR4710_DIALOGS=auto.
#include "TempFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ModuleProcess : public ::testing::Test {
protected:
    // Starts the module with its own environment: the offscreen Qt platform, trace output to
    // standard error, automatic answers for every dialog, and APPDATA, XDG_RUNTIME_DIR,
    // VANTREL_REGISTRY and the working directory all pointing into the fixture's temporary folder.
    // It only checks that the process started within 5 s. The caller owns the returned process and
    // has to wait for it or stop it.
    std::unique_ptr<QProcess> start(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KSR4710_TRACE", "1");
        env.insert("KSR4710_DIALOGS", "auto");
        env.insert("APPDATA", QString::fromStdString(folder.path()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.path()));
        env.insert("VANTREL_REGISTRY", QString::fromStdString(folder.file("registry.ini")));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(QString::fromStdString(folder.path()));
        process->start(KSR_MODULE_PATH, arguments);
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    }

    // Runs to the end; returns the exit code, and standard error in `trace`.
    int run(const QStringList& arguments, QString& trace)
    {
        auto process = start(arguments);
        EXPECT_TRUE(process->waitForFinished(15000)) << "still running";
        trace = QString::fromLocal8Bit(process->readAllStandardError());
        // A crash or kill is not a normal exit and yields -1, so it can never match an exit code
        // that a test expects.
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    // Waits until the trace shows `text`; the trace read so far in `trace`.
    static bool waitForTrace(QProcess& process, const QString& text, QString& trace)
    {
        // Polls at most 150 times with 100 ms waits, about 15 s in all. The trace grows across
        // calls, so text read earlier still counts. The loop stops early once the process has
        // ended, after taking whatever output it left.
        for (int i = 0; i < 150 && !trace.contains(text); ++i) {
            process.waitForReadyRead(100);
            trace += QString::fromLocal8Bit(process.readAllStandardError());
            if (process.state() == QProcess::NotRunning)
                break;
        }
        return trace.contains(text);
    }

    // Asks the process to end first and kills it only after 5 s. The second wait collects the
    // killed process so that the QProcess is not destroyed while it is still running.
    static void stop(QProcess& process)
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }

    // GoogleTest builds a new fixture, and so a new folder, for each test. The runs inside one
    // test share it, which is why the boot counter can reach 2.
    TempFolder folder;
};

}  // namespace

TEST_F(ModuleProcess, WithoutArgumentsShowsAndTracesTheMessageAndEnds)
{
    QString trace;
    // Without arguments the module ends by itself with code 2. The message has to fill a whole
    // trace line that begins with an hh:mm:ss.mmm time stamp.
    EXPECT_EQ(run({}, trace), 2);
    const QRegularExpression line(
        "^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d message box \\[KSR4710Module\\] "
        "This module is only used in the Vistrum or HP-Openview\\.$",
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(line.match(trace).hasMatch()) << trace.toStdString();
}

TEST_F(ModuleProcess, BootCounterStartsAtOneAndCountsEveryStart)
{
    QString trace;
    run({}, trace);
    EXPECT_EQ(readAll(folder.file("VtSNMP_PP_BootCounter")), "VtSNMP_PP_Application 1\n");
    run({}, trace);
    EXPECT_EQ(readAll(folder.file("VtSNMP_PP_BootCounter")), "VtSNMP_PP_Application 2\n");
}

TEST_F(ModuleProcess, ASecondModuleForTheSameAddressIsRefusedAnotherAddressStarts)
{
    QString firstTrace;
    auto first = start({"/I127.0.0.21"});
    ASSERT_TRUE(waitForTrace(*first, "start-up complete: KSR-4710 : 127.0.0.21", firstTrace))
        << firstTrace.toStdString();

    QString secondTrace;
    // The second module for an address that is already served has to end by itself with code 3,
    // before start-up completes.
    EXPECT_EQ(run({"/I127.0.0.21"}, secondTrace), 3);
    EXPECT_TRUE(secondTrace.contains("message box [Warning] SNMP Timeout or another KSR-4710 module is running!"))
        << secondTrace.toStdString();
    EXPECT_FALSE(secondTrace.contains("start-up complete"));

    QString otherTrace;
    auto other = start({"/I127.0.0.22"});
    EXPECT_TRUE(waitForTrace(*other, "start-up complete: KSR-4710 : 127.0.0.22", otherTrace))
        << otherTrace.toStdString();
    EXPECT_FALSE(otherTrace.contains("message box"));

    // Both modules are stopped first, so the address has no running module when it is started once
    // more.
    stop(*first);
    stop(*other);

    // The kernel released the lock with the process.
    auto again = start({"/I127.0.0.21"});
    QString againTrace;
    EXPECT_TRUE(waitForTrace(*again, "start-up complete", againTrace)) << againTrace.toStdString();
    stop(*again);
}

TEST_F(ModuleProcess, ABadSwitchValueEndsWithAnErrorBoxAndANonZeroCode)
{
    QString trace;
    // "/vthree" is the switch "/v" given the value "three"; a value that is not an integer ends
    // the run with code 1.
    EXPECT_EQ(run({"/I127.0.0.23", "/vthree"}, trace), 1);
    EXPECT_TRUE(trace.contains("message box [Error] \"three\" is not a valid integer value for the switch \"/v\""))
        << trace.toStdString();
    EXPECT_FALSE(trace.contains("start-up complete"));
}
