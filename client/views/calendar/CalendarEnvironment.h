#pragma once

#include <QCalendar>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <functional>

// The rules the calendar works by: the clock, the calendar, the time zone and the locale. The
// views take one, so that tests can fix each of them. Days are calendar days of the zone, never
// fixed numbers of seconds, so a daylight-saving change moves nothing to the wrong day.
class CalendarEnvironment
{
public:
    using Clock = std::function<QDateTime()>;

    // The system's clock, time zone and locale, and the Gregorian calendar.
    CalendarEnvironment();
    CalendarEnvironment(Clock clock, QTimeZone timeZone, QLocale locale,
                        QCalendar calendar = QCalendar());

    QDateTime now() const;
    QDate today() const { return dayOf(now()); }

    // The day a moment falls on in the zone.
    QDate dayOf(const QDateTime& moment) const;
    // The first moment of the day in the zone (00:00, or the end of a gap that skips it).
    QDateTime startOfDay(QDate day) const;
    // The moment's wall-clock time of day on another day. A time the day skips moves on by the
    // length of the gap.
    QDateTime atTimeOfDay(QDate day, const QDateTime& moment) const;

    // Sunday = 1 ... Saturday = 7, so 6 and 7 are Friday and Saturday.
    int weekdayNumber(QDate day) const;
    Qt::DayOfWeek firstDayOfWeek() const { return m_locale.firstDayOfWeek(); }
    // Days of the first week that must lie in the new year: 4 where weeks start on Monday (the
    // ISO rule of the European locales), else 1 (the week of 1 January is week 1).
    int minimumDaysInFirstWeek() const;
    // The start of the locale's week that holds the day.
    QDate startOfWeek(QDate day) const;
    // Days from the start of the locale's week: 0 to 6.
    int daysIntoWeek(QDate day) const;
    // The week of the year by the locale's first weekday and first-week rule; the last days
    // of December may lie in week 1 of the next year.
    int weekOfYear(QDate day) const;

    QDate firstOfMonth(QDate day) const;
    int daysInMonth(QDate day) const;
    int dayOfMonth(QDate day) const { return day.day(m_calendar); }

    const QTimeZone& timeZone() const { return m_timeZone; }
    const QLocale& locale() const { return m_locale; }
    const QCalendar& calendar() const { return m_calendar; }

private:
    QDate firstWeekStart(int year) const;

    Clock m_clock;
    QTimeZone m_timeZone;
    QLocale m_locale;
    QCalendar m_calendar;
};
