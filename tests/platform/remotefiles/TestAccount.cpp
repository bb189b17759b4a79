#include "TestAccount.h"

#include "PeerProcess.h"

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
    if (!runToEnd(QStringLiteral("id"), {user()}) &&
        !runToEnd(QStringLiteral("useradd"),
                  {QStringLiteral("-m"), QStringLiteral("-s"), QStringLiteral("/bin/sh"), user()}))
        return QStringLiteral("the account zeltosftp could not be made");
    if (!runToEnd(QStringLiteral("chpasswd"), {}, (user() + QLatin1Char(':') + password).toUtf8()))
        return QStringLiteral("the password of zeltosftp could not be set");
    return std::nullopt;
}

QString makeScratchFolder()
{
    const QString name = QStringLiteral("zelto-test-%1")
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString path = home() + QLatin1Char('/') + name;
    if (!QDir().mkpath(path) ||
        !runToEnd(QStringLiteral("chown"), {user() + QLatin1Char(':') + user(), path}))
        return {};
    return name;
}

} // namespace TestAccount
