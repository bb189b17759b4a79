/*
 * Decides from plain inputs what is shown and enabled, without touching a widget or keeping state,
 * so the same arguments give the same answer as long as the account and document do not change.
 * Null accounts and tasks yield the all-false defaults.
 */
#include "ToolbarRules.h"

#include "TaskEditRule.h"
#include "User.h"

namespace ToolbarRules {

namespace {

void keepOrInsert(QStringList& items, const QString& identifier, bool wanted, int index)
{
    const bool present = items.contains(identifier);
    if (!wanted && present)
        items.removeAll(identifier);
    else if (wanted && !present)
        items.insert(qMin<qsizetype>(index, items.size()), identifier);
}

} // namespace

QStringList itemsForRights(QStringList items, bool canAddTask, bool canDeleteTask)
{
    // The order matters. From a, b, c, d with both rights, add goes to 3 and delete to 4: a, b, c,
    // add, delete, d. Inserting delete first would give a, b, c, add, d, delete.
    keepOrInsert(items, kAddTaskItem, canAddTask, kAddTaskIndex);
    keepOrInsert(items, kDeleteTaskItem, canDeleteTask, kDeleteTaskIndex);
    return items;
}

SelectionState forSelectedTask(const ZeltoTask* task, const User& account,
                               const ZeltoDocument& document)
{
    if (!task)
        return {};
    return {TaskEditRule::mayEdit(*task, account, document),
            TaskEditRule::mayDelete(*task, account, document)};
}

MenuVisibility menusFor(const User* account)
{
    if (!account)
        return {};
    return {account->isAdmin(), account->canCreateCategory(), account->canAddTask()};
}

bool addTaskEnabled(const User& account, bool categoryOrMemberSelected, bool calendarShown,
                    bool editingTask)
{
    return account.canAddTask() && categoryOrMemberSelected && !calendarShown && !editingTask;
}

bool menuItemEnabled(MenuItem item, bool connected, bool taskSelected, bool categorySelected)
{
    switch (item) {
    case MenuItem::ImportPackage:
        return connected;
    case MenuItem::ExportPackage:
        return connected && categorySelected;
    // Needs only a selected task; the connection plays no part in this item.
    case MenuItem::EditTask:
        return taskSelected;
    case MenuItem::Other:
        break;
    }
    return true;
}

} // namespace ToolbarRules
