/*
 * Puts a sortable, sectioned task list behind the TaskListArea interface. The window calls in
 * through the public overrides, while the view's clicks and the applied commands arrive through
 * two privately inherited interfaces, which outside code cannot call on this class. The controller
 * holds the grouping, the model offers it as rows and the view shows them.
 */
#pragma once

#include "ReceivedCommandObserver.h"
#include "TaskListArea.h"
#include "TaskListDelegate.h"

class MainWindowHost;
class QButtonGroup;
class QWidget;
class TaskListController;
class TaskListModel;
class TaskListView;

// The main window's task list: the sort control over the grouped rows. Row clicks go to the
// window's task commands; the done box sends the inverted task when the rules allow it.
class ZeltoTaskListArea : public TaskListArea,
                          private TaskListDelegate,
                          private ReceivedCommandObserver
{
    Q_OBJECT
public:
    explicit ZeltoTaskListArea(MainWindowHost& host);
    ~ZeltoTaskListArea() override;

    TaskListController& controller() { return *m_controller; }
    TaskListView& view() { return *m_view; }
    QWidget& sortControl() { return *m_sortControl; }

    // TaskListArea
    void setTaskList(const QList<ZeltoTask*>& tasks) override;
    void setShowDoneTasks(bool show) override;
    void setUseSeparator(bool useSeparator) override;
    void setTaskSortingMode(int mode) override;
    void setSortControlVisible(bool visible) override;
    void updateShownTasks(const QList<ShownTaskChange>& changes) override;
    ZeltoTask* taskAtRow(int row) const override;
    int indexForTask(const ZeltoTask* task) const override;
    void selectRows(const QList<int>& rows) override;
    void scrollToRow(int row) override;
    QList<TaskListSection> displayedSections() const override;
    std::unique_ptr<TaskRowList> createRowList(QWidget* parent) override;

private:
    // TaskListDelegate
    void showInfoForItem(ZeltoTask& task) override;
    void editSelectedTask(ZeltoTask& task) override;
    void toggleTaskState(ZeltoTask& task) override;
    // ReceivedCommandObserver
    void receivedCommandApplied(const ReceivedCommandEffect& effect) override;

    void reportSelection();

    // Still used in the destructor once observing has started, so the host must outlive the area.
    MainWindowHost& m_host;
    // Keep the controller declared before the model: members are initialised in this order, and
    // the model's constructor takes the controller.
    TaskListController* m_controller;
    TaskListModel* m_model;
    TaskListView* m_view;
    QWidget* m_sortControl;
    QButtonGroup* m_sortButtons;
    // Set by the first setTaskList(); it prevents a second registration and tells the destructor
    // whether to undo one.
    bool m_observing = false;
};
