/*
 * Decides from the task's lock attribute, the account's rights and the task list of the account's
 * own member; it keeps no state.
 */
#include "TaskEditRule.h"

#include "ProtocolConstants.h"
#include "User.h"
#include "ZeltoDocument.h"
#include "ZeltoTask.h"
#include "ZeltoUser.h"

namespace TaskEditRule {

bool isLocked(const ZeltoTask& task)
{
    // A missing attribute gives an invalid QVariant, which reads as false: not locked.
    return task.attributes().value(kZeltoTaskEditedAttribute).toBool();
}

bool isForeign(const ZeltoTask& task, const User& account, const ZeltoDocument& document)
{
    if (account.isAdmin() || account.canEditAllTask())
        return false;
    // The account's member is found by e-mail; without one, each task is foreign to an account
    // that lacks the rights above.
    const ZeltoUser* own = document.userForEmail(account.email());
    return !own || !own->tasks().contains(task.ID());
}

bool mayEdit(const ZeltoTask& task, const User& account, const ZeltoDocument& document)
{
    return !isLocked(task) && !isForeign(task, account, document);
}

bool mayDelete(const ZeltoTask& task, const User& account, const ZeltoDocument& document)
{
    return mayEdit(task, account, document) && account.canDeleteTask();
}

} // namespace TaskEditRule
