#pragma once

#include <QList>

#include <optional>

class SidebarTaskQuery;
class User;
class ZeltoDocument;
class ZeltoTask;
struct SidebarItem;

// What selecting a sidebar row does to the task list, the calendar and the window's controls.
// The sidebar applies it in this order: show-done, sections, the list, the calendar, and the
// sorting mode last.
struct SidebarSelection
{
    // None: the list and the calendar get nothing (nil).
    std::optional<QList<ZeltoTask*>> tasks;
    // None: left as they are.
    std::optional<bool> showDoneTasks;
    std::optional<bool> useSeparator;
    std::optional<int> taskSortingMode;
    // A header selected by program: the view deselects every row.
    bool deselectAll = false;
    bool sortControlVisible = true;
    bool addTaskEnabled = false;
    bool deleteCategoryVisible = false;
    bool editCategoryVisible = false;

    // `selected` is none when no row is selected; `listShown` says the task list, not the
    // calendar, is in the task area.
    static SidebarSelection of(const SidebarItem* selected, const SidebarTaskQuery& query,
                               const User& account, const ZeltoDocument& document, bool listShown);
};
