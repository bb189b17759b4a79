/*
 * Filing and display are two steps over shared state: filterTasks empties the sections and refills
 * them from m_tasks through sectionOf, then updateTasksList sorts the sections it shows and
 * flattens them into rows. setTaskList runs both steps, while setTaskSortingMode runs only the
 * second and so works on the sections as last filed. The separators made in the constructor carry
 * both the boundary dates that sectionOf reads and the tasks that updateTasksList shows.
 */
#include "TaskListController.h"

#include "Localization.h"
#include "ZeltoTask.h"

#include <algorithm>

namespace {

// Indexed by Section, so the order here must follow the enum.
const char* const kSectionTitles[TaskListController::SectionCount] = {
    "Later",   "Next Week",   "This Week", "Today", "Yesterday",
    "Earlier", "No due date", "Done",      "Tasks",
};

constexpr qint64 kSecondsPerDay = 86400;

} // namespace

TaskListController::TaskListController(const TaskCalendar& calendar, QObject* parent)
    : QObject(parent), m_calendar(calendar)
{
    const QDateTime now = m_calendar.now();
    for (int index = 0; index < SectionCount; ++index) {
        m_sections[index] = std::make_unique<TaskSeparator>(this, now);
        m_sections[index]->setTitle(
            Localization::localizedString(QString::fromLatin1(kSectionTitles[index])));
    }
    const QDateTime today = m_calendar.startOfToday();
    // Each date is the earliest one its section accepts. The dates must fall from Later to
    // Yesterday, because sectionOf takes the first match; the other sections are chosen without a
    // date.
    m_sections[Later]->setDate(m_calendar.addDays(today, 14));
    m_sections[NextWeek]->setDate(m_calendar.addDays(today, 7));
    // Seconds, not a calendar day: on a day that changes the clock "This Week" starts an hour
    // off midnight, as users of the list have always seen it.
    m_sections[ThisWeek]->setDate(today.addSecs(kSecondsPerDay));
    m_sections[Today]->setDate(today);
    m_sections[Yesterday]->setDate(m_calendar.addDays(today, -1));
}

TaskListController::~TaskListController() = default;

void TaskListController::setTaskList(const QList<ZeltoTask*>& tasks)
{
    m_tasks = tasks;
    filterTasks();
}

void TaskListController::setTaskSortingMode(int mode)
{
    m_taskSortingMode = mode;
    updateTasksList();
}

int TaskListController::rowOfTask(const ZeltoTask* task) const
{
    for (qsizetype row = 0; row < m_displayedTasks.size(); ++row) {
        // Header rows carry a null task, so without the second test a null argument would match
        // one. A task in a collapsed section has no row and gives -1.
        if (m_displayedTasks[row].task == task && task)
            return int(row);
    }
    return -1;
}

int TaskListController::sectionOf(const ZeltoTask& task) const
{
    // Tested first, so a finished task goes to Done even with sections off or without a date.
    if (task.done())
        return Done;
    if (!m_useSeparator)
        return Tasks;
    // A task with no date at all has no due date either, whatever its flag says.
    if (task.noDueDate() || !task.date().isValid())
        return NoDueDate;
    // Latest boundary first: a task due in 9 days fails Later (14) and passes Next Week (7), while
    // one due two days ago passes none and falls through to Earlier.
    for (int index = Later; index <= Yesterday; ++index) {
        if (m_sections[index]->date() <= task.date())
            return index;
    }
    return Earlier;
}

void TaskListController::filterTasks()
{
    // The sections keep their tasks between filings, so without this a second filing would list
    // them twice.
    for (const std::unique_ptr<TaskSeparator>& section : m_sections)
        section->elements().clear();
    for (ZeltoTask* task : std::as_const(m_tasks)) {
        if (task)
            m_sections[sectionOf(*task)]->elements().append(task);
    }
    updateTasksList();
}

bool TaskListController::sortsBefore(const ZeltoTask& a, const ZeltoTask& b, int mode)
{
    switch (mode) {
    case ByDueDate:
        return a.date() < b.date();
    case ByTitle:
        return a.title().compare(b.title(), Qt::CaseInsensitive) < 0;
    case ByFirstTag:
        // Untagged tasks come before tagged ones. Two untagged tasks compare equal, which keeps
        // the strict ordering that std::stable_sort requires.
        if (a.tags().isEmpty() || b.tags().isEmpty())
            return a.tags().isEmpty() && !b.tags().isEmpty();
        return a.tags().first() < b.tags().first();
    case ByPriority:
        return a.priority() > b.priority();
    default:
        return false;
    }
}

void TaskListController::updateTasksList()
{
    if (m_inGivenOrder) {
        QList<Row> displayed;
        for (ZeltoTask* task : std::as_const(m_tasks)) {
            if (task && (m_showDoneTasks || !task->done()))
                displayed.append(Row{nullptr, task, task->ID()});
        }
        m_displayedTasks = std::move(displayed);
        emit displayedTasksChanged();
        m_displayedCategory.clear();
        emit displayedCategoryChanged();
        return;
    }
    // "Tasks" has no header row, so it goes before "Done": after it, the open tasks would
    // look filed under "Done". With sections on it is empty, and the order is the table's.
    static const int order[] = {Later,   NextWeek,  ThisWeek, Today, Yesterday,
                                Earlier, NoDueDate, Tasks,    Done};
    QList<Row> displayed;
    QList<TaskSeparator*> sections;
    for (int index : order) {
        TaskSeparator* section = m_sections[index].get();
        if (index == Done && !m_showDoneTasks)
            continue;
        if (section->elements().isEmpty())
            continue;
        if (index != Tasks)
            displayed.append(Row{section, nullptr});
        sections.append(section);
        const int mode = m_taskSortingMode;
        // Sorts the section's own list, so ties keep the order of the previous sort: by title and
        // then by due date leaves equal dates in title order.
        std::stable_sort(
            section->elements().begin(), section->elements().end(),
            [mode](const ZeltoTask* a, const ZeltoTask* b) { return sortsBefore(*a, *b, mode); });
        // Collapsing leaves out only the task rows; a header added above stays, and so does the
        // section's place in the category list.
        if (section->expand()) {
            for (ZeltoTask* task : std::as_const(section->elements()))
                displayed.append(Row{nullptr, task, task->ID()});
        }
    }
    // During the first signal displayedCategory() still returns the previous list; it matches the
    // rows only from the second signal on.
    m_displayedTasks = std::move(displayed);
    emit displayedTasksChanged();
    m_displayedCategory = std::move(sections);
    emit displayedCategoryChanged();
}
