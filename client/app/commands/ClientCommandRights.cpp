/*
 * Answers whether the account may change a task, first by the local lock and ownership rule, then
 * by the same CommandRights check for a whole command. The account's member is looked up once, at
 * construction, so an object made before the members changed keeps the old answer.
 */
#include "ClientCommandRights.h"

#include "TaskEditRule.h"

#include "ClientAppLogging.h"
#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "User.h"
#include "ZeltoDocument.h"

namespace {

quint64 memberOf(const User& account, const ZeltoDocument& document)
{
    const ZeltoUser* member = document.userForEmail(account.email());
    return member ? member->ID() : 0;
}

} // namespace

// The initializers run in the order of the declarations in the class: m_ownMember has to stay
// declared before m_rights, which receives its value.
ClientCommandRights::ClientCommandRights(const User& account, const ZeltoDocument& document,
                                         const QList<quint64>& heldLocks)
    : m_account(account), m_document(document), m_heldLocks(heldLocks),
      m_ownMember(memberOf(account, document)), m_rights(account, document, m_ownMember, heldLocks)
{}

bool ClientCommandRights::has(const QString& right) const
{
    return m_rights.has(right);
}

bool ClientCommandRights::isLocked(const ZeltoTask& task)
{
    return TaskEditRule::isLocked(task);
}

bool ClientCommandRights::isForeign(const ZeltoTask& task) const
{
    return TaskEditRule::isForeign(task, m_account, m_document);
}

bool ClientCommandRights::mayEdit(const ZeltoTask& task) const
{
    return !isLocked(task) && !isForeign(task);
}

bool ClientCommandRights::mayDelete(const ZeltoTask& task) const
{
    return mayEdit(task) && has(kUserRightsCanDeleteTask);
}

namespace {

// Turns a refusal reason into a yes or no; the reason goes to the log only.
bool accepted(const std::optional<QString>& refusal, const QString& command)
{
    if (refusal)
        qCInfo(lcClientApp).noquote() << "Not sending" << command << "since" << *refusal;
    return !refusal;
}

} // namespace

bool ClientCommandRights::serverAccepts(const QString& command, const QVariant& object) const
{
    return accepted(m_rights.refusal(command, object), command);
}

bool ClientCommandRights::serverAcceptsUpdate(const QVariantMap& form,
                                              const QVariantMap& serverForm) const
{
    // The rights look at the stored task only, so a document holding just that task will do.
    ZeltoDocument asOnServer;
    asOnServer._addTask(ZeltoTask::initFromDictionnary(serverForm));
    // Uses the member ID found in the real document, since asOnServer holds no members to look it
    // up in. The local document would not do, as its task already carries the edit being judged.
    const CommandRights rights(m_account, asOnServer, m_ownMember, m_heldLocks);
    return accepted(rights.refusal(kZDZeltoProtocol_UpdateTask, form), kZDZeltoProtocol_UpdateTask);
}
