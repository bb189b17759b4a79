#pragma once

#include <QString>
#include <QVariantMap>

class ZeltoUser;

// Logins for the members of a generated document.
namespace MemberAccount {

// The account dictionary, with the password, that the store's addUser takes for the member:
// its name and e-mail, and the default rights and settings.
QVariantMap of(const ZeltoUser& member, const QString& password);

} // namespace MemberAccount
