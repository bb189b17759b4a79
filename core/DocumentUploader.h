#pragma once

#include "Credential.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// The hosted document-storage account: a value of the deployment, read from the settings
// ("hostedStorageServer", "hostedStorageLogin", "hostedStoragePassword"), empty by default.
struct HostedStorageAccount
{
    QString server;
    QString username;
    QString password;

    bool isConfigured() const { return !server.isEmpty(); }
    static HostedStorageAccount fromSettings();
};

// Runs a connection test of storage settings (folder URL and login) and blocks until it is
// done. Given by the program, which knows how transfers are made.
class StorageConnectionTester
{
public:
    virtual ~StorageConnectionTester() = default;
    virtual std::optional<QString> testConnection(const QUrl& folderUrl,
                                                  const Credential& credential) = 0;
};

// The storage settings in force: where stored documents live and how transfers log in.
// Made and changed on the main thread; transfers read its values when they start.
class DocumentUploader
{
public:
    // The program's one uploader, with the hosted account of the settings.
    static DocumentUploader& sharedInstance();

    // The hosted account, enabled, no info.
    explicit DocumentUploader(HostedStorageAccount hosted = HostedStorageAccount::fromSettings());

    // Keeps the "ftpInfo" dictionary as info() and applies it; any dictionary is accepted.
    void setInfo(const QVariantMap& ftpInfo);
    const QVariantMap& info() const { return m_info; }

    // "protocol://login@host:port", the login percent-encoded so that every login (one
    // holding "@" is common) makes a URL; the password is never part of it. Empty when the
    // settings make no valid URL (no host, a scheme that cannot be one, a port out of range).
    QUrl serverURL() const;

    // The URL of a stored document, or of the storage folder itself for a null name. Empty
    // when serverURL() is, or when the name is not one path component (see StoragePath),
    // so that no peer can aim a transfer or a deletion outside the storage folder.
    QUrl urlForRemoteDocument(const QString& storedName = QString()) const;

    // Why no transfer can be made with the settings in force, if that is so.
    std::optional<QString> configurationError() const;

    Credential credential() const { return {m_username, m_password}; }

    // Tests the settings in force through the tester the program set; blocks until done.
    std::optional<QString> testServer() const;
    void setConnectionTester(StorageConnectionTester* tester) { m_tester = tester; }

    const QString& server() const { return m_server; }
    void setServer(const QString& server) { m_server = server; }
    qint32 port() const { return m_port; }
    void setPort(qint32 port) { m_port = port; }
    const QString& username() const { return m_username; }
    void setUsername(const QString& username) { m_username = username; }
    const QString& password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    const QString& remoteDirectory() const { return m_remoteDirectory; }
    void setRemoteDirectory(const QString& folder) { m_remoteDirectory = folder; }
    const QString& protocol() const { return m_protocol; }
    void setProtocol(const QString& protocol) { m_protocol = protocol; }
    bool enable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }

private:
    void useHostedAccount();

    HostedStorageAccount m_hosted;
    QString m_server;
    qint32 m_port = 0;
    QString m_username;
    QString m_password;
    QString m_remoteDirectory;
    QString m_protocol;
    bool m_enable = true;
    bool m_usesHostedAccount = false;
    QVariantMap m_info;
    StorageConnectionTester* m_tester = nullptr;
};
