#include "UserCommandExecutor.h"

#include "Client.h"
#include "DictionaryValues.h"
#include "DocumentServer.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "User.h"
#include "ZeltoDocument.h"

using namespace DictionaryValues;

namespace {

const QString kCommand = QStringLiteral("command");
const QString kObject = QStringLiteral("object");
const QString kUserName = QStringLiteral("userName");
const QString kUserID = QStringLiteral("userID");
const QString kTaskID = QStringLiteral("taskID");

QString senderName(const Client* sender)
{
    return sender->user() ? sender->user()->name() : QString();
}

} // namespace

UserCommandExecutor::UserCommandExecutor(DocumentServer& server) : m_server(server) {}

void UserCommandExecutor::clientSentCommand(Client* sender, const QVariantMap& command)
{
    const QString name = readString(command, kCommand);
    const QVariant object = command.value(kObject);
    if (name == kZDZeltoProtocol_StartTaskEditing)
        startTaskEditing(sender, object);
    else if (name == kZDZeltoProtocol_EndTaskEditing)
        endTaskEditing(sender, object);
}

void UserCommandExecutor::startTaskEditing(Client* sender, const QVariant& object)
{
    if (!isNumber(object))
        return;
    const quint64 taskID = toUInt64(object);
    if (ZeltoTask* task = m_server.document().taskForID(taskID))
        task->attributes().insert(kZeltoTaskEditedAttribute, true);
    sender->lockedTasks().append(taskID);
    m_server.sendCommandToClients(makeUserCommand(kZDZeltoProtocol_StartTaskEditing,
                                                  QVariantMap{{kUserName, senderName(sender)},
                                                              {kUserID, sender->userID()},
                                                              {kTaskID, taskID}}),
                                  sender);
}

void UserCommandExecutor::endTaskEditing(Client* sender, const QVariant& object)
{
    if (object.typeId() != QMetaType::QVariantMap)
        return;
    const quint64 taskID = readUInt64(object.toMap(), QStringLiteral("ID"));
    sender->lockedTasks().removeAll(taskID);
    ZeltoTask* task = m_server.document().taskForID(taskID);
    if (!task)
        return;
    task->attributes().insert(kZeltoTaskEditedAttribute, false);
    m_server.sendCommandToClients(
        makeUserCommand(kZDZeltoProtocol_EndTaskEditing,
                        QVariantMap{{QStringLiteral("task"), task->toDictionnary()},
                                    {kUserName, senderName(sender)},
                                    {kUserID, sender->userID()}}));
}

void UserCommandExecutor::addUser(std::unique_ptr<ZeltoUser> member)
{
    ZeltoUser* added = m_server.document().addUser(std::move(member));
    if (!added)
        return;
    // On disk before any client hears of it.
    m_server.save();
    m_server.sendCommandToClients(
        makeUserCommand(kZDZeltoProtocol_AddUser, added->toDictionnary()));
}

void UserCommandExecutor::removeUser(ZeltoUser* member)
{
    const std::unique_ptr<ZeltoUser> removed = m_server.document().removeUser(member);
    if (!removed)
        return;
    // On disk before any client hears of it.
    m_server.save();
    m_server.sendCommandToClients(
        makeUserCommand(kZDZeltoProtocol_DeleteUser, removed->toDictionnary()));
}

void UserCommandExecutor::updateUser(ZeltoUser* member)
{
    // On disk before any client hears of it.
    m_server.save();
    m_server.sendCommandToClients(
        makeUserCommand(kZDZeltoProtocol_UpdateUser, member->toDictionnary()));
}
