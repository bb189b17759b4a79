/*
 * Checks the package lookup and the failure messages by starting real processes: missing programs,
 * and bash scripts that end in different ways. Most tests walk a table of cases and look for
 * fragments of the message, with SCOPED_TRACE naming the case that failed. They need bash and true
 * on the PATH of the machine, and bash in the list while true is absent from it.
 */
#include "NeededProgram.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The message of a failure, or an empty string for success, so that one string comparison covers
// both outcomes.
std::string failureOf(const ::testing::AssertionResult& result)
{
    return result ? std::string() : std::string(result.message());
}

} // namespace

TEST(NeededProgramTest, PackagesComeFromTheListOfZelto)
{
    const struct
    {
        const char* program;
        const char* package;
    } cases[] = {
        {"pdftotext", "poppler-utils"},
        {"/usr/sbin/sshd", "openssh-server"},
        {"sshd", "openssh-server"},                // by name, for a program found on PATH
        {"/usr/local/bin/sshd", "openssh-server"}, // by name, wherever it is
        {"/usr/bin/python3", "python3"},
        {"python3:pyftpdlib", "python3-pyftpdlib"}, // a module, not a program
        {"pyftpdlib", ""},
        {"zelto-no-such-program", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(NeededProgram::packageOf(QString::fromLatin1(c.program)),
                  QString::fromLatin1(c.package));
    }
}

TEST(NeededProgramTest, AProgramThatCannotStartIsNamedWithItsPackage)
{
    const struct
    {
        const char* program;
        // Fragments the message must contain; those in unsaid must be absent from it.
        std::vector<const char*> said;
        std::vector<const char*> unsaid;
    } cases[] = {
        {"/usr/lib/zelto-missing/pdftotext",
         {"/usr/lib/zelto-missing/pdftotext could not be started",
          "install the Debian package poppler-utils"},
         {}},
        {"zelto-no-such-program",
         {"zelto-no-such-program could not be started", "lists no package", "needed_programs"},
         {}},
        // The tests' own programs come from the build, not from a package.
        {"/tmp/zelto-missing-build/ZeltoServer",
         {"/tmp/zelto-missing-build/ZeltoServer could not be started"},
         {"package"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        QProcess process;
        process.start(QString::fromLatin1(c.program), {});
        const std::string why = NeededProgram::whyNotStarted(process).toStdString();
        // The second call does not wait again: the process has left the Starting state, but its
        // error is still FailedToStart, so the same text comes back.
        const std::string failure = failureOf(NeededProgram::started(process));
        EXPECT_EQ(failure, why);
        for (const char* text : c.said)
            EXPECT_NE(why.find(text), std::string::npos) << why;
        for (const char* text : c.unsaid)
            EXPECT_EQ(why.find(text), std::string::npos) << why;
    }
}

TEST(NeededProgramTest, ASystemProgramMissingFromTheListFailsEvenWhenItRuns)
{
    QProcess listed;
    listed.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
    EXPECT_TRUE(NeededProgram::started(listed));
    // Lets the process end before its QProcess is destroyed, which would otherwise kill it.
    listed.waitForFinished();

    QProcess unlisted;
    unlisted.start(QStringLiteral("true"), {});
    // The process itself started, so the failure below can come just from the lookup in the list.
    EXPECT_TRUE(NeededProgram::whyNotStarted(unlisted).isEmpty());
    const std::string failure = failureOf(NeededProgram::started(unlisted));
    EXPECT_NE(failure.find("true is not in needed_programs of ./zelto"), std::string::npos)
        << failure;
    unlisted.waitForFinished();
}

TEST(NeededProgramTest, ARunSaysHowItEnded)
{
    const struct
    {
        const char* script;
        const char* said; // empty for success
    } cases[] = {
        {"exit 0", ""},
        {"echo broken >&2; exit 3", "bash exited with 3: broken"},
        {"exit 127", "exited with 127 (a program it runs is missing)"},
        {"kill -KILL $$", "bash crashed"},
        {"sleep 5", "bash still ran after 200 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QProcess process;
        process.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"), QString::fromLatin1(c.script)});
        // The 200 ms must be long enough for the short scripts to end and far too short for "sleep
        // 5".
        const std::string failure = failureOf(NeededProgram::ranToSuccess(process, 200));
        if (*c.said == '\0')
            EXPECT_EQ(failure, "");
        else
            EXPECT_NE(failure.find(c.said), std::string::npos) << failure;
        // Ends the sleep that outlasted its time-out; for the scripts that have already ended it
        // does nothing.
        process.kill();
        process.waitForFinished();
    }
}
