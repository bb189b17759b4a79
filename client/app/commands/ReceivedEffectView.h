#pragma once

#include <QtGlobal>

// What the task views do when a received command changed the local document, besides what
// the dispatcher already did (sidebar, task selection, activity line, badge).
class ReceivedEffectView
{
public:
    virtual ~ReceivedEffectView() = default;

    // The task's rows and the calendar grid redraw.
    virtual void redrawTask(quint64 taskID) = 0;
    // The running task edit takes the document again.
    virtual void refreshTaskEditor() = 0;

    // The task whose information palette is the inspector area's view; 0 for none.
    virtual quint64 shownInfoTaskID() const = 0;
    // The palette shows the task again and sizes its sections.
    virtual void refreshInfo(quint64 taskID) = 0;
    // The unread-comment badge is counted again.
    virtual void updateCommentStatus() = 0;

    // Selects the task's row and starts editing it, when the displayed list holds it.
    virtual void openEditorOnTask(quint64 taskID) = 0;

    // The task left the document: its edit ends with nothing sent, its palette empties.
    virtual void taskRemoved(quint64 taskID) = 0;
    // The category left the document: a sheet about it closes.
    virtual void categoryRemoved(quint64 categoryID) = 0;
};
