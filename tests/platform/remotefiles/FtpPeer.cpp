/*
 * Runs a Python FTP server as a child process on a temporary home folder and tells tests its URL
 * and where its files lie on disk. start() must succeed first, because the port is known only from
 * the server's output.
 */
#include "FtpPeer.h"

#include <QDir>
#include <QFileInfo>

// Returns nothing on success, otherwise the reason as text.
std::optional<QString> FtpPeer::start()
{
    const QString python = pythonWithModule(QStringLiteral("pyftpdlib"));
    if (python.isEmpty())
        return pythonModuleMissing(QStringLiteral("pyftpdlib"));
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QString home = m_dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/scratch"));
    const QStringList arguments{QStringLiteral(ZELTO_REMOTEFILES_TEST_DIR "/ftp_peer.py"),
                                QStringLiteral("--home"), home, QStringLiteral("--user"),
                                credential().user};
    // The password goes in as a line on standard input, so it does not appear among the program's
    // arguments.
    if (!m_process.start(python, arguments, m_password.toUtf8() + '\n'))
        return m_process.output();
    const QString line = m_process.waitForLine(QStringLiteral("PORT "));
    if (line.isEmpty())
        return QStringLiteral("ftp_peer.py is not listening: ") + m_process.output();
    // Takes the second word: "PORT 2121" gives 2121.
    m_port = line.section(QLatin1Char(' '), 1, 1).toUShort();
    return std::nullopt;
}

QUrl FtpPeer::serverUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setUserName(credential().user);
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

QString FtpPeer::diskPath(const QString& relativePath) const
{
    return m_dir.filePath(QStringLiteral("home/") + relativePath);
}
