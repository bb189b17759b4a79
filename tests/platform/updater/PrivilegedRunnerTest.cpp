/*
 * Tests ZDPrivilegedOperationContext against small shell scripts in a temporary folder, so no real
 * elevation takes place. SetUp writes the launchers and the helper, launcher() pairs one launcher
 * with the helper, and the tests ask the factory for a context from such a pair. Once granted, the
 * context runs helper commands, and its output, exit status and started flag are compared with
 * what the script does.
 */
#include "UpdatePackages.h"
#include "ZDPrivilegedOperationContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Launchers of the test's own stand where pkexec does: one that grants (it runs the helper as
// it is), one whose prompt the user dismisses (pkexec's status 126). The helper prints what
// its first argument asks for.
class PrivilegedRunner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // exec puts the helper in the launcher's place and the quoted "$@" keeps each argument
        // whole, so arguments and exit status pass through unchanged.
        ASSERT_TRUE(script(QStringLiteral("grant"), "exec \"$@\"\n"));
        ASSERT_TRUE(script(QStringLiteral("dismiss"), "exit 126\n"));
        ASSERT_TRUE(
            script(QStringLiteral("helper"),
                   "case \"$1\" in\n"
                   "check) exit 0 ;;\n"
                   "long) head -c 1022 /dev/zero | tr '\\0' a; printf '\\303\\251tail'; exit 3 ;;\n"
                   "args) shift; for a in \"$@\"; do printf '[%s]' \"$a\"; done; exit 0 ;;\n"
                   "*) exit 9 ;;\n"
                   "esac\n"));
    }

    // The content goes in before the permissions, which leave the owner read and execute but not
    // write.
    bool script(const QString& name, const QByteArray& body)
    {
        const QString path = dir.filePath(name);
        return writeFile(path, "#!/bin/sh\n" + body) &&
               QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ZDPrivilegedOperationContext::Launcher launcher(const QString& elevator)
    {
        return {dir.filePath(elevator), dir.filePath(QStringLiteral("helper"))};
    }

    QTemporaryDir dir;
};

TEST_F(PrivilegedRunner, OutputArrivesWholeAndTheExitStatusReachesTheCaller)
{
    auto context = ZDPrivilegedOperationContext::privilegedOperationContextWithIconPath(
        QStringLiteral("CheckUpIcon"), QStringLiteral("An administrator password is required."),
        launcher(QStringLiteral("grant")));
    ASSERT_TRUE(context);

    // 1,022 bytes, then a two-byte character across the edge of the first 1,023-byte chunk.
    QString output = QStringLiteral("before:");
    // The helper prints 1,028 bytes: 1,022 letters, two bytes for the accented character and four
    // for "tail". Decoding each chunk alone would damage the split character, and the kept
    // "before:" shows that output is appended.
    auto result = context->launchCommand({QStringLiteral("long")}, &output);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(output, QStringLiteral("before:") + QString(1022, QLatin1Char('a')) +
                          QString::fromUtf8("\xc3\xa9tail"));

    output.clear();
    // A shell on the way would split the first value at its space and expand the second.
    result = context->launchCommand(
        {QStringLiteral("args"), QStringLiteral("two words"), QStringLiteral("$HOME;*")}, &output);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(output, QStringLiteral("[two words][$HOME;*]"));

    result = context->launchCommand({QStringLiteral("unknown")});
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, 9);

    // With no arguments there is no command to run, so nothing may be started.
    result = context->launchCommand({}, &output);
    EXPECT_FALSE(result.started);
}

TEST_F(PrivilegedRunner, ADismissedPromptGivesNoRunner)
{
    // An exit status of 126, a launcher path with no file behind it and an empty Launcher must all
    // give a null context.
    EXPECT_FALSE(ZDPrivilegedOperationContext::privilegedOperationContextWithIconPath(
        {}, {}, launcher(QStringLiteral("dismiss"))));
    EXPECT_FALSE(ZDPrivilegedOperationContext::privilegedOperationContextWithIconPath(
        {}, {}, launcher(QStringLiteral("missing"))));
    EXPECT_FALSE(ZDPrivilegedOperationContext::privilegedOperationContextWithIconPath(
        {}, {}, ZDPrivilegedOperationContext::Launcher{}));
}

} // namespace
