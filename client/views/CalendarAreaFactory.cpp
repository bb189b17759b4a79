#include "CalendarAreaFactory.h"

#include "TaskCalendarArea.h"

std::unique_ptr<CalendarArea> CalendarAreaFactory::createCalendar(MainWindowHost& host)
{
    return std::make_unique<TaskCalendarArea>(host);
}
