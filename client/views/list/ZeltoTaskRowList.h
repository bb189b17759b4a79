#pragma once

#include "TaskListDelegate.h"
#include "TaskRowList.h"

class MainWindowHost;
class TaskListController;
class TaskListModel;
class TaskListView;

// The task list's own rows for tasks given in their order (the quick search's results): the
// same row look, done box and drag. A mouse down on a row is reported; the done box goes to
// the window's task commands, which check the rights.
class ZeltoTaskRowList : public TaskRowList, private TaskListDelegate
{
    Q_OBJECT
public:
    ZeltoTaskRowList(MainWindowHost& host, QWidget* parent = nullptr);
    ~ZeltoTaskRowList() override;

    void setTasks(const QList<ZeltoTask*>& tasks) override;
    void redrawRows() override;
    int rowCount() const override;
    int rowHeight() const override;

    TaskListView& view() { return *m_view; }

private:
    // TaskListDelegate
    void showInfoForItem(ZeltoTask& task) override;
    void toggleTaskState(ZeltoTask& task) override;

    MainWindowHost& m_host;
    TaskListController* m_controller;
    TaskListModel* m_model;
    TaskListView* m_view;
};
