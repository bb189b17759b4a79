/*
 * Turns moments into days of one zone and back, and does all other date sums on whole QDate days,
 * which carry neither time nor zone. The week functions build on one another: daysIntoWeek gives
 * startOfWeek, that gives firstWeekStart, and weekOfYear counts from there.
 */
#include "CalendarEnvironment.h"

CalendarEnvironment::CalendarEnvironment()
    : CalendarEnvironment([] { return QDateTime::currentDateTime(); }, QTimeZone::systemTimeZone(),
                          QLocale::system())
{}

CalendarEnvironment::CalendarEnvironment(Clock clock, QTimeZone timeZone, QLocale locale,
                                         QCalendar calendar)
    : m_clock(std::move(clock)), m_timeZone(std::move(timeZone)), m_locale(std::move(locale)),
      m_calendar(calendar)
{}

QDateTime CalendarEnvironment::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QDate CalendarEnvironment::dayOf(const QDateTime& moment) const
{
    return moment.toTimeZone(m_timeZone).date();
}

QDateTime CalendarEnvironment::startOfDay(QDate day) const
{
    return day.startOfDay(m_timeZone);
}

QDateTime CalendarEnvironment::atTimeOfDay(QDate day, const QDateTime& moment) const
{
    const QTime time = moment.toTimeZone(m_timeZone).time();
    QDateTime result(day, time, m_timeZone);
    if (!result.isValid()) {
        // The time lies in a gap: the wall clock jumps past it, and so does the date.
        const QDateTime start = startOfDay(day);
        // Counts elapsed seconds from the day's first moment: 02:30 is 9000 seconds, which reads
        // 03:30 on a day whose clock jumps from 02:00 to 03:00.
        result = start.addSecs(QTime(0, 0).secsTo(time));
    }
    return result;
}

int CalendarEnvironment::weekdayNumber(QDate day) const
{
    // Qt numbers Monday 1 to Sunday 7: Sunday gives 7 % 7 + 1 = 1, Saturday 6 + 1 = 7.
    return day.dayOfWeek(m_calendar) % 7 + 1;
}

int CalendarEnvironment::minimumDaysInFirstWeek() const
{
    return firstDayOfWeek() == Qt::Monday ? 4 : 1;
}

int CalendarEnvironment::daysIntoWeek(QDate day) const
{
    // The + 7 keeps the remainder from going negative: with weeks from Sunday (7), a Monday gives
    // (1 - 7 + 7) % 7 = 1.
    return (day.dayOfWeek(m_calendar) - int(firstDayOfWeek()) + 7) % 7;
}

QDate CalendarEnvironment::startOfWeek(QDate day) const
{
    return day.addDays(-daysIntoWeek(day));
}

QDate CalendarEnvironment::firstWeekStart(int year) const
{
    const QDate first(year, 1, 1, m_calendar);
    const QDate start = startOfWeek(first);
    // With weeks from Monday, a 1 January on Thursday leaves 4 days, so its week is week 1; on
    // Friday it leaves 3, and week 1 starts the Monday after.
    const int daysInNewYear = 7 - int(start.daysTo(first));
    return daysInNewYear >= minimumDaysInFirstWeek() ? start : start.addDays(7);
}

int CalendarEnvironment::weekOfYear(QDate day) const
{
    const int year = day.year(m_calendar);
    // Tries the next year first, then the day's own, then the one before: Friday 1 January 2021 in
    // Monday weeks lies before 4 January, so it counts from 30 December 2019 and gives 368 / 7 + 1
    // = 53.
    QDate weekOne = firstWeekStart(year + 1);
    if (day < weekOne) {
        weekOne = firstWeekStart(year);
        if (day < weekOne)
            weekOne = firstWeekStart(year - 1);
    }
    return int(weekOne.daysTo(day) / 7) + 1;
}

QDate CalendarEnvironment::firstOfMonth(QDate day) const
{
    return QDate(day.year(m_calendar), day.month(m_calendar), 1, m_calendar);
}

int CalendarEnvironment::daysInMonth(QDate day) const
{
    return day.daysInMonth(m_calendar);
}
