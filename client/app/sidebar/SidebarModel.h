#pragma once

#include "SidebarItem.h"
#include "TaskCalendar.h"

#include <QAbstractListModel>

#include <functional>

class SidebarCounts;
class TaskDropRule;
class User;
class ZeltoTask;
class ZeltoDocument;

// The sidebar's rows for its outline view: a flat list, headers not selectable, category and
// member rows taking dropped tasks. Badges are read from the sidebar's counts, which follow
// every change of the document (or, without them, counted afresh). Main thread.
class SidebarModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        KindRole = Qt::UserRole + 1,
        GroupRole,
        ObjectRole, // the category, member or tag (void*)
        TypeRole,
        BadgeRole,
        IconNameRole,
    };

    explicit SidebarModel(QObject* parent = nullptr);

    // Replaces every row (a model reset).
    void setItems(QList<SidebarItem> items);
    const QList<SidebarItem>& items() const { return m_items; }
    const SidebarItem* itemAt(int row) const;
    // The row of the same category, member, tag, focus filter or header; -1 when gone.
    int rowOf(const SidebarItem& item) const;

    // What badges and drops are judged against; the document may be none.
    void setContext(ZeltoDocument* document, const User* account);
    // Where the badges come from; observed. None: counted afresh whenever a row asks.
    void setCounts(const SidebarCounts* counts) { m_counts = counts; }
    // The badges changed: every row draws again.
    void countsChanged();
    void setCalendar(const TaskCalendar& calendar) { m_calendar = calendar; }
    // Called with the tasks an accepted drop moves onto its target.
    using DropHandler =
        std::function<void(const QList<ZeltoTask*>& tasks, const SidebarItem& target)>;
    void setDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }
    using HeldLocks = std::function<QList<quint64>()>;
    void setHeldLocks(HeldLocks locks) { m_heldLocks = std::move(locks); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    const SidebarItem* dropTarget(int row, const QModelIndex& parent) const;

    QList<SidebarItem> m_items;
    const SidebarCounts* m_counts = nullptr;
    ZeltoDocument* m_document = nullptr;
    const User* m_account = nullptr;
    TaskCalendar m_calendar;
    DropHandler m_dropHandler;
    HeldLocks m_heldLocks;
};
