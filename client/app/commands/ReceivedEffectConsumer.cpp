/*
 * Turns the effect of one applied command into view calls in a fixed order: removals, the running
 * edit, row redraws, read marks, the palette, and last the delayed opening of the editor. Between
 * calls it keeps just the sender and the handle of that pending opening.
 */
#include "ReceivedEffectConsumer.h"

#include "ReceivedCommandApplier.h"
#include "ReceivedEffectView.h"
#include "TaskCommandSender.h"

ReceivedEffectConsumer::ReceivedEffectConsumer(ReceivedEffectView& view, CallScheduler& scheduler)
    : m_view(view), m_scheduler(scheduler)
{}

ReceivedEffectConsumer::~ReceivedEffectConsumer()
{
    // The pending call captures this, so it must not fire once the consumer is gone.
    m_scheduler.cancel(m_pendingEditor);
}

void ReceivedEffectConsumer::consume(const ReceivedCommandEffect& effect)
{
    const quint64 taskID = effect.changedTaskID;
    // First: nothing below may find a window still on what went.
    if (effect.removedTaskID != 0)
        m_view.taskRemoved(effect.removedTaskID);
    if (effect.removedCategoryID != 0)
        m_view.categoryRemoved(effect.removedCategoryID);
    if (effect.refreshTaskEditor)
        m_view.refreshTaskEditor();
    if ((effect.taskDidUpdate || effect.commentAdded) && taskID != 0)
        m_view.redrawTask(taskID);

    const bool shown = taskID != 0 && m_view.shownInfoTaskID() == taskID;
    if (effect.commentAdded && shown && m_sender) {
        // Marking comes before the count, so that the badge can take the new read date into
        // account.
        m_sender->markCommentsRead(taskID);
        m_view.updateCommentStatus();
    }
    if ((effect.taskDidUpdate || effect.commentAdded) && shown)
        m_view.refreshInfo(taskID);

    if (effect.openEditorOnTaskID != 0) {
        const quint64 newTask = effect.openEditorOnTaskID;
        // A second new task within the delay replaces the first: the editor opens on the later one
        // alone.
        m_scheduler.cancel(m_pendingEditor);
        m_pendingEditor = m_scheduler.callLater(kOpenEditorDelayMs, [this, newTask] {
            m_pendingEditor = 0;
            m_view.openEditorOnTask(newTask);
        });
    }
}
