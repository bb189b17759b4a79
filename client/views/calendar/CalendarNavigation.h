#pragma once

#include "CalendarEnvironment.h"

#include <optional>

// What a view mode shows around the current date, and where its steps lead. Steps go by
// calendar days and months, so they land on the same time of day across daylight-saving
// changes.
class CalendarNavigation
{
public:
    struct Span
    {
        // None for a mode that shows nothing.
        std::optional<QDate> beginDate;
        int dayCount = 1;
        bool operator==(const Span&) const = default;
    };

    explicit CalendarNavigation(const CalendarEnvironment& environment) : m_environment(environment)
    {}

    // Day: the current day; week: the locale's week holding it; month: its month.
    Span span(int viewMode, const QDateTime& currentDate) const;
    // Day and week step by 1 and 7 calendar days keeping the time of day; month goes to the
    // 1st of the next or previous month at 00:00. Other modes keep the date.
    QDateTime next(int viewMode, const QDateTime& currentDate) const;
    QDateTime previous(int viewMode, const QDateTime& currentDate) const;

private:
    QDateTime step(int viewMode, const QDateTime& currentDate, int direction) const;

    const CalendarEnvironment& m_environment;
};
