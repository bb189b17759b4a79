/*
 * Turns the document's records into one flat list, in which the tag of a row names its group and a
 * header stands directly before the rows of its group. The rows borrow raw pointers from the
 * document's unique_ptrs and carry an identifier or key beside them, so that the same row can be
 * found in a later build. focusRow() works on the finished list alone and counts focus rows, so
 * its index depends on the order of the table in build().
 */
#include "SidebarItemList.h"

#include "Localization.h"
#include "User.h"
#include "ZeltoDocument.h"

namespace SidebarItemList {

namespace {

SidebarItem header(const char* title, int group)
{
    SidebarItem item;
    item.title = Localization::localizedString(QString::fromLatin1(title));
    item.kind = SidebarItem::Header;
    item.tag = group;
    // The untranslated title is the key, so a header keeps its identity when the language changes.
    item.key = QString::fromLatin1(title);
    return item;
}

SidebarItem itemRow(const QString& title, int group)
{
    SidebarItem item;
    item.title = title;
    item.kind = SidebarItem::Item;
    item.tag = group;
    return item;
}

SidebarItem memberRow(ZeltoUser* member, const QString& title)
{
    SidebarItem item = itemRow(title, SidebarItem::Team);
    item.member = member;
    item.objectID = member->ID();
    return item;
}

} // namespace

QList<SidebarItem> build(const ZeltoDocument* document, const User& account)
{
    QList<SidebarItem> items;
    if (!document)
        return items;

    items.append(header("CATEGORIES", SidebarItem::Categories));
    for (const std::unique_ptr<ZeltoCategory>& category : document->categories()) {
        SidebarItem item = itemRow(category->title(), SidebarItem::Categories);
        item.category = category.get();
        item.objectID = category->ID();
        items.append(item);
    }

    items.append(header("TEAM", SidebarItem::Team));
    const bool seesOthers = account.canSeeOtherMember();
    // The user's own row needs no right to see others; it is left out when the document has no
    // user with the account's address.
    if (ZeltoUser* me = document->userForEmail(account.email()))
        items.append(memberRow(me, Localization::localizedString(QStringLiteral("Me"))));
    if (seesOthers) {
        for (const std::unique_ptr<ZeltoUser>& member : document->users()) {
            // The account's own record already stands first as "Me" and would otherwise appear
            // twice.
            if (member->email() != account.email())
                items.append(memberRow(member.get(), member->name()));
        }
    }

    items.append(header("FOCUS", SidebarItem::Focus));
    struct Focus
    {
        const char* title;
        int type;
    };
    // This is the display order, not that of the enum: index 0 is Late with type 3, index 6 is
    // Completed with type 1.
    static const Focus focus[] = {
        {"Late", SidebarItem::Late},           {"Today", SidebarItem::Today},
        {"Upcoming", SidebarItem::Upcoming},   {"Priorities", SidebarItem::Priorities},
        {"Flagged", SidebarItem::Flagged},     {"No deadline", SidebarItem::NoDeadline},
        {"Completed", SidebarItem::Completed},
    };
    for (const Focus& entry : focus) {
        SidebarItem item = itemRow(Localization::localizedString(QString::fromLatin1(entry.title)),
                                   SidebarItem::Focus);
        item.type = entry.type;
        items.append(item);
    }

    items.append(header("TAGS", SidebarItem::Tags));
    for (const std::unique_ptr<ZeltoTag>& tag : document->tags()) {
        SidebarItem item = itemRow(tag->name(), SidebarItem::Tags);
        item.tagObject = tag.get();
        // objectID stays 0 for tags, so the name alone tells them apart and a renamed tag counts
        // as another row.
        item.key = tag->name();
        items.append(item);
    }
    return items;
}

int focusRow(const QList<SidebarItem>& items, int index)
{
    if (index < 0)
        return -1;
    int seen = 0;
    for (int row = 0; row < items.size(); ++row) {
        const SidebarItem& item = items.at(row);
        // The && stops before seen++ for headers and other groups, so only focus items are
        // counted. For index 2, Late and Today raise seen to 2 and Upcoming matches.
        if (item.isItem() && item.tag == SidebarItem::Focus && seen++ == index)
            return row;
    }
    return -1;
}

} // namespace SidebarItemList
