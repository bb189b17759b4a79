#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <functional>

// The clock and calendar the task views file by: the present moment, the start of its day and
// whole calendar days, all in one time zone. Injected so that rules are tested at any moment
// and in a zone with daylight saving time.
class TaskCalendar
{
public:
    using Clock = std::function<QDateTime()>;

    // The system clock in the system's time zone.
    TaskCalendar();
    TaskCalendar(Clock clock, const QTimeZone& zone);

    QDateTime now() const;
    // 00:00 of the present day in the zone.
    QDateTime startOfToday() const;
    // The same wall-clock time `days` calendar days later, in the zone.
    QDateTime addDays(const QDateTime& moment, int days) const;
    const QTimeZone& timeZone() const { return m_zone; }

private:
    Clock m_clock;
    QTimeZone m_zone;
};
