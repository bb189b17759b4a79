#pragma once

#include <QString>

// What the window does when a received command changed the local document.
class ReceivedEffectView
{
public:
    virtual ~ReceivedEffectView() = default;

    virtual void rebuildSidebar() = 0;
    // The calendar's boxes are built again and the task selection is set again (edit locks).
    virtual void refreshTaskList() = 0;
    // The task's rows and the calendar grid redraw.
    virtual void redrawTask(quint64 taskID) = 0;
    // The running task edit takes the document again.
    virtual void refreshTaskEditor() = 0;

    virtual void showActivity(const QString& text) = 0;
    virtual void hideActivity() = 0;

    // The task whose information palette is the inspector area's view; 0 for none.
    virtual quint64 shownInfoTaskID() const = 0;
    // The palette shows the task again and sizes its sections.
    virtual void refreshInfo(quint64 taskID) = 0;
    // The unread-comment badge is counted again.
    virtual void updateCommentStatus() = 0;

    // Selects the task's row and starts editing it, when the displayed list holds it.
    virtual void openEditorOnTask(quint64 taskID) = 0;
};
