/*
 * Turns the selected sidebar row into one SidebarSelection value and applies nothing itself; the
 * caller carries the result out. The task list comes from SidebarTaskQuery, the permissions from
 * the account, and the row's tag decides the rest. Fields left unset keep what the window already
 * shows.
 */
#include "SidebarSelection.h"

#include "SidebarItem.h"
#include "SidebarTaskQuery.h"
#include "TaskListController.h"
#include "User.h"
#include "ZeltoDocument.h"

SidebarSelection SidebarSelection::of(const SidebarItem* selected, const SidebarTaskQuery& query,
                                      const User& account, const ZeltoDocument& document,
                                      bool listShown)
{
    SidebarSelection result;
    if (!selected) {
        result.sortControlVisible = false;
        return result;
    }
    // A header carries no tasks: only deselectAll is set, and the sort control keeps its default
    // of visible.
    if (!selected->isItem()) {
        result.deselectAll = true;
        return result;
    }
    result.tasks = query.tasksFor(*selected);
    result.useSeparator = true;
    // Set to false rather than left unset, so that done tasks shown for an earlier row are hidden
    // again. The done tasks are still in `tasks`.
    result.showDoneTasks = false;
    switch (selected->tag) {
    case SidebarItem::Categories: {
        result.addTaskEnabled = account.canAddTask() && listShown;
        // The document's uncategorized group is a category object too, but can be neither deleted
        // nor edited here, whatever the account's rights.
        const bool real = selected->category && selected->category != document.uncategorizedTasks();
        result.deleteCategoryVisible = account.canDeleteCategory() && real;
        result.editCategoryVisible = account.canEditCategory() && real;
        break;
    }
    case SidebarItem::Team:
        result.addTaskEnabled = account.canAddTask() && listShown;
        break;
    case SidebarItem::Tags:
        result.showDoneTasks = true;
        break;
    case SidebarItem::Focus:
        if (selected->type == SidebarItem::Completed)
            result.showDoneTasks = true;
        if (selected->type == SidebarItem::Priorities) {
            result.useSeparator = false;
            result.taskSortingMode = TaskListController::ByPriority;
            result.sortControlVisible = false;
        }
        break;
    default:
        break;
    }
    return result;
}
