/*
 * Takes one received command at a time, has it applied to the session's document and passes the
 * resulting effect on to the window's parts and then to the observers. The context for the applier
 * is collected before the document changes. The edit in progress is updated before the selection
 * is set again, and observers come last, when the panes have already followed.
 */
#include "ReceivedCommandDispatcher.h"

#include "ClientService.h"
#include "ClientSession.h"
#include "DashboardController.h"
#include "MainWindowHost.h"
#include "ReceivedCommandApplier.h"
#include "ReceivedCommandObserver.h"
#include "ServerSettingsPanel.h"
#include "SidebarArea.h"
#include "TaskCommands.h"
#include "User.h"
#include "ZeltoDocument.h"

ReceivedCommandDispatcher::ReceivedCommandDispatcher(MainWindowHost& host,
                                                     DashboardController& dashboard,
                                                     ServerSettingsPanel* serverSettings,
                                                     std::function<void()> stopNetworkIndicator)
    : m_host(host), m_dashboard(dashboard), m_serverSettings(serverSettings),
      m_stopNetworkIndicator(std::move(stopNetworkIndicator))
{}

void ReceivedCommandDispatcher::dispatch(const QVariantMap& command)
{
    // Comes before the check below, so the indicator stops even when there is no document or
    // service and the command is dropped.
    m_stopNetworkIndicator();
    ClientSession& session = m_host.session();
    if (!session.document() || !session.clientService())
        return;
    ReceivedCommandContext context;
    context.userID = session.clientService()->userID();
    context.newTaskUserAssignement = session.newTaskUserAssignement();
    context.editedTaskID = m_host.commands().editedTaskID();
    context.editedTaskServerForm = m_host.commands().editedTaskServerForm();
    // False when no account is logged in.
    context.mayAssignEditedTask = session.user() && session.user()->canAssignTask();
    const ReceivedCommandEffect effect =
        ReceivedCommandApplier(*session.document()).apply(command, context);
    // First: a selection set again below may end the edit, which is judged against this form.
    if (!effect.editedTaskServerForm.isEmpty())
        m_host.commands().editedTaskMerged(effect.editedTaskServerForm);

    // A recount takes precedence: when both flags are set, only refreshOutlineViewItem runs.
    if (effect.recountSidebar)
        m_host.sidebar().refreshOutlineViewItem();
    else if (effect.rebuildSidebar)
        m_host.sidebar().tasksChanged(effect.touchedTaskIDs);
    // Not a no-op: the host stores the selection as task identifiers and works out the rows anew.
    // If a selected task moved from row 2 to row 3, the getter now returns 3, and setting it
    // selects that row and applies the toolbar rule.
    if (effect.refreshTaskList)
        m_host.setTaskSelectionIndexSet(m_host.taskSelectionIndexSet());
    if (!effect.activityText.isEmpty())
        m_dashboard.displayStatus(effect.activityText);
    if (effect.commentAdded)
        m_host.updateCommentStatus();
    // A member leaves the document with its account: the settings window lets go of it.
    if (!effect.removedMemberEmail.isEmpty() && m_serverSettings)
        m_serverSettings->accountRemoved(effect.removedMemberEmail);
    // 0 means that no member was updated. The member is looked up in the document after the
    // command was applied; if it is not there, the panel is not told.
    if (effect.updatedMemberID != 0 && m_serverSettings) {
        if (const ZeltoUser* member = session.document()->userForID(effect.updatedMemberID))
            m_serverSettings->accountChanged(effect.updatedMemberPreviousEmail, *member);
    }
    // A copy: an observer may unregister itself while told.
    const QList<ReceivedCommandObserver*> observers = m_observers;
    // Checking the live list skips an observer that an earlier one removed during this round,
    // which may no longer exist. One added during the round is first told of the next command.
    for (ReceivedCommandObserver* observer : observers)
        if (m_observers.contains(observer))
            observer->receivedCommandApplied(effect);
}

void ReceivedCommandDispatcher::addObserver(ReceivedCommandObserver* observer)
{
    // Null and repeated registrations are ignored, so an observer is told once per command and one
    // removal is enough.
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void ReceivedCommandDispatcher::removeObserver(ReceivedCommandObserver* observer)
{
    m_observers.removeAll(observer);
}
