#pragma once

#include "ShownTaskChange.h"
#include "TaskCalendar.h"
#include "TaskSeparator.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <array>
#include <memory>

class ZeltoTask;

// Turns the tasks of the sidebar's selection into the displayed list: files each task into
// one of nine sections by its state and due date, sorts each section, and publishes a flat
// list of header rows and tasks. Tasks that sort the same stand in the order of their
// identifiers, so that a list changed task by task (updateTasks) equals one filed afresh. The
// boundaries are computed once, at creation, so a client that runs past midnight files by the
// day it started. Main thread only.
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
    // Files again only the tasks named, each as often as the change says, and reports the rows
    // that go, come, move or change through the row signals below (not displayedTasksChanged).
    // The result equals setTaskList() with the list the changes lead to. Not in the given-order
    // mode, whose lists are set whole.
    void updateTasks(const QList<ShownTaskChange>& changes);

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

    // True when a sorts before b under the mode; tasks that compare equal by the mode go by
    // their identifiers.
    static bool sortsBefore(const ZeltoTask& a, const ZeltoTask& b, int mode);

signals:
    // displayedTasksChanged first, then displayedCategoryChanged, at every rebuild.
    void displayedTasksChanged();
    void displayedCategoryChanged();
    // After updateTasks() changed displayedTasks(), one change at a time, each already made:
    // `count` rows now at `first`; `count` rows that were at `first` gone; `count` rows moved
    // from `first` to stand before the row that was at `destination` (both counted before the
    // move, as QAbstractItemModel::beginMoveRows counts them); `count` rows at `first` to draw
    // again.
    void rowsInserted(int first, int count);
    void rowsRemoved(int first, int count);
    void rowsMoved(int first, int count, int destination);
    void rowsChanged(int first, int count);

private:
    // Where a shown task is filed: its section and how often it stands there.
    struct Filed
    {
        ZeltoTask* task = nullptr;
        int section = 0;
        int count = 0;
    };

    void filterTasks();
    void sortSection(TaskSeparator& section) const;
    // Whether the section's rows belong in the displayed list as it is filed now.
    bool isDisplayable(int section) const;
    int sectionFor(const ZeltoTask& task, bool useSeparator) const;
    void updateDisplayedCategory();
    // The row of the section's header (or of its first task, for "Tasks"), or where it would
    // stand when the section is not displayed.
    int firstRowOf(int section) const;
    int headerRows(int section) const { return section == Tasks ? 0 : 1; }
    void updateTask(const ShownTaskChange& change);
    // Inserts the task `count` times where it sorts in its section, with the rows it brings.
    void fileTask(ZeltoTask* task, int section, int count);
    // Takes the task's `count` entries out of its section; their index there.
    qsizetype unfileTask(const Filed& filed);
    int insertionIndex(int section, const ZeltoTask& task) const;
    void insertRows(int first, const QList<Row>& rows);
    void removeRows(int first, int count);

    TaskCalendar m_calendar;
    std::array<std::unique_ptr<TaskSeparator>, SectionCount> m_sections;
    bool m_showDoneTasks = true;
    bool m_useSeparator = true;
    bool m_inGivenOrder = false;
    // The switches the displayed list was last made with: a later change of either waits for
    // the next filing or rebuild, also while updateTasks() goes on.
    bool m_filedWithSeparator = true;
    bool m_shownDone = true;
    // Whether each section's rows stand in displayedTasks().
    std::array<bool, SectionCount> m_shown{};
    qint32 m_taskSortingMode = ByDueDate;
    QList<Row> m_displayedTasks;
    QList<ZeltoTask*> m_tasks;
    QList<TaskSeparator*> m_displayedCategory;
    // Every filed task by identifier, so that a task that left the document is still found.
    QHash<quint64, Filed> m_filed;
    // Entries of m_tasks to drop at the end of updateTasks(): the old ones of refiled tasks.
    QHash<const ZeltoTask*, int> m_unlisted;
};
