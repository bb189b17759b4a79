/*
 * Runs one login's task traffic in both directions. startSession ties the host's sender to a
 * service and builds an applier on the document; from then on receivedCommand applies what arrives
 * and gives the effect to the consumer, which calls back into the overrides below to update
 * window, palette and editor. endSession undoes this, and also runs before a new start and at
 * destruction. The assignee that addTask remembers goes along as context with received commands.
 */
#include "TaskCommandsController.h"

#include "ClientService.h"
#include "TaskInspectorHost.h"
#include "TaskInspectorViewController.h"
#include "TaskWindow.h"
#include "ZeltoDocument.h"

TaskCommandsController::TaskCommandsController(TaskInspectorHost& host, TaskWindow& window,
                                               DesktopNotifier& notifier, CallScheduler& scheduler,
                                               std::function<bool()> doNotShowEvents,
                                               QObject* parent)
    : QObject(parent), m_host(host), m_window(window),
      m_consumer(*this, notifier, scheduler, std::move(doNotShowEvents))
{
    connect(&m_host, &TaskInspectorHost::commentStatusChanged, this,
            [this] { m_window.updateCommentStatus(); });
    connect(&m_host, &TaskInspectorHost::refreshOutlineViewItem, this,
            [this] { m_window.rebuildSidebar(); });
}

TaskCommandsController::~TaskCommandsController()
{
    endSession();
}

// Ends the previous session first, so a service without a user leaves the controller stopped, not
// running on the old login.
void TaskCommandsController::startSession(ClientService& service, ZeltoDocument& document)
{
    endSession();
    if (!service.user())
        return;
    m_service = &service;
    m_document = &document;
    m_applier = std::make_unique<ReceivedCommandApplier>(document);
    // An assignee remembered under the previous login must not count for this one.
    m_newTaskUserAssignement = 0;
    m_host.startSession(document, *service.user(), [this, &service](const QVariantMap& command) {
        service.sendUserCommand(command);
        emit userCommandSent(command);
    });
    m_consumer.setSender(m_host.sender());
}

void TaskCommandsController::endSession()
{
    // The consumer lets go of the sender first, and the document is forgotten after the host has
    // ended, so that refreshTaskEditor still has it while an edit closes.
    m_consumer.setSender(nullptr);
    m_host.endSession();
    m_applier.reset();
    m_service = nullptr;
    m_document = nullptr;
}

// The context is built afresh for each command, since the edited task and the remembered assignee
// change in between. A command outside a session is dropped.
void TaskCommandsController::receivedCommand(const QVariantMap& command)
{
    if (!m_applier || !m_service)
        return;
    ReceivedCommandContext context;
    context.userID = m_service->userID();
    context.newTaskUserAssignement = m_newTaskUserAssignement;
    context.editedTaskID = m_host.editedTaskID();
    context.mayAssignEditedTask = m_service->user() && m_service->user()->canAssignTask();
    m_consumer.consume(m_applier->apply(command, context));
}

bool TaskCommandsController::addTask(quint64 selectedCategoryID, quint64 selectedMemberID)
{
    if (!m_host.sender())
        return false;
    const std::optional<quint64> assignee =
        m_host.sender()->addTask(selectedCategoryID, selectedMemberID);
    if (!assignee)
        return false;
    m_newTaskUserAssignement = *assignee;
    return true;
}

void TaskCommandsController::rebuildSidebar()
{
    m_window.rebuildSidebar();
}

void TaskCommandsController::refreshTaskList()
{
    m_window.refreshTaskList();
}

void TaskCommandsController::redrawTask(quint64 taskID)
{
    m_window.redrawTask(taskID);
}

void TaskCommandsController::refreshTaskEditor()
{
    if (m_host.isEditingTask())
        m_host.editor().setDocument(m_document);
}

void TaskCommandsController::showActivity(const QString& text)
{
    m_window.showActivity(text);
}

void TaskCommandsController::hideActivity()
{
    m_window.hideActivity();
}

quint64 TaskCommandsController::shownInfoTaskID() const
{
    return m_host.shownInfoTaskID();
}

void TaskCommandsController::refreshInfo(quint64 taskID)
{
    Q_UNUSED(taskID)
    m_host.refreshInfo();
}

void TaskCommandsController::updateCommentStatus()
{
    m_window.updateCommentStatus();
}

// The row is selected only for a task the document has, and the editor opens only when that
// selection succeeds.
void TaskCommandsController::openEditorOnTask(quint64 taskID)
{
    ZeltoTask* task = m_document ? m_document->taskForID(taskID) : nullptr;
    if (task && m_window.selectTaskRow(taskID))
        m_host.openEditorOnNewTask(*task);
}
