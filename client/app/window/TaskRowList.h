#pragma once

#include <QList>
#include <QWidget>

class ZeltoTask;

// Task rows as the task list draws them, for tasks given in their order and without section
// rows: the quick search's results. A row's done box works as in the task list; a mouse down
// on a row is reported. Made by TaskListArea::createRowList.
class TaskRowList : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void setTasks(const QList<ZeltoTask*>& tasks) = 0;
    // The tasks given changed in place: the rows draw them again.
    virtual void redrawRows() {}
    virtual int rowCount() const = 0;
    // The height of one row, so that a panel can fit the list to its rows.
    virtual int rowHeight() const = 0;

signals:
    // A mouse down on the row of the task.
    void taskClicked(ZeltoTask* task);
};
