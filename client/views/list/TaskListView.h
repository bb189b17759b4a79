#pragma once

#include <QListView>
#include <QSet>

class QLabel;
class TaskListDelegate;
class TaskListModel;
class ZeltoTask;

// The main window's task list: shows a TaskListModel, passes row clicks to its delegate and
// drags tasks out towards the sidebar. The selected tasks stay selected across rebuilds of
// the list, found again by identifier, without a selection change being reported. Rows are as
// wide as the list, so it never scrolls sideways; an empty list says "No tasks".
class TaskListView : public QListView
{
    Q_OBJECT
public:
    explicit TaskListView(QWidget* parent = nullptr);

    void setTaskModel(TaskListModel* model);
    TaskListModel* taskModel() const { return m_model; }
    // Observed; none stops the reports.
    void setTaskDelegate(TaskListDelegate* delegate) { m_delegate = delegate; }

    // The tasks of the selected rows, in row order.
    QList<ZeltoTask*> selectedTasks() const;
    // What the list shows while it has no row.
    QLabel& emptyLabel() const { return *m_emptyLabel; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showEmptyState();
    void rememberSelection();
    void restoreSelection();

    TaskListModel* m_model = nullptr;
    TaskListDelegate* m_delegate = nullptr;
    // The identifiers of the selected tasks while the model resets.
    QSet<quint64> m_kept;
    QLabel* m_emptyLabel;
};
