/*
 * Decides whether the account may change a task, at two levels. The quick checks use the task's
 * edited flag and the member's own task list; the server checks ask CommandRights about a whole
 * command and log the reason for a refusal. The member is looked up by email once, in the
 * constructor, and its ID serves all later answers.
 */
#include "TaskEditRule.h"

#include "ClientAppLogging.h"
#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "User.h"
#include "ZeltoDocument.h"

namespace {

// Gives 0 when no member of the document has the account's email.
quint64 memberOf(const User& account, const ZeltoDocument& document)
{
    const ZeltoUser* member = document.userForEmail(account.email());
    return member ? member->ID() : 0;
}

} // namespace

// m_rights is built from m_ownMember, so the class must declare m_ownMember before it.
TaskEditRule::TaskEditRule(const User& account, const ZeltoDocument& document,
                           const QList<quint64>& heldLocks)
    : m_account(account), m_document(document), m_heldLocks(heldLocks),
      m_ownMember(memberOf(account, document)), m_rights(account, document, m_ownMember, heldLocks)
{}

bool TaskEditRule::has(const QString& right) const
{
    return m_rights.has(right);
}

// Looks at the flag alone, not at who holds the lock: a flagged task counts as locked even if its
// ID is in m_heldLocks.
bool TaskEditRule::isLocked(const ZeltoTask& task)
{
    return DictionaryValues::readBool(task.attributes(), kZeltoTaskEditedAttribute);
}

bool TaskEditRule::isForeign(const ZeltoTask& task) const
{
    if (m_account.isAdmin() || m_account.canEditAllTask())
        return false;
    const ZeltoUser* member = m_document.userForID(m_ownMember);
    // An account without a member in the document finds every task foreign, unless the admin or
    // edit-all right has already let it through.
    return !member || !member->tasks().contains(task.ID());
}

bool TaskEditRule::mayEdit(const ZeltoTask& task) const
{
    return !isLocked(task) && !isForeign(task);
}

bool TaskEditRule::mayDelete(const ZeltoTask& task) const
{
    return mayEdit(task) && has(kUserRightsCanDeleteTask);
}

namespace {

bool accepted(const std::optional<QString>& refusal, const QString& command)
{
    if (refusal)
        qCInfo(lcClientApp).noquote() << "Not sending" << command << "since" << *refusal;
    return !refusal;
}

} // namespace

bool TaskEditRule::serverAccepts(const QString& command, const QVariant& object) const
{
    return accepted(m_rights.refusal(command, object), command);
}

bool TaskEditRule::serverAcceptsUpdate(const QVariantMap& form, const QVariantMap& serverForm) const
{
    // The rights look at the stored task only, so a document holding just that task will do.
    ZeltoDocument asOnServer;
    // m_rights judges by the local document, so separate rights are built on the server's form of
    // the task. The member ID still comes from the local document, as this one holds no users.
    asOnServer._addTask(ZeltoTask::initFromDictionnary(serverForm));
    const CommandRights rights(m_account, asOnServer, m_ownMember, m_heldLocks);
    return accepted(rights.refusal(kZDZeltoProtocol_UpdateTask, form), kZDZeltoProtocol_UpdateTask);
}
