#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class User;
class ZeltoDocument;
class ZeltoTask;

// What the task editor offers and how it changes the edited task's tags; the editor's menus
// and fields only show these. The task is the document's own, changed in place.
namespace TaskEditorChoices {

struct MenuEntry
{
    enum class Kind
    {
        NewCategory,
        Separator,
        Category,
        Member
    };
    Kind kind;
    QString title;
    quint64 identifier = 0;
    bool operator==(const MenuEntry&) const = default;
};

// The entries after the pull-down's title item: "New Category" with the right to create, then
// each category the task is not in (the uncategorized one never), a separator between the two
// once the menu holds at least 3 items.
QList<MenuEntry> categoryMenu(const ZeltoDocument& document, const ZeltoTask& task,
                              const User& account);
// Each member the task is not assigned to, in the document's order.
QList<MenuEntry> memberMenu(const ZeltoDocument& document, const ZeltoTask& task);

// The document's tags that begin with `typed` (case counts), in the document's order.
QStringList tagCompletions(const ZeltoDocument& document, const QString& typed);
// Tags each proposed name the task does not carry yet; answers those it tagged.
QStringList addTags(ZeltoDocument& document, ZeltoTask& task, const QStringList& proposed);
// A new value of the tag field: when it holds fewer names, every missing tag leaves the task.
// Answers whether anything was removed.
bool setTags(ZeltoDocument& document, ZeltoTask& task, const QStringList& tags);

} // namespace TaskEditorChoices
