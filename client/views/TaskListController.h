#pragma once

#include "TaskCalendar.h"
#include "TaskSeparator.h"

#include <QList>
#include <QObject>

#include <array>
#include <memory>

class ZeltoTask;

// Turns the tasks of the sidebar's selection into the displayed list: files each task into
// one of nine sections by its state and due date, sorts each section, and publishes a flat
// list of header rows and tasks. The boundaries are computed once, at creation, so a client
// that runs past midnight files by the day it started. Main thread only.
class TaskListController : public QObject
{
    Q_OBJECT
public:
    enum Section
    {
        Later,
        NextWeek,
        ThisWeek,
        Today,
        Yesterday,
        Earlier,
        NoDueDate,
        Done,
        Tasks, // open tasks while sections are off; no header row
        SectionCount,
    };
    enum SortingMode
    {
        ByDueDate = 0,
        ByTitle = 1,
        ByFirstTag = 2,
        ByPriority = 3, // highest first
    };

    // One row of the displayed list: a section's header or a task. The task's identifier is
    // taken when the row is made, so that the row can name its task once it is gone.
    struct Row
    {
        TaskSeparator* separator = nullptr;
        ZeltoTask* task = nullptr;
        quint64 taskID = 0;
        bool operator==(const Row&) const = default;
    };

    explicit TaskListController(const TaskCalendar& calendar = TaskCalendar(),
                                QObject* parent = nullptr);
    ~TaskListController() override;

    // Keeps a copy of the list (the tasks stay the document's), files and rebuilds.
    void setTaskList(const QList<ZeltoTask*>& tasks);
    // Take effect at the next filing or rebuild.
    void setShowDoneTasks(bool show) { m_showDoneTasks = show; }
    void setUseSeparator(bool use) { m_useSeparator = use; }
    // Lists the tasks as given, in their order, without filing, sorting or header rows (the
    // quick search's results); takes effect at the next filing or rebuild.
    void setListsInGivenOrder(bool given) { m_inGivenOrder = given; }
    // Re-sorts every section and rebuilds; the tasks are not filed again.
    void setTaskSortingMode(int mode);

    bool showDoneTasks() const { return m_showDoneTasks; }
    bool useSeparator() const { return m_useSeparator; }
    int taskSortingMode() const { return m_taskSortingMode; }
    const QList<Row>& displayedTasks() const { return m_displayedTasks; }
    const QList<TaskSeparator*>& displayedCategory() const { return m_displayedCategory; }
    const QList<ZeltoTask*>& tasks() const { return m_tasks; }
    TaskSeparator* section(int index) const { return m_sections.at(index).get(); }
    // The row of a task, by identity; -1 when it is not displayed.
    int rowOfTask(const ZeltoTask* task) const;

    // The section a task goes to under the current separator switch.
    int sectionOf(const ZeltoTask& task) const;
    void updateTasksList();

    // True when a sorts before b under the mode; tasks that compare equal keep their order.
    static bool sortsBefore(const ZeltoTask& a, const ZeltoTask& b, int mode);

signals:
    // displayedTasksChanged first, then displayedCategoryChanged, at every rebuild.
    void displayedTasksChanged();
    void displayedCategoryChanged();

private:
    void filterTasks();

    TaskCalendar m_calendar;
    std::array<std::unique_ptr<TaskSeparator>, SectionCount> m_sections;
    bool m_showDoneTasks = true;
    bool m_useSeparator = true;
    bool m_inGivenOrder = false;
    qint32 m_taskSortingMode = ByDueDate;
    QList<Row> m_displayedTasks;
    QList<ZeltoTask*> m_tasks;
    QList<TaskSeparator*> m_displayedCategory;
};
