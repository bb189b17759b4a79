#include "SidebarModel.h"

#include "Localization.h"
#include "SidebarCounts.h"
#include "SidebarTaskQuery.h"
#include "TaskDropRule.h"
#include "TaskPasteboard.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QMimeData>

SidebarModel::SidebarModel(QObject* parent) : QAbstractListModel(parent) {}

void SidebarModel::setItems(QList<SidebarItem> items)
{
    // The reset makes the view drop its indexes and selection. Pointers that itemAt() gave out
    // earlier are invalid afterwards too.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

const SidebarItem* SidebarModel::itemAt(int row) const
{
    // The result points into m_items and lasts until the next setItems(). An invalid index has row
    // -1 and so gives null.
    return row >= 0 && row < m_items.size() ? &m_items[row] : nullptr;
}

int SidebarModel::rowOf(const SidebarItem& item) const
{
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        // Compares identity rather than titles or record pointers, so a renamed category is still
        // found by its identifier.
        if (m_items[row].isSameRow(item))
            return int(row);
    }
    return -1;
}

void SidebarModel::setContext(ZeltoDocument* document, const User* account)
{
    m_document = document;
    m_account = account;
}

void SidebarModel::countsChanged()
{
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), {BadgeRole});
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    const SidebarItem* item = itemAt(index.row());
    if (!item || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Localization::localizedString(item->title);
    case KindRole:
        return item->kind;
    case GroupRole:
        return item->tag;
    case ObjectRole: {
        void* object = item->category ? static_cast<void*>(item->category)
                       : item->member ? static_cast<void*>(item->member)
                                      : static_cast<void*>(item->tagObject);
        return object ? QVariant::fromValue(object) : QVariant();
    }
    case TypeRole:
        return item->tag == SidebarItem::Focus && item->isItem() ? QVariant(item->type)
                                                                 : QVariant();
    case BadgeRole:
        if (!m_document || !m_account)
            return 0;
        // Without counts kept for it, a model counts afresh.
        return m_counts ? m_counts->badgeNumber(*item)
                        : SidebarTaskQuery(*m_document, *m_account, m_calendar).badgeNumber(*item);
    case IconNameRole:
        return SidebarTaskQuery::iconName(*item);
    default:
        return {};
    }
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const
{
    const SidebarItem* item = itemAt(index.row());
    // An index without a row is the root. It accepts drops here, but dropTarget() gives no target
    // for it, so the decision is left to the rule.
    if (!item)
        return Qt::ItemIsDropEnabled;
    if (!item->isItem())
        return Qt::ItemIsEnabled;
    // Focus and tag rows carry the drop flag as well; whether a row takes the dragged tasks is
    // settled in canDropMimeData().
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

QHash<int, QByteArray> SidebarModel::roleNames() const
{
    return {
        {Qt::DisplayRole, kZDZeltoOutlineViewItem_Title.toUtf8()},
        {KindRole, kZDZeltoOutlineViewItem_Kind.toUtf8()},
        {GroupRole, kZDZeltoOutlineViewItem_Tag.toUtf8()},
        {ObjectRole, kZDZeltoOutlineViewItem_Object.toUtf8()},
        {TypeRole, kZDZeltoOutlineViewItem_Type.toUtf8()},
        {BadgeRole, "badge"},
        {IconNameRole, "icon"},
    };
}

QStringList SidebarModel::mimeTypes() const
{
    return {kZeltoTaskDraggedType};
}

const SidebarItem* SidebarModel::dropTarget(int row, const QModelIndex& parent) const
{
    // Only a drop on a row counts; between rows the view gives the parent it was dropped in.
    if (row != -1 || !parent.isValid())
        return nullptr;
    return itemAt(parent.row());
}

namespace {

TaskDropRule::Dragged draggedOf(const QMimeData* data)
{
    // Data of another kind becomes nullopt and is passed to the rule in that form, so the callers
    // need no test of their own.
    if (!data || !data->hasFormat(kZeltoTaskDraggedType))
        return std::nullopt;
    return TaskPasteboard::decode(data->data(kZeltoTaskDraggedType));
}

} // namespace

bool SidebarModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                   const QModelIndex& parent) const
{
    if (!m_document || !m_account)
        return false;
    // Asked for at each call, since a task edit may start or end between two drags. Without a
    // callback no lock counts as held.
    const QList<quint64> locks = m_heldLocks ? m_heldLocks() : QList<quint64>();
    return TaskDropRule(*m_document, *m_account, locks)
        .validate(draggedOf(data), dropTarget(row, parent));
}

bool SidebarModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                const QModelIndex& parent)
{
    if (!m_document || !m_account)
        return false;
    // The drop is judged again with the locks of this moment, as the answer given during the drag
    // may be out of date.
    const QList<quint64> locks = m_heldLocks ? m_heldLocks() : QList<quint64>();
    const SidebarItem* target = dropTarget(row, parent);
    const std::optional<QList<ZeltoTask*>> tasks =
        TaskDropRule(*m_document, *m_account, locks).movableTasks(draggedOf(data), target);
    if (!tasks)
        return false;
    if (m_dropHandler)
        m_dropHandler(*tasks, *target);
    return true;
}
