#pragma once

#include <QDateTime>

class CalendarObject;
class CalendarView;

// What the user does in the calendar grid. Every operation is optional: the defaults do
// nothing, and every box may be moved.
class CalendarViewDelegate
{
public:
    virtual ~CalendarViewDelegate() = default;

    virtual void calendarViewDidEnteredObject(CalendarView& view, CalendarObject& object)
    {
        Q_UNUSED(view)
        Q_UNUSED(object)
    }
    virtual void calendarViewDidExiteddObject(CalendarView& view, CalendarObject& object)
    {
        Q_UNUSED(view)
        Q_UNUSED(object)
    }
    // A single click, on a box or on empty grid (none).
    virtual void calendarViewDidClickObject(CalendarView& view, CalendarObject* object)
    {
        Q_UNUSED(view)
        Q_UNUSED(object)
    }
    virtual void calendarViewDidDoubleClickObject(CalendarView& view, CalendarObject& object)
    {
        Q_UNUSED(view)
        Q_UNUSED(object)
    }
    virtual bool calendarViewWantsToMoveObject(CalendarView& view, CalendarObject& object)
    {
        Q_UNUSED(view)
        Q_UNUSED(object)
        return true;
    }
    // The first movement of a drag.
    virtual void calendarViewStartMovingObject(CalendarView& view, CalendarObject& object)
    {
        Q_UNUSED(view)
        Q_UNUSED(object)
    }
    // The end of every drag that started: the new date, or the box's own date when it went
    // back to its day or the drag was broken off.
    virtual void calendarViewMoveObjectToDate(CalendarView& view, CalendarObject& object,
                                              const QDateTime& date)
    {
        Q_UNUSED(view)
        Q_UNUSED(object)
        Q_UNUSED(date)
    }
};
