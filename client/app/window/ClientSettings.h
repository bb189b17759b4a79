#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// The client's per-user settings ("serverIPAddress", "serverIPPort", "userEmail",
// "connectAtLaunch", "noFirstLaunch", the task-count thresholds and their colours, ...). The
// login password is not among them: it lives in the keychain. Colours are stored as "#rrggbb"
// text. Main thread.
class ClientSettings
{
public:
    // QSettings' default file of the application.
    ClientSettings();
    // The settings in an INI file of their own (tests, tools).
    explicit ClientSettings(const QString& filePath);
    ~ClientSettings();
    ClientSettings(const ClientSettings&) = delete;
    ClientSettings& operator=(const ClientSettings&) = delete;

    QString filePath() const;
    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& fallback = QVariant()) const;
    // Written to disk at once.
    void setValue(const QString& key, const QVariant& value);
    // Absent reads NO.
    bool boolValue(const QString& key) const;
    QString stringValue(const QString& key) const;
    QColor colorValue(const QString& key, const QColor& fallback) const;

    // Writes each of the start-up defaults whose key is absent: "confirmTaskDeletion" YES,
    // "mediumTaskCount" 10 with orange, "highTaskCount" 20 with red, "activateQuickMenu" YES.
    void registerDefaults();

    // The colour of a count badge: the high colour from "highTaskCount" on, the medium colour
    // from "mediumTaskCount" on, else `normal` (the keyboard focus colour).
    QColor badgeColorForCount(qint64 count, const QColor& normal) const;

    // The settings that hold the five help addresses, empty by default.
    static const QStringList& helpPageKeys();

private:
    std::unique_ptr<QSettings> m_settings;
};
