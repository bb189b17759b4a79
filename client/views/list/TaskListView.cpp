/*
 * Turns mouse events on list rows into calls to the task delegate, and carries the selection over
 * model resets. A press is first matched to a row and then to a part of it, with the same
 * TaskRowLayout that paints the row, so what is drawn and what is clickable agree. Around a reset,
 * rememberSelection stores task identifiers and restoreSelection looks them up in the new rows.
 * The label for an empty list is refreshed whenever the row count or the size changes.
 */
#include "TaskListView.h"

#include "LightPanePalette.h"
#include "Localization.h"
#include "TaskListDelegate.h"
#include "TaskListModel.h"
#include "TaskRowDelegate.h"
#include "TaskRowLayout.h"
#include "TaskRowState.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

TaskListView::TaskListView(QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("taskListView"));
    setAccessibleName(tr("Tasks"));
    // The view does not take ownership of an item delegate; the parent given here does.
    setItemDelegate(new TaskRowDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::MoveAction);
    // Headers and task rows differ in height, so one size can't be reused for all rows.
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    // The rows are drawn light on every style, the dark one included, so that their done boxes,
    // separators and section bands keep their contrast; dates and headers in the dimmer text.
    setPalette(LightPanePalette::make(Qt::white));
    // The rows take the list's width (TaskRowDelegate): nothing to scroll to sideways, also when
    // a long list adds its vertical scroll bar.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_emptyLabel =
        new QLabel(Localization::localizedString(QStringLiteral("No tasks")), viewport());
    m_emptyLabel->setObjectName(QStringLiteral("emptyTaskListLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setForegroundRole(QPalette::PlaceholderText);
    showEmptyState();
}

void TaskListView::showEmptyState()
{
    // The label lies in the viewport without a layout, so its place must be set by hand after each
    // resize.
    m_emptyLabel->setGeometry(viewport()->rect());
    m_emptyLabel->setVisible(!m_model || m_model->rowCount() == 0);
}

void TaskListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    showEmptyState();
}

void TaskListView::setTaskModel(TaskListModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (model) {
        // Connected after setModel so that on a reset the view's own slots, which clear the
        // selection, run before restoreSelection.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                &TaskListView::rememberSelection);
        connect(model, &QAbstractItemModel::modelReset, this, &TaskListView::restoreSelection);
        connect(model, &QAbstractItemModel::modelReset, this, &TaskListView::showEmptyState);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TaskListView::showEmptyState);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TaskListView::showEmptyState);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TaskListView::showEmptyState);
    }
    showEmptyState();
}

QList<ZeltoTask*> TaskListView::selectedTasks() const
{
    QList<ZeltoTask*> tasks;
    if (!m_model || !selectionModel())
        return tasks;
    QModelIndexList rows = selectionModel()->selectedRows();
    // Qt returns the selected rows in no promised order. Section headers can be selected too and
    // are skipped below.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& index : rows) {
        if (ZeltoTask* task = m_model->rowAt(index.row()).task)
            tasks.append(task);
    }
    return tasks;
}

void TaskListView::rememberSelection()
{
    m_kept.clear();
    if (!selectionModel())
        return;
    // By the identifiers the rows were made with: a task the change removed is not read.
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        // The model still holds its old rows here, so the selected indexes fit them. An identifier
        // of 0 stands for a row without a task.
        if (const quint64 identifier = m_model->rowAt(index.row()).taskID)
            m_kept.insert(identifier);
    }
}

void TaskListView::restoreSelection()
{
    if (m_kept.isEmpty() || !selectionModel())
        return;
    QItemSelection selection;
    // With 7 and 9 kept and new rows of a header, 9 and 7, rows 1 and 2 become selected.
    // Identifiers no longer listed are dropped.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const quint64 identifier = m_model->rowAt(row).taskID;
        if (identifier != 0 && m_kept.contains(identifier))
            selection.select(m_model->index(row), m_model->index(row));
    }
    // The blocked signals also keep the view itself from hearing of the selection, hence the
    // explicit repaint at the end.
    const QSignalBlocker blocker(selectionModel());
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_kept.clear();
    viewport()->update();
}

void TaskListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press below the last row has an invalid index, gets an empty row and falls through to the
    // base class.
    const TaskListController::Row row =
        m_model ? m_model->rowAt(index.row()) : TaskListController::Row{};
    if (row.separator) {
        const TaskRowLayout layout = TaskRowLayout::forHeader(visualRect(index));
        // The margin of 4 makes the 16 pixel triangle a 24 pixel target, the full height of a
        // header. A hit there skips the base class, so folding a section does not alter the
        // selection.
        if (layout.disclosure.adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
            row.separator->setExpand(!row.separator->expand());
            return;
        }
        QListView::mousePressEvent(event);
        return;
    }
    if (!row.task || event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    ZeltoTask& task = *row.task;
    const TaskRowState state = m_model->stateOf(task);
    const TaskRowLayout layout = TaskRowLayout::forTask(visualRect(index));
    switch (layout.taskPartAt(event->position().toPoint(), state.doneBoxVisible,
                              state.commentCount != 0)) {
    case TaskRowLayout::Part::DoneBox:
        // The click ends here even when the task is locked and nothing is sent; it must not select
        // the row or start a drag.
        if (TaskRowState::doneBoxClickSends(task) && m_delegate)
            m_delegate->toggleTaskState(task);
        return;
    case TaskRowLayout::Part::CommentBadge:
        if (m_delegate)
            m_delegate->showCommentFor(task);
        return;
    default:
        break;
    }
    // The base class goes first, so the selection already includes this press when the delegate is
    // told.
    QListView::mousePressEvent(event);
    if (m_delegate)
        m_delegate->showInfoForItem(task);
}

void TaskListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    ZeltoTask* task = m_model ? m_model->rowAt(index.row()).task : nullptr;
    if (!task || event->button() != Qt::LeftButton) {
        QListView::mouseDoubleClickEvent(event);
        return;
    }
    const TaskRowState state = m_model->stateOf(*task);
    const TaskRowLayout layout = TaskRowLayout::forTask(visualRect(index));
    // Qt sends a double click in place of the second press. On the done box or badge it is handled
    // as one more press, so two quick clicks count as two.
    if (layout.taskPartAt(event->position().toPoint(), state.doneBoxVisible,
                          state.commentCount != 0) != TaskRowLayout::Part::Background) {
        mousePressEvent(event);
        return;
    }
    if (m_delegate) {
        m_delegate->showInfoForItem(*task);
        m_delegate->editSelectedTask(*task);
    }
}
