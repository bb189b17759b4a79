/*
 * Supplies a manager's default options, with the known hosts file in the home folder and the CA
 * bundle path from QSettings, empty when the key is not set.
 */
#include "RemoteFileOptions.h"

#include <QDir>
#include <QSettings>

QString RemoteFileOptions::defaultKnownHostsPath()
{
    return QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
}

RemoteFileOptions RemoteFileOptions::fromSettings()
{
    RemoteFileOptions options;
    options.knownHostsPath = defaultKnownHostsPath();
    options.caBundlePath = QSettings().value(QStringLiteral("remoteFilesCABundle")).toString();
    return options;
}
