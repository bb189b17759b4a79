/*
 * Keeps typed settings in one QSettings object, on either the application's default file or a
 * given INI file. The typed setters all go through setValue(), which syncs to disk and then checks
 * the file's permissions, while the getters read QSettings directly with their own defaults. Both
 * constructors run the same permission check ahead of any write.
 */
#include "ServerSettings.h"

#include "DictionaryValues.h"
#include "ServerLogging.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kServerPort = QStringLiteral("serverPort");
const QString kFtpInfo = QStringLiteral("ftpInfo");
const QString kSmtpInfo = QStringLiteral("smtpInfo");
const QString kEnableDebugLog = QStringLiteral("enableDebugLog");
const QString kStartAfterLaunch = QStringLiteral("startAfterLaunch");
const QString kEnableQuitConfirmation = QStringLiteral("enableQuitConfirmation");

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A mask to test with: a file of mode 0644 matches on group and other read and is set to 0600,
// while one of mode 0600 matches nothing and is left alone.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

ServerSettings& ServerSettings::sharedInstance()
{
    // No destructor runs at exit, so code that still runs during static destruction can use the
    // settings.
    static ServerSettings* const instance = new ServerSettings();
    return *instance;
}

ServerSettings::ServerSettings() : m_settings(std::make_unique<QSettings>())
{
    restrictToOwner();
}

ServerSettings::ServerSettings(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    restrictToOwner();
}

ServerSettings::~ServerSettings() = default;

QString ServerSettings::filePath() const
{
    return m_settings->fileName();
}

bool ServerSettings::contains(const QString& key) const
{
    return m_settings->contains(key);
}

QVariant ServerSettings::value(const QString& key, const QVariant& fallback) const
{
    return m_settings->value(key, fallback);
}

void ServerSettings::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    // Must come before status(), since setValue() alone only changes memory and a failed write
    // would not show yet.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        qCWarning(lcServer).noquote()
            << QStringLiteral("Could not write the settings to %1.").arg(filePath());
    // Comes after the sync, which may just have created the file.
    restrictToOwner();
}

void ServerSettings::restrictToOwner()
{
    // QSettings replaces its file through a temporary one that keeps the old file's mode, so a
    // file made owner-only here stays so; a file made by QSettings itself is mended at once.
    const QString path = filePath();
    if (path.isEmpty())
        return;
    // An empty file made here gives QSettings a mode to keep at its first write. NewOnly fails if
    // the file has appeared meanwhile; the check then waits for the next setValue().
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
    }
    if ((QFile::permissions(path) & kOthers) && !QFile::setPermissions(path, kOwnerOnly))
        qCWarning(lcServer).noquote()
            << QStringLiteral("Could not make the settings file %1 private.").arg(path);
}

int ServerSettings::serverPort() const
{
    // A missing or non-numeric entry reads as 0; contains() tells a missing one from a stored 0.
    return m_settings->value(kServerPort).toInt();
}

void ServerSettings::setServerPort(int port)
{
    setValue(kServerPort, port);
}

QVariantMap ServerSettings::ftpInfo() const
{
    return DictionaryValues::toMap(m_settings->value(kFtpInfo));
}

void ServerSettings::setFtpInfo(const QVariantMap& info)
{
    // The map is stored as one value, so a key left out of `info` is gone afterwards.
    setValue(kFtpInfo, info);
}

QVariantMap ServerSettings::smtpInfo() const
{
    return DictionaryValues::toMap(m_settings->value(kSmtpInfo));
}

void ServerSettings::setSmtpInfo(const QVariantMap& info)
{
    setValue(kSmtpInfo, info);
}

bool ServerSettings::enableDebugLog() const
{
    return m_settings->value(kEnableDebugLog, false).toBool();
}

void ServerSettings::setEnableDebugLog(bool enable)
{
    setValue(kEnableDebugLog, enable);
}

bool ServerSettings::startAfterLaunch() const
{
    return m_settings->value(kStartAfterLaunch, false).toBool();
}

void ServerSettings::setStartAfterLaunch(bool start)
{
    setValue(kStartAfterLaunch, start);
}

bool ServerSettings::enableQuitConfirmation() const
{
    // On until a value is stored, unlike the two flags above, which start off.
    return m_settings->value(kEnableQuitConfirmation, true).toBool();
}

void ServerSettings::setEnableQuitConfirmation(bool enable)
{
    setValue(kEnableQuitConfirmation, enable);
}
