#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class Client;
class DocumentServer;
class MailNotifier;
class StoredFileCleaner;
class User;
class ZeltoTask;
class ZeltoUser;

// Applies the user commands of logged-in clients to the shared document and sends each one
// on, so that every copy of the document changes the same way; also the member changes of the
// account requests. A command the sender may not send (see CommandRights), a payload of the
// wrong kind or an unknown name changes nothing and reaches nobody. Main thread.
//
// Commands go out through the server's outbox, which saves the document before any of them
// leaves.
class UserCommandExecutor
{
public:
    // The mail notifier may be none (no mail).
    UserCommandExecutor(DocumentServer& server, StoredFileCleaner& cleaner, MailNotifier* mail);

    // The dispatcher.
    void clientSentCommand(Client* sender, const QVariantMap& command);

    void createNewCategory(const QString& title, Client* sender);
    void addNewtasks(const QVariantList& tasks, Client* sender);

    // Each changes the document's members as named, sends AddUser, DeleteUser or UpdateUser
    // with the member's dictionary to every logged-in client, and saves. updateUser only
    // announces a member the caller has changed.
    void addUser(std::unique_ptr<ZeltoUser> member);
    void removeUser(ZeltoUser* member);
    void updateUser(ZeltoUser* member);

private:
    void deleteCategory(Client* sender, const QVariant& object);
    void deleteTask(Client* sender, const QVariant& object);
    void startTaskEditing(Client* sender, const QVariant& object);
    void endTaskEditing(Client* sender, const QVariant& object);
    void updateTask(Client* sender, const QVariant& object);
    void startCategoryEditing(Client* sender, const QVariant& object);
    void endCategoryEditing(Client* sender, const QVariant& object);
    void updateCategory(Client* sender, const QVariant& object);
    void commentTask(Client* sender, const QVariant& object);
    void userReadTaskComment(Client* sender, const QVariant& object);

    // The sender's member in the document, 0 when there is none.
    quint64 senderMember(const Client* sender) const;
    // {"userName", "userID"} of the sender plus the given keys.
    QVariantMap signedBy(const Client* sender, QVariantMap object) const;
    void sendToAll(const QString& command, const QVariant& object, bool changesDocument);
    void sendToOthers(const Client* sender, const QString& command, const QVariant& object);
    // Mails about the task (as its form says) once the change is on disk.
    void mailOnceSaved(const QVariantMap& task, const Client* sender,
                       std::function<void(MailNotifier&, const ZeltoTask&, const User&)> mail);

    DocumentServer& m_server;
    StoredFileCleaner& m_cleaner;
    MailNotifier* m_mail;
};
