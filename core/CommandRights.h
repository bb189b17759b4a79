#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class User;
class ZeltoDocument;
class ZeltoTask;

// Which user commands an account may send: its rights, and the edit rule of the clients (a
// task is the sender's own when the sender's member lists it or created it, and every task is
// for an administrator or an account that may edit all tasks). Administrators hold every
// right. Locks stay advisory: they never refuse a command.
class CommandRights
{
public:
    // `senderMember` is the sender's member in the document (0 when it has none);
    // `lockedTasks` the tasks the sender's connection has locked.
    CommandRights(const User& account, const ZeltoDocument& document, quint64 senderMember,
                  const QList<quint64>& lockedTasks);

    // Why the command is refused, or none when the account may send it. The command's
    // payload is judged against the document before the command changes it.
    std::optional<QString> refusal(const QString& command, const QVariant& object) const;

    bool has(const QString& right) const;
    bool mayEdit(const ZeltoTask& task) const;

private:
    std::optional<QString> refusalOfUpdate(const QVariant& object) const;
    std::optional<QString> refusalOfNewTasks(const QVariant& object) const;
    std::optional<QString> lacking(const QString& right) const;
    const ZeltoTask* taskOf(const QVariant& identifier) const;

    const User& m_account;
    const ZeltoDocument& m_document;
    const quint64 m_senderMember;
    const QList<quint64>& m_lockedTasks;
};
