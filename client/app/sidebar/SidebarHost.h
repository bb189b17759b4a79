#pragma once

#include "ShownTaskChange.h"

#include <QList>

class User;
class ZeltoCategory;
class ZeltoDocument;
class ZeltoTask;
class ZeltoUser;

// What the sidebar reaches of the main window: the session, the task list and the calendar it
// fills, and the controls that follow its selection. Called on the main thread.
class SidebarHost
{
public:
    virtual ~SidebarHost() = default;

    // None before login and after disconnecting.
    virtual ZeltoDocument* document() const = 0;
    virtual const User* account() const = 0;
    // The tasks this client has locked itself (a running edit).
    virtual QList<quint64> heldLocks() const = 0;

    // A selection the user made ends a running task edit and empties the task selection.
    virtual void endTaskEditing() = 0;
    virtual void clearTaskSelection() = 0;

    // The task list, in the order the sidebar calls them.
    virtual void setShowDoneTasks(bool show) = 0;
    virtual void setUseSeparator(bool use) = 0;
    virtual void setTaskList(const QList<ZeltoTask*>& tasks) = 0;
    virtual void setCalendarTasks(const QList<ZeltoTask*>& tasks) = 0;
    virtual void setTaskSortingMode(int mode) = 0;
    // The list and the calendar take these tasks again, for the row still selected.
    virtual void updateShownTasks(const QList<ShownTaskChange>& changes) = 0;
    virtual bool isCalendarShown() const = 0;

    virtual void setSortControlVisible(bool visible) = 0;
    virtual void setAddTaskEnabled(bool enabled) = 0;
    virtual void setCategoryMenuItemsVisible(bool deleteVisible, bool editVisible) = 0;
    // The toolbar validates its items 0.1 seconds later.
    virtual void revalidateToolbarSoon() = 0;

    virtual void setDashboardCounts(qint64 open, qint64 done) = 0;
    virtual void setOverallProgress(double fraction) = 0;

    // Opens the category editor on a copy of the category.
    virtual void editCategory(const ZeltoCategory& category) = 0;
    // A dropped task ends in that category, or with that member, alone, and its update goes
    // out; nothing when the rights or the task's lock refuse.
    virtual bool moveTaskToCategory(ZeltoTask& task, ZeltoCategory& category) = 0;
    virtual bool moveTaskToMember(ZeltoTask& task, ZeltoUser& member) = 0;
};
