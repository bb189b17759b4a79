#pragma once

#include "CalendarEnvironment.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// The geometry and texts of the timeline above the grid: three bands 19 points high, the
// months on top, the weeks below them and the days at the bottom.
class TimelineLayout
{
public:
    static constexpr double kBandHeight = 19;
    static constexpr double kMonthBandY = 0;
    static constexpr double kWeekBandY = kBandHeight;
    static constexpr double kDayBandY = 2 * kBandHeight;
    static constexpr double kHeight = 3 * kBandHeight;
    static constexpr int kMonthPixelPerDay = 120;

    struct Band
    {
        QRectF rect;
        // The day whose week or month the band names.
        QDate date;
        bool operator==(const Band&) const = default;
    };

    // A week's month bands: one over the whole width, or two split where the next month
    // begins.
    static QList<Band> monthBandsForWeek(QDate beginDate, double width,
                                         const CalendarEnvironment& environment);

    struct DayRange
    {
        int first = 0;
        int count = 0;
        bool operator==(const DayRange&) const = default;
    };
    // The days of a month that meet the dirty span; none when it lies beyond the last day.
    static std::optional<DayRange> monthDayRange(double dirtyX, double dirtyWidth, int pixelPerDay,
                                                 int dayCount);
    // The week bands that cover the range, each from the locale's first weekday (the first cut
    // at the month's start, the last at its end), named by the first shown day and every
    // seventh after it.
    static QList<Band> weekBandsForMonth(QDate beginDate, DayRange range, int dayCount,
                                         int pixelPerDay, const CalendarEnvironment& environment);

    // Backgrounds sit on whole points so that neighbours neither overlap nor leave a gap.
    static QRectF backgroundRect(const QRectF& rect);

    // The day label's pattern: "EEE, MMM d, yyyy" in day mode, else "dd".
    static QString dayPattern(int viewMode);
    static QString monthPattern() { return QStringLiteral("MMM yyyy"); }
    // Our patterns in the locale's terms (weekday letters differ).
    static QString localePattern(const QString& pattern);
    static QString weekLabel(int weekOfYear);
};
