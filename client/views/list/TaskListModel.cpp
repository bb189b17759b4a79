/*
 * Keeps a copy of the controller's displayed rows and announces changes to it between Qt's begin
 * and end calls, so that attached views stay in step with it. Insert, remove, move and change
 * signals touch just their own rows, while a new displayed list, document or account resets the
 * whole model. How a task row looks is not stored: stateOf works it out on demand. For a drag,
 * mimeData turns rows into task identifiers.
 */
#include "TaskListModel.h"

#include "TaskEditRule.h"
#include "TaskPasteboard.h"
#include "ZeltoTask.h"

#include <QMimeData>

#include <algorithm>

TaskListModel::TaskListModel(TaskListController& controller, QObject* parent)
    : QAbstractListModel(parent), m_controller(controller)
{
    connect(&m_controller, &TaskListController::displayedTasksChanged, this,
            &TaskListModel::rebuild);
    // The controller has made each change already; the rows here follow it one at a time.
    const auto rows = [this](int first, int count) {
        return m_controller.displayedTasks().mid(first, count);
    };
    connect(&m_controller, &TaskListController::rowsInserted, this,
            [this, rows](int first, int count) {
                // Qt takes an inclusive last row: first 2 and count 3 announce rows 2 to 4. The
                // blank rows only make room and are overwritten before endInsertRows lets the
                // views read them.
                beginInsertRows(QModelIndex(), first, first + count - 1);
                m_rows.insert(first, count, TaskListController::Row{});
                const QList<TaskListController::Row> added = rows(first, count);
                std::copy(added.begin(), added.end(), m_rows.begin() + first);
                endInsertRows();
            });
    connect(&m_controller, &TaskListController::rowsRemoved, this, [this](int first, int count) {
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        m_rows.remove(first, count);
        endRemoveRows();
    });
    connect(&m_controller, &TaskListController::rowsMoved, this,
            [this](int first, int count, int destination) {
                beginMoveRows(QModelIndex(), first, first + count - 1, QModelIndex(), destination);
                const QList<TaskListController::Row> moved = m_rows.mid(first, count);
                m_rows.remove(first, count);
                // The destination counts rows as they were before the move, as beginMoveRows wants
                // it, so a move down loses the rows just taken out. With A B C D E, first 1, count
                // 2 and destination 5, removal leaves A D E and B C go in at 3, giving A D E B C.
                const int to = destination > first ? destination - count : destination;
                m_rows.insert(to, count, TaskListController::Row{});
                std::copy(moved.begin(), moved.end(), m_rows.begin() + to);
                endMoveRows();
            });
    connect(&m_controller, &TaskListController::rowsChanged, this,
            [this, rows](int first, int count) {
                const QList<TaskListController::Row> changed = rows(first, count);
                std::copy(changed.begin(), changed.end(), m_rows.begin() + first);
                emit dataChanged(index(first), index(first + count - 1));
            });
    // No view is attached during construction, so this first fill needs no reset.
    m_rows = m_controller.displayedTasks();
}

TaskListModel::~TaskListModel() = default;

void TaskListModel::setContext(const ZeltoDocument* document, const User* account)
{
    // Compares the pointers only; setting the same pair again costs no reset.
    if (document == m_document && account == m_account)
        return;
    m_document = document;
    m_account = account;
    rebuild();
}

void TaskListModel::rebuild()
{
    // Views hear of the reset while m_rows still holds the old rows. TaskListView reads its
    // selected identifiers at that moment, so the new rows must not be fetched earlier.
    beginResetModel();
    m_rows = m_controller.displayedTasks();
    endResetModel();
}

TaskListController::Row TaskListModel::rowAt(int row) const
{
    // Any row out of range, the -1 of an invalid index included, gives a default Row, so callers
    // may pass an index unchecked and test the pointers they get.
    return row >= 0 && row < m_rows.size() ? m_rows[row] : TaskListController::Row{};
}

TaskRowState TaskListModel::stateOf(const ZeltoTask& task) const
{
    // Without an account, rights and read dates can't be judged: the done box and attachment icon
    // stay hidden and the comments count as read.
    if (!m_account || !m_document) {
        TaskRowState state;
        state.title = task.title();
        state.done = task.done();
        state.commentCount = int(task.comments().size());
        state.commentImage = QStringLiteral("bt-bubble_blue");
        return state;
    }
    return TaskRowState::of(task, *m_account, *m_document);
}

void TaskListModel::taskDidUpdate(const ZeltoTask* task)
{
    for (int row = 0; row < m_rows.size(); ++row) {
        // Only addresses are compared. The null test keeps a null task from matching the section
        // headers, and the search goes on after a hit.
        if (task && m_rows[row].task == task)
            emit dataChanged(index(row), index(row));
    }
}

int TaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TaskListController::Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.separator ? row.separator->title() : row.task->title();
    case SeparatorRole:
        return QVariant::fromValue(static_cast<void*>(row.separator));
    case TaskRole:
        return QVariant::fromValue(static_cast<void*>(row.task));
    case ExpandRole:
        return row.separator ? QVariant(row.separator->expand()) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return rowAt(index.row()).task ? base | Qt::ItemIsDragEnabled : base;
}

QStringList TaskListModel::mimeTypes() const
{
    return {kZeltoTaskDraggedType};
}

QMimeData* TaskListModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    // Several indexes may name one row: 5, 2, 5 becomes 2, 5, so a task is sent once and in list
    // order.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<quint64> identifiers;
    for (int row : rows) {
        const ZeltoTask* task = rowAt(row).task;
        if (!task)
            continue;
        // Another client is editing it: the whole drag is refused.
        if (TaskEditRule::isLocked(*task))
            return nullptr;
        identifiers.append(task->ID());
    }
    auto* data = new QMimeData;
    data->setData(kZeltoTaskDraggedType, TaskPasteboard::encode(identifiers));
    return data;
}
