/*
 * Keeps the storage settings in force and builds from them the URLs and login that transfers use.
 * Settings come either from the hosted account or from an info dictionary, and setInfo chooses
 * between them. Values are stored as given; serverURL judges them when a URL is wanted and returns
 * an empty one if they do not fit together. Document URLs, the configuration check and the
 * connection test all build on that result.
 */
#include "DocumentUploader.h"

#include "DictionaryValues.h"
#include "Localization.h"
#include "StoragePath.h"

#include <QSettings>

#include <limits>

using namespace DictionaryValues;

namespace {
const QString kHostedProtocol = QStringLiteral("sftp");
const qint32 kHostedPort = 22;
const QString kHostedFolder = QStringLiteral("Documents");

// A number that does not fit a port reads as 0, which serverURL() refuses.
qint32 readPort(const QVariant& value)
{
    if (!isNumber(value))
        return 0;
    const double number = value.toDouble();
    if (number < 0 || number > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(value.toLongLong());
}

// A missing or wrongly typed entry becomes an empty string.
QString readText(const QVariantMap& map, const QString& key)
{
    const QString text = readString(map, key);
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

HostedStorageAccount HostedStorageAccount::fromSettings()
{
    // Default QSettings use the application's organization and name, so these must be set before
    // the first sharedInstance() call. Missing entries give empty strings, and an empty server
    // means not configured.
    const QSettings settings;
    return {settings.value(QStringLiteral("hostedStorageServer")).toString(),
            settings.value(QStringLiteral("hostedStorageLogin")).toString(),
            settings.value(QStringLiteral("hostedStoragePassword")).toString()};
}

DocumentUploader& DocumentUploader::sharedInstance()
{
    // Created once from the settings and never deleted; later changes to the hosted entries are
    // not read again.
    static DocumentUploader* const instance = new DocumentUploader();
    return *instance;
}

DocumentUploader::DocumentUploader(HostedStorageAccount hosted) : m_hosted(std::move(hosted))
{
    useHostedAccount();
}

void DocumentUploader::useHostedAccount()
{
    // Every connection value is replaced, so nothing from earlier custom settings remains. The
    // info and the enabled flag are left alone.
    m_server = m_hosted.server;
    m_username = m_hosted.username;
    m_password = m_hosted.password;
    m_remoteDirectory = kHostedFolder;
    m_port = kHostedPort;
    m_protocol = kHostedProtocol;
    m_usesHostedAccount = true;
}

void DocumentUploader::setInfo(const QVariantMap& ftpInfo)
{
    m_info = ftpInfo;
    // Absent means off here, although a new uploader starts enabled.
    m_enable = readBool(ftpInfo, QStringLiteral("enableDocumentFiles"));
    // The hosted account wins over any server entries in the same dictionary; those stay readable
    // through info() only.
    if (readBool(ftpInfo, QStringLiteral("useVUZOFtpServer"))) {
        useHostedAccount();
        return;
    }
    m_usesHostedAccount = false;
    m_server = readText(ftpInfo, QStringLiteral("ftpServerAddress"));
    m_port = readPort(ftpInfo.value(QStringLiteral("ftpServerPort")));
    m_username = readText(ftpInfo, QStringLiteral("ftpServerLogin"));
    m_password = readText(ftpInfo, QStringLiteral("ftpServerPassword"));
    m_remoteDirectory = readText(ftpInfo, QStringLiteral("ftpServerRemoteDirectory"));
    // The default applies only when the key is absent. A present entry that is not text gives an
    // empty protocol, which serverURL() refuses.
    m_protocol = QStringLiteral("ftp");
    if (ftpInfo.contains(QStringLiteral("ftpServerProtocol")))
        m_protocol = readText(ftpInfo, QStringLiteral("ftpServerProtocol"));
}

QUrl DocumentUploader::serverURL() const
{
    if (m_server.isEmpty() || m_protocol.isEmpty() || m_port < 0 || m_port > 65535)
        return {};
    QUrl url;
    url.setScheme(m_protocol);
    url.setUserName(m_username, QUrl::DecodedMode);
    url.setHost(m_server);
    // Port 0 is no port: the scheme's own then applies.
    if (m_port > 0)
        url.setPort(m_port);
    // QUrl does not report a bad scheme or host at the setter, so the result is checked. It stores
    // schemes in lower case, hence the comparison that ignores case.
    if (!url.isValid() || url.host().isEmpty() ||
        url.scheme().compare(m_protocol, Qt::CaseInsensitive) != 0)
        return {};
    return url;
}

QUrl DocumentUploader::urlForRemoteDocument(const QString& storedName) const
{
    // Null stands for the folder itself and skips the name check; an empty but non-null name does
    // not.
    if (!storedName.isNull() && !StoragePath::isValidStoredName(storedName))
        return {};
    const QUrl server = serverURL();
    if (server.isEmpty())
        return {};
    return StoragePath::urlWithPath(StoragePath::joinedPath(m_remoteDirectory, storedName), server);
}

std::optional<QString> DocumentUploader::configurationError() const
{
    // Tested first because an unconfigured hosted account also has no server, and the general
    // message below would hide the cause.
    if (m_usesHostedAccount && !m_hosted.isConfigured())
        return Localization::localizedString(
            QStringLiteral("The hosted document storage is not configured on this computer."));
    if (serverURL().isEmpty())
        return Localization::localizedString(
            QStringLiteral("The document storage settings do not name a valid server."));
    return std::nullopt;
}

std::optional<QString> DocumentUploader::testServer() const
{
    // Settings that cannot make a URL are reported without contacting a server, so the tester
    // always gets a valid server part.
    if (const std::optional<QString> error = configurationError())
        return error;
    if (!m_tester)
        return Localization::localizedString(
            QStringLiteral("No connection test is available in this program."));
    return m_tester->testConnection(urlForRemoteDocument(), credential());
}
