#pragma once

#include "ShownTaskChange.h"

#include <QList>
#include <QWidget>

class ZeltoTask;

// The calendar pane (day, week and month views with their task boxes). Made by
// ClientAreaFactory; the window owns it.
class CalendarArea : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The tasks the calendar places, done ones included.
    virtual void setTasks(const QList<ZeltoTask*>& tasks) = 0;
    // After a received command: the boxes of just these tasks of the list last set follow
    // (0: the task leaves it).
    virtual void updateShownTasks(const QList<ShownTaskChange>& changes) { Q_UNUSED(changes) }
    // 0 day, 1 week, 2 month.
    virtual void setViewMode(int mode) = 0;
    // No task box selected any more.
    virtual void clearSelectedObject() = 0;
};
