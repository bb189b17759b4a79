/*
 * Answers whether an account may edit or delete a task, from the task's lock attribute and a
 * rights object built once in the constructor.
 */
#include "TaskEditRule.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "ZeltoDocument.h"

// m_rights is built from the other three members, so they must stay declared before it. An account
// without a member in the document is passed as ID 0.
TaskEditRule::TaskEditRule(const User& account, const ZeltoDocument& document, quint64 editedTaskID)
    : m_account(account), m_member(document.userForEmail(account.email())),
      m_lockedTasks(editedTaskID ? QList<quint64>{editedTaskID} : QList<quint64>{}),
      m_rights(m_account, document, m_member ? m_member->ID() : 0, m_lockedTasks)
{}

bool TaskEditRule::isLocked(const ZeltoTask& task)
{
    return DictionaryValues::readBool(task.attributes(), kZeltoTaskEditedAttribute);
}

bool TaskEditRule::mayDelete(const ZeltoTask& task) const
{
    return mayEdit(task) && m_rights.has(kUserRightsCanDeleteTask);
}
