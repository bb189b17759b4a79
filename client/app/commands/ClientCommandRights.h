#pragma once

#include "CommandRights.h"

#include <QList>
#include <QString>
#include <QVariant>

class User;
class ZeltoDocument;
class ZeltoTask;

// The client's rule for changing a task, asked before anything is sent or changed locally:
// a task is locked while another client edits it, and foreign when the account's own member
// does not list it and the account may not edit every task. On top of it every command is
// judged by the server's own rights, so that the client never sends what the server refuses.
class ClientCommandRights
{
public:
    // `heldLocks` are the tasks this client has locked itself (the running edit, a calendar
    // move in progress). Everything is observed and must outlive the rule.
    ClientCommandRights(const User& account, const ZeltoDocument& document,
                        const QList<quint64>& heldLocks);

    // The document member whose e-mail is the account's; 0 when there is none.
    quint64 ownMemberID() const { return m_ownMember; }

    bool has(const QString& right) const;
    static bool isLocked(const ZeltoTask& task);
    bool isForeign(const ZeltoTask& task) const;
    bool mayEdit(const ZeltoTask& task) const;
    bool mayDelete(const ZeltoTask& task) const;

    // The server would take this command from this account.
    bool serverAccepts(const QString& command, const QVariant& object) const;
    // The same for an UpdateTask of a task that changed here in place during an edit: judged
    // against `serverForm`, the task as the server still holds it.
    bool serverAcceptsUpdate(const QVariantMap& form, const QVariantMap& serverForm) const;

private:
    const User& m_account;
    const ZeltoDocument& m_document;
    const QList<quint64>& m_heldLocks;
    quint64 m_ownMember = 0;
    CommandRights m_rights;
};
