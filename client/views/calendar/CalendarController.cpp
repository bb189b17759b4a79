/*
 * Connects the calendar grid and the timeline to the document's tasks. Mode or date changes pass
 * through updateCalendarView, which gives both views the same span, while setTasks and updateTasks
 * keep the grid's boxes in step with the tasks. Boxes refer to tasks by identifier and look them
 * up through a shared context, so m_taskIDs, m_boxes and the selection survive a task leaving the
 * document. Clicks and drags come back from the grid as delegate calls and are passed on to this
 * controller's own delegate, which does the actual moving.
 */
#include "CalendarController.h"

#include "CalendarControllerDelegate.h"
#include "CalendarNavigation.h"
#include "CalendarView.h"
#include "CommandRights.h"
#include "TimelineView.h"
#include "User.h"
#include "ZDTodoPriorityToColorTransformer.h"
#include "ZeltoDocument.h"

#include <QSet>

#include <algorithm>

CalendarController::CalendarController(const CalendarEnvironment& environment)
    : m_environment(environment), m_boxContext(std::make_shared<TaskCalendarObject::Context>())
{
    // The context is shared with the boxes, so this callback can be reached for as long as one of
    // them exists; it captures `this`, which is why the destructor clears it.
    m_boxContext->taskForID = [this](quint64 taskID) {
        return taskForID(taskID);
    };
    m_boxContext->priorityColor = [](float priority) {
        return ZDTodoPriorityToColorTransformer::colorForPriority(priority);
    };
    setViewMode(0);
    setCurrentDate(m_environment.startOfDay(m_environment.today()));
}

CalendarController::~CalendarController()
{
    // Boxes may outlive the controller in a grid that goes later: they find no task then.
    m_boxContext->taskForID = nullptr;
    // The view may have been given to another controller since, whose delegate link must stay.
    if (m_calendarView && m_calendarView->delegate() == this)
        m_calendarView->setDelegate(nullptr);
}

void CalendarController::setCalendarView(CalendarView* view)
{
    m_calendarView = view;
    if (view) {
        // The environment goes in before updateCalendarView sends the view its dates.
        view->setEnvironment(m_environment);
        view->setDelegate(this);
    }
    updateCalendarView();
}

void CalendarController::setTimelineView(TimelineView* view)
{
    m_timelineView = view;
    if (view)
        view->setEnvironment(m_environment);
    updateCalendarView();
}

void CalendarController::setPriorityColor(std::function<QColor(float priority)> priorityColor)
{
    // The boxes share this context, so a repaint is enough to show the new colours and no box has
    // to be made again.
    m_boxContext->priorityColor = std::move(priorityColor);
    if (m_calendarView)
        m_calendarView->update();
}

ZeltoTask* CalendarController::taskForID(quint64 taskID) const
{
    // Asks the delegate for the document on each lookup, so no document pointer is kept here;
    // without a delegate or a document no task is found.
    ZeltoDocument* document = m_delegate ? m_delegate->calendarDocument() : nullptr;
    return document ? document->taskForID(taskID) : nullptr;
}

void CalendarController::setViewMode(int viewMode)
{
    m_viewMode = viewMode;
    updateCalendarView();
}

void CalendarController::setCurrentDate(const QDateTime& currentDate)
{
    m_currentDate = currentDate;
    updateCalendarView();
}

void CalendarController::updateCalendarView()
{
    const CalendarNavigation::Span span =
        CalendarNavigation(m_environment).span(m_viewMode, m_currentDate);
    if (m_calendarView) {
        // A span may come without a begin date; the views then keep the one they have and take
        // only the day count and mode.
        if (span.beginDate)
            m_calendarView->setBeginDate(*span.beginDate);
        m_calendarView->setDayCount(span.dayCount);
    }
    if (m_timelineView) {
        if (span.beginDate)
            m_timelineView->setBeginDate(*span.beginDate);
        m_timelineView->setDayCount(span.dayCount);
    }
    if (m_calendarView)
        m_calendarView->setViewMode(m_viewMode);
    if (m_timelineView)
        m_timelineView->setViewMode(m_viewMode);
}

void CalendarController::nextTimespan()
{
    setCurrentDate(CalendarNavigation(m_environment).next(m_viewMode, m_currentDate));
}

void CalendarController::previousTimespan()
{
    setCurrentDate(CalendarNavigation(m_environment).previous(m_viewMode, m_currentDate));
}

void CalendarController::changeTimespan(int selectedIndex)
{
    // Index 0 goes back and 1 goes forward; other values, such as -1 for no selection, do nothing.
    if (selectedIndex == 0)
        previousTimespan();
    else if (selectedIndex == 1)
        nextTimespan();
}

void CalendarController::setTasks(const QList<ZeltoTask*>& tasks)
{
    // m_taskIDs, m_boxes and the grid describe the same boxes and are emptied together. The
    // selected identifier is kept, so addBox selects the task's new box, even if the task is
    // missing from this list and returns in a later one.
    m_taskIDs.clear();
    m_boxes.clear();
    if (m_calendarView)
        m_calendarView->removeAllCalendarObject();
    for (ZeltoTask* task : tasks) {
        if (task && !task->noDueDate())
            addBox(*task);
    }
    if (m_calendarView)
        m_calendarView->endMoveOfRemovedObject();
}

void CalendarController::addBox(const ZeltoTask& task)
{
    // One entry for each box, so a task shown twice is listed twice.
    m_taskIDs.append(task.ID());
    auto box = std::make_shared<TaskCalendarObject>(task.ID(), m_boxContext);
    // Selection follows the task and not the box. With two boxes for the selected task, the second
    // takes the selection from the first, so one box at most is marked; 0 means no selection.
    if (m_selectedTaskID != 0 && task.ID() == m_selectedTaskID) {
        if (m_selectedObject)
            m_selectedObject->setSelected(false);
        box->setSelected(true);
        m_selectedObject = box;
    }
    m_boxes[task.ID()].append(box);
    if (m_calendarView)
        m_calendarView->addCalendarObject(box);
}

void CalendarController::updateTasks(const QList<ShownTaskChange>& changes)
{
    // Identifiers whose boxes are gone but whose entries are still in m_taskIDs. Collecting them
    // lets the end of the method drop them all in one pass instead of searching the list for each.
    QSet<quint64> unlisted;
    for (const ShownTaskChange& change : changes) {
        const ZeltoTask* task = change.task;
        // The number of boxes wanted: a null task, one without a due date or a negative count
        // gives 0, which removes the boxes there are.
        const int count = task && !task->noDueDate() ? std::max(change.count, 0) : 0;
        const auto found = m_boxes.constFind(change.taskID);
        if (found == m_boxes.constEnd() && count == 0)
            continue;
        // addBox creates an entry together with its first box, so equal counts here mean at least
        // one, and task is not null. A task moved from Monday to Tuesday keeps its count but fails
        // the day test, so its box is made again.
        if (found != m_boxes.constEnd() && found->size() == count && m_calendarView &&
            std::all_of(found->begin(), found->end(), [&](const auto& box) {
                return box->filedDay() == m_environment.dayOf(task->date());
            })) {
            // Same day: the box stays in its place and draws the task as it is now.
            m_calendarView->update();
            continue;
        }
        if (found != m_boxes.constEnd()) {
            if (m_calendarView) {
                for (const std::shared_ptr<TaskCalendarObject>& box : *found)
                    m_calendarView->removeCalendarObject(box);
            }
            // Ends the use of `found`, which points into this hash.
            m_boxes.remove(change.taskID);
            unlisted.insert(change.taskID);
        }
        if (count == 0)
            continue;
        // The new boxes are listed after the others; one pass below drops the old entries.
        if (unlisted.contains(change.taskID)) {
            // Old entries must go before addBox appends new ones, since the final pass cannot tell
            // them apart. This also covers an identifier that comes twice in `changes`, first with
            // count 0 and then with 1: it leaves `unlisted` here and its new entry survives.
            m_taskIDs.removeIf([&](quint64 id) { return id == change.taskID; });
            unlisted.remove(change.taskID);
        }
        for (int n = 0; n < count; ++n)
            addBox(*task);
    }
    if (unlisted.size() == 1)
        m_taskIDs.removeAll(*unlisted.begin());
    else if (!unlisted.isEmpty())
        m_taskIDs.removeIf([&](quint64 id) { return unlisted.contains(id); });
    // Called once, after the replacement boxes are in the grid, and not after each removal.
    if (m_calendarView)
        m_calendarView->endMoveOfRemovedObject();
}

void CalendarController::setSelectedObject(std::shared_ptr<TaskCalendarObject> box)
{
    // Deselecting before selecting means that passing the current box again leaves it selected. A
    // null box clears the selection and sets the identifier to 0.
    if (m_selectedObject)
        m_selectedObject->setSelected(false);
    m_selectedObject = std::move(box);
    m_selectedTaskID = m_selectedObject ? m_selectedObject->taskID() : 0;
    if (m_selectedObject)
        m_selectedObject->setSelected(true);
    if (m_calendarView)
        m_calendarView->update();
}

bool CalendarController::mayMoveTask(const ZeltoTask& task) const
{
    if (!m_delegate || TaskCalendarObject::isLocked(task))
        return false;
    // Our own editor's lock is not marked in our copy: a move would end it under the editor.
    if (m_delegate->calendarEditedTaskID() == task.ID())
        return false;
    const User* account = m_delegate->calendarAccount();
    const ZeltoDocument* document = m_delegate->calendarDocument();
    if (!account || !document)
        return false;
    // An account without a matching member is checked with member identifier 0. Locks were tested
    // above, so the rights check gets an empty list of them.
    const ZeltoUser* member = document->userForEmail(account->email());
    const QList<quint64> noLocks;
    return CommandRights(*account, *document, member ? member->ID() : 0, noLocks).mayEdit(task);
}

void CalendarController::calendarViewDidClickObject(CalendarView& view, CalendarObject* object)
{
    Q_UNUSED(view)
    auto* box = dynamic_cast<TaskCalendarObject*>(object);
    // Shares ownership with the grid's own pointer; a second shared_ptr made from the raw pointer
    // would delete the box twice. A null object or another kind of box gives null, which clears
    // the selection.
    const std::shared_ptr<TaskCalendarObject> shared =
        box ? std::static_pointer_cast<TaskCalendarObject>(box->shared_from_this()) : nullptr;
    // The selection is updated before the delegate hears of the click, so it sees the new state.
    setSelectedObject(shared);
    if (m_delegate)
        m_delegate->calendarControllerDisplayInfoFor(*this, shared.get());
}

void CalendarController::calendarViewDidDoubleClickObject(CalendarView& view,
                                                          CalendarObject& object)
{
    Q_UNUSED(view)
    if (auto* box = dynamic_cast<TaskCalendarObject*>(&object); box && m_delegate)
        m_delegate->calendarControllerDisplayInspectorFor(*this, *box);
}

bool CalendarController::calendarViewWantsToMoveObject(CalendarView& view, CalendarObject& object)
{
    Q_UNUSED(view)
    auto* box = dynamic_cast<TaskCalendarObject*>(&object);
    const ZeltoTask* task = box ? box->representedObject() : nullptr;
    return task && mayMoveTask(*task);
}

void CalendarController::calendarViewStartMovingObject(CalendarView& view, CalendarObject& object)
{
    Q_UNUSED(view)
    auto* box = dynamic_cast<TaskCalendarObject*>(&object);
    ZeltoTask* task = box ? box->representedObject() : nullptr;
    if (!task || !m_delegate)
        return;
    // Remembered by identifier, because the task may be gone by the time of the drop.
    m_movingTaskID = task->ID();
    m_delegate->calendarControllerStartMovingTask(*this, *task);
}

void CalendarController::calendarViewMoveObjectToDate(CalendarView& view, CalendarObject& object,
                                                      const QDateTime& date)
{
    Q_UNUSED(view)
    auto* box = dynamic_cast<TaskCalendarObject*>(&object);
    const quint64 movingTaskID = m_movingTaskID;
    // Cleared before the early returns, so each recorded start serves one drop at most, even when
    // that drop is ignored.
    m_movingTaskID = 0;
    // Only the task whose drag started, found again by identifier: a task that left the
    // document during the drag has nothing left to move or unlock.
    if (!box || box->taskID() != movingTaskID || !m_delegate)
        return;
    ZeltoTask* task = taskForID(movingTaskID);
    if (!task)
        return;
    // A drop on the unchanged date is reported as a cancel, so the delegate, which was told of the
    // start, also hears of the end without a change to the task.
    if (date == task->date())
        m_delegate->calendarControllerCancelMovingTask(*this, *task);
    else
        m_delegate->calendarControllerMoveTaskToDate(*this, *task, date);
}
