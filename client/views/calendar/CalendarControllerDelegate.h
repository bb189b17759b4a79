#pragma once

#include <QDateTime>

class CalendarController;
class TaskCalendarObject;
class User;
class ZeltoDocument;
class ZeltoTask;

// What the calendar asks of the main controller and tells it. The moves reach the server
// through it: StartTaskEditing when a drag starts, then either the new date (UpdateTask and
// EndTaskEditing) or, for a drag that changed nothing, EndTaskEditing alone. Every operation is
// optional.
class CalendarControllerDelegate
{
public:
    virtual ~CalendarControllerDelegate() = default;

    // A single click on a box, or on empty grid (none).
    virtual void calendarControllerDisplayInfoFor(CalendarController& controller,
                                                  TaskCalendarObject* box)
    {
        Q_UNUSED(controller)
        Q_UNUSED(box)
    }
    virtual void calendarControllerDisplayInspectorFor(CalendarController& controller,
                                                       TaskCalendarObject& box)
    {
        Q_UNUSED(controller)
        Q_UNUSED(box)
    }
    // The first movement of a drag: the task is to be locked for the others.
    virtual void calendarControllerStartMovingTask(CalendarController& controller, ZeltoTask& task)
    {
        Q_UNUSED(controller)
        Q_UNUSED(task)
    }
    // A drag ended on another day: the task takes the date, the lock ends.
    virtual void calendarControllerMoveTaskToDate(CalendarController& controller, ZeltoTask& task,
                                                  const QDateTime& date)
    {
        Q_UNUSED(controller)
        Q_UNUSED(task)
        Q_UNUSED(date)
    }
    // A drag ended where it began: only the lock ends.
    virtual void calendarControllerCancelMovingTask(CalendarController& controller, ZeltoTask& task)
    {
        Q_UNUSED(controller)
        Q_UNUSED(task)
    }

    // What the edit rule reads: the logged-in account and the local document (none while
    // disconnected), and the task this client's editor has open (0 for none).
    virtual const User* calendarAccount() const { return nullptr; }
    virtual ZeltoDocument* calendarDocument() const { return nullptr; }
    virtual quint64 calendarEditedTaskID() const { return 0; }
};
