/*
 * Carries out a received command's effect on the view, step by step in a fixed order. Two steps
 * wait on the scheduler: hiding the activity line and opening the editor. Each has a handle that
 * is 0 while nothing waits; its callback resets it first, so a later cancel never names a call
 * that has already run.
 */
#include "ReceivedEffectConsumer.h"

#include "DesktopNotifier.h"
#include "ReceivedCommandApplier.h"
#include "ReceivedEffectView.h"
#include "TaskCommandSender.h"

const QString ReceivedEffectConsumer::kNotificationTitle = QStringLiteral("Zelto");

ReceivedEffectConsumer::ReceivedEffectConsumer(ReceivedEffectView& view, DesktopNotifier& notifier,
                                               CallScheduler& scheduler,
                                               std::function<bool()> doNotShowEvents)
    : m_view(view), m_notifier(notifier), m_scheduler(scheduler),
      m_doNotShowEvents(std::move(doNotShowEvents))
{}

ReceivedEffectConsumer::~ReceivedEffectConsumer()
{
    // Both waiting callbacks capture this, so neither may run after the consumer is gone.
    m_scheduler.cancel(m_pendingHide);
    m_scheduler.cancel(m_pendingEditor);
}

void ReceivedEffectConsumer::consume(const ReceivedCommandEffect& effect)
{
    const quint64 taskID = effect.changedTaskID;
    if (effect.rebuildSidebar)
        m_view.rebuildSidebar();
    if (effect.refreshTaskList)
        m_view.refreshTaskList();
    if (effect.refreshTaskEditor)
        m_view.refreshTaskEditor();
    if ((effect.taskDidUpdate || effect.commentAdded) && taskID != 0)
        m_view.redrawTask(taskID);

    // Zero means no task on both sides, so it is ruled out before comparing; otherwise an empty
    // palette would match an effect without a task.
    const bool shown = taskID != 0 && m_view.shownInfoTaskID() == taskID;
    if (effect.commentAdded && shown && m_sender)
        m_sender->markCommentsRead(taskID);
    if ((effect.taskDidUpdate || effect.commentAdded) && shown)
        m_view.refreshInfo(taskID);
    if (!effect.activityText.isEmpty())
        displayStatus(effect.activityText);
    if (effect.commentAdded)
        m_view.updateCommentStatus();

    if (effect.openEditorOnTaskID != 0) {
        // Copied because the effect may be gone when the call runs. A second new task within the
        // delay replaces the first, and only the later one opens.
        const quint64 newTask = effect.openEditorOnTaskID;
        m_scheduler.cancel(m_pendingEditor);
        m_pendingEditor = m_scheduler.callLater(kOpenEditorDelayMs, [this, newTask] {
            m_pendingEditor = 0;
            m_view.openEditorOnTask(newTask);
        });
    }
}

void ReceivedEffectConsumer::displayStatus(const QString& text)
{
    if (m_doNotShowEvents && m_doNotShowEvents())
        return;
    m_view.showActivity(text);
    // Without this an earlier text's hide would cut the new one short: texts at 0 and 2000 ms hide
    // at 5000, not 3000.
    m_scheduler.cancel(m_pendingHide);
    m_pendingHide = m_scheduler.callLater(kActivityLineMs, [this] {
        m_pendingHide = 0;
        m_view.hideActivity();
    });
    m_notifier.deliver(kNotificationTitle, text);
}
