/*
 * Converts the injected clock and any given moment to one zone before working with days.
 */
#include "TaskCalendar.h"

TaskCalendar::TaskCalendar()
    : TaskCalendar([] { return QDateTime::currentDateTime(); }, QTimeZone::systemTimeZone())
{}

TaskCalendar::TaskCalendar(Clock clock, const QTimeZone& zone)
    : m_clock(std::move(clock)), m_zone(zone)
{}

QDateTime TaskCalendar::now() const
{
    return m_clock().toTimeZone(m_zone);
}

QDateTime TaskCalendar::startOfToday() const
{
    // startOfDay gives the day's first valid moment where a clock change skips midnight.
    return now().date().startOfDay(m_zone);
}

QDateTime TaskCalendar::addDays(const QDateTime& moment, int days) const
{
    return moment.toTimeZone(m_zone).addDays(days);
}
