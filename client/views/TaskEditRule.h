#pragma once

#include "CommandRights.h"
#include "User.h"

#include <QList>

#include <optional>

class ZeltoDocument;
class ZeltoTask;
class ZeltoUser;

// The client's edit rule, judged by the server's own rights so that the client never changes
// its copy in a way the server refuses: a task may be edited when no other client holds its
// edit lock and the server would take an update of it from this account; deleted when, in
// addition, the account may delete tasks. Every path that changes a task asks here.
class TaskEditRule
{
public:
    // The account is copied; the document is observed and must outlive the rule.
    // `editedTaskID` is the task this client is editing (it holds that lock), 0 for none.
    TaskEditRule(const User& account, const ZeltoDocument& document, quint64 editedTaskID = 0);

    // The logged-in account's member in the document; none when it has none.
    ZeltoUser* member() const { return m_member; }
    const User& account() const { return m_account; }
    const CommandRights& rights() const { return m_rights; }

    static bool isLocked(const ZeltoTask& task);
    // The task is neither the account's nor open to it through its rights.
    bool isForeign(const ZeltoTask& task) const { return !m_rights.mayEdit(task); }
    bool mayEdit(const ZeltoTask& task) const { return !isLocked(task) && !isForeign(task); }
    bool mayDelete(const ZeltoTask& task) const;
    // What the server would answer to the command: why it refuses it, or none.
    std::optional<QString> refusal(const QString& command, const QVariant& object) const
    {
        return m_rights.refusal(command, object);
    }

    TaskEditRule(const TaskEditRule&) = delete;
    TaskEditRule& operator=(const TaskEditRule&) = delete;

private:
    const User m_account;
    ZeltoUser* m_member;
    const QList<quint64> m_lockedTasks;
    const CommandRights m_rights;
};
