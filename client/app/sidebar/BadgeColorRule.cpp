/*
 * Picks a badge colour in two steps: level() places the count against the thresholds, and color()
 * maps that level to a colour. fromSettings() overrides the defaults of a fresh rule; the normal
 * colour is not read from the settings.
 */
#include "BadgeColorRule.h"

#include <QSettings>

namespace {

QColor readColor(const QSettings& settings, const QString& key, const QColor& fallback)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return fallback;
    // A value that converts to an invalid colour is not given up yet: its text is tried as a name
    // before the fallback applies.
    if (value.canConvert<QColor>()) {
        const QColor color = value.value<QColor>();
        if (color.isValid())
            return color;
    }
    const QColor named = QColor::fromString(value.toString());
    return named.isValid() ? named : fallback;
}

} // namespace

BadgeColorRule::Level BadgeColorRule::level(qint64 count) const
{
    // The high threshold is tested first, so it wins where both are reached. By default 9 is
    // Normal, 10 Medium and 20 High; a count of -1 wraps to the largest number and is High.
    const quint64 value = quint64(count);
    if (value >= quint64(highTaskCount))
        return High;
    if (value >= quint64(mediumTaskCount))
        return Medium;
    return Normal;
}

QColor BadgeColorRule::color(qint64 count) const
{
    switch (level(count)) {
    case High:
        return highTaskCountColor;
    case Medium:
        return mediumTaskCountColor;
    case Normal:
        break;
    }
    return normalColor;
}

BadgeColorRule BadgeColorRule::fromSettings(const QSettings& settings)
{
    BadgeColorRule rule;
    // Text that is no number converts to 0, a threshold that any count reaches.
    rule.mediumTaskCount =
        settings.value(QStringLiteral("mediumTaskCount"), rule.mediumTaskCount).toLongLong();
    rule.highTaskCount =
        settings.value(QStringLiteral("highTaskCount"), rule.highTaskCount).toLongLong();
    rule.mediumTaskCountColor =
        readColor(settings, QStringLiteral("mediumTaskCountColor"), rule.mediumTaskCountColor);
    rule.highTaskCountColor =
        readColor(settings, QStringLiteral("highTaskCountColor"), rule.highTaskCountColor);
    return rule;
}
