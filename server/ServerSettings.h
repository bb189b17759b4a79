#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QSettings;

// The server's per-user settings ("serverPort", "ftpInfo", "smtpInfo", "enableDebugLog",
// "startAfterLaunch", "enableQuitConfirmation", ...). The file holds the storage and mail
// passwords, so every write leaves it readable by its owner only. Main thread; a value read
// on another thread goes through its own ServerSettings.
class ServerSettings
{
public:
    // The program's settings, made on first use (main thread) and never freed.
    static ServerSettings& sharedInstance();

    // QSettings' default file of the application.
    ServerSettings();
    // The settings in an INI file of its own (tests, tools).
    explicit ServerSettings(const QString& filePath);
    ~ServerSettings();
    ServerSettings(const ServerSettings&) = delete;
    ServerSettings& operator=(const ServerSettings&) = delete;

    QString filePath() const;

    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& fallback = QVariant()) const;
    // Written to disk at once.
    void setValue(const QString& key, const QVariant& value);

    int serverPort() const;
    void setServerPort(int port);
    QVariantMap ftpInfo() const;
    void setFtpInfo(const QVariantMap& info);
    QVariantMap smtpInfo() const;
    void setSmtpInfo(const QVariantMap& info);
    bool enableDebugLog() const;
    void setEnableDebugLog(bool enable);
    bool startAfterLaunch() const;
    void setStartAfterLaunch(bool start);
    bool enableQuitConfirmation() const;
    void setEnableQuitConfirmation(bool enable);

private:
    void restrictToOwner();

    std::unique_ptr<QSettings> m_settings;
};
