#pragma once

class User;
class ZeltoDocument;

// The number behind the unread-comment badge: the account's own member's tasks with at least
// one comment that the account has not read since the last of them was written.
namespace UnreadComments {

int count(const User& account, const ZeltoDocument& document);

} // namespace UnreadComments
