/*
 * Carries out account requests on two stores at once: the login accounts and the members of the
 * shared document. The account store is changed directly, while member additions, removals and
 * updates go through the server's command executor. The e-mail links an account with its member,
 * so the methods check it for duplicates first and look the member up by it afterwards.
 */
#include "AccountChanges.h"

#include "DictionaryValues.h"
#include "DocumentServer.h"
#include "ProtocolConstants.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "User.h"
#include "UserCommandExecutor.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

using namespace DictionaryValues;

namespace {

const QString kEmail = QStringLiteral("email");

} // namespace

AccountChanges::AccountChanges(DocumentServer& server) : m_server(server) {}

std::unique_ptr<ZeltoUser> AccountChanges::newMember(const QVariantMap& accountInfo)
{
    auto member = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
    member->setName(readString(accountInfo, QStringLiteral("name")));
    member->setEmail(readString(accountInfo, kEmail));
    // The icon is nested under "attributes"; a value that is not a string is ignored and the
    // member keeps no icon from it.
    const QVariant icon =
        toMap(accountInfo.value(QStringLiteral("attributes"))).value(kUserAttributesBase64Icon);
    if (icon.typeId() == QMetaType::QString)
        member->setIconBase64(icon.toString());
    return member;
}

void AccountChanges::firstSetup(const QVariantMap& configuration)
{
    // Entries that are not dictionaries are skipped, and an account refused for its e-mail does
    // not stop the ones after it.
    for (const QVariant& entry : toList(configuration.value(QStringLiteral("userList")))) {
        if (entry.typeId() == QMetaType::QVariantMap)
            addAccount(entry.toMap());
    }
    const QVariantMap ftpInfo = toMap(configuration.value(QStringLiteral("ftpInfo")));
    m_server.applyStorageSettings(ftpInfo);
    m_server.settings().setSmtpInfo(toMap(configuration.value(QStringLiteral("smtpInfo"))));
    // Saved with the accounts before the answer goes.
    m_server.saveSoon();
}

bool AccountChanges::addAccount(const QVariantMap& info)
{
    const QString email = readString(info, kEmail);
    if (m_server.accounts().userForEmail(email)) {
        ServerLog::printLog(QStringLiteral("Not adding user %1: an account has that e-mail\n")
                                .arg(ServerLog::plain(email)));
        return false;
    }
    m_server.accounts().addUser(info);
    m_server.commands().addUser(newMember(info));
    return true;
}

void AccountChanges::deleteAccount(const QString& email)
{
    m_server.accounts().deleteUser(email);
    m_server.closeConnectionsOfAccount(email);
    // An account without a member is possible here; then only the account and its connections go.
    if (ZeltoUser* member = m_server.document().userForEmail(email))
        m_server.commands().removeUser(member);
}

void AccountChanges::updateAccount(const QString& oldEmail, const QVariantMap& info)
{
    const QString newEmail = readString(info, kEmail);
    // An unchanged e-mail must skip the lookup, which would find the account itself and refuse
    // every plain change of name or icon.
    if (newEmail != oldEmail && m_server.accounts().userForEmail(newEmail)) {
        ServerLog::printLog(
            QStringLiteral("Not changing user %1 to %2: an account has that e-mail\n")
                .arg(ServerLog::plain(oldEmail), ServerLog::plain(newEmail)));
        return;
    }
    m_server.accounts().updateUser(oldEmail, info);

    ZeltoDocument& document = m_server.document();
    // The member is still listed under the old e-mail at this point, although the account store
    // has moved on.
    ZeltoUser* member = document.userForEmail(oldEmail);
    if (!member)
        return;
    member->setName(readString(info, QStringLiteral("name")));
    const QVariant icon =
        toMap(info.value(QStringLiteral("attributes"))).value(kUserAttributesBase64Icon);
    // Unlike newMember, this passes an empty string when the icon is missing, so the dictionary
    // describes the whole new state.
    member->setIconBase64(icon.typeId() == QMetaType::QString ? icon.toString() : QString());
    // The e-mail is changed through the document, not on the member, because the document finds
    // its members by it.
    if (newEmail != member->email())
        document.updateUserWithEmail(member, newEmail);
    m_server.commands().updateUser(member);
}
