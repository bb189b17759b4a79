#pragma once

#include <QString>
#include <QStringList>

class User;
class ZeltoDocument;
class ZeltoTask;

// Which toolbar items and menu items the main window shows and enables, from the account's
// rights, the connection, the task selection and the pane shown.
namespace ToolbarRules {

inline const QString kAddTaskItem = QStringLiteral("addTaskItem");
inline const QString kDeleteTaskItem = QStringLiteral("deleteTaskItem");
// Where the two task items go when they are inserted.
constexpr int kAddTaskIndex = 3;
constexpr int kDeleteTaskIndex = 4;

// The toolbar's item identifiers, in order, after a login with these rights: the add item is
// removed or inserted at its index first, then the delete item. Removal takes the item wherever
// it stands; an index past the end appends.
QStringList itemsForRights(QStringList items, bool canAddTask, bool canDeleteTask);

// The edit and delete items for the task of the first selected row (none: no task there).
struct SelectionState
{
    bool editEnabled = false;
    bool deleteEnabled = false;
};
SelectionState forSelectedTask(const ZeltoTask* task, const User& account,
                               const ZeltoDocument& document);

// What the rights show; none: disconnected, everything hidden.
struct MenuVisibility
{
    bool adminMenu = false;
    bool addCategory = false;
    bool addTask = false;
};
MenuVisibility menusFor(const User* account);

// The add-task item after a sidebar selection: only a category or member row gives new tasks
// a place, only the list shows where they land.
bool addTaskEnabled(const User& account, bool categoryOrMemberSelected, bool calendarShown,
                    bool editingTask);

enum class MenuItem
{
    ImportPackage,
    ExportPackage,
    EditTask,
    Other
};
bool menuItemEnabled(MenuItem item, bool connected, bool taskSelected, bool categorySelected);

} // namespace ToolbarRules
