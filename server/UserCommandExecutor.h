#pragma once

#include <QVariant>
#include <QVariantMap>

#include <memory>

class Client;
class DocumentServer;
class ZeltoUser;

// Applies the user commands of logged-in clients to the shared document and sends each one
// on, so that every copy of the document changes the same way. Also the member changes that
// the account requests make. Main thread.
class UserCommandExecutor
{
public:
    explicit UserCommandExecutor(DocumentServer& server);

    // The dispatcher: commands of other names, and payloads of the wrong kind, change nothing.
    void clientSentCommand(Client* sender, const QVariantMap& command);

    // Each changes the document's members as named, sends AddUser, DeleteUser or UpdateUser
    // with the member's dictionary to every logged-in client, and saves. updateUser only
    // announces a member the caller has changed.
    void addUser(std::unique_ptr<ZeltoUser> member);
    void removeUser(ZeltoUser* member);
    void updateUser(ZeltoUser* member);

private:
    void startTaskEditing(Client* sender, const QVariant& object);
    void endTaskEditing(Client* sender, const QVariant& object);

    DocumentServer& m_server;
};
