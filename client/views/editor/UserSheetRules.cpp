/*
 * Holds the account sheet's decision when OK is allowed, and a table that ties check boxes to
 * account keys, so that loading and saving walk the same list.
 */
#include "UserSheetRules.h"

#include "ProtocolConstants.h"

namespace UserSheetRules {

bool okEnabled(const QString& name, const QString& email, const QString& password, bool isNewUser)
{
    // An existing account passes with an empty password; a new one with name and e-mail but no
    // password does not.
    return !name.isEmpty() && !email.isEmpty() && (!isNewUser || !password.isEmpty());
}

const QList<Box>& boxes()
{
    // Box holds its key by reference, so an entry must name a QString that outlives the table,
    // never a temporary.
    static const QList<Box> table = {
        {"canCreateListButton", kUserRightsCanCreateCategory, true},
        {"canCreateTaskButton", kUserRightsCanAddTask, true},
        {"canDeleteTaskButton", kUserRightsCanDeleteTask, true},
        {"canDeleteListButton", kUserRightsCanDeleteCategory, true},
        {"canAssignTaskButton", kUserRightsCanAssignTask, true},
        {"canSeeOtherMemberButton", kUserRightsCanSeeOtherMember, true},
        {"canEditCategoryButton", kUserRightsCanEditCategory, true},
        {"canEdiAllTaskButton", kUserRightsCanEditAllTask, true},
        {"notifyRescheduleButton", kUserSettingsRescheduleNotification, false},
        {"notifyEditionButton", kUserSettingsEditionNotification, false},
        {"notifyCompletedButton", kUserSettingsCompletedNotification, false},
        {"notifyAssignButton", kUserSettingsAssignNotification, false},
        {"notifyUnassignButton", kUserSettingsUnassignNotification, false},
        {"notifyCommentButton", kUserSettingsCommentNotification, false},
    };
    return table;
}

} // namespace UserSheetRules
