/*
 * Computes what the task editor can offer from the current document and task, and applies tag
 * changes to both. The menu and completion functions only read; addTags() and setTags() go through
 * the document, so that it takes part in each tagging and untagging.
 */
#include "TaskEditorChoices.h"

#include "Localization.h"
#include "User.h"
#include "ZeltoDocument.h"

namespace TaskEditorChoices {

QList<MenuEntry> categoryMenu(const ZeltoDocument& document, const ZeltoTask& task,
                              const User& account)
{
    QList<MenuEntry> entries;
    const bool mayCreate = account.canCreateCategory();
    // Always the first entry, which the separator's position relies on. One category makes 2
    // entries, 3 with the title item, so the separator goes in at index 1; without categories the
    // count is 2 and there is none.
    if (mayCreate)
        entries.append({MenuEntry::Kind::NewCategory,
                        Localization::localizedString(QStringLiteral("New Category"))});
    for (const auto& category : document.categories()) {
        if (category.get() == document.uncategorizedTasks() ||
            task.categories().contains(category->ID()))
            continue;
        entries.append({MenuEntry::Kind::Category, category->title(), category->ID()});
    }
    // Counted with the pull-down's title item, which stays first.
    if (mayCreate && entries.size() + 1 >= 3)
        entries.insert(1, {MenuEntry::Kind::Separator, QString()});
    return entries;
}

QList<MenuEntry> memberMenu(const ZeltoDocument& document, const ZeltoTask& task)
{
    QList<MenuEntry> entries;
    for (const auto& member : document.users()) {
        if (!task.users().contains(member->ID()))
            entries.append({MenuEntry::Kind::Member, member->name(), member->ID()});
    }
    return entries;
}

QStringList tagCompletions(const ZeltoDocument& document, const QString& typed)
{
    QStringList names;
    for (const auto& tag : document.tags()) {
        // An empty `typed` matches every tag.
        if (tag->name().startsWith(typed, Qt::CaseSensitive))
            names.append(tag->name());
    }
    return names;
}

QStringList addTags(ZeltoDocument& document, ZeltoTask& task, const QStringList& proposed)
{
    QStringList accepted;
    for (const QString& name : proposed) {
        // The task's tags are read anew for each name, after the earlier names were tagged.
        if (name.isEmpty() || task.tags().contains(name, Qt::CaseSensitive))
            continue;
        document.tagTaskWithTag(&task, name);
        accepted.append(name);
    }
    return accepted;
}

bool setTags(ZeltoDocument& document, ZeltoTask& task, const QStringList& tags)
{
    // Only the counts decide. For a task with a, b, c, the value a, d removes b and c but does not
    // add d; the value a, b, d has the same count and changes nothing.
    if (tags.size() >= task.tags().size())
        return false;
    // A copy, as untagging changes the task's own list during the loop.
    const QStringList current = task.tags();
    for (const QString& name : current) {
        if (!tags.contains(name, Qt::CaseSensitive))
            document.untagTaskForTag(&task, name);
    }
    return true;
}

} // namespace TaskEditorChoices
