/*
 * Decides whether tasks dragged onto a sidebar row may move there, and which of them a drop would
 * take. Both public questions first check the target and then put each identifier through the same
 * test, which looks up the task, applies the edit rule and tries the resulting update against the
 * command rights. They differ in strictness: hovering needs every task to qualify, while the drop
 * picks out those that do. Nothing is changed here; the moves are left to the caller.
 */
#include "TaskDropRule.h"

#include "CommandRights.h"
#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "SidebarItem.h"
#include "TaskEditRule.h"
#include "User.h"
#include "ZeltoDocument.h"

using namespace DictionaryValues;

TaskDropRule::TaskDropRule(const ZeltoDocument& document, const User& account,
                           const QList<quint64>& heldLocks)
    : m_document(document), m_account(account), m_heldLocks(heldLocks)
{}

// A true result guarantees a non-null category or member, which formAfterMove and validate
// dereference without a further check. The uncategorized category is refused as a target.
bool TaskDropRule::fitsTarget(const SidebarItem* target, const ZeltoDocument& document)
{
    if (!target || !target->isItem())
        return false;
    if (target->tag == SidebarItem::Categories)
        return target->category && target->category != document.uncategorizedTasks();
    return target->tag == SidebarItem::Team && target->member;
}

// Builds the update as it would be after the move, leaving the task itself unchanged. The new
// value replaces the whole list: a task of members 3 and 7 dropped on member 9 gets users [9].
QVariantMap TaskDropRule::formAfterMove(const ZeltoTask& task, const SidebarItem& target) const
{
    QVariantMap form = task.toDictionnary();
    if (target.category)
        form.insert(QStringLiteral("categories"), QVariantList{target.category->ID()});
    else
        form.insert(QStringLiteral("users"), QVariantList{target.member->ID()});
    return form;
}

ZeltoTask* TaskDropRule::movable(const QVariant& identifier, const SidebarItem& target) const
{
    // Drag data is not taken at its word: a value that is not a number counts as an unknown task.
    ZeltoTask* task = isNumber(identifier) ? m_document.taskForID(toUInt64(identifier)) : nullptr;
    if (!task || !TaskEditRule::mayEdit(*task, m_account, m_document))
        return nullptr;
    // The server refuses a move between categories or members without the assignment right.
    const ZeltoUser* member = m_document.userForEmail(m_account.email());
    // An account without a matching member is judged with member ID 0.
    const CommandRights rights(m_account, m_document, member ? member->ID() : 0, m_heldLocks);
    if (rights.refusal(kZDZeltoProtocol_UpdateTask, formAfterMove(*task, target)))
        return nullptr;
    return task;
}

// All or nothing: one task that may not move, or that the target already holds, refuses the whole
// drag. An empty list of identifiers passes, since nothing in it fails.
bool TaskDropRule::validate(const Dragged& dragged, const SidebarItem* target) const
{
    if (!dragged || !fitsTarget(target, m_document))
        return false;
    const QList<quint64>& held =
        target->category ? target->category->tasks() : target->member->tasks();
    for (const QVariant& identifier : *dragged) {
        const ZeltoTask* task = movable(identifier, *target);
        if (!task || held.contains(task->ID()))
            return false;
    }
    return true;
}

// Takes what it can where validate would refuse: with 4 movable and 5 unknown, validate says false
// and this returns only task 4. It also does not leave out a task that the target already holds.
std::optional<QList<ZeltoTask*>> TaskDropRule::movableTasks(const Dragged& dragged,
                                                            const SidebarItem* target) const
{
    if (!dragged || !fitsTarget(target, m_document))
        return std::nullopt;
    // May stay empty when no task qualifies, which is distinct from none, the answer for an
    // unsuitable pasteboard or target.
    QList<ZeltoTask*> tasks;
    for (const QVariant& identifier : *dragged) {
        if (ZeltoTask* task = movable(identifier, *target))
            tasks.append(task);
    }
    return tasks;
}
