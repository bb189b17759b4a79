#pragma once

#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class User;
class ZeltoDocument;
class ZeltoTask;
struct SidebarItem;

// Tasks dropped on a category or a member move there alone. The dragged identifiers are
// resolved in the local copy and judged again: no lock, the edit rule, and the server's own
// rule for moving tasks between categories or members (the assignment right), so that the
// local copy never takes a move the server would refuse.
class TaskDropRule
{
public:
    // The rule judges against the document as it stands. `heldLocks` are the tasks this client has
    // locked; all are observed and must outlive the rule.
    TaskDropRule(const ZeltoDocument& document, const User& account,
                 const QList<quint64>& heldLocks);

    // The pasteboard's value under the task type, or none when it has no such type.
    using Dragged = std::optional<QVariantList>;

    // "move" when true, "none" otherwise.
    bool validate(const Dragged& dragged, const SidebarItem* target) const;

    // The tasks a drop moves, in pasteboard order, skipping one that no longer resolves, is
    // locked or may not move; none when the pasteboard or the target does not fit. The task
    // commands move each and send its UpdateTask.
    std::optional<QList<ZeltoTask*>> movableTasks(const Dragged& dragged,
                                                  const SidebarItem* target) const;

private:
    static bool fitsTarget(const SidebarItem* target, const ZeltoDocument& document);
    ZeltoTask* movable(const QVariant& identifier, const SidebarItem& target) const;
    QVariantMap formAfterMove(const ZeltoTask& task, const SidebarItem& target) const;

    const ZeltoDocument& m_document;
    const User& m_account;
    const QList<quint64>& m_heldLocks;
};
