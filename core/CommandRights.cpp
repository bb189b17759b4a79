/*
 * Judges a user command against the sender's rights and the document as it stands, and returns a
 * reason for refusal or none. refusal picks the rule by command name: category commands need one
 * right, while task commands also look at whose task it is. New tasks and updates have their own
 * methods, since their payload decides which rights are needed. Nothing here changes the document.
 */
#include "CommandRights.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QSet>

using namespace DictionaryValues;

namespace {

QSet<quint64> asSet(const QList<quint64>& identifiers)
{
    return QSet<quint64>(identifiers.begin(), identifiers.end());
}

} // namespace

// The account, document and lock list are held by reference, so all three must outlive this
// object.
CommandRights::CommandRights(const User& account, const ZeltoDocument& document,
                             quint64 senderMember, const QList<quint64>& lockedTasks)
    : m_account(account), m_document(document), m_senderMember(senderMember),
      m_lockedTasks(lockedTasks)
{}

bool CommandRights::has(const QString& right) const
{
    return m_account.isAdmin() || readBool(m_account.rights(), right);
}

bool CommandRights::mayEdit(const ZeltoTask& task) const
{
    if (has(kUserRightsCanEditAllTask))
        return true;
    // A missing creation attribute reads as 0, so without this test a sender with no member would
    // pass as the creator of such a task.
    if (m_senderMember == 0)
        return false;
    // The creator counts as an owner: a new task has no member until its creator's first
    // update assigns one.
    return task.users().contains(m_senderMember) ||
           readUInt64(task.attributes(), kZeltoTaskCreationUserAttribute) == m_senderMember;
}

// The result is the reverse of has(): no value means the right is held, a text says which one is
// missing.
std::optional<QString> CommandRights::lacking(const QString& right) const
{
    if (has(right))
        return std::nullopt;
    return QStringLiteral("the account lacks %1").arg(right);
}

const ZeltoTask* CommandRights::taskOf(const QVariant& identifier) const
{
    // Text would convert to 0 and be looked up as task 0, hence the number test. Callers must
    // handle null.
    return isNumber(identifier) ? m_document.taskForID(toUInt64(identifier)) : nullptr;
}

std::optional<QString> CommandRights::refusal(const QString& command, const QVariant& object) const
{
    const QString notOwn = QStringLiteral("the task is not the sender's");
    if (command == kZDZeltoProtocol_AddCategory)
        return lacking(kUserRightsCanCreateCategory);
    if (command == kZDZeltoProtocol_DeleteCategory)
        return lacking(kUserRightsCanDeleteCategory);
    if (command == kZDZeltoProtocol_UpdateCategory ||
        command == kZDZeltoProtocol_EndCategoryEditing ||
        command == kZDZeltoProtocol_StartCategoryEditing)
        return lacking(kUserRightsCanEditCategory);
    if (command == kZDZeltoProtocol_AddTasks)
        return refusalOfNewTasks(object);
    if (command == kZDZeltoProtocol_UpdateTask)
        return refusalOfUpdate(object);
    // Deleting needs both the right and a task the sender may edit; the missing right is reported
    // first.
    if (command == kZDZeltoProtocol_DeleteTask) {
        // An identifier that names no task is relayed: there is nothing to protect.
        const ZeltoTask* task = taskOf(object);
        if (!task)
            return std::nullopt;
        if (std::optional<QString> reason = lacking(kUserRightsCanDeleteTask))
            return reason;
        return mayEdit(*task) ? std::nullopt : std::optional<QString>(notOwn);
    }
    if (command == kZDZeltoProtocol_StartTaskEditing) {
        const ZeltoTask* task = taskOf(object);
        return !task || mayEdit(*task) ? std::nullopt : std::optional<QString>(notOwn);
    }
    if (command == kZDZeltoProtocol_EndTaskEditing) {
        const ZeltoTask* task = taskOf(toMap(object).value(QStringLiteral("ID")));
        // The locker may always end its own edit, even one that made the task another's.
        if (!task || mayEdit(*task) || m_lockedTasks.contains(task->ID()))
            return std::nullopt;
        return notOwn;
    }
    // Commands not named above need no right.
    return std::nullopt;
}

std::optional<QString> CommandRights::refusalOfNewTasks(const QVariant& object) const
{
    if (std::optional<QString> reason = lacking(kUserRightsCanAddTask))
        return reason;
    // A new task may name the category it is made in; giving it members is an assignment.
    for (const QVariant& entry : toList(object)) {
        if (!toList(toMap(entry).value(QStringLiteral("users"))).isEmpty())
            return lacking(kUserRightsCanAssignTask);
    }
    return std::nullopt;
}

std::optional<QString> CommandRights::refusalOfUpdate(const QVariant& object) const
{
    if (object.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const std::unique_ptr<ZeltoTask> updated = ZeltoTask::initFromDictionnary(object.toMap());
    const ZeltoTask* stored = m_document.taskForID(updated->ID());
    if (!stored)
        return std::nullopt;
    // A task locked by this connection can still be updated after it stopped being the sender's,
    // matching the rule for ending an edit.
    if (!mayEdit(*stored) && !m_lockedTasks.contains(stored->ID()))
        return QStringLiteral("the task is not the sender's");

    // Compared as sets, so order and repeats are no change: [3, 5] equals [5, 3, 3].
    const bool categoriesChange = asSet(updated->categories()) != asSet(stored->categories());
    const bool membersChange = asSet(updated->users()) != asSet(stored->users());
    // Edits that leave categories and members alone need no further right.
    if (!categoriesChange && !membersChange)
        return std::nullopt;
    // The creator's first update gives a new task its one member (the creation's assignment).
    const bool creationAssignment =
        !categoriesChange && stored->users().isEmpty() && asSet(updated->users()).size() == 1 &&
        m_senderMember != 0 &&
        readUInt64(stored->attributes(), kZeltoTaskCreationUserAttribute) == m_senderMember;
    // Example: member 7 created a task that has no users. An update from 7 with users [7] passes
    // without the assignment right; [7, 9], or a changed category, needs it.
    return creationAssignment ? std::nullopt : lacking(kUserRightsCanAssignTask);
}
