/*
 * Files tasks into sections by state and due date and flattens the sections into rows of headers
 * and tasks. A whole list goes through filterTasks, which files, and updateTasksList, which sorts
 * and rebuilds the rows; updateTasks instead patches the sections, the rows and the task copy one
 * task at a time. Both paths share the sections, m_filed and m_shown, and the row numbers of the
 * patching path hold only while these agree with m_displayedTasks. Each row change is made before
 * its signal goes out, so that a listener reads the list as reported.
 */
#include "TaskListController.h"

#include "Localization.h"
#include "ZeltoTask.h"

#include <algorithm>
#include <optional>

namespace {

// Indexed by Section, so the order must follow the enum and not the display order.
const char* const kSectionTitles[TaskListController::SectionCount] = {
    "Later",   "Next Week",   "This Week", "Today", "Yesterday",
    "Earlier", "No due date", "Done",      "Tasks",
};

constexpr qint64 kSecondsPerDay = 86400;

// The order in which the sections are displayed. "Tasks" has no header row, so it goes before
// "Done": after it, the open tasks would look filed under "Done". With sections on it is empty,
// and the order is the table's.
constexpr int kDisplayOrder[] = {
    TaskListController::Later,     TaskListController::NextWeek,  TaskListController::ThisWeek,
    TaskListController::Today,     TaskListController::Yesterday, TaskListController::Earlier,
    TaskListController::NoDueDate, TaskListController::Tasks,     TaskListController::Done};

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
    // Lower bounds, each the first moment of its section. With today at 10 March 00:00, Later
    // starts on 24 March, Next Week on the 17th, This Week on the 11th and Yesterday on the 9th.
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
        // Header rows hold a null task, so a null argument must not match them.
        if (m_displayedTasks[row].task == task && task)
            return int(row);
    }
    return -1;
}

int TaskListController::sectionOf(const ZeltoTask& task) const
{
    return sectionFor(task, m_useSeparator);
}

int TaskListController::sectionFor(const ZeltoTask& task, bool useSeparator) const
{
    if (task.done())
        return Done;
    if (!useSeparator)
        return Tasks;
    // A task with no date at all has no due date either, whatever its flag says.
    if (task.noDueDate() || !task.date().isValid())
        return NoDueDate;
    // The bounds fall from Later to Yesterday, so the first one not after the due date wins. With
    // today at 10 March, a task due on 12 March at 08:00 fails the 24th and the 17th and lands in
    // This Week; one due on 8 March meets no bound and is Earlier.
    for (int index = Later; index <= Yesterday; ++index) {
        if (m_sections[index]->date() <= task.date())
            return index;
    }
    return Earlier;
}

void TaskListController::filterTasks()
{
    for (const std::unique_ptr<TaskSeparator>& section : m_sections)
        section->elements().clear();
    m_filed.clear();
    // Remembered so that updateTasks files by the same switch even if setUseSeparator is called
    // before the next filing.
    m_filedWithSeparator = m_useSeparator;
    for (ZeltoTask* task : std::as_const(m_tasks)) {
        if (!task)
            continue;
        const int section = sectionOf(*task);
        m_sections[section]->elements().append(task);
        // A task listed twice gets one entry with count 2, while the section holds it twice.
        Filed& filed = m_filed[task->ID()];
        filed.task = task;
        filed.section = section;
        ++filed.count;
    }
    updateTasksList();
}

bool TaskListController::sortsBefore(const ZeltoTask& a, const ZeltoTask& b, int mode)
{
    switch (mode) {
    case ByDueDate:
        if (a.date() != b.date())
            return a.date() < b.date();
        break;
    case ByTitle:
        if (const int order = a.title().compare(b.title(), Qt::CaseInsensitive); order != 0)
            return order < 0;
        break;
    case ByFirstTag: {
        const bool aUntagged = a.tags().isEmpty();
        const bool bUntagged = b.tags().isEmpty();
        // Untagged tasks come first; the test also keeps first() away from an empty list.
        if (aUntagged != bUntagged)
            return aUntagged;
        if (!aUntagged && a.tags().first() != b.tags().first())
            return a.tags().first() < b.tags().first();
        break;
    }
    case ByPriority:
        if (a.priority() != b.priority())
            return a.priority() > b.priority();
        break;
    default:
        break;
    }
    return a.ID() < b.ID();
}

void TaskListController::sortSection(TaskSeparator& section) const
{
    const int mode = m_taskSortingMode;
    std::stable_sort(
        section.elements().begin(), section.elements().end(),
        [mode](const ZeltoTask* a, const ZeltoTask* b) { return sortsBefore(*a, *b, mode); });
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
    QList<Row> displayed;
    QList<TaskSeparator*> sections;
    for (int index : kDisplayOrder) {
        TaskSeparator* section = m_sections[index].get();
        // Every section, shown or not, stays sorted: updateTasks() inserts by the order.
        sortSection(*section);
        if (index == Done && !m_showDoneTasks)
            continue;
        if (section->elements().isEmpty())
            continue;
        if (index != Tasks)
            displayed.append(Row{section, nullptr});
        sections.append(section);
        // A collapsed section keeps its header and counts as shown, but adds no task rows.
        if (section->expand()) {
            for (ZeltoTask* task : std::as_const(section->elements()))
                displayed.append(Row{nullptr, task, task->ID()});
        }
    }
    m_displayedTasks = std::move(displayed);
    // Recorded for updateTasks: firstRowOf counts rows from m_shown, so it must describe the rows
    // just built.
    m_shownDone = m_showDoneTasks;
    for (int index = 0; index < SectionCount; ++index)
        m_shown[index] = sections.contains(m_sections[index].get());
    emit displayedTasksChanged();
    // Assigned after the first signal, so its directly connected listeners still see the former
    // sections in displayedCategory().
    m_displayedCategory = std::move(sections);
    emit displayedCategoryChanged();
}

bool TaskListController::isDisplayable(int section) const
{
    return !(section == Done && !m_shownDone) && !m_sections[section]->elements().isEmpty();
}

int TaskListController::firstRowOf(int section) const
{
    int row = 0;
    for (int index : kDisplayOrder) {
        if (index == section)
            return row;
        // Adds up the rows before the section: with Later shown, expanded and holding 2 tasks,
        // Next Week starts at 1 + 2 = 3; collapsed, Later counts 1.
        if (m_shown[index])
            row += headerRows(index) +
                   (m_sections[index]->expand() ? int(m_sections[index]->elements().size()) : 0);
    }
    return row;
}

int TaskListController::insertionIndex(int section, const ZeltoTask& task) const
{
    const QList<ZeltoTask*>& elements = m_sections[section]->elements();
    const int mode = m_taskSortingMode;
    // The binary search needs the section sorted by this same order, and gives the place before
    // the first entry that does not sort before the task.
    return int(std::lower_bound(elements.begin(), elements.end(), &task,
                                [mode](const ZeltoTask* a, const ZeltoTask* b) {
                                    return sortsBefore(*a, *b, mode);
                                }) -
               elements.begin());
}

void TaskListController::insertRows(int first, const QList<Row>& rows)
{
    if (rows.isEmpty())
        return;
    // Opens the gap in one step, so the rows behind it shift once and not once per row.
    m_displayedTasks.insert(first, rows.size(), Row{});
    std::copy(rows.begin(), rows.end(), m_displayedTasks.begin() + first);
    emit rowsInserted(first, int(rows.size()));
}

void TaskListController::removeRows(int first, int count)
{
    if (count <= 0)
        return;
    m_displayedTasks.remove(first, count);
    emit rowsRemoved(first, count);
}

void TaskListController::updateDisplayedCategory()
{
    QList<TaskSeparator*> sections;
    for (int index : kDisplayOrder) {
        if (m_shown[index])
            sections.append(m_sections[index].get());
    }
    // Row changes inside the same sections send no displayedCategoryChanged.
    if (sections == m_displayedCategory)
        return;
    m_displayedCategory = std::move(sections);
    emit displayedCategoryChanged();
}

void TaskListController::updateTasks(const QList<ShownTaskChange>& changes)
{
    for (const ShownTaskChange& change : changes)
        updateTask(change);
    // The copy of the list loses the old entries in one pass, however many tasks changed.
    if (m_unlisted.size() == 1) {
        // One task: its entries are compared, not looked up.
        const ZeltoTask* unlisted = m_unlisted.begin().key();
        // New entries were appended by updateTask, so the old ones stand in front and only the
        // first `count` are dropped. Refiling A in [A, B] gives [A, B, A] and then [B, A].
        int count = m_unlisted.begin().value();
        m_tasks.removeIf([&](ZeltoTask* task) { return task == unlisted && count-- > 0; });
        m_unlisted.clear();
    } else if (!m_unlisted.isEmpty()) {
        m_tasks.removeIf([this](ZeltoTask* task) {
            const auto found = m_unlisted.find(task);
            if (found == m_unlisted.end())
                return false;
            // At zero the task leaves the hash, so its later, new entries stay.
            if (--found.value() == 0)
                m_unlisted.erase(found);
            return true;
        });
        m_unlisted.clear();
    }
    updateDisplayedCategory();
}

qsizetype TaskListController::unfileTask(const Filed& filed)
{
    QList<ZeltoTask*>& elements = m_sections[filed.section]->elements();
    // The task may have changed in place since it was filed, so its place is looked for, not
    // worked out; its entries stand together.
    const qsizetype index = elements.indexOf(filed.task);
    if (index >= 0)
        elements.remove(index, filed.count);
    m_unlisted[filed.task] += filed.count;
    return index;
}

void TaskListController::updateTask(const ShownTaskChange& change)
{
    const auto found = m_filed.constFind(change.taskID);
    // A copy, because m_filed is changed below, which would invalidate the iterator.
    const std::optional<Filed> old =
        found != m_filed.constEnd() ? std::optional<Filed>(*found) : std::nullopt;
    // A null task means removal, whatever count comes with it.
    const int count = change.task ? std::max(change.count, 0) : 0;
    // Going from 2 entries to 1 runs as 2 to 0 and then 0 to 1. The first call drops the m_filed
    // entry, so the second finds nothing old and does not split again; below, a task that was and
    // stays listed thus has the same count on both sides.
    if (old && count != 0 && old->count != count) {
        // Listed a different number of times: out entirely, then in again.
        updateTask(ShownTaskChange{change.taskID, nullptr, 0});
        updateTask(change);
        return;
    }
    if (!old && count == 0)
        return;
    ZeltoTask* task = change.task;
    const int to = count != 0 ? sectionFor(*task, m_filedWithSeparator) : -1;

    // A section that gets its first task shows its header first.
    if (to >= 0 && !m_shown[to] && !(to == Done && !m_shownDone)) {
        // Done before the task's own row numbers are taken, so that fromRow and toRow both count
        // the new header.
        QList<Row> header;
        if (headerRows(to) != 0)
            header.append(Row{m_sections[to].get(), nullptr});
        const int row = firstRowOf(to);
        m_shown[to] = true;
        insertRows(row, header);
    }

    // The task's own rows go, come, move or stay.
    const int from = old ? old->section : -1;
    const bool visibleBefore = old && m_shown[from] && m_sections[from]->expand();
    int fromRow = -1;
    if (old) {
        const int sectionStart = firstRowOf(from) + headerRows(from);
        // Taken out before insertionIndex runs: a task changed in place could otherwise break the
        // order its search relies on.
        const qsizetype index = unfileTask(*old);
        fromRow = sectionStart + int(std::max<qsizetype>(index, 0));
        m_filed.remove(change.taskID);
    }
    const int entries = old ? old->count : count;
    int toRow = -1;
    if (to >= 0) {
        const int index = insertionIndex(to, *task);
        m_sections[to]->elements().insert(index, count, task);
        for (int n = 0; n < count; ++n)
            m_tasks.append(task);
        m_filed.insert(change.taskID, Filed{task, to, count});
        toRow = firstRowOf(to) + headerRows(to) + index;
    }
    const bool visibleAfter = to >= 0 && m_shown[to] && m_sections[to]->expand();
    if (visibleBefore && visibleAfter) {
        // Same place: the rows are made anew, because the change may bring another task object for
        // the identifier.
        if (fromRow == toRow) {
            for (int n = 0; n < entries; ++n)
                m_displayedTasks[toRow + n] = Row{nullptr, task, task->ID()};
            emit rowsChanged(toRow, entries);
        } else {
            // Qt counts the destination before the move.
            const int destination = toRow > fromRow ? toRow + entries : toRow;
            // Moving one row from 3 to row 5 reports destination 6, as the row itself still stands
            // above it before the move; from 5 to 3 reports 3.
            m_displayedTasks.remove(fromRow, entries);
            m_displayedTasks.insert(toRow, entries, Row{nullptr, task, task->ID()});
            emit rowsMoved(fromRow, entries, destination);
        }
    } else {
        if (visibleBefore)
            removeRows(fromRow, entries);
        if (visibleAfter)
            insertRows(toRow, QList<Row>(count, Row{nullptr, task, task->ID()}));
    }

    // A section left without tasks takes its header away.
    if (from >= 0 && m_shown[from] && m_sections[from]->elements().isEmpty()) {
        // Comes last, so that a sole task refiled in its own section is back by now and the header
        // stays.
        const int row = firstRowOf(from);
        const int rows = headerRows(from);
        m_shown[from] = false;
        if (rows != 0)
            removeRows(row, rows);
    }
}
