/*
 * Builds a throwaway Apache with one DAV folder and runs it from a temporary directory. start()
 * checks for the programs, the modules and root, then lays out folders, the password file,
 * certificates if TLS is on, and httpd.conf, and waits for the port; a returned text says why it
 * gave up. The URL, the disk paths and the CA paths derive from the same m_tls, m_port and m_dir,
 * so the port in the URL holds once start() has succeeded.
 */
#include "WebDavPeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QString kModules = QStringLiteral("/usr/lib/apache2/modules");

} // namespace

std::optional<QString> WebDavPeer::start()
{
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/apache2")) ||
        !QFileInfo::exists(kModules + QStringLiteral("/mod_dav_fs.so")))
        return QStringLiteral("apache2 is not installed");
    if (QFileInfo::exists(QStringLiteral("/usr/bin/htpasswd")) == false)
        return QStringLiteral("apache2-utils (htpasswd) is not installed");
    if (geteuid() != 0)
        return QStringLiteral("the apache peer runs its DAV folder as www-data and needs root");
    // Asked for TLS alone, so that the plain http peer still runs on a machine without mod_ssl or
    // openssl.
    if (m_tls == Tls::On) {
        if (!QFileInfo::exists(kModules + QStringLiteral("/mod_ssl.so")))
            return QStringLiteral("apache2's mod_ssl is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            return QStringLiteral("openssl is not installed");
    }
    // What start() creates lies below this folder, so there is nothing to remove by hand. m_dir is
    // declared before m_process and is therefore destroyed after it.
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");

    const QString root = m_dir.path();
    const QString dav = root + QStringLiteral("/dav");
    const QString locks = root + QStringLiteral("/locks");
    QDir().mkpath(dav + QStringLiteral("/scratch"));
    // mod_dav keeps its lock database here. The server writes it as www-data, which is why this
    // folder is in the chown below along with the DAV folder.
    QDir().mkpath(locks);
    // Not handed to www-data below: it holds apache's runtime files and, with TLS, the session
    // cache.
    QDir().mkpath(root + QStringLiteral("/run"));
    // www-data must reach into the temporary folder and own what it writes.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                    QFile::ExeGroup);
    // Runs after the folders are made, so that -R reaches dav/scratch too. Uploads are written as
    // www-data and would fail in a folder of root's.
    if (!runToEnd(QStringLiteral("chown"),
                  {QStringLiteral("-R"), QStringLiteral("www-data:www-data"), dav, locks}))
        return QStringLiteral("the DAV folder cannot be given to www-data");
    // -c creates the file, -B hashes with bcrypt and -i reads the password from standard input.
    // That way its odd characters need no quoting and it does not show up in the argument list.
    if (!runToEnd(QStringLiteral("/usr/bin/htpasswd"),
                  {QStringLiteral("-ciB"), root + QStringLiteral("/htpasswd"), credential().user},
                  m_password.toUtf8()))
        return QStringLiteral("htpasswd failed");
    // Stays empty for plain http, so writing it at the end of the config then adds nothing.
    QString tls;
    if (m_tls == Tls::On) {
        const QString certificates = root + QStringLiteral("/tls");
        QDir().mkpath(certificates);
        if (!runToEnd(QStringLiteral(ZELTO_REMOTEFILES_TEST_DIR "/make-certificates.sh"),
                      {certificates}))
            return QStringLiteral("the test certificates could not be made");
        // Without a session cache mod_ssl warns on each start; shmcb needs no other server.
        tls = QStringLiteral("LoadModule ssl_module %1/mod_ssl.so\n"
                             "LoadModule socache_shmcb_module %1/mod_socache_shmcb.so\n"
                             "SSLSessionCache shmcb:%2/run/ssl_scache(512000)\n"
                             "SSLEngine on\n"
                             "SSLCertificateFile %2/tls/server.pem\n"
                             "SSLCertificateKeyFile %2/tls/server.key\n")
                  .arg(kModules, root);
    }

    // Picked before the config is written, because the Listen line, the wait for the port and
    // serverUrl() must all use the same number.
    m_port = freeLocalPort();
    QString modules;
    // Each name fills both places of its line: "dav" gives "LoadModule dav_module
    // /usr/lib/apache2/modules/mod_dav.so". dav comes before dav_fs, which uses symbols of mod_dav
    // and cannot load without it.
    for (const char* module : {"mpm_prefork", "authz_core", "authn_core", "authn_file",
                               "auth_basic", "authz_user", "dav", "dav_fs"}) {
        modules += QStringLiteral("LoadModule %1_module %2/mod_%1.so\n")
                       .arg(QString::fromLatin1(module), kModules);
    }
    const QString config = root + QStringLiteral("/httpd.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write httpd.conf");
    // Both arg() calls apply to the literal alone, not to the module lines joined in front of it.
    // The first puts the root into every %1, the second the port into %2.
    file.write((modules + QStringLiteral("ServerRoot \"%1\"\n"
                                         "ServerName 127.0.0.1\n"
                                         "Listen 127.0.0.1:%2\n"
                                         "User www-data\n"
                                         "Group www-data\n"
                                         "PidFile %1/httpd.pid\n"
                                         "DefaultRuntimeDir %1/run\n"
                                         "ErrorLog %1/error.log\n"
                                         "LogLevel warn\n"
                                         "DavLockDB %1/locks/lockdb\n"
                                         "DocumentRoot \"%1/dav\"\n"
                                         "<Directory \"%1/dav\">\n"
                                         "  Dav On\n"
                                         "  AuthType Basic\n"
                                         "  AuthName \"Zelto test\"\n"
                                         "  AuthUserFile %1/htpasswd\n"
                                         "  Require valid-user\n"
                                         "</Directory>\n")
                              .arg(root)
                              .arg(m_port))
                   .toUtf8());
    // In this block the LoadModule lines come before the SSL directives, since apache rejects
    // directives of a module it has not loaded yet. Standing outside any section, they apply to
    // the whole server.
    file.write(tls.toUtf8());
    file.close();

    // -X keeps apache in the foreground as a single process, so m_process holds the server itself
    // and not a launcher that exits.
    if (!m_process.start(QStringLiteral("/usr/sbin/apache2"),
                         {QStringLiteral("-X"), QStringLiteral("-f"), config}))
        return m_process.output();
    if (!m_process.waitForPort(m_port))
        return QStringLiteral("apache2 is not listening: ") + m_process.output();
    return std::nullopt;
}

QUrl WebDavPeer::serverUrl() const
{
    QUrl url;
    // The URL carries the plain web schemes, not the names webdav and webdavs that forScheme()
    // takes.
    url.setScheme(m_tls == Tls::On ? QStringLiteral("https") : QStringLiteral("http"));
    url.setUserName(credential().user);
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

QString WebDavPeer::diskPath(const QString& relativePath) const
{
    // The DAV root is the dav folder, so "scratch/a.txt" lies at dav/scratch/a.txt in the
    // temporary folder.
    return m_dir.filePath(QStringLiteral("dav/") + relativePath);
}

QString WebDavPeer::caPath() const
{
    // Empty for plain http, where start() makes no certificates and the file would not exist.
    return m_tls == Tls::On ? m_dir.filePath(QStringLiteral("tls/ca.pem")) : QString();
}

QString WebDavPeer::otherCaPath() const
{
    return m_tls == Tls::On ? m_dir.filePath(QStringLiteral("tls/other-ca.pem")) : QString();
}
