/*
 * Runs the crash helper as a child process, lets it die or exit, and then reads its report folder
 * with a CrashReporter in the test's own process. The child is needed because a fatal signal would
 * end the test program too. The folder path given to the helper is the one link between the two
 * sides.
 */
#include "CrashReporter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct CrashCase
{
    const char* how;
    int signal;
    const char* signalName;
};

// A real process dies; its report is in the folder and the exit status is still the signal.
TEST(CrashSignalHandlerTest, FatalSignalLeavesAReportAndKeepsTheStatus)
{
    const CrashCase cases[] = {
        {"segv", SIGSEGV, "SIGSEGV"},
        {"abort", SIGABRT, "SIGABRT"},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir dir;
        // The folder does not exist yet and its name has a space. The arguments go as a list
        // without a shell, so the path needs no quoting.
        const QString folder = dir.filePath(QStringLiteral("crash reports"));
        QProcess helper;
        helper.start(QStringLiteral(ZELTO_CRASH_HELPER), {folder, QString::fromLatin1(c.how)});
        ASSERT_TRUE(helper.waitForFinished(30000));
        // For a killed child QProcess gives the signal number as the exit code on Unix. Both
        // checks hold only if the handler lets the signal end the process after writing the
        // report.
        EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(helper.exitCode(), c.signal);
        EXPECT_TRUE(helper.readAllStandardError().contains(c.signalName));

        CrashReporter reporter(folder);
        const QStringList reports = reporter.pendingReports();
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(QFileInfo(reports.first()).fileName().startsWith(u"ZeltoCrashHelper-"));
        QFile report(reports.first());
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        EXPECT_TRUE(text.contains("program: ZeltoCrashHelper\n"));
        EXPECT_TRUE(text.contains(QByteArray("signal: ") + c.signalName));
        EXPECT_TRUE(text.contains("\ntime: 20"));
        EXPECT_TRUE(text.contains("\nbacktrace:\n"));
        // The frames name the program they came from.
        EXPECT_TRUE(text.contains("crash_helper"));
        // The mask joins both read bits, so either one being set makes the result nonzero and
        // fails the check.
        EXPECT_EQ(report.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    }
}

TEST(CrashSignalHandlerTest, CleanExitLeavesNoReport)
{
    QTemporaryDir dir;
    QProcess helper;
    // With "none" the helper installs the handler and then returns 0, so this shows that
    // installing it leaves no report behind.
    helper.start(QStringLiteral(ZELTO_CRASH_HELPER), {dir.path(), QStringLiteral("none")});
    ASSERT_TRUE(helper.waitForFinished(30000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_TRUE(CrashReporter(dir.path()).pendingReports().isEmpty());
}

} // namespace
