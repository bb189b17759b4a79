/*
 * Checks the rule that decides from a program's path whether it may run, first as a plain function
 * with a given prefix, then through the built program. The second test starts a copy from a
 * temporary folder and looks at its exit status, its error output and the folders it was pointed
 * to.
 */
#include "LaunchCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LaunchCheckTest, RunsOnlyFromBelowThePrefix)
{
    // The slash that ends the prefix is what keeps "/ApplicationsOld/" out; an empty path has to
    // give false too.
    const struct
    {
        const char* path;
        bool mayRun;
    } cases[] = {
        {"/Applications/ZeltoServer", true},
        {"/Applications/Zelto/ZeltoServer", true},
        {"/ApplicationsOld/ZeltoServer", false},
        {"/home/ann/Downloads/ZeltoServer", false},
        {"", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(
            LaunchCheck::mayRun(QString::fromUtf8(test.path), QStringLiteral("/Applications/")),
            test.mayRun)
            << test.path;
}

TEST(LaunchCheckTest, ProgramStartedElsewhereSaysSoAndEndsWithStatusZero)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("ZeltoServer"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELTO_SERVER_PROGRAM), copy));
    // The run below proves something only if the copy lies where the check says no.
    ASSERT_FALSE(LaunchCheck::mayRun(copy));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Neither folder is created here, so finding one afterwards would mean that the program made
    // it.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    program.setProcessEnvironment(environment);
    program.start(copy, {QStringLiteral("--start")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains("ZeltoServer is not installed"));
    // Nothing else ran: no settings, no data, no server.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("config"))).exists());
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("data"))).exists());
}

} // namespace
