#include "TestAccount.h"

#include "PeerProcess.h"
#include "TestPeer.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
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

namespace {
// One password for every run on this machine, kept where only root reads it: runs that
// overlap (two build trees, say) then never change it under each other.
const QString kStateFolder = QStringLiteral("/var/lib/zelto-tests");
QString& passwordStorage()
{
    static QString stored;
    return stored;
}

QString readOrMakePassword()
{
    QDir().mkpath(kStateFolder);
    QFile::setPermissions(kStateFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(kStateFolder + QStringLiteral("/zeltosftp.password"));
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    const QString password = TestPeer::makePassword();
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(password.toUtf8());
    return file.flush() ? password : QString();
}
} // namespace

std::optional<QString> prepare()
{
    QLockFile lock(QDir::tempPath() + QStringLiteral("/zelto-tests-zeltosftp.lock"));
    if (!lock.tryLock(30000))
        return QStringLiteral("another run holds the lock of the account zeltosftp");
    // A shell of /etc/shells, since vsftpd's PAM service checks it (pam_shells).
    if (!runToEnd(QStringLiteral("id"), {user()}) &&
        !runToEnd(QStringLiteral("useradd"),
                  {QStringLiteral("-m"), QStringLiteral("-s"), QStringLiteral("/bin/sh"), user()}))
        return QStringLiteral("the account zeltosftp could not be made");
    const QString secret = readOrMakePassword();
    if (secret.isEmpty())
        return QStringLiteral("the password of zeltosftp could not be kept");
    // Set every time: the same text, so a run that overlaps this one is not disturbed.
    if (!runToEnd(QStringLiteral("chpasswd"), {}, (user() + QLatin1Char(':') + secret).toUtf8()))
        return QStringLiteral("the password of zeltosftp could not be set");
    passwordStorage() = secret;
    return std::nullopt;
}

QString password()
{
    return passwordStorage();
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
