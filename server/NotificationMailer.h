#pragma once

#include "MailNotifier.h"
#include "MailRecipients.h"

#include <functional>
#include <memory>

class ServerSettings;
class SmtpMailSender;
class UserManager;
class ZeltoDocument;

// The notification mail of the command paths: decides who is told (MailRecipients), makes
// each mail's text and hands it to the SMTP sender. "smtpInfo" is read afresh for every
// change, and nothing is mailed while its useEmailService is off. Main thread.
class NotificationMailer : public MailNotifier
{
public:
    // Settings and accounts are observed and outlive the mailer; `document` gives the
    // server's current document (a reset replaces it).
    NotificationMailer(ServerSettings& settings, UserManager& accounts,
                       std::function<const ZeltoDocument&()> document,
                       std::unique_ptr<SmtpMailSender> sender);
    ~NotificationMailer() override;

    void taskAdded(const ZeltoTask& task, const User& sender) override;
    void taskUpdated(const ZeltoTask& task, const QList<quint64>& members,
                     const TaskUpdateOutcome& outcome, const User& sender) override;
    void taskCommented(const ZeltoTask& task, const User& sender) override;

    // Waits at most that long until no mail waits or is under way.
    bool waitForSent(int timeoutMs);

private:
    bool isEnabled() const;
    MailRecipients::AccountOf accountOf() const;
    void sendAll(const QList<MailRecipient>& mails, const ZeltoTask& task, const User& sender);

    ServerSettings& m_settings;
    UserManager& m_accounts;
    std::function<const ZeltoDocument&()> m_document;
    std::unique_ptr<SmtpMailSender> m_sender;
};
