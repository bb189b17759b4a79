#pragma once

#include <QDateTime>

class ZeltoTask;

// Where the calendar's moves go out: the task commands' sender of the logged-in session.
class CalendarMoveSender
{
public:
    virtual ~CalendarMoveSender() = default;
    // StartTaskEditing: the task is locked for the others while it is dragged.
    virtual void startMovingTask(const ZeltoTask& task) = 0;
    // The local task takes the date; UpdateTask and EndTaskEditing follow.
    virtual void moveTaskToDate(ZeltoTask& task, const QDateTime& date) = 0;
    // EndTaskEditing alone: the drag changed nothing.
    virtual void cancelMovingTask(const ZeltoTask& task) = 0;
};
