#pragma once

#include "ShownTaskChange.h"
#include "TaskListSection.h"

#include <QList>
#include <QWidget>

#include <memory>

class TaskRowList;
class ZeltoTask;

// The task list pane: the grouped and sorted task rows with their sort control. Rows count
// from 0 over everything the list shows, section rows included. When the user changes the
// selection, the area tells MainWindowHost::setTaskSelectionIndexSet; a selection set by the
// host through selectRows() is not reported back. A mouse down on a task row is also reported
// as rowClicked. Made by ClientAreaFactory; the window owns it.
class TaskListArea : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The tasks to show (an empty list shows nothing); the two flags and the sorting mode take
    // effect at the next setTaskList().
    virtual void setTaskList(const QList<ZeltoTask*>& tasks) = 0;
    virtual void setShowDoneTasks(bool show) = 0;
    virtual void setUseSeparator(bool useSeparator) = 0;
    // 0 due date, 1 title, 2 first tag, 3 priority (highest first).
    virtual void setTaskSortingMode(int mode) = 0;
    virtual void setSortControlVisible(bool visible) = 0;
    // After a received command: files again just these tasks of the list last set, each as
    // often as its change says (0: it leaves the list). Rows come, go, move or redraw; the rest
    // stay as they are, selected ones selected.
    virtual void updateShownTasks(const QList<ShownTaskChange>& changes) { Q_UNUSED(changes) }

    // The task a row shows; none for a section row or a row that does not exist.
    virtual ZeltoTask* taskAtRow(int row) const = 0;
    // The row showing this very task object, -1 when the list does not show it.
    virtual int indexForTask(const ZeltoTask* task) const = 0;
    virtual void selectRows(const QList<int>& rows) = 0;
    virtual void scrollToRow(int row) = 0;
    // The sections that hold at least one displayed task, in the order shown.
    virtual QList<TaskListSection> displayedSections() const = 0;

    // A list of rows drawn like this list's, for tasks given in their order.
    virtual std::unique_ptr<TaskRowList> createRowList(QWidget* parent) = 0;

signals:
    // A mouse down on the row of the task, after the list passed it on.
    void rowClicked(ZeltoTask* task);
    // The rows changed (a new list, a task added, removed or moved); the selection the list
    // shows was found again by identifier and is not reported as a change.
    void rowsChanged();
};
