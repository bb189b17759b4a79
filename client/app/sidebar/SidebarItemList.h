#pragma once

#include "SidebarItem.h"

#include <QList>

class User;
class ZeltoDocument;

// Builds the sidebar's rows from the document: categories, the team ("Me" first, the others
// only for an account that may see them), the seven focus filters, the tags.
namespace SidebarItemList {

// Empty without a document: not even the headers.
QList<SidebarItem> build(const ZeltoDocument* document, const User& account);

// The row of the `index`-th focus filter in the order built (0 Late ... 6 Completed); -1 when
// the rows hold no such filter.
int focusRow(const QList<SidebarItem>& items, int index);

} // namespace SidebarItemList
