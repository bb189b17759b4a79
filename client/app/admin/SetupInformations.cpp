/*
 * Turns what the assistant's pages hold into one nested map for the server. The administrator,
 * typed as plain fields, is first made into a User so that it is serialised the same way as the
 * further accounts.
 */
#include "SetupInformations.h"

#include "ProtocolConstants.h"

namespace {

User administrator(const AssistantPages::AdminFields& fields)
{
    User admin;
    admin.setName(fields.name);
    admin.setEmail(fields.email);
    admin.setPassword(fields.password);
    // Rights are stored by key in a map, so a right counts as granted here through its entry being
    // true.
    for (const QString& right :
         {kUserRightsCanCreateCategory, kUserRightsCanDeleteCategory, kUserRightsCanEditCategory,
          kUserRightsCanAddTask, kUserRightsCanDeleteTask, kUserRightsCanAssignTask,
          kUserRightsCanSeeOtherMember, kUserRightsCanEditAllTask})
        admin.rights().insert(right, true);
    admin.attributes().insert(kUserAttributesIsAdmin, true);
    return admin;
}

} // namespace

QVariantMap buildSetupInformations(const QList<User>& accounts,
                                   const AssistantPages::AdminFields& admin,
                                   const StorageSettingsForm& storage, const MailSettingsForm& mail)
{
    QVariantList userList;
    for (const User& account : accounts)
        userList.append(account.toDictionnaryWithPassword(true));
    // With two further accounts the administrator is the third entry; with none, the list still
    // holds this one.
    userList.append(administrator(admin).toDictionnaryWithPassword(true));
    return {
        {QStringLiteral("userList"), userList},
        {QStringLiteral("ftpInfo"), storage.toFtpInfo()},
        {QStringLiteral("smtpInfo"), mail.toSmtpInfo()},
    };
}
