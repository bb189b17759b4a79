#pragma once

#include <QString>

class ZeltoCategory;
class ZeltoTag;
class ZeltoUser;

// The keys of a sidebar row, each a string whose text is its own name; the sidebar model
// publishes the fields of SidebarItem under them (its role names).
inline const QString kZDZeltoOutlineViewItem_Title =
    QStringLiteral("kZDZeltoOutlineViewItem_Title");
inline const QString kZDZeltoOutlineViewItem_Kind = QStringLiteral("kZDZeltoOutlineViewItem_Kind");
inline const QString kZDZeltoOutlineViewItem_Tag = QStringLiteral("kZDZeltoOutlineViewItem_Tag");
inline const QString kZDZeltoOutlineViewItem_Object =
    QStringLiteral("kZDZeltoOutlineViewItem_Object");
inline const QString kZDZeltoOutlineViewItem_Type = QStringLiteral("kZDZeltoOutlineViewItem_Type");

// One sidebar row. It refers to the document's records without owning them, so the list is
// rebuilt after every change of the document's categories, members or tags.
struct SidebarItem
{
    enum Kind
    {
        Header = 0,
        Item = 1,
    };
    enum Group
    {
        Categories = 0,
        Team = 1,
        Focus = 2,
        Tags = 3,
    };
    // The focus filters over the user's own tasks.
    enum FocusType
    {
        Upcoming = 0,
        Completed = 1,
        Priorities = 2,
        Late = 3,
        Today = 4,
        NoDeadline = 5,
        Flagged = 6,
        NoFocus = -1,
    };

    QString title;
    int kind = Header;
    int tag = Categories;
    ZeltoCategory* category = nullptr;
    ZeltoUser* member = nullptr;
    ZeltoTag* tagObject = nullptr;
    int type = NoFocus;
    // What identifies the row across rebuilds, when its records may have been replaced: the
    // category's or member's identifier, the tag's name, the header's title.
    quint64 objectID = 0;
    QString key;

    bool isItem() const { return kind == Item; }
    bool hasObject() const { return category || member || tagObject; }
    bool isSameRow(const SidebarItem& other) const
    {
        return kind == other.kind && tag == other.tag && type == other.type &&
               objectID == other.objectID && key == other.key;
    }
};
