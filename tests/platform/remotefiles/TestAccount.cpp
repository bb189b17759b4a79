#include "TestAccount.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

#include <pwd.h>

namespace TestAccount {

QString user()
{
    return QStringLiteral("zeltosftp");
}

QString home()
{
    const passwd* entry = getpwnam("zeltosftp");
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QStringLiteral("/home/zeltosftp");
}

std::optional<QString> prepare(const QString& password)
{
    // A shell of /etc/shells, since vsftpd's PAM service checks it (pam_shells).
    if (!run(QStringLiteral("id"), {user()}) &&
        !run(QStringLiteral("useradd"),
             {QStringLiteral("-m"), QStringLiteral("-s"), QStringLiteral("/bin/sh"), user()}))
        return QStringLiteral("the account zeltosftp could not be made");
    if (!run(QStringLiteral("chpasswd"), {}, (user() + QLatin1Char(':') + password).toUtf8()))
        return QStringLiteral("the password of zeltosftp could not be set");
    return std::nullopt;
}

QString makeScratchFolder()
{
    const QString name = QStringLiteral("zelto-test-%1")
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString path = home() + QLatin1Char('/') + name;
    if (!QDir().mkpath(path) ||
        !run(QStringLiteral("chown"), {user() + QLatin1Char(':') + user(), path}))
        return {};
    return name;
}

bool run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    process.write(input);
    process.closeWriteChannel();
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace TestAccount
