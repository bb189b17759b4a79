/*
 * Stands in for the main window by writing each request of the sidebar as a short text into one
 * list, so a test can check values and order together. The queries answer from public fields that
 * the test sets beforehand and are not recorded. Moves and category edits go into lists of their
 * own and leave no trace in the common order.
 */
#pragma once

#include "SidebarHost.h"
#include "User.h"
#include "ZeltoCategory.h"
#include "ZeltoDocument.h"
#include "ZeltoTask.h"
#include "ZeltoUser.h"

#include <QStringList>

// A main window stand-in that records what the sidebar asks of it, in order.
class RecordingSidebarHost : public SidebarHost
{
public:
    // Neither pointer is owned; what they point to belongs to the test and has to outlive their
    // use.
    ZeltoDocument* doc = nullptr;
    const User* user = nullptr;
    bool calendarShown = false;
    QStringList calls;
    QList<ZeltoTask*> lastTasks;
    QStringList moves;
    QList<quint64> editedCategories;

    ZeltoDocument* document() const override { return doc; }
    const User* account() const override { return user; }
    QList<quint64> heldLocks() const override { return {}; }
    void endTaskEditing() override { calls << "endTaskEditing"; }
    void clearTaskSelection() override { calls << "clearTaskSelection"; }
    // A bool is written as 0 or 1, so hiding done tasks reads "showDone 0".
    void setShowDoneTasks(bool show) override { calls << QString("showDone %1").arg(show); }
    void setUseSeparator(bool use) override { calls << QString("separator %1").arg(use); }
    void setTaskList(const QList<ZeltoTask*>& tasks) override
    {
        lastTasks = tasks;
        calls << QString("list %1").arg(tasks.size());
    }
    void setCalendarTasks(const QList<ZeltoTask*>& tasks) override
    {
        calls << QString("calendar %1").arg(tasks.size());
    }
    void setTaskSortingMode(int mode) override { calls << QString("sort %1").arg(mode); }
    void updateShownTasks(const QList<ShownTaskChange>& changes) override
    {
        calls << QString("update %1").arg(changes.size());
    }
    bool isCalendarShown() const override { return calendarShown; }
    void setSortControlVisible(bool visible) override
    {
        calls << QString("sortControl %1").arg(visible);
    }
    void setAddTaskEnabled(bool enabled) override { calls << QString("addTask %1").arg(enabled); }
    void setCategoryMenuItemsVisible(bool deleteVisible, bool editVisible) override
    {
        calls << QString("categoryItems %1 %2").arg(deleteVisible).arg(editVisible);
    }
    void revalidateToolbarSoon() override { calls << "revalidate"; }
    void setDashboardCounts(qint64 open, qint64 done) override
    {
        calls << QString("dashboard %1 %2").arg(open).arg(done);
    }
    void setOverallProgress(double fraction) override
    {
        // Cuts off rather than rounds: two of three done, 0.666, reads "progress 66".
        calls << QString("progress %1").arg(int(fraction * 100));
    }
    void editCategory(const ZeltoCategory& category) override { editedCategories << category.ID(); }
    bool moveTaskToCategory(ZeltoTask& task, ZeltoCategory& category) override
    {
        // Reports success without moving anything, so the task stays in its old category after a
        // drop.
        moves << task.title() + " to " + category.title();
        return true;
    }
    bool moveTaskToMember(ZeltoTask& task, ZeltoUser& member) override
    {
        moves << task.title() + " to " + member.name();
        return true;
    }
};
