#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>

class User;
class UserManager;

struct LoginVerifierLimits
{
    int maxConcurrentChecks = 0; // 0: LoginVerifier::defaultConcurrency()
    int maxPending = 128;
    int maxPendingPerAddress = 32;
};

// Checks login passwords on worker threads: one check takes tens of milliseconds and as many
// megabytes by design, so the main thread must not wait for it, and only a few run at once.
//
// Checks wait in one queue per peer address and the workers take the addresses in turn, so
// a peer that sends many bogus logins delays the others by at most one check each. Bounds on
// the checks waiting or running, in all and per address, refuse the rest.
class LoginVerifier : public QObject
{
    Q_OBJECT
public:
    using Outcome = std::function<void(std::shared_ptr<User> user)>;

    using Limits = LoginVerifierLimits;

    // The store must outlive the verifier.
    explicit LoginVerifier(const UserManager& accounts, Limits limits = Limits(),
                           QObject* parent = nullptr);
    // Waits for the checks under way; their outcomes are dropped.
    ~LoginVerifier() override;

    // Queues the check and runs the outcome on the verifier's thread, from its event loop,
    // but only while `context` still exists. The account is none when the e-mail or the
    // password is wrong. False, with nothing queued, when the bounds are reached.
    bool verify(const QString& email, const QString& password, const QString& peerAddress,
                QObject* context, Outcome outcome);

    // Checks waiting or running.
    int pending() const;

    // The default number of checks at once: two, where there are two cores (64 MiB each).
    static int defaultConcurrency();

private:
    struct Check
    {
        QString email;
        QString password;
        QString address;
        QPointer<QObject> guard;
        Outcome outcome;
    };
    // Runs on a worker: the next check in turn.
    void runNext();

    const UserManager& m_accounts;
    const Limits m_limits;
    mutable QMutex m_mutex;
    QHash<QString, std::deque<Check>> m_waiting;
    std::deque<QString> m_turns;
    QHash<QString, int> m_pendingByAddress;
    int m_pending = 0;
    QThreadPool m_pool;
};
