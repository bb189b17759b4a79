/*
 * Runs a private vsftpd for the FTPS tests, with logins going to a real system account. start()
 * first checks what the machine offers, then prepares the account, a folder in its home,
 * certificates and a config file, and launches the server; a returned text says which step failed.
 * It sets m_root and m_port, from which diskPath() and serverUrl() build their answers, so both
 * need a start() that succeeded. The destructor undoes what lies outside the temporary folder.
 */
#include "VsftpdPeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString kVsftpd = QStringLiteral("/usr/sbin/vsftpd");
// vsftpd refuses to start without it; root's, and empty.
const QString kSecureChroot = QStringLiteral("/var/run/vsftpd/empty");

// Debian's PAM service for vsftpd ends with pam_shells.
bool shellIsListed()
{
    // Null when the account does not exist. The entry lives in storage of the C library that a
    // later lookup may overwrite, so it is used at once and not kept.
    const passwd* entry = getpwnam(TestAccount::user().toLocal8Bit().constData());
    if (!entry)
        return false;
    QFile shells(QStringLiteral("/etc/shells"));
    if (!shells.open(QIODevice::ReadOnly))
        return false;
    const QByteArray shell(entry->pw_shell);
    // readLine() keeps the line end, so it is trimmed off before comparing. The whole line must
    // match: an entry "/bin/bash" does not list "/bin/sh".
    while (!shells.atEnd())
        if (shells.readLine().trimmed() == shell)
            return true;
    return false;
}

} // namespace

VsftpdPeer::~VsftpdPeer()
{
    // The server is stopped before its folder goes, so that it no longer writes there during the
    // removal.
    m_process.stop();
    // m_root is still empty when start() gave up early. QDir takes an empty path as the current
    // directory, so without this check the removal would hit the folder the tests run in.
    if (!m_root.isEmpty())
        QDir(m_root).removeRecursively();
}

std::optional<QString> VsftpdPeer::start()
{
    // The checks down to the temporary folder change nothing in the system; prepare() is the first
    // step that does.
    if (geteuid() != 0)
        return QStringLiteral("the vsftpd peer needs root (local account, PAM, chroot folder)");
    if (!QFileInfo::exists(kVsftpd))
        return QStringLiteral("vsftpd is not installed");
    if (!QFileInfo::exists(QStringLiteral("/etc/pam.d/vsftpd")))
        return QStringLiteral("vsftpd's PAM service /etc/pam.d/vsftpd is missing");
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return QStringLiteral("openssl is not installed");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");

    // A value here is the reason for a failure, so a set optional ends the start and an empty one
    // lets it go on.
    if (const auto reason = TestAccount::prepare())
        return reason;
    // Comes after prepare(), which may have just made the account: without an account there is no
    // shell to look up.
    if (!shellIsListed())
        return QStringLiteral("the shell of zeltosftp is not in /etc/shells, so PAM refuses it");
    const QString folder = TestAccount::makeScratchFolder();
    if (folder.isEmpty())
        return QStringLiteral("no scratch folder in the home of zeltosftp");
    // Set before the steps that can still fail, so that the destructor also removes the folder of
    // a start that broke off.
    m_root = TestAccount::home() + QLatin1Char('/') + folder;
    const QString scratch = m_root + QLatin1Char('/') + scratchFolder();
    // This process is root, so the new folder is root's at first. Without the chown, logins could
    // not write into it.
    if (!QDir().mkpath(scratch) ||
        !runToEnd(QStringLiteral("chown"),
                  {TestAccount::user() + QLatin1Char(':') + TestAccount::user(), scratch}))
        return QStringLiteral("the scratch folder could not be made");
    QDir().mkpath(kSecureChroot);

    // The script gets the target folder as its argument. The config below names server.pem and
    // server.key there, and caPath() names ca.pem.
    if (!runToEnd(QStringLiteral(ZELTO_REMOTEFILES_TEST_DIR "/make-certificates.sh"),
                  {m_dir.path()}))
        return QStringLiteral("the test certificates could not be made");

    m_port = freeLocalPort();
    // In the text written below, arg() fills the lowest marker first, so the port takes %1. The
    // seven strings then fill %2 to %8 in one pass, so a path that happens to contain such a
    // marker is left alone.
    const QString config = m_dir.filePath(QStringLiteral("vsftpd.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write vsftpd.conf");
    // require_ssl_reuse holds curl to resuming the control connection's TLS session on each
    // data connection, which it does by default. With vsftpd 3.0.3's seccomp sandbox the
    // session breaks off in the TLS handshake here. vsftpd adds no delay of its own to a
    // refused login (PAM's stays). vsftpd's own cipher list (DES-CBC3-SHA) is one OpenSSL no
    // longer offers.
    file.write(QStringLiteral("listen=YES\n"
                              "listen_ipv6=NO\n"
                              "listen_address=127.0.0.1\n"
                              "listen_port=%1\n"
                              "background=NO\n"
                              "anonymous_enable=NO\n"
                              "local_enable=YES\n"
                              "write_enable=YES\n"
                              "local_root=%2\n"
                              "pam_service_name=vsftpd\n"
                              "ssl_enable=YES\n"
                              "implicit_ssl=%3\n"
                              "rsa_cert_file=%4\n"
                              "rsa_private_key_file=%5\n"
                              "force_local_logins_ssl=YES\n"
                              "force_local_data_ssl=YES\n"
                              "require_ssl_reuse=YES\n"
                              "ssl_ciphers=HIGH\n"
                              "pasv_enable=YES\n"
                              "pasv_address=127.0.0.1\n"
                              "seccomp_sandbox=NO\n"
                              "delay_failed_login=0\n"
                              "secure_chroot_dir=%6\n"
                              "xferlog_enable=YES\n"
                              "xferlog_file=%7\n"
                              "log_ftp_protocol=YES\n"
                              "vsftpd_log_file=%8\n")
                   .arg(m_port)
                   .arg(m_root,
                        m_tls == Tls::Implicit ? QStringLiteral("YES") : QStringLiteral("NO"),
                        m_dir.filePath(QStringLiteral("server.pem")),
                        m_dir.filePath(QStringLiteral("server.key")), kSecureChroot,
                        m_dir.filePath(QStringLiteral("xferlog")),
                        m_dir.filePath(QStringLiteral("vsftpd.log")))
                   .toUtf8());
    // Closing flushes the buffered text; vsftpd could otherwise read an incomplete config.
    file.close();

    // With background=NO vsftpd does not detach, so the process started here is the listening
    // server itself, and stopping it ends the server.
    if (!m_process.start(kVsftpd, {config}))
        return m_process.output();
    // It says nothing when it listens.
    if (!m_process.waitForPort(m_port))
        return QStringLiteral("vsftpd is not listening: ") + m_process.output();
    return std::nullopt;
}

QUrl VsftpdPeer::serverUrl() const
{
    QUrl url;
    url.setScheme(m_tls == Tls::Implicit ? QStringLiteral("ftps") : QStringLiteral("ftpes"));
    url.setUserName(TestAccount::user());
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

QString VsftpdPeer::diskPath(const QString& relativePath) const
{
    // Logins start in m_root through local_root, so "scratch/a.txt" on the server is m_root +
    // "/scratch/a.txt" on disk.
    return m_root + QLatin1Char('/') + relativePath;
}
