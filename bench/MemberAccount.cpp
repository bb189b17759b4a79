#include "MemberAccount.h"

#include "User.h"
#include "ZeltoUser.h"

namespace MemberAccount {

QVariantMap of(const ZeltoUser& member, const QString& password)
{
    // Through User, so that the account has the default rights and settings: a bare
    // dictionary would give it none.
    User account;
    account.setName(member.name());
    account.setEmail(member.email());
    account.setPassword(password);
    return account.toDictionnaryWithPassword(true);
}

} // namespace MemberAccount
