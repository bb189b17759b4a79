/*
 * Walks the tasks of the account's own member and compares each task's last comment with the
 * account's read time, counting tasks rather than comments.
 */
#include "UnreadComments.h"

#include "User.h"
#include "ZeltoDocument.h"
#include "ZeltoTask.h"
#include "ZeltoTaskComment.h"
#include "ZeltoUser.h"

namespace UnreadComments {

int count(const User& account, const ZeltoDocument& document)
{
    const ZeltoUser* own = document.userForEmail(account.email());
    if (!own)
        return 0;
    int unread = 0;
    for (const quint64 taskID : own->tasks()) {
        const ZeltoTask* task = document.taskForID(taskID);
        if (!task || task->comments().isEmpty())
            continue;
        const auto read = account.commentFlags().constFind(taskID);
        // No read time means the task's comments were never read.
        if (read == account.commentFlags().constEnd()) {
            ++unread;
            continue;
        }
        const ZeltoTaskComment* last = document.commentForID(task->comments().last());
        // A comment dated exactly at the read time counts as read; one the document cannot find
        // does not count.
        if (last && last->date() > read.value())
            ++unread;
    }
    return unread;
}

} // namespace UnreadComments
