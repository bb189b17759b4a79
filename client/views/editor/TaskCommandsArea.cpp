/*
 * Carries the main window's task and category commands to the inspector host and its command
 * sender, and brings the inspector's events back to the window. The session decides what works:
 * sessionChanged starts or ends the inspector's session, and without a sender adding, starting an
 * edit and moving do nothing. Received commands go the other way, from the host's dispatcher to
 * m_consumer, which is built on this object. Code that starts from an identifier looks the task up
 * in the current document again, because the task may have gone in the meantime.
 */
#include "TaskCommandsArea.h"

#include "AlertPresenter.h"
#include "CategoryInspectorViewController.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "DocumentUploader.h"
#include "Localization.h"
#include "MainWindowHost.h"
#include "PrintCommand.h"
#include "SidebarArea.h"
#include "TaskCommentViewController.h"
#include "TaskDocumentsSection.h"
#include "TaskDocumentViewController.h"
#include "TaskInfoViewController.h"
#include "TaskInspectorHost.h"
#include "TaskInspectorViewController.h"
#include "TaskListArea.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QSettings>

// One area's own set of views, used in place of the shared instances. The inspector host is built
// on them, so the destructor drops the host before they go.
struct TaskCommandsArea::OwnViews
{
    TaskInspectorViewController editor;
    TaskInfoViewController summary;
    TaskCommentViewController comments;
    CategoryInspectorViewController sheet;
    TaskDocumentViewController documents;
};

// Runs within the constructor's initialiser list and fills m_ownViews through `own`, so that
// member must be declared before m_inspector; otherwise it would be written before it is
// constructed. With shared views it stays null, which the destructor tests.
std::unique_ptr<TaskInspectorHost>
TaskCommandsArea::makeInspector(TaskCommandsArea& self, Views views, std::unique_ptr<OwnViews>& own)
{
    InspectorArea& area = self;
    if (views == Views::Shared)
        return std::make_unique<TaskInspectorHost>(
            area, TaskInspectorViewController::sharedInstance(),
            TaskInfoViewController::sharedInstance(), TaskCommentViewController::sharedInstance(),
            CategoryInspectorViewController::sharedInstance());
    own = std::make_unique<OwnViews>();
    return std::make_unique<TaskInspectorHost>(area, own->editor, own->summary, own->comments,
                                               own->sheet);
}

TaskCommandsArea::TaskCommandsArea(MainWindowHost& host, Views views)
    : m_host(host), m_inspector(makeInspector(*this, views, m_ownViews)),
      m_consumer(*this, m_scheduler)
{
    // Needs m_inspector in place. m_ownViews is null for shared views, so only the other branch
    // may dereference it.
    attachDocuments(views == Views::Shared ? TaskDocumentViewController::sharedInstance()
                                           : m_ownViews->documents);
    ClientSession& session = m_host.session();
    // Both signals lead to the same slot, which copes with repeated calls. The constructor itself
    // starts no session.
    connect(&session, &ClientSession::documentChanged, this, &TaskCommandsArea::sessionChanged);
    connect(&session, &ClientSession::clientServiceChanged, this,
            &TaskCommandsArea::sessionChanged);
    connect(m_inspector.get(), &TaskInspectorHost::editingChanged, this,
            &TaskCommandsArea::editingChanged);
    connect(m_inspector.get(), &TaskInspectorHost::commentStatusChanged, this,
            [this] { m_host.updateCommentStatus(); });
    connect(m_inspector.get(), &TaskInspectorHost::refreshOutlineViewItem, this,
            [this] { m_host.sidebar().refreshOutlineViewItem(); });
    connect(m_inspector.get(), &TaskInspectorHost::commandSent, this,
            [this] { m_host.startNetworkIndicator(); });
    m_inspector->setQuestion([this](const QString& title, const QString& text) {
        return m_host.alerts().confirm(title, text,
                                       Localization::localizedString(QStringLiteral("Yes")),
                                       Localization::localizedString(QStringLiteral("No")));
    });
    m_inspector->setAlert([this](const QString& title, const QString& text) {
        m_host.alerts().inform(title, text, Localization::localizedString(QStringLiteral("OK")));
    });
    // Reads the setting at each call, so a changed value counts without a new set-up; a missing
    // one means true.
    m_inspector->setConfirmationSetting(
        [] { return QSettings().value(QStringLiteral("confirmTaskDeletion"), true).toBool(); });
    m_inspector->setStorageEnabled(DocumentUploader::sharedInstance().enable());
}

TaskCommandsArea::~TaskCommandsArea()
{
    // The order matters: first no more received commands can arrive, then the session ends while
    // its views still exist, and then the host goes before the views it was built on.
    if (m_registered)
        m_host.removeReceivedCommandObserver(this);
    m_inspector->endSession();
    m_inspector.reset();
    // Views of its own leave the window before they go.
    if (m_ownViews) {
        // The category sheet is not in this list because its own destructor takes it out of its
        // window.
        for (QWidget* view : {static_cast<QWidget*>(&m_ownViews->editor),
                              static_cast<QWidget*>(&m_ownViews->summary),
                              static_cast<QWidget*>(&m_ownViews->comments)})
            view->setParent(nullptr);
    }
}

void TaskCommandsArea::sessionChanged()
{
    ClientSession& session = m_host.session();
    ClientService* service = session.clientService();
    if (!m_registered) {
        // Not from the constructor: the host's dispatcher may not exist yet then.
        m_host.addReceivedCommandObserver(this);
        m_registered = true;
    }
    if (!session.document() || !service || !service->user()) {
        // The consumer lets go of the sender before the session that supplied it ends, so it is
        // not left with a stale pointer.
        m_consumer.setSender(nullptr);
        m_inspector->endSession();
        m_sessionService = nullptr;
        return;
    }
    // A further signal for the same service, with a sender in place, changes nothing. Ending a
    // session clears m_sessionService, so the next service gets past this test.
    if (service == m_sessionService && m_inspector->sender())
        return;
    m_sessionService = service;
    // Looked up at each send: a service that has gone sends nothing.
    m_inspector->startSession(*session.document(), *service->user(),
                              [this](const QVariantMap& command) {
                                  if (ClientService* current = m_host.session().clientService())
                                      current->sendUserCommand(command);
                              });
    // Read after startSession, so the consumer gets the sender of the session just started.
    m_consumer.setSender(m_inspector->sender());
}

ZeltoTask* TaskCommandsArea::selectedTask() const
{
    // The task highlighted now, whatever row it moved to; none once it is gone.
    const QList<quint64> selected = m_host.selectedTaskIDs();
    const ZeltoDocument* document = m_host.session().document();
    return document && !selected.isEmpty() ? document->taskForID(selected.first()) : nullptr;
}

void TaskCommandsArea::addTask()
{
    TaskCommandSender* sender = m_inspector->sender();
    if (!sender)
        return;
    const ZeltoCategory* category = m_host.sidebar().sourceViewSelectedCategory();
    const ZeltoUser* member = m_host.sidebar().sourceViewSelectedUser();
    // An ID of 0 stands for no category or no member. An empty result ends the command here, with
    // no assignee noted and no network indicator.
    const std::optional<quint64> assignee =
        sender->addTask(category ? category->ID() : 0, member ? member->ID() : 0);
    if (!assignee)
        return;
    // The assignee is the one the sender answered with, which need not come from the sidebar: no
    // member may be selected there.
    m_host.session().setNewTaskUserAssignement(*assignee);
    m_host.startNetworkIndicator();
}

void TaskCommandsArea::removeSelectedTask()
{
    // The selection empties only when the inspector reports the removal; otherwise the task stays
    // selected. The task passed may be null.
    if (m_inspector->removeSelectedTask(selectedTask()))
        m_host.setTaskSelectionIndexSet({});
}

void TaskCommandsArea::editSelectedTask()
{
    // Works as a switch: during an edit the command ends it, whatever task is selected now.
    if (m_inspector->isEditingTask()) {
        m_inspector->endTaskEditing();
        return;
    }
    ZeltoTask* task = selectedTask();
    if (!task || !m_inspector->sender() || !m_inspector->sender()->rule().mayEdit(*task))
        return;
    m_host.taskList().scrollToRow(m_host.taskList().indexForTask(task));
    m_inspector->startTaskEditing(*task);
}

quint64 TaskCommandsArea::editedTaskID() const
{
    return m_inspector->editedTaskID();
}

void TaskCommandsArea::endTaskEditing()
{
    m_inspector->endTaskEditing();
}

QVariantMap TaskCommandsArea::editedTaskServerForm() const
{
    return m_inspector->editedTaskServerForm();
}

void TaskCommandsArea::editedTaskMerged(const QVariantMap& serverForm)
{
    m_inspector->editedTaskMerged(serverForm);
}

void TaskCommandsArea::editingChanged(bool editing, quint64 taskID)
{
    m_host.setEditTaskState(editing);
    if (editing) {
        m_host.setAddTaskEnabled(false);
        m_host.setDeleteTaskEnabled(false);
        m_host.revalidateToolbarSoon();
        return;
    }
    // The add item follows the sidebar's selection again, as the sidebar sets it.
    const User* user = m_host.session().user();
    m_host.setAddTaskEnabled(user && user->canAddTask() &&
                             (m_host.sidebar().sourceViewSelectedCategory() ||
                              m_host.sidebar().sourceViewSelectedUser()));
    // The selection follows the task when the list still shows it, else it empties (and the
    // inspector area with it).
    ZeltoDocument* document = m_host.session().document();
    // A task deleted during the edit is not found, so row becomes -1. Row 0 is a valid row, hence
    // the test for >= 0.
    const ZeltoTask* task = document ? document->taskForID(taskID) : nullptr;
    const int row = task ? m_host.taskList().indexForTask(task) : -1;
    m_host.setTaskSelectionIndexSet(row >= 0 ? QList<int>{row} : QList<int>{});
}

void TaskCommandsArea::addCategory()
{
    m_inspector->addCategory(m_host.mainWindow());
}

void TaskCommandsArea::editCategory(const ZeltoCategory& category)
{
    m_inspector->editCategory(category, m_host.mainWindow());
}

void TaskCommandsArea::deleteCategory()
{
    m_inspector->deleteCategory(m_host.sidebar().sourceViewSelectedCategory());
}

void TaskCommandsArea::print()
{
    const SidebarArea& sidebar = m_host.sidebar();
    // The sections are fetched through a callback when the print command asks for them, while the
    // title is made at once from the sidebar's present selection.
    PrintCommand::run(
        m_host.mainWindow(), [this] { return m_host.taskList().displayedSections(); },
        PrintCommand::printTitle(sidebar.sourceViewSelectedCategory(),
                                 sidebar.sourceViewSelectedUser()));
}

void TaskCommandsArea::storageSettingsChanged()
{
    // The constructor passes this value just once, so a later change reaches the inspector through
    // this call.
    m_inspector->setStorageEnabled(DocumentUploader::sharedInstance().enable());
}

bool TaskCommandsArea::toggleTaskState(const ZeltoTask& task)
{
    return m_inspector->toggleTaskState(task);
}

void TaskCommandsArea::showInfoForTask(ZeltoTask* task)
{
    if (!task) {
        m_inspector->clearInspector();
        return;
    }
    // With task 7 being edited, a call for task 7 leaves the editor in place, while a call for
    // task 9 ends the edit and then shows the info of task 9.
    if (m_inspector->isEditingTask() && m_inspector->editedTaskID() != task->ID())
        m_inspector->endTaskEditing();
    if (!m_inspector->isEditingTask())
        m_inspector->showInfoForTask(task);
}

bool TaskCommandsArea::startMovingTask(const ZeltoTask& task)
{
    // The null test comes first, so without a session this answers false; the other move methods
    // do the same.
    return m_inspector->sender() && m_inspector->sender()->startMovingTask(task);
}

bool TaskCommandsArea::moveTaskToDate(ZeltoTask& task, const QDateTime& date)
{
    if (!m_inspector->sender() || !m_inspector->sender()->moveTaskToDate(task, date))
        return false;
    // Shown again after the move, so that the inspector has the task with its new date.
    m_inspector->showInfoForTask(&task);
    return true;
}

bool TaskCommandsArea::endMovingTask(const ZeltoTask& task)
{
    return m_inspector->sender() && m_inspector->sender()->endMovingTask(task);
}

bool TaskCommandsArea::moveTaskToCategory(ZeltoTask& task, ZeltoCategory& category)
{
    return m_inspector->sender() && m_inspector->sender()->moveTaskToCategory(task, category);
}

bool TaskCommandsArea::moveTaskToMember(ZeltoTask& task, ZeltoUser& member)
{
    return m_inspector->sender() && m_inspector->sender()->moveTaskToMember(task, member);
}

void TaskCommandsArea::receivedCommandApplied(const ReceivedCommandEffect& effect)
{
    // Called once sessionChanged has registered this object as an observer with the host.
    m_consumer.consume(effect);
}

void TaskCommandsArea::redrawTask(quint64 taskID)
{
    // The rows follow on their own; the palette below is this area's part.
    Q_UNUSED(taskID)
}

void TaskCommandsArea::refreshTaskEditor()
{
    if (m_inspector->isEditingTask())
        m_inspector->editor().setDocument(m_host.session().document());
}

quint64 TaskCommandsArea::shownInfoTaskID() const
{
    return m_inspector->shownInfoTaskID();
}

// The inspector refreshes the info it is showing, so the identifier is not needed; shownInfoTaskID
// tells which task that is.
void TaskCommandsArea::refreshInfo(quint64 taskID)
{
    Q_UNUSED(taskID)
    m_inspector->refreshInfo();
}

void TaskCommandsArea::updateCommentStatus()
{
    m_host.updateCommentStatus();
}

void TaskCommandsArea::openEditorOnTask(quint64 taskID)
{
    ZeltoDocument* document = m_host.session().document();
    ZeltoTask* task = document ? document->taskForID(taskID) : nullptr;
    // An identifier unknown to the document and a task the list does not show both give -1, and
    // then neither the selection nor the editor changes.
    const int row = task ? m_host.taskList().indexForTask(task) : -1;
    if (row < 0)
        return;
    m_host.setTaskSelectionIndexSet({row});
    m_inspector->openEditorOnNewTask(*task);
}

void TaskCommandsArea::taskRemoved(quint64 taskID)
{
    m_inspector->taskRemoved(taskID);
}

void TaskCommandsArea::categoryRemoved(quint64 categoryID)
{
    m_inspector->categoryRemoved(categoryID);
}

// The inspector host received this object as its InspectorArea, so the views it shows pass through
// here to the main window.
void TaskCommandsArea::setInspectorView(QWidget* view)
{
    m_host.setInspectorView(view);
}

QWidget* TaskCommandsArea::inspectorView() const
{
    return m_host.inspectorView();
}

void TaskCommandsArea::attachDocuments(TaskDocumentViewController& panel)
{
    TaskInspectorViewController& editor = m_inspector->editor();
    // The shared editor may already hold a section from an earlier area. That one is reused and
    // not connected again, since a second connection would run each slot twice per signal.
    auto* section = editor.documentsListView()->findChild<TaskDocumentsSection*>();
    if (!section) {
        section = new TaskDocumentsSection;
        editor.setDocumentsSection(section);
        connect(&editor, &TaskInspectorViewController::editedTaskChanged, section,
                &TaskDocumentsSection::setEditedTask);
        connect(&editor, &TaskInspectorViewController::editedTaskShownAgain, section,
                &TaskDocumentsSection::showTaskAgain);
    }
    m_inspector->setDocumentsPanel(&panel);
    // Made for each area, outside the test above, because the sender is this area's own inspector
    // host; Qt drops the connection when that host is destroyed.
    connect(m_inspector.get(), &TaskInspectorHost::infoShownForTask, &panel,
            &TaskDocumentViewController::setTask);
}
