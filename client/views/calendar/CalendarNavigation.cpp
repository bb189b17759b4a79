/*
 * Works out the days a mode shows and the date one step away, both starting from the day the
 * current date has in the environment's zone. The environment is held by reference, so it must
 * outlive this object.
 */
#include "CalendarNavigation.h"

#include "CalendarViewMode.h"

CalendarNavigation::Span CalendarNavigation::span(int viewMode, const QDateTime& currentDate) const
{
    const QDate day = m_environment.dayOf(currentDate);
    switch (viewMode) {
    case CalendarViewMode::Day:
        return {day, 1};
    case CalendarViewMode::Week:
        return {m_environment.startOfWeek(day), 7};
    case CalendarViewMode::Month:
        return {m_environment.firstOfMonth(day), m_environment.daysInMonth(day)};
    default:
        return {std::nullopt, 1};
    }
}

QDateTime CalendarNavigation::next(int viewMode, const QDateTime& currentDate) const
{
    return step(viewMode, currentDate, 1);
}

QDateTime CalendarNavigation::previous(int viewMode, const QDateTime& currentDate) const
{
    return step(viewMode, currentDate, -1);
}

QDateTime CalendarNavigation::step(int viewMode, const QDateTime& currentDate, int direction) const
{
    const QDate day = m_environment.dayOf(currentDate);
    switch (viewMode) {
    case CalendarViewMode::Day:
        // Adding 24 hours instead would shift the time of day when the clock changes overnight.
        return m_environment.atTimeOfDay(day.addDays(direction), currentDate);
    case CalendarViewMode::Week:
        return m_environment.atTimeOfDay(day.addDays(7 * direction), currentDate);
    case CalendarViewMode::Month: {
        const QDate first = m_environment.firstOfMonth(day);
        // Stepping from the 1st keeps short months from being skipped or cut: 31 January leads to
        // 1 February, and 31 March back to 1 February.
        return m_environment.startOfDay(first.addMonths(direction, m_environment.calendar()));
    }
    default:
        return currentDate;
    }
}
