#pragma once

#include "CalendarEnvironment.h"

// The calendar rules the tests fix: a zone with daylight saving, a clock that stands still,
// and a Sunday-first (en_US) or Monday-first (de_DE) locale.
inline const QByteArray kBerlin = "Europe/Berlin";
inline const QByteArray kNewYork = "America/New_York";

inline CalendarEnvironment testEnvironment(const char* locale = "en_US",
                                           const QByteArray& zone = kBerlin, QDateTime now = {})
{
    const QTimeZone timeZone(zone);
    if (!now.isValid())
        now = QDateTime(QDate(2014, 12, 17), QTime(10, 0), timeZone);
    return CalendarEnvironment([now] { return now; }, timeZone,
                               QLocale(QString::fromLatin1(locale)));
}

inline QDateTime at(const CalendarEnvironment& environment, int year, int month, int day,
                    int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), environment.timeZone());
}
