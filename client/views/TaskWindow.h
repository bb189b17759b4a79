#pragma once

#include <QString>

// What the main window does for the task commands: its lists, its status line and its badge.
class TaskWindow
{
public:
    virtual ~TaskWindow() = default;
    virtual void rebuildSidebar() = 0;
    // The calendar's boxes are built again and the task selection is set again (edit locks).
    virtual void refreshTaskList() = 0;
    // The task's rows and the calendar grid redraw.
    virtual void redrawTask(quint64 taskID) = 0;
    virtual void showActivity(const QString& text) = 0;
    virtual void hideActivity() = 0;
    virtual void updateCommentStatus() = 0;
    // Selects the task's row when the displayed list holds it; false when it does not.
    virtual bool selectTaskRow(quint64 taskID) = 0;
};
