/*
 * Turns a process that did not start, hung, crashed or exited badly into a message a test can
 * print, with the package to install when the program belongs to the system. The checks build on
 * one another: ranToSuccess first asks started, which first asks whyNotStarted, and both of these
 * look packages up with packageOf. The caller has already called start() on the process, and the
 * functions block while they wait for it.
 */
#include "NeededProgram.h"

#include "NeededProgramList.h"

#include <QFileInfo>

namespace NeededProgram {

namespace {

// Programs found on PATH or in the system's folders come from packages; the tests' own
// programs run from the build tree or a temporary copy of it.
bool isSystemProgram(const QString& program)
{
    // A bare name counts as the system's because it is looked up on PATH, and /usr/local/bin/x
    // counts too, through its /usr/ prefix.
    return !program.contains(QLatin1Char('/')) || program.startsWith(QLatin1String("/usr/")) ||
           program.startsWith(QLatin1String("/bin/")) ||
           program.startsWith(QLatin1String("/sbin/"));
}

QString describe(const QProcess& process)
{
    const QStringList arguments = process.arguments();
    // A script run by its interpreter is named with it: "bash make-certificates.sh".
    if (!arguments.isEmpty() && arguments.first().endsWith(QLatin1String(".sh")))
        return process.program() + QLatin1Char(' ') + QFileInfo(arguments.first()).fileName();
    return process.program();
}

} // namespace

QString packageOf(const QString& program)
{
    const QString name = QFileInfo(program).fileName();
    // The first entry with the same file name, kept as a fallback: an exact entry further down the
    // list still wins.
    QString byName;
    for (const NeededProgramEntry& entry : kNeededPrograms) {
        const QString listed = QString::fromLatin1(entry.program);
        if (listed == program)
            return QString::fromLatin1(entry.package);
        if (byName.isEmpty() && !listed.startsWith(QLatin1String("python3:")) &&
            QFileInfo(listed).fileName() == name)
            byName = QString::fromLatin1(entry.package);
    }
    return byName;
}

QString whyNotStarted(QProcess& process, int timeoutMs)
{
    // waitForStarted returns false for a failed start as well as for a time-out. A failed start
    // leaves the Starting state, so the second look at the state tells the two apart.
    if (process.state() == QProcess::Starting && !process.waitForStarted(timeoutMs) &&
        process.state() == QProcess::Starting)
        return QStringLiteral("%1 did not start within %2 ms")
            .arg(process.program())
            .arg(timeoutMs);
    if (process.error() != QProcess::FailedToStart)
        return {};
    const QString program = process.program();
    QString why =
        QStringLiteral("%1 could not be started (%2)").arg(program, process.errorString());
    if (!isSystemProgram(program))
        return why;
    const QString package = packageOf(program);
    if (package.isEmpty())
        return why + QStringLiteral(", and ./zelto lists no package for it: add it to "
                                    "needed_programs with the Debian package that brings it");
    return why + QStringLiteral(": install the Debian package ") + package;
}

::testing::AssertionResult started(QProcess& process, int timeoutMs)
{
    if (const QString why = whyNotStarted(process, timeoutMs); !why.isEmpty())
        return ::testing::AssertionFailure() << why.toStdString();
    if (isSystemProgram(process.program()) && packageOf(process.program()).isEmpty())
        return ::testing::AssertionFailure()
               << process.program().toStdString()
               << " is not in needed_programs of ./zelto: add it there with the Debian package "
                  "that brings it, so that every machine ./zelto sets up has it";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ranToSuccess(QProcess& process, int timeoutMs)
{
    // The start has its own default time-out; timeoutMs bounds just the run after it.
    if (::testing::AssertionResult result = started(process); !result)
        return result;
    const std::string name = describe(process).toStdString();
    // After a time-out the process is left running, and stopping it is up to the caller.
    if (!process.waitForFinished(timeoutMs))
        return ::testing::AssertionFailure() << name << " still ran after " << timeoutMs << " ms";
    // Looked at before the exit code, which means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit)
        return ::testing::AssertionFailure() << name << " crashed";
    if (process.exitCode() == 0)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << name << " exited with " << process.exitCode();
    // The shell's code for a command it did not find.
    if (process.exitCode() == 127)
        failure << " (a program it runs is missing)";
    const QByteArray errors = process.readAllStandardError().trimmed();
    if (!errors.isEmpty())
        failure << ": " << errors.toStdString();
    return failure;
}

} // namespace NeededProgram
