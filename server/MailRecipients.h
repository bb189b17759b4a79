#pragma once

#include <QList>
#include <QString>

#include <functional>

class User;
struct TaskUpdateOutcome;

// The six notification mails.
enum class MailKind
{
    Assigned,
    Completed,
    Rescheduled,
    Edited,
    Removed,
    Comment,
};

struct MailRecipient
{
    MailKind kind = MailKind::Edited;
    QString email;

    bool operator==(const MailRecipient&) const = default;
};

// Who is told of a change, and with which mail: one entry per mail, in sending order. Pure:
// accounts come in through `accountOf`, which gives the account behind a document member (none
// when the member has no account), so the rules are tested without a server.
namespace MailRecipients {

using AccountOf = std::function<const User*(quint64 member)>;

// A task AddTasks made: every member that wants assignment mail, the sender included.
QList<MailRecipient> forAddedTask(const QList<quint64>& members, const AccountOf& accountOf);

// An UpdateTask: at most one mail per member of the new list (assignment, then completion,
// rescheduling, editing; the sender skipped), the removed mail for removed members, and the
// completion notice to every administrator (in store order, settings ignored) when the task
// was completed now and no administrator was told.
QList<MailRecipient> forUpdatedTask(const QList<quint64>& members, const TaskUpdateOutcome& outcome,
                                    const User& sender, const AccountOf& accountOf,
                                    const QList<const User*>& administrators);

// A comment: every member but the sender that wants comment mail.
QList<MailRecipient> forComment(const QList<quint64>& members, const User& sender,
                                const AccountOf& accountOf);

} // namespace MailRecipients
