#include "SshPeer.h"
#include "TestAccount.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

} // namespace

SshPeer::~SshPeer()
{
    m_process.stop();
    if (!m_scratch.isEmpty())
        QDir(m_home + QLatin1Char('/') + m_scratch).removeRecursively();
}

std::optional<QString> SshPeer::start()
{
    if (geteuid() != 0)
        return QStringLiteral("the sshd peer needs root (own account, privilege separation)");
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/sshd")) ||
        !QFileInfo::exists(QStringLiteral("/usr/bin/ssh-keygen")))
        return QStringLiteral("openssh-server is not installed");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");

    if (const auto reason = TestAccount::prepare())
        return reason;
    m_home = TestAccount::home();
    // The privilege separation folder sshd insists on.
    QDir().mkpath(QStringLiteral("/run/sshd"));

    m_scratch = TestAccount::makeScratchFolder();
    if (m_scratch.isEmpty())
        return QStringLiteral("no scratch folder in the home of zeltosftp");
    QDir().mkpath(clientFolder());

    const QString hostKey = m_dir.filePath(QStringLiteral("host_ed25519"));
    if (!runToEnd(QStringLiteral("/usr/bin/ssh-keygen"),
                  {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                   QStringLiteral("-N"), QString(), QStringLiteral("-f"), hostKey}))
        return QStringLiteral("ssh-keygen failed");

    m_port = freeLocalPort();
    const QString config = m_dir.filePath(QStringLiteral("sshd_config"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write sshd_config");
    file.write(QStringLiteral("Port %1\n"
                              "ListenAddress 127.0.0.1\n"
                              "HostKey %2\n"
                              "PidFile %3\n"
                              "AllowUsers %4\n"
                              "PasswordAuthentication yes\n"
                              "KbdInteractiveAuthentication no\n"
                              "PubkeyAuthentication no\n"
                              "AuthorizedKeysFile none\n"
                              "UsePAM no\n"
                              "PermitRootLogin no\n"
                              "UseDNS no\n"
                              "PrintMotd no\n"
                              "AllowTcpForwarding no\n"
                              "X11Forwarding no\n"
                              "Subsystem sftp internal-sftp\n")
                   .arg(m_port)
                   .arg(hostKey, m_dir.filePath(QStringLiteral("sshd.pid")), TestAccount::user())
                   .toUtf8());
    if (m_scheme == Scheme::Sftp)
        file.write("ForceCommand internal-sftp\n");
    file.close();

    if (!m_process.start(
            QStringLiteral("/usr/sbin/sshd"),
            {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config}))
        return m_process.output();
    if (m_process.waitForLine(QStringLiteral("Server listening on")).isEmpty())
        return QStringLiteral("sshd is not listening: ") + m_process.output();
    return std::nullopt;
}

QUrl SshPeer::serverUrl() const
{
    QUrl url;
    url.setScheme(m_scheme == Scheme::Scp ? QStringLiteral("scp") : QStringLiteral("sftp"));
    url.setUserName(TestAccount::user());
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

QString SshPeer::diskPath(const QString& relativePath) const
{
    return m_home + QLatin1Char('/') + relativePath;
}

QString SshPeer::publicKeyLine() const
{
    return readFile(m_dir.filePath(QStringLiteral("host_ed25519.pub")));
}

QString SshPeer::otherPublicKeyLine()
{
    const QString key = m_dir.filePath(QStringLiteral("other_ed25519"));
    if (!QFileInfo::exists(key))
        runToEnd(QStringLiteral("/usr/bin/ssh-keygen"),
                 {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                  QStringLiteral("-N"), QString(), QStringLiteral("-f"), key});
    return readFile(key + QStringLiteral(".pub"));
}

QString SshPeer::fingerprintOf(const QString& publicKeyLine)
{
    const QByteArray blob =
        QByteArray::fromBase64(publicKeyLine.section(QLatin1Char(' '), 1, 1).toLatin1());
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::OmitTrailingEquals));
}
