/*
 * Derives a row's display values from the task, the account's read dates and the document's
 * comments. Locks do not enter the state; doneBoxClickSends asks for them at the click.
 */
#include "TaskRowState.h"

#include "TaskEditRule.h"
#include "User.h"
#include "ZeltoDocument.h"

bool TaskRowState::hasUnreadComments(const ZeltoTask& task, const User& account,
                                     const ZeltoDocument& document)
{
    if (task.comments().isEmpty())
        return false;
    const auto read = account.commentFlags().constFind(task.ID());
    // A missing or invalid read date means never read.
    if (read == account.commentFlags().constEnd() || !read->isValid())
        return true;
    // Only the last listed comment is compared, whatever the dates of earlier ones. If the
    // document does not find it, the comments count as read.
    const ZeltoTaskComment* last = document.commentForID(task.comments().last());
    return last && last->date() > *read;
}

bool TaskRowState::doneBoxClickSends(const ZeltoTask& task)
{
    return !TaskEditRule::isLocked(task);
}

TaskRowState TaskRowState::of(const ZeltoTask& task, const User& account,
                              const ZeltoDocument& document)
{
    TaskRowState state;
    state.title = task.title();
    state.done = task.done();
    state.doneBoxVisible = !TaskEditRule::isForeign(task, account, document);
    state.attachmentIconShown = !task.documentsFile().isEmpty();
    state.commentCount = int(task.comments().size());
    state.unreadComments = hasUnreadComments(task, account, document);
    state.commentImage =
        state.unreadComments ? QStringLiteral("bt-bubble_red") : QStringLiteral("bt-bubble_blue");
    return state;
}
