/*
 * Sends the notification mails for task events. Each event handler stops early when the relay is
 * disabled, asks MailRecipients who gets which mail, and passes the list to sendAll(), which
 * builds subject and body and hands each message to the sender. Members are numbers in the
 * document, so accountOf() joins the document to the account store through the e-mail.
 */
#include "NotificationMailer.h"

#include "NotificationText.h"
#include "ServerSettings.h"
#include "SmtpMailSender.h"
#include "User.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

NotificationMailer::NotificationMailer(ServerSettings& settings, UserManager& accounts,
                                       std::function<const ZeltoDocument&()> document,
                                       std::unique_ptr<SmtpMailSender> sender)
    : m_settings(settings), m_accounts(accounts), m_document(std::move(document)),
      m_sender(std::move(sender))
{}

NotificationMailer::~NotificationMailer() = default;

bool NotificationMailer::waitForSent(int timeoutMs)
{
    return m_sender->waitForDone(timeoutMs);
}

bool NotificationMailer::isEnabled() const
{
    return SmtpSettings::fromInfo(m_settings.smtpInfo()).enabled;
}

MailRecipients::AccountOf NotificationMailer::accountOf() const
{
    // The records stay alive while the mails are made: this all runs in one command.
    return [this](quint64 member) -> const User* {
        // A member missing from the document and one whose e-mail finds no account both end as
        // null, which the recipient rules skip.
        const ZeltoUser* found = m_document().userForID(member);
        return found ? m_accounts.userForEmail(found->email()).get() : nullptr;
    };
}

void NotificationMailer::taskAdded(const ZeltoTask& task, const User& sender)
{
    if (!isEnabled())
        return;
    sendAll(MailRecipients::forAddedTask(task.users(), accountOf()), task, sender);
}

void NotificationMailer::taskUpdated(const ZeltoTask& task, const QList<quint64>& members,
                                     const TaskUpdateOutcome& outcome, const User& sender)
{
    if (!isEnabled())
        return;
    QList<const User*> administrators;
    // This list shares ownership of the accounts whose raw pointers go into administrators, so it
    // has to live until the recipients are worked out.
    const QList<std::shared_ptr<User>> accounts = m_accounts.allUsers();
    for (const std::shared_ptr<User>& account : accounts) {
        if (account->isAdmin())
            administrators.append(account.get());
    }
    // Takes the member list of the update, where the other two events use task.users().
    sendAll(MailRecipients::forUpdatedTask(members, outcome, sender, accountOf(), administrators),
            task, sender);
}

void NotificationMailer::taskCommented(const ZeltoTask& task, const User& sender)
{
    if (!isEnabled())
        return;
    sendAll(MailRecipients::forComment(task.users(), sender, accountOf()), task, sender);
}

void NotificationMailer::sendAll(const QList<MailRecipient>& mails, const ZeltoTask& task,
                                 const User& sender)
{
    for (const MailRecipient& mail : mails) {
        // Read afresh for every mail, never kept.
        const SmtpSettings relay = SmtpSettings::fromInfo(m_settings.smtpInfo());
        // A relay found disabled partway drops the mails still left in the list; those already
        // handed to the sender are not called back.
        if (!relay.enabled)
            return;
        SmtpMessage message;
        message.from = relay.from;
        message.to = mail.email;
        message.subject = NotificationText::subject(mail.kind, task.title());
        message.body = NotificationText::body(mail.kind, sender.name(), task.title());
        m_sender->send(relay, message);
    }
}
