#pragma once

#include "AssistantPages.h"
#include "MailSettingsForm.h"
#include "StorageSettingsForm.h"
#include "User.h"

#include <QList>
#include <QVariantMap>

// The setup upload: "userList" (the further accounts in their order, then the administrator
// with every right), "ftpInfo" and "smtpInfo", each account with its password as typed.
QVariantMap buildSetupInformations(const QList<User>& accounts,
                                   const AssistantPages::AdminFields& admin,
                                   const StorageSettingsForm& storage,
                                   const MailSettingsForm& mail);
