/*
 * Puts typed reads, immediate writes and start-up defaults on top of one QSettings object. Colours
 * pass through as text, and a missing or unreadable one gives way to the caller's fallback. The
 * badge colour is worked out from the stored thresholds at each call, so a changed setting counts
 * from the next call on.
 */
#include "ClientSettings.h"

#include <QSettings>

namespace {

// Used twice: as the defaults that registerDefaults stores and as the fallbacks when a stored
// colour cannot be read.
const QColor kOrange(0xff, 0x95, 0x00);
const QColor kRed(0xff, 0x3b, 0x30);

} // namespace

ClientSettings::ClientSettings() : m_settings(std::make_unique<QSettings>()) {}

ClientSettings::ClientSettings(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{}

ClientSettings::~ClientSettings() = default;

QString ClientSettings::filePath() const
{
    return m_settings->fileName();
}

bool ClientSettings::contains(const QString& key) const
{
    return m_settings->contains(key);
}

QVariant ClientSettings::value(const QString& key, const QVariant& fallback) const
{
    return m_settings->value(key, fallback);
}

void ClientSettings::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
}

bool ClientSettings::boolValue(const QString& key) const
{
    return m_settings->value(key, false).toBool();
}

QString ClientSettings::stringValue(const QString& key) const
{
    return m_settings->value(key).toString();
}

QColor ClientSettings::colorValue(const QString& key, const QColor& fallback) const
{
    // An absent key reads as empty text, which is no valid colour, so it takes the fallback just
    // as unreadable text does.
    const QColor color = QColor::fromString(m_settings->value(key).toString());
    return color.isValid() ? color : fallback;
}

void ClientSettings::registerDefaults()
{
    // name() turns a colour into the text that colorValue parses, for example #ff9500 for the
    // orange.
    const QList<std::pair<QString, QVariant>> defaults{
        {QStringLiteral("confirmTaskDeletion"), true},
        {QStringLiteral("mediumTaskCount"), 10},
        {QStringLiteral("mediumTaskCountColor"), kOrange.name()},
        {QStringLiteral("highTaskCount"), 20},
        {QStringLiteral("highTaskCountColor"), kRed.name()},
        {QStringLiteral("activateQuickMenu"), true},
    };
    // Only absent keys are written, so a user's own choice survives each start, even a stored
    // false. The single sync after the loop replaces one per key.
    for (const auto& [key, value] : defaults)
        if (!m_settings->contains(key))
            m_settings->setValue(key, value);
    m_settings->sync();
}

QColor ClientSettings::badgeColorForCount(qint64 count, const QColor& normal) const
{
    // Compared as unsigned numbers: a negative threshold is never reached.
    const auto reaches = [&](const QString& key, int fallback) {
        const qint64 threshold = m_settings->value(key, fallback).toLongLong();
        return threshold >= 0 && count >= 0 && quint64(count) >= quint64(threshold);
    };
    // High is asked first, because a count that reaches it usually reaches medium too. With the
    // defaults 9 stays normal, 10 to 19 are orange and 20 is red. The fallbacks repeat the
    // registered defaults, so this also works before registerDefaults has run.
    if (reaches(QStringLiteral("highTaskCount"), 20))
        return colorValue(QStringLiteral("highTaskCountColor"), kRed);
    if (reaches(QStringLiteral("mediumTaskCount"), 10))
        return colorValue(QStringLiteral("mediumTaskCountColor"), kOrange);
    return normal;
}

const QStringList& ClientSettings::helpPageKeys()
{
    static const QStringList keys{QStringLiteral("helpZeltoClientURL"),
                                  QStringLiteral("helpDocumentationURL"),
                                  QStringLiteral("helpSiblingProductURL"),
                                  QStringLiteral("helpFAQURL"), QStringLiteral("helpCommunityURL")};
    return keys;
}
