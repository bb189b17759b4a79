/*
 * Computes where the timeline's month, week and day cells lie and which texts name them. It keeps
 * no state: results follow from the arguments, with the calendar's own rules asked of the
 * environment.
 */
#include "TimelineLayout.h"

#include "CalendarViewMode.h"
#include "Localization.h"

#include <algorithm>
#include <cmath>

QList<TimelineLayout::Band>
TimelineLayout::monthBandsForWeek(QDate beginDate, double width,
                                  const CalendarEnvironment& environment)
{
    const int day = environment.dayOfMonth(beginDate);
    const int length = environment.daysInMonth(beginDate);
    // day + 6 is the week's last day, so the whole week lies in one month.
    if (day + 6 <= length)
        return {{QRectF(0, kMonthBandY, width, kBandHeight), beginDate}};
    // For a week from the 29th of a 31-day month and a width of 700, 3 days stay in the first
    // month: it ends at 300, and the next month's band takes the other 400, named by the 1st.
    const int inFirstMonth = length - day + 1;
    const double split = inFirstMonth * width / 7;
    return {{QRectF(0, kMonthBandY, split, kBandHeight), beginDate},
            {QRectF(split, kMonthBandY, (7 - inFirstMonth) * width / 7, kBandHeight),
             beginDate.addDays(inFirstMonth)}};
}

std::optional<TimelineLayout::DayRange>
TimelineLayout::monthDayRange(double dirtyX, double dirtyWidth, int pixelPerDay, int dayCount)
{
    if (pixelPerDay <= 0)
        return std::nullopt;
    const int first = std::max(0, int(std::floor(dirtyX / pixelPerDay)));
    // The extra day covers a span that starts inside a cell: with 120 per day, x 230 and width 140
    // touch days 1, 2 and 3, while the width alone rounds up to 2.
    int count = int(std::ceil(dirtyWidth / pixelPerDay)) + 1;
    if (first + count > dayCount)
        count = dayCount - first;
    if (count <= 0)
        return std::nullopt;
    return DayRange{first, count};
}

QList<TimelineLayout::Band>
TimelineLayout::weekBandsForMonth(QDate beginDate, DayRange range, int dayCount, int pixelPerDay,
                                  const CalendarEnvironment& environment)
{
    QList<Band> bands;
    QDate named = beginDate.addDays(range.first);
    // Negative when the week began before the month: day 0 lying 3 days into its week gives -3, so
    // the first band covers days 0 to 3 and the next starts at day 4.
    const int weekStart = range.first - environment.daysIntoWeek(named);
    int start = std::max(weekStart, 0);
    int end = std::min(weekStart + 7, dayCount);
    const int shownEnd = range.first + range.count;
    while (start < shownEnd && start < end) {
        bands.append(
            {QRectF(pixelPerDay * start, kWeekBandY, pixelPerDay * (end - start), kBandHeight),
             named});
        named = named.addDays(7);
        start = end;
        end = std::min(start + 7, dayCount);
    }
    return bands;
}

QRectF TimelineLayout::backgroundRect(const QRectF& rect)
{
    // Both edges are rounded, not the width: a cell from 33.3 to 66.6 becomes 33 to 67, exactly
    // where its neighbour starts.
    const double left = std::round(rect.x());
    return QRectF(left, rect.y(), std::round(rect.x() + rect.width()) - left, rect.height());
}

QString TimelineLayout::dayPattern(int viewMode)
{
    return viewMode == CalendarViewMode::Day ? QStringLiteral("EEE, MMM d, yyyy")
                                             : QStringLiteral("dd");
}

QString TimelineLayout::localePattern(const QString& pattern)
{
    QString converted = pattern;
    // The longer run goes first, or the second replacement would turn "EEEE" into "dddE".
    converted.replace(QStringLiteral("EEEE"), QStringLiteral("dddd"));
    converted.replace(QStringLiteral("EEE"), QStringLiteral("ddd"));
    return converted;
}

QString TimelineLayout::weekLabel(int weekOfYear)
{
    return Localization::localizedFormat(QStringLiteral("Week %d"), {weekOfYear});
}
