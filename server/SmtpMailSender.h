#pragma once

#include "SmtpMessage.h"
#include "SmtpSettings.h"

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Sends mails through an SMTP relay with libcurl, each on a worker thread of its own pool, so
// that the caller never waits for a relay. Nothing is retried: a failure is one line
// "Couldn't not send mail: <description>" in the failure log (the system log unless a test
// gives its own), which never holds the password. At most Limits::maxQueued mails wait or run
// at once; the server log tells when mail is dropped beyond that, once per full spell.
//
// send() belongs to the main thread; the failure log is called on worker threads.
class SmtpMailSender
{
public:
    using FailureLog = std::function<void(const QString& line)>;
    struct Limits
    {
        int workers = 4;
        // A relay that accepts and never answers holds a worker this long at most.
        int connectTimeoutSeconds = 30;
        int totalTimeoutSeconds = 120;
        // Mails waiting or under way; a mail beyond is dropped and the log says so.
        int maxQueued = 1000;
        // Certificate authorities that relays are checked against; empty: the system's.
        QString caBundlePath;
    };

    explicit SmtpMailSender(FailureLog failureLog = {});
    SmtpMailSender(FailureLog failureLog, Limits limits);
    // Drops the mails still waiting and aborts those under way (within about a second, curl's
    // progress interval); returns once no worker runs, so no failure is reported afterwards.
    ~SmtpMailSender();
    SmtpMailSender(const SmtpMailSender&) = delete;
    SmtpMailSender& operator=(const SmtpMailSender&) = delete;

    // Returns at once; the relay settings are taken as they are now.
    void send(const SmtpSettings& relay, const SmtpMessage& message);

    // True once no mail waits or is under way (tests; blocks the caller).
    bool waitForDone(int timeoutMs);
    // Mails dropped because the queue was full.
    int droppedCount() const { return m_dropped; }

    // Runs one mail on the calling thread: none when the relay took it, else the error's
    // description.
    static std::optional<QString> deliver(const SmtpSettings& relay, const SmtpMessage& message,
                                          const Limits& limits, const std::atomic<bool>& stopping);

private:
    FailureLog m_failureLog;
    Limits m_limits;
    std::shared_ptr<std::atomic<bool>> m_stopping;
    // Waiting or under way; decremented by the workers.
    std::shared_ptr<std::atomic<int>> m_queued;
    int m_dropped = 0;
    int m_droppedInSpell = 0;
    QThreadPool m_pool;
};
