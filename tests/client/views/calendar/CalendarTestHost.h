/*
 * Lets the calendar area run without a real main window, while tests read back what it asked for.
 * Calls that matter to the calendar are recorded in public fields or passed on, and the other
 * setters do nothing. Moves go from the area through commands() to the sender, which a test has to
 * install first. The calendar area is also set from outside, after the host has been built,
 * because the area itself needs the host.
 */
#pragma once

#include "ClientSession.h"
#include "MainWindowHost.h"
#include "MessageBoxAlertPresenter.h"
#include "PlaceholderPanes.h"
#include "SidebarArea.h"
#include "TaskCalendarArea.h"
#include "TaskCommands.h"
#include "TaskCommandSender.h"
#include "TaskListArea.h"
#include "ZeltoTask.h"

#include <memory>

// The task commands as far as the calendar uses them: the running edit and its end, the
// palette shown (0 for none), and the moves through the session's real sender once there is one.
class EditingCommands : public TaskCommands
{
public:
    void addTask() override {}
    void removeSelectedTask() override {}
    void editSelectedTask() override {}
    quint64 editedTaskID() const override { return edited; }
    // Records the ID only if an edit was running, so a second call in a row adds nothing to the
    // list.
    void endTaskEditing() override
    {
        if (edited != 0)
            ended << edited;
        edited = 0;
    }
    void addCategory() override {}
    void deleteCategory() override {}
    void print() override {}
    void storageSettingsChanged() override {}
    // A null task is logged as 0, which keeps a cleared palette apart from a call that never came.
    void showInfoForTask(ZeltoTask* task) override { shownInfo << (task ? task->ID() : 0); }
    // Without a sender the three move methods return false, so a move is refused rather than lost
    // in silence.
    bool startMovingTask(const ZeltoTask& task) override
    {
        return sender && sender->startMovingTask(task);
    }
    bool moveTaskToDate(ZeltoTask& task, const QDateTime& date) override
    {
        return sender && sender->moveTaskToDate(task, date);
    }
    bool endMovingTask(const ZeltoTask& task) override
    {
        return sender && sender->endMovingTask(task);
    }

    quint64 edited = 0;
    QList<quint64> ended;
    QList<quint64> shownInfo;
    std::unique_ptr<TaskCommandSender> sender;
};

// The main window as the calendar area sees it: a session, the inspector area, the commands.
class CalendarTestHost : public MainWindowHost
{
public:
    CalendarTestHost()
    {
        m_sidebar = PlaceholderPanes::sidebar(*this);
        m_taskList = PlaceholderPanes::taskList(*this);
    }
    // Whether the window shows the calendar rather than the list.
    bool calendarShown = true;
    ClientSession& session() override { return m_session; }
    QWidget* mainWindow() override { return nullptr; }
    AlertPresenter& alerts() override { return m_alerts; }
    SidebarArea& sidebar() override { return *m_sidebar; }
    TaskListArea& taskList() override { return *m_taskList; }
    CalendarArea& calendar() override { return *area; }
    TaskCommands& commands() override { return editing; }
    // Counts each call, even one that sets the same view again or null, so a test can tell a
    // repeated request from none.
    void setInspectorView(QWidget* view) override
    {
        inspector = view;
        ++inspectorChanges;
    }
    QWidget* inspectorView() const override { return inspector; }
    bool isCalendarShown() const override { return calendarShown; }
    QList<int> taskSelectionIndexSet() const override { return {}; }
    QList<quint64> selectedTaskIDs() const override { return {}; }
    void setTaskSelectionIndexSet(const QList<int>&) override {}
    void setAddTaskEnabled(bool) override {}
    void setDeleteTaskEnabled(bool) override {}
    void setEditTaskState(bool) override {}
    void setCategoryMenuItemsVisible(bool, bool) override {}
    void revalidateToolbarSoon() override {}
    void startNetworkIndicator() override {}
    void setDashboardCounts(qint64, qint64) override {}
    void setOverallProgress(double) override {}
    void updateCommentStatus() override {}
    void addReceivedCommandObserver(ReceivedCommandObserver*) override {}
    void removeReceivedCommandObserver(ReceivedCommandObserver*) override {}

    EditingCommands editing;
    QWidget* inspector = nullptr;
    int inspectorChanges = 0;
    // Not owned, and null until the test sets it; calendar() dereferences it without a check, so
    // it must be set before anything asks for the calendar.
    TaskCalendarArea* area = nullptr;

private:
    ClientSession m_session;
    MessageBoxAlertPresenter m_alerts;
    // The panes were built with a reference to this host. Declared last, they are destroyed first,
    // while the session and the alerts still exist.
    std::unique_ptr<SidebarArea> m_sidebar;
    std::unique_ptr<TaskListArea> m_taskList;
};
