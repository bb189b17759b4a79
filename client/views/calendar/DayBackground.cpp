/*
 * Picks a column's colour in two steps: the day is first classed as a shade, then the shade
 * becomes a fixed colour.
 */
#include "DayBackground.h"

#include "CalendarViewMode.h"

DayBackground::Shade DayBackground::shadeOf(QDate day, int viewMode,
                                            const CalendarEnvironment& environment)
{
    const bool marksToday =
        viewMode == CalendarViewMode::Week || viewMode == CalendarViewMode::Month;
    // Tested before the weekday, so a today that falls on a day off still stands out.
    if (marksToday && day == environment.today())
        return Shade::Today;
    const int weekday = environment.weekdayNumber(day);
    if (weekday == 6 || weekday == 7)
        return Shade::DayOff;
    // Numbers 1, 3 and 5 take the odd shade, 2 and 4 the even one.
    return weekday % 2 == 1 ? Shade::OddWorkingDay : Shade::EvenWorkingDay;
}

QColor DayBackground::colorOf(Shade shade)
{
    switch (shade) {
    case Shade::EvenWorkingDay:
        return QColor::fromRgbF(1, 1, 1);
    case Shade::OddWorkingDay:
        return QColor::fromRgbF(0.97f, 0.99f, 1.0f);
    case Shade::DayOff:
        return QColor::fromRgbF(0.8f, 0.9f, 1.0f);
    case Shade::Today:
        return QColor::fromRgbF(1.0f, 0.5f, 0.6f);
    }
    return {};
}
