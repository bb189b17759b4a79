#pragma once

class User;
class ZeltoDocument;

// The unread-comment badge: how many of the account's own tasks have a comment newer than the
// account last read there (or were never read).
namespace UnreadComments {

int count(const ZeltoDocument& document, const User& account);

} // namespace UnreadComments
