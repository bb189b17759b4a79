#pragma once

#include "SidebarItem.h"
#include "SidebarSelection.h"
#include "SidebarTaskQuery.h"
#include "TaskCalendar.h"
#include "TaskListController.h"
#include "User.h"
#include "ZeltoDocument.h"

// Fills a task list for one sidebar row as the sidebar does when the row is selected, the list
// shown; `sortingMode` is the one the user chose, for a row that sets none.
inline void fillForSidebarRow(TaskListController& controller, const SidebarItem& row,
                              const ZeltoDocument& document, const User& account,
                              const TaskCalendar& calendar, int sortingMode)
{
    const SidebarTaskQuery query(document, account, calendar);
    const SidebarSelection selection = SidebarSelection::of(&row, query, account, document, true);
    controller.setShowDoneTasks(selection.showDoneTasks.value_or(true));
    controller.setUseSeparator(selection.useSeparator.value_or(true));
    controller.setTaskList(selection.tasks.value_or(QList<ZeltoTask*>()));
    controller.setTaskSortingMode(selection.taskSortingMode.value_or(sortingMode));
}
