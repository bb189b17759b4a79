#pragma once

#include "CalendarEnvironment.h"

#include <QColor>

// The colour of a day column: today stands out in a week or a month; otherwise working days
// alternate two shades by weekday number and Friday and Saturday are days off.
class DayBackground
{
public:
    enum class Shade
    {
        EvenWorkingDay,
        OddWorkingDay,
        DayOff,
        Today,
    };

    static Shade shadeOf(QDate day, int viewMode, const CalendarEnvironment& environment);
    static QColor colorOf(Shade shade);
};
