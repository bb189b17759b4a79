/*
 * Hosts the calendar pane and stands between it and the rest of the window. Task lists flow in:
 * while the calendar is shown and up to date they go straight to the pane's controller, otherwise
 * only task IDs are kept, to be looked up in the document on the next show event. User actions
 * flow out: as the controller's delegate, the area passes clicks and drags on to the host's
 * commands.
 */
#include "TaskCalendarArea.h"

#include "CalendarPane.h"
#include "ClientSession.h"
#include "MainWindowHost.h"
#include "TaskCommands.h"
#include "ZeltoDocument.h"
#include "ZeltoTask.h"

#include <QSet>
#include <QVBoxLayout>

TaskCalendarArea::TaskCalendarArea(MainWindowHost& host, const CalendarEnvironment& environment)
    : m_host(host), m_pane(new CalendarPane(this, environment))
{
    setObjectName(QStringLiteral("taskCalendarView"));
    setAccessibleName(tr("Calendar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    m_pane->calendarController().setDelegate(this);
}

TaskCalendarArea::~TaskCalendarArea()
{
    // The pane is a child widget, destroyed only after this body has run, so its controller must
    // not keep a pointer to this delegate.
    m_pane->calendarController().setDelegate(nullptr);
}

void TaskCalendarArea::setTasks(const QList<ZeltoTask*>& tasks)
{
    if (m_host.isCalendarShown()) {
        m_behind = false;
        m_pendingTaskIDs.clear();
        m_pane->calendarController().setTasks(tasks);
        return;
    }
    // IDs are kept instead of pointers, since a task may be gone by the time the calendar is
    // shown.
    m_behind = true;
    m_pendingTaskIDs.clear();
    for (const ZeltoTask* task : tasks) {
        if (task)
            m_pendingTaskIDs.append(task->ID());
    }
}

void TaskCalendarArea::updateShownTasks(const QList<ShownTaskChange>& changes)
{
    // A calendar that is shown but still behind takes the other path: its controller holds an old
    // list, so the changes go into the pending one.
    if (m_host.isCalendarShown() && !m_behind) {
        m_pane->calendarController().updateTasks(changes);
        return;
    }
    // The first change that is held back starts from the controller's own list; later ones build
    // on what is pending.
    if (!m_behind) {
        m_pendingTaskIDs = m_pane->calendarController().taskIDs();
        m_behind = true;
    }
    // One pass over the kept list, however many tasks changed.
    if (changes.size() == 1) {
        m_pendingTaskIDs.removeAll(changes.front().taskID);
    } else {
        QSet<quint64> changed;
        for (const ShownTaskChange& change : changes)
            changed.insert(change.taskID);
        m_pendingTaskIDs.removeIf([&](quint64 id) { return changed.contains(id); });
    }
    // Each changed task was taken out above and goes back in at the end, once per count, or not at
    // all without a task: 4, 7, 7, 9 with task 7 changed to count 1 becomes 4, 9, 7.
    for (const ShownTaskChange& change : changes) {
        for (int n = 0; change.task && n < change.count; ++n)
            m_pendingTaskIDs.append(change.taskID);
    }
}

void TaskCalendarArea::showEvent(QShowEvent* event)
{
    CalendarArea::showEvent(event);
    catchUp();
}

void TaskCalendarArea::catchUp()
{
    if (!m_behind)
        return;
    m_behind = false;
    const ZeltoDocument* document = m_host.session().document();
    QList<ZeltoTask*> tasks;
    for (quint64 taskID : std::as_const(m_pendingTaskIDs)) {
        // A task the document no longer knows is dropped; without a document the list stays empty.
        if (ZeltoTask* task = document ? document->taskForID(taskID) : nullptr)
            tasks.append(task);
    }
    m_pendingTaskIDs.clear();
    m_pane->calendarController().setTasks(tasks);
}

void TaskCalendarArea::setViewMode(int mode)
{
    m_pane->setViewMode(mode);
}

void TaskCalendarArea::clearSelectedObject()
{
    m_pane->calendarController().setSelectedObject(nullptr);
}

void TaskCalendarArea::calendarControllerDisplayInfoFor(CalendarController& controller,
                                                        TaskCalendarObject* box)
{
    Q_UNUSED(controller)
    ZeltoTask* task = box ? box->representedObject() : nullptr;
    const quint64 edited = m_host.commands().editedTaskID();
    // An ID of 0 means that no edit is running. Asking for another task, or for none, ends a
    // running edit before the information changes.
    if (edited != 0) {
        // The editor stays on its own task.
        if (task && task->ID() == edited)
            return;
        m_host.commands().endTaskEditing();
        // Ending the edit may have rebuilt the boxes: the task is looked up again.
        task = box ? box->representedObject() : nullptr;
    }
    m_host.commands().showInfoForTask(task);
}

void TaskCalendarArea::calendarControllerStartMovingTask(CalendarController& controller,
                                                         ZeltoTask& task)
{
    Q_UNUSED(controller)
    m_host.commands().startMovingTask(task);
}

void TaskCalendarArea::calendarControllerMoveTaskToDate(CalendarController& controller,
                                                        ZeltoTask& task, const QDateTime& date)
{
    Q_UNUSED(controller)
    // The palette of the moved task follows.
    m_host.commands().moveTaskToDate(task, date);
}

void TaskCalendarArea::calendarControllerCancelMovingTask(CalendarController& controller,
                                                          ZeltoTask& task)
{
    Q_UNUSED(controller)
    m_host.commands().endMovingTask(task);
}

const User* TaskCalendarArea::calendarAccount() const
{
    return m_host.session().user();
}

ZeltoDocument* TaskCalendarArea::calendarDocument() const
{
    return m_host.session().document();
}

quint64 TaskCalendarArea::calendarEditedTaskID() const
{
    return m_host.commands().editedTaskID();
}
