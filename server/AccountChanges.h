#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

class DocumentServer;
class ZeltoUser;

// What the account requests do: each change of the account store goes with the matching
// change of the document's members, sent to every logged-in client and saved. Two accounts
// with one e-mail would break the indexes of both, so an account whose e-mail is taken is
// refused (logged).
class AccountChanges
{
public:
    explicit AccountChanges(DocumentServer& server);

    // The first setup: the accounts of "userList" in order, then the storage and mail
    // settings, then a save.
    void firstSetup(const QVariantMap& configuration);

    // False when refused.
    bool addAccount(const QVariantMap& info);
    // The account's connections are logged out and closed.
    void deleteAccount(const QString& email);
    void updateAccount(const QString& oldEmail, const QVariantMap& info);

    // A member for an account dictionary: a new identifier, its name, e-mail and icon.
    static std::unique_ptr<ZeltoUser> newMember(const QVariantMap& accountInfo);

private:
    DocumentServer& m_server;
};
