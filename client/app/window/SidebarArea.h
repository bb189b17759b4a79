#pragma once

#include <QList>
#include <QWidget>

class ZeltoCategory;
class ZeltoUser;

// The sidebar pane of the main window (categories, team, focus filters, tags). It reads the
// session through MainWindowHost, fills the task list and the calendar for its selected row, and
// keeps the dashboard counters, the overall progress, the category menu items and the add-task
// item up to date through the host. Made by ClientAreaFactory; the window owns it.
class SidebarArea : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Builds the rows again from the session's document (none without one, not even headers)
    // and runs the selection handling for the row selected afterwards, leaving a running task
    // edit and the task selection alone.
    virtual void refreshOutlineViewItem() = 0;
    // After a received command changed these tasks (added, removed, changed) and maybe the
    // categories, members or tags: the rows, their counts, and the task list and calendar of
    // the selected row follow for just those tasks. By default, a rebuild.
    virtual void tasksChanged(const QList<quint64>& taskIDs)
    {
        Q_UNUSED(taskIDs)
        refreshOutlineViewItem();
    }
    // Runs the selection handling again for the selected row, as after a program's selection
    // without notification (the list/calendar switch): fills list and calendar.
    virtual void outlineViewSelectionDidChange() = 0;
    // Selects the row at `row` as a user would (a running task edit ends, the task selection
    // empties), or nothing when the row does not exist or cannot be selected.
    virtual void selectRow(int row) = 0;

    // The category or member of the selected row; none for any other row or no selection.
    virtual ZeltoCategory* sourceViewSelectedCategory() const = 0;
    virtual ZeltoUser* sourceViewSelectedUser() const = 0;

    // The row of the `index`-th focus filter as shown (0 Late, 1 Today, 2 Upcoming,
    // 3 Priorities, 4 Flagged, 5 No deadline, 6 Completed); -1 when the sidebar shows none.
    virtual int focusRow(int index) const = 0;
};
