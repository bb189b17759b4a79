/*
 * Turns a change to a task into a list of mails, without sending any. Members are stripped of
 * repeats, resolved to accounts and tested against the account's own notification setting; an
 * update also weighs what the merge found. No state is kept between calls, and a final pass drops
 * repeated pairs of kind and address.
 */
#include "MailRecipients.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "TaskUpdateMerge.h"
#include "User.h"

#include <QPair>
#include <QSet>

namespace {

bool wants(const User& account, const QString& setting)
{
    return DictionaryValues::readBool(account.settings(), setting);
}

// Accounts are the same person when their e-mails are the same string.
bool isSender(const User& account, const User& sender)
{
    return account.email() == sender.email();
}

// Each member once, in the order of its first appearance: a list that repeats a member must
// not mail it once per repetition.
QList<quint64> distinct(const QList<quint64>& members)
{
    QList<quint64> once;
    QSet<quint64> seen;
    for (const quint64 member : members) {
        if (!seen.contains(member)) {
            seen.insert(member);
            once.append(member);
        }
    }
    return once;
}

// At most one mail of a kind per address and event, whatever the lists held.
QList<MailRecipient> withoutRepeats(const QList<MailRecipient>& mails)
{
    QList<MailRecipient> once;
    QSet<QPair<int, QString>> seen;
    for (const MailRecipient& mail : mails) {
        // The kind is part of the key, so one address can still get two different mails for one
        // event.
        const QPair<int, QString> key(int(mail.kind), mail.email);
        if (!seen.contains(key)) {
            seen.insert(key);
            once.append(mail);
        }
    }
    return once;
}

} // namespace

namespace MailRecipients {

QList<MailRecipient> forAddedTask(const QList<quint64>& members, const AccountOf& accountOf)
{
    QList<MailRecipient> mails;
    for (const quint64 member : distinct(members)) {
        const User* account = accountOf(member);
        if (account && wants(*account, kUserSettingsAssignNotification))
            mails.append({MailKind::Assigned, account->email()});
    }
    // Distinct member numbers can lead to the same e-mail: members 7 and 9 with one address
    // between them give two entries above and one here.
    return withoutRepeats(mails);
}

QList<MailRecipient> forUpdatedTask(const QList<quint64>& members, const TaskUpdateOutcome& outcome,
                                    const User& sender, const AccountOf& accountOf,
                                    const QList<const User*>& administrators)
{
    QList<MailRecipient> mails;
    bool administratorTold = false;
    // Consulted only for members of the new list; an added member missing from that list gets no
    // mail from the loop below.
    const QSet<quint64> added(outcome.addedMembers.begin(), outcome.addedMembers.end());
    for (const quint64 member : distinct(members)) {
        const User* account = accountOf(member);
        if (!account || isSender(*account, sender))
            continue;
        // First match wins: a setting that is off lets the next rule try.
        if (added.contains(member) && wants(*account, kUserSettingsAssignNotification)) {
            mails.append({MailKind::Assigned, account->email()});
        } else if (outcome.completedNow && wants(*account, kUserSettingsCompletedNotification)) {
            mails.append({MailKind::Completed, account->email()});
            // Set only when an administrator really gets the completion mail as a member. One who
            // was just added and gets the assignment mail instead leaves it false, as does one who
            // is the sender.
            administratorTold = administratorTold || account->isAdmin();
        } else if (outcome.rescheduled && wants(*account, kUserSettingsRescheduleNotification)) {
            mails.append({MailKind::Rescheduled, account->email()});
        } else if (wants(*account, kUserSettingsEditionNotification)) {
            mails.append({MailKind::Edited, account->email()});
        }
    }
    for (const quint64 member : distinct(outcome.removedMembers)) {
        const User* account = accountOf(member);
        if (account && !isSender(*account, sender) &&
            wants(*account, kUserSettingsUnassignNotification))
            mails.append({MailKind::Removed, account->email()});
    }
    if (outcome.completedNow && !administratorTold) {
        // An administrator member with completion mail off and edition mail on gets Edited above
        // and Completed here; both stay, since their kinds differ. A sender who is an
        // administrator is mailed too.
        for (const User* administrator : administrators)
            mails.append({MailKind::Completed, administrator->email()});
    }
    return withoutRepeats(mails);
}

QList<MailRecipient> forComment(const QList<quint64>& members, const User& sender,
                                const AccountOf& accountOf)
{
    QList<MailRecipient> mails;
    for (const quint64 member : distinct(members)) {
        const User* account = accountOf(member);
        if (account && !isSender(*account, sender) &&
            wants(*account, kUserSettingsCommentNotification))
            mails.append({MailKind::Comment, account->email()});
    }
    return withoutRepeats(mails);
}

} // namespace MailRecipients
