/*
 * Counts tasks rather than comments: each of the member's tasks adds at most one, judged by its
 * last comment alone.
 */
#include "UnreadComments.h"

#include "User.h"
#include "ZeltoDocument.h"

namespace UnreadComments {

int count(const ZeltoDocument& document, const User& account)
{
    const ZeltoUser* member = document.userForEmail(account.email());
    if (!member)
        return 0;
    int unread = 0;
    for (quint64 taskID : member->tasks()) {
        const ZeltoTask* task = document.taskForID(taskID);
        if (!task || task->comments().isEmpty())
            continue;
        const auto read = account.commentFlags().constFind(taskID);
        // No entry means never read, so the task counts whatever its comments' dates.
        if (read == account.commentFlags().constEnd()) {
            ++unread;
            continue;
        }
        const ZeltoTaskComment* last = document.commentForID(task->comments().last());
        // A comment dated exactly at the read mark counts as read.
        if (last && last->date() > *read)
            ++unread;
    }
    return unread;
}

} // namespace UnreadComments
