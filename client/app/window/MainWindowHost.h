#pragma once

#include <QList>

class AlertPresenter;
class CalendarArea;
class ClientSession;
class QWidget;
class ReceivedCommandObserver;
class SidebarArea;
class TaskCommands;
class TaskListArea;

// What the panes and commands may reach of the main window. The delegate implements it; the
// areas keep the reference they are made with and call it on the main thread, never from
// their constructors (the other areas may not exist yet).
class MainWindowHost
{
public:
    virtual ~MainWindowHost() = default;

    virtual ClientSession& session() = 0;
    virtual QWidget* mainWindow() = 0;
    virtual AlertPresenter& alerts() = 0;

    virtual SidebarArea& sidebar() = 0;
    virtual TaskListArea& taskList() = 0;
    virtual CalendarArea& calendar() = 0;
    virtual TaskCommands& commands() = 0;

    // The inspector area shows this view (none: nothing). The host never owns the view: one
    // taken out is hidden and left without parent, for its owner to keep or delete.
    virtual void setInspectorView(QWidget* view) = 0;
    virtual QWidget* inspectorView() const = 0;
    virtual bool isCalendarShown() const = 0;

    // The selected rows of the task list; setting them applies the toolbar rule and shows
    // them in the list. The window keeps the selection as the tasks' identifiers: the rows
    // are where those tasks stand now.
    virtual QList<int> taskSelectionIndexSet() const = 0;
    virtual void setTaskSelectionIndexSet(const QList<int>& rows) = 0;
    // The selected tasks by identifier, in row order: what the toolbar, the menus and the
    // task commands act on. A task that left the list has left the selection.
    virtual QList<quint64> selectedTaskIDs() const = 0;

    // Toolbar and menus.
    virtual void setAddTaskEnabled(bool enabled) = 0;
    virtual void setDeleteTaskEnabled(bool enabled) = 0;
    // The edit item's image and the edit menu item's title say whether an edit runs.
    virtual void setEditTaskState(bool editing) = 0;
    virtual void setCategoryMenuItemsVisible(bool deleteVisible, bool editVisible) = 0;
    // The toolbar validates its items 0.1 seconds later (once for several asks).
    virtual void revalidateToolbarSoon() = 0;
    // Runs until the next received command or login outcome.
    virtual void startNetworkIndicator() = 0;

    // The dashboard: open and done task counts (coloured by the count thresholds), the overall
    // progress (0 to 1) and the unread-comment badge.
    virtual void setDashboardCounts(qint64 open, qint64 done) = 0;
    virtual void setOverallProgress(double fraction) = 0;
    virtual void updateCommentStatus() = 0;

    // Not owned; must stay registered no longer than it lives.
    virtual void addReceivedCommandObserver(ReceivedCommandObserver* observer) = 0;
    virtual void removeReceivedCommandObserver(ReceivedCommandObserver* observer) = 0;
};
