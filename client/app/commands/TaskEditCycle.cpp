/*
 * Holds one edit by the task's identifier, 0 meaning none, and looks the task up at each use, so a
 * deleted task gives null and not a dangling pointer. The form stored at the start, or by the last
 * received update, is what the final update is judged against.
 */
#include "TaskEditCycle.h"

#include "DictionaryValues.h"
#include "TaskCommandSender.h"
#include "ZeltoDocument.h"

#include <utility>

ZeltoTask* TaskEditCycle::editedTask() const
{
    return m_editedTaskID ? m_sender.document().taskForID(m_editedTaskID) : nullptr;
}

void TaskEditCycle::serverTaskChanged(const QVariantMap& form)
{
    if (isEditing() && DictionaryValues::readUInt64(form, QStringLiteral("ID")) == m_editedTaskID)
        m_serverForm = form;
}

bool TaskEditCycle::start(ZeltoTask& task, Origin origin)
{
    if (isEditing() || ClientCommandRights::isLocked(task))
        return false;
    if (origin == Origin::User && !m_sender.rule().mayEdit(task))
        return false;
    if (!m_sender.lockTask(task))
        return false;
    // Set only after the lock went out, so a refusal leaves no half-begun edit.
    m_editedTaskID = task.ID();
    m_serverForm = task.toDictionnary();
    return true;
}

ZeltoTask* TaskEditCycle::end()
{
    ZeltoTask* task = editedTask();
    // Cleared before sending, so the cycle is already free if the send leads back here.
    const quint64 taskID = std::exchange(m_editedTaskID, 0);
    if (task)
        m_sender.sendTaskAndUnlock(*task, m_serverForm);
    else
        m_sender.forgetLock(taskID); // another member deleted it: nothing to send or unlock
    return task;
}
