/*
 * Picks a phrase by the number of seconds between a date and now, and takes the number in it from
 * the calendar difference. The two measures can disagree near a band's edge, which is why the
 * month and year phrases also accept a count of 0.
 */
#include "RelativeDateText.h"

#include "Localization.h"

namespace RelativeDateText {

namespace {

QString withNumber(const char* key, int number)
{
    return Localization::localizedString(QString::fromLatin1(key))
        .replace(QStringLiteral("%d"), QString::number(number));
}

QString text(const char* key)
{
    return Localization::localizedString(QString::fromLatin1(key));
}

} // namespace

Components difference(const QDateTime& from, const QDateTime& to)
{
    Components c;
    if (!from.isValid() || !to.isValid() || to <= from)
        return c;
    QDateTime cursor = from;
    // Each try adds the whole count to a fixed cursor, so shortened months do not add up: January
    // 31 plus two months is March 31, not March 28.
    while (cursor.addYears(c.years + 1) <= to)
        ++c.years;
    cursor = cursor.addYears(c.years);
    while (cursor.addMonths(c.months + 1) <= to)
        ++c.months;
    cursor = cursor.addMonths(c.months);
    while (cursor.addDays(c.days + 1) <= to)
        ++c.days;
    cursor = cursor.addDays(c.days);
    qint64 rest = cursor.secsTo(to);
    c.hours = int(rest / 3600);
    rest %= 3600;
    c.minutes = int(rest / 60);
    c.seconds = int(rest % 60);
    return c;
}

QString relativeDateString(const QDateTime& date, const QDateTime& now)
{
    // Negative for a past date. Equal or invalid dates give 0 and all-zero components, hence "0
    // seconds ago".
    const qint64 d = now.secsTo(date);
    if (d > 0)
        return QStringLiteral("!n the future!");
    const Components c = difference(date, now);
    if (d > -60)
        return c.seconds == 1 ? text("One second ago") : withNumber("%d seconds ago", c.seconds);
    if (d > -120)
        return text("a minute ago");
    if (d > -2700)
        return withNumber("%d minutes ago", c.minutes);
    if (d > -5400)
        return text("an hour ago");
    if (d > -86400)
        return withNumber("%d hours ago", c.hours);
    if (d > -172800)
        return text("yesterday");
    if (d > -2592000)
        return withNumber("%d days ago", c.days);
    // Thirty days within a 31-day month count as 0 months and still read as one month.
    if (d > -31104000)
        return c.months > 1 ? withNumber("%d months ago", c.months) : text("one month ago");
    return c.years > 1 ? withNumber("%d years ago", c.years) : text("one year ago");
}

} // namespace RelativeDateText
