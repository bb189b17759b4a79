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

} // namespace SidebarItemList
