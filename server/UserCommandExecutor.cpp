/*
 * Applies the commands of signed-in clients to the shared document and relays the results to the
 * connected clients. A command enters through clientSentCommand(), which checks the sender's
 * rights once and then picks the handler, so the handlers check only the payload's type and
 * whether its target exists. updateTask() shows the longest path: merge, mark the task as changed,
 * delete dropped files, send the command, queue the mail. The user methods at the end have no
 * sender and are called directly, past the rights check.
 */
#include "UserCommandExecutor.h"

#include "Client.h"
#include "CommandOutbox.h"
#include "CommandRights.h"
#include "DictionaryValues.h"
#include "DocumentServer.h"
#include "MailNotifier.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerLog.h"
#include "StoredFileCleaner.h"
#include "TaskUpdateMerge.h"
#include "User.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

#include <QDateTime>

using namespace DictionaryValues;

namespace {

const QString kCommand = QStringLiteral("command");
const QString kObject = QStringLiteral("object");
const QString kUserName = QStringLiteral("userName");
const QString kUserID = QStringLiteral("userID");
const QString kTaskID = QStringLiteral("taskID");
const QString kCategoryID = QStringLiteral("categoryID");
const QString kTask = QStringLiteral("task");
const QString kID = QStringLiteral("ID");

// Stamps carry whole seconds, as every date on the wire does.
QDateTime now()
{
    QDateTime date = QDateTime::currentDateTimeUtc();
    // Rebuilding the time from hour, minute and second drops the milliseconds: 10:15:30.789
    // becomes 10:15:30.000.
    date.setTime(QTime(date.time().hour(), date.time().minute(), date.time().second()));
    return date;
}

} // namespace

UserCommandExecutor::UserCommandExecutor(DocumentServer& server, StoredFileCleaner& cleaner,
                                         MailNotifier* mail)
    : m_server(server), m_cleaner(cleaner), m_mail(mail)
{}

void UserCommandExecutor::clientSentCommand(Client* sender, const QVariantMap& command)
{
    // The handlers use sender->user() without a check of their own, so a client without a user
    // must be stopped here.
    if (!sender->user())
        return;
    const QString name = readString(command, kCommand);
    const QVariant object = command.value(kObject);

    // Built anew for each command, because the document and the sender's locks may have changed
    // since the last one.
    const CommandRights rights(*sender->user(), m_server.document(), senderMember(sender),
                               sender->lockedTasks());
    // A refusal goes to the debug log only; the sender gets no answer from here.
    if (const std::optional<QString> reason = rights.refusal(name, object)) {
        ServerLog::printDebugLog(
            QStringLiteral("Refused %1 from %2: %3\n")
                .arg(ServerLog::plain(name), ServerLog::plain(sender->user()->email()), *reason));
        return;
    }

    using Handler = void (UserCommandExecutor::*)(Client*, const QVariant&);
    struct Route
    {
        const QString& command;
        Handler handler;
    };
    // Handlers in this table share one signature and take the raw object, so each must check its
    // type itself. A new command of that form needs only a row here; a name found neither here nor
    // below is ignored.
    static const Route routes[] = {
        {kZDZeltoProtocol_DeleteCategory, &UserCommandExecutor::deleteCategory},
        {kZDZeltoProtocol_DeleteTask, &UserCommandExecutor::deleteTask},
        {kZDZeltoProtocol_StartTaskEditing, &UserCommandExecutor::startTaskEditing},
        {kZDZeltoProtocol_EndTaskEditing, &UserCommandExecutor::endTaskEditing},
        {kZDZeltoProtocol_UpdateTask, &UserCommandExecutor::updateTask},
        {kZDZeltoProtocol_StartCategoryEditing, &UserCommandExecutor::startCategoryEditing},
        {kZDZeltoProtocol_EndCategoryEditing, &UserCommandExecutor::endCategoryEditing},
        {kZDZeltoProtocol_UpdateCategory, &UserCommandExecutor::updateCategory},
        {kZDZeltoProtocol_CommentTask, &UserCommandExecutor::commentTask},
        {kZDZeltoProtocol_UserReadTaskComment, &UserCommandExecutor::userReadTaskComment},
    };
    // The two adding commands stand outside the table because their methods take an already
    // converted title or list. An object of another type ends the command without effect.
    if (name == kZDZeltoProtocol_AddCategory) {
        if (object.typeId() == QMetaType::QString)
            createNewCategory(object.toString(), sender);
        return;
    }
    if (name == kZDZeltoProtocol_AddTasks) {
        if (object.typeId() == QMetaType::QVariantList)
            addNewtasks(object.toList(), sender);
        return;
    }
    for (const Route& route : routes) {
        if (name == route.command) {
            (this->*route.handler)(sender, object);
            return;
        }
    }
}

// Gives the ID of the document's member with the sender's email, or 0 when there is none; stamps
// and comments then carry 0 as their user. This is not the same lookup as sender->userID(), which
// signedBy() puts into messages.
quint64 UserCommandExecutor::senderMember(const Client* sender) const
{
    const ZeltoUser* member = m_server.document().userForEmail(sender->user()->email());
    return member ? member->ID() : 0;
}

// Works on its own copy of the object and replaces any "userName" or "userID" already in it, so
// the signature always comes from the login.
QVariantMap UserCommandExecutor::signedBy(const Client* sender, QVariantMap object) const
{
    object.insert(kUserName, sender->user()->name());
    object.insert(kUserID, sender->userID());
    return object;
}

// The sender is among the receivers, which is how it learns the IDs and stamps given here. Callers
// must finish their change of the document first, because the object is sent as it was passed. The
// last parameter is false for the end of a task edit, which changes only the lock.
void UserCommandExecutor::sendToAll(const QString& command, const QVariant& object,
                                    bool changesDocument)
{
    // Every command sent on goes with a change of the document, a lock at least.
    m_server.documentChanged();
    m_server.postCommand(makeUserCommand(command, object), nullptr, changesDocument);
}

// Queues the mail in the outbox to run after a save; without a notifier nothing is queued. The
// callers send their command first, so documentChanged() has been called by the time the mail is
// queued. The task is rebuilt from its dictionary right here and not when the mail runs, and
// shared ownership keeps the lambda copyable. The sender's user is captured instead of the client,
// so the callback does not depend on the connection.
void UserCommandExecutor::mailOnceSaved(
    const QVariantMap& task, const Client* sender,
    std::function<void(MailNotifier&, const ZeltoTask&, const User&)> mail)
{
    if (!m_mail)
        return;
    // The mail announces the task as it is now, whatever happens to it before the save.
    m_server.outbox().whenSaved(
        [notifier = m_mail,
         snapshot = std::shared_ptr<ZeltoTask>(ZeltoTask::initFromDictionnary(task)),
         user = sender->user(), mail = std::move(mail)] { mail(*notifier, *snapshot, *user); });
}

// For the start of an edit, which the sender knows of already. Such a command is never marked as
// changing the document's content, though documentChanged() is still called.
void UserCommandExecutor::sendToOthers(const Client* sender, const QString& command,
                                       const QVariant& object)
{
    m_server.documentChanged();
    m_server.postCommand(makeUserCommand(command, object), sender, false);
}

void UserCommandExecutor::createNewCategory(const QString& title, Client* sender)
{
    auto category = std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID());
    category->setTitle(title);
    // The document takes over the category, so from here on only the returned pointer may be used.
    const ZeltoCategory* added = m_server.document().addCategory(std::move(category));
    sendToAll(kZDZeltoProtocol_AddCategory,
              signedBy(sender, {{QStringLiteral("category"), added->toDictionnary()}}), true);
}

// Adds the tasks one by one but announces them in a single command, then queues one mail for each.
// An entry that is no dictionary is skipped: of three entries with a string among them, two become
// tasks.
void UserCommandExecutor::addNewtasks(const QVariantList& tasks, Client* sender)
{
    ZeltoDocument& document = m_server.document();
    const quint64 creator = senderMember(sender);
    QVariantList added;
    for (const QVariant& entry : tasks) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        std::unique_ptr<ZeltoTask> task = ZeltoTask::initFromDictionnary(entry.toMap());
        // The ID a client sent is replaced before the document sees the task, so it cannot collide
        // with an existing one.
        task->setID(ZeltoDocument::generateNewObjectID());
        ZeltoTask* stored = document.addTask(std::move(task));
        // The creation stamps must be set before toDictionnary() below, or the clients and the
        // mail would get the task without them.
        stored->attributes().insert(kZeltoTaskCreationDateAttribute, now());
        stored->attributes().insert(kZeltoTaskCreationUserAttribute, creator);
        added.append(stored->toDictionnary());
    }
    sendToAll(kZDZeltoProtocol_AddTasks, signedBy(sender, {{QStringLiteral("tasks"), added}}),
              true);
    for (const QVariant& task : added) {
        mailOnceSaved(task.toMap(), sender,
                      [](MailNotifier& mail, const ZeltoTask& task, const User& user) {
                          mail.taskAdded(task, user);
                      });
    }
}

void UserCommandExecutor::deleteCategory(Client* sender, const QVariant& object)
{
    // The identifier must come as a bare number; anything else ends the command before the
    // document is touched.
    if (!isNumber(object))
        return;
    ZeltoDocument& document = m_server.document();
    // The uncategorized category is never removed: nothing at all happens, as for an unknown one.
    if (!document.removeCategory(document.categoryForID(toUInt64(object))))
        return;
    // Its tasks changed their categories.
    m_server.allTasksChanged();
    sendToAll(kZDZeltoProtocol_DeleteCategory, signedBy(sender, {{kCategoryID, object}}), true);
}

void UserCommandExecutor::deleteTask(Client* sender, const QVariant& object)
{
    if (!isNumber(object))
        return;
    const quint64 taskID = toUInt64(object);
    ZeltoDocument& document = m_server.document();
    // Its stored documents stay on the storage server; the sender's locks stay as they are.
    document.removeTask(document.taskForID(taskID));
    // Marked by ID, since the task itself is gone by now. The command goes out even when no task
    // had this ID, so clients that still show it drop it.
    m_server.taskChanged(taskID);
    sendToAll(kZDZeltoProtocol_DeleteTask, signedBy(sender, {{kTaskID, taskID}}), true);
}

void UserCommandExecutor::startTaskEditing(Client* sender, const QVariant& object)
{
    if (!isNumber(object))
        return;
    const quint64 taskID = toUInt64(object);
    // A lock counts only for a task that exists and that the sender may edit (the rights
    // checked that): a lock taken ahead on an identifier not yet given would let its holder
    // change the task another member creates under it. The start is relayed all the same.
    if (ZeltoTask* task = m_server.document().taskForID(taskID)) {
        // The lock lives in two places: the attribute shows it to everyone, and the sender's list
        // tells whose it is. endTaskEditing() has to clear both.
        task->attributes().insert(kZeltoTaskEditedAttribute, true);
        m_server.taskChanged(taskID);
        // Once: the end of the edit removes every occurrence anyway, and a disconnect must
        // not release one lock a million times.
        if (!sender->lockedTasks().contains(taskID))
            sender->lockedTasks().append(taskID);
    }
    sendToOthers(sender, kZDZeltoProtocol_StartTaskEditing, signedBy(sender, {{kTaskID, taskID}}));
}

// Takes only the ID from the payload. The task sent back is the stored one, so values changed in
// the editor count only if an UpdateTask brought them.
void UserCommandExecutor::endTaskEditing(Client* sender, const QVariant& object)
{
    if (object.typeId() != QMetaType::QVariantMap)
        return;
    const quint64 taskID = readUInt64(object.toMap(), kID);
    // Comes before the lookup, so that the lock on a task deleted meanwhile leaves the sender's
    // list too.
    sender->lockedTasks().removeAll(taskID);
    ZeltoTask* task = m_server.document().taskForID(taskID);
    if (!task)
        return;
    task->attributes().insert(kZeltoTaskEditedAttribute, false);
    m_server.taskChanged(taskID);
    sendToAll(kZDZeltoProtocol_EndTaskEditing, signedBy(sender, {{kTask, task->toDictionnary()}}),
              false);
}

// The sent task is only a source for the merge: the stored object stays in place and keeps its
// identity. An unknown ID ends the command, so an update cannot bring a deleted task back.
void UserCommandExecutor::updateTask(Client* sender, const QVariant& object)
{
    if (object.typeId() != QMetaType::QVariantMap)
        return;
    ZeltoDocument& document = m_server.document();
    const std::unique_ptr<ZeltoTask> updated = ZeltoTask::initFromDictionnary(object.toMap());
    ZeltoTask* stored = document.taskForID(updated->ID());
    if (!stored)
        return;
    const TaskUpdateOutcome outcome =
        TaskUpdateMerge::merge(document, *stored, *updated, senderMember(sender), now());
    m_server.taskChanged(stored->ID());
    // Must follow the merge: before it, the stored task would still list the dropped documents and
    // none of them would be deleted.
    m_cleaner.deleteDropped(outcome.droppedDocuments, document);
    // Taken once after the merge, so the clients and the mail get the same state.
    const QVariantMap merged = stored->toDictionnary();
    sendToAll(kZDZeltoProtocol_UpdateTask, signedBy(sender, {{kTask, merged}}), true);
    // The callback runs after this method has returned and the sent task is destroyed, so it holds
    // its own copies of the member list and the outcome.
    mailOnceSaved(merged, sender,
                  [members = updated->users(), outcome](MailNotifier& mail, const ZeltoTask& task,
                                                        const User& user) {
                      mail.taskUpdated(task, members, outcome, user);
                  });
}

// Only relays the notice: unlike startTaskEditing(), it records no lock on the category or the
// sender. The name goes under "user" here and not "userName", which is why signedBy() is not used.
void UserCommandExecutor::startCategoryEditing(Client* sender, const QVariant& object)
{
    if (!isNumber(object))
        return;
    sendToOthers(sender, kZDZeltoProtocol_StartCategoryEditing,
                 QVariantMap{{QStringLiteral("user"), sender->user()->name()},
                             {kUserID, sender->userID()},
                             {kCategoryID, object}});
}

void UserCommandExecutor::endCategoryEditing(Client* sender, const QVariant& object)
{
    Q_UNUSED(sender)
    if (object.typeId() != QMetaType::QVariantMap)
        return;
    // The sent category is parsed and encoded again before it is relayed; the stored one is
    // neither read nor changed.
    sendToAll(kZDZeltoProtocol_EndCategoryEditing,
              ZeltoCategory::initFromDictionnary(object.toMap())->toDictionnary(), true);
}

void UserCommandExecutor::updateCategory(Client* sender, const QVariant& object)
{
    Q_UNUSED(sender)
    if (object.typeId() != QMetaType::QVariantMap)
        return;
    const std::unique_ptr<ZeltoCategory> category =
        ZeltoCategory::initFromDictionnary(object.toMap());
    ZeltoCategory* stored = m_server.document().categoryForID(category->ID());
    if (!stored)
        return;
    // The title is the one value taken over into the stored category.
    stored->setTitle(category->title());
    sendToAll(kZDZeltoProtocol_UpdateCategory, category->toDictionnary(), true);
}

// Date, ID and author are set here; the payload supplies only the task's ID and the text.
void UserCommandExecutor::commentTask(Client* sender, const QVariant& object)
{
    if (object.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap payload = object.toMap();
    ZeltoDocument& document = m_server.document();
    ZeltoTask* task = document.taskForID(readUInt64(payload, kTaskID));
    if (!task)
        return;
    auto comment = std::make_unique<ZeltoTaskComment>();
    comment->setDate(now());
    comment->setID(ZeltoDocument::generateNewObjectID());
    comment->setTaskID(task->ID());
    // The author is the sender's login; the payload's "userEmail" is not trusted for it.
    comment->setUserID(senderMember(sender));
    comment->setText(readString(payload, QStringLiteral("text")));
    // The document takes over the comment and returns null when it did not add it; then nothing is
    // marked, sent or mailed.
    const ZeltoTaskComment* added = document.commentTaskWithComment(task, std::move(comment));
    if (!added)
        return;
    m_server.taskChanged(task->ID());
    sendToAll(kZDZeltoProtocol_CommentTask,
              signedBy(sender, {{QStringLiteral("comment"), added->toDictionnary()}}), true);
    // mailOnceSaved() checks this too; asking first spares encoding the task when no mail is sent.
    if (m_mail) {
        mailOnceSaved(task->toDictionnary(), sender,
                      [](MailNotifier& mail, const ZeltoTask& task, const User& user) {
                          mail.taskCommented(task, user);
                      });
    }
}

// Records when the user last read the task's comments, a later reading replacing the earlier time.
// This belongs to the account and not the document, so no command goes to the clients.
void UserCommandExecutor::userReadTaskComment(Client* sender, const QVariant& object)
{
    if (!isNumber(object))
        return;
    const quint64 taskID = toUInt64(object);
    if (!m_server.document().taskForID(taskID))
        return;
    sender->user()->commentFlags().insert(taskID, now());
    // Saved with the other account changes of this turn.
    m_server.outbox().accountsChanged();
}

// A null result means the document did not take the member, and the clients are told nothing.
void UserCommandExecutor::addUser(std::unique_ptr<ZeltoUser> member)
{
    const ZeltoUser* added = m_server.document().addUser(std::move(member));
    if (added)
        sendToAll(kZDZeltoProtocol_AddUser, added->toDictionnary(), true);
}

// The document hands the member's ownership back, which keeps it alive long enough to be encoded
// for the clients; it is destroyed when this method returns.
void UserCommandExecutor::removeUser(ZeltoUser* member)
{
    const std::unique_ptr<ZeltoUser> removed = m_server.document().removeUser(member);
    // Its tasks lost it as a member.
    m_server.allTasksChanged();
    if (removed)
        sendToAll(kZDZeltoProtocol_DeleteUser, removed->toDictionnary(), true);
}

// Only announces: the caller has already changed the member, which must not be null.
void UserCommandExecutor::updateUser(ZeltoUser* member)
{
    sendToAll(kZDZeltoProtocol_UpdateUser, member->toDictionnary(), true);
}
