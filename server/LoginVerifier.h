#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>

class User;
class UserManager;

// Checks login passwords on worker threads: one check takes tens of milliseconds and as many
// megabytes by design, so the main thread must not wait for it, and only a few run at once.
class LoginVerifier : public QObject
{
    Q_OBJECT
public:
    using Outcome = std::function<void(std::shared_ptr<User> user)>;

    // The store must outlive the verifier.
    explicit LoginVerifier(const UserManager& accounts, int maxConcurrentChecks = 0,
                           QObject* parent = nullptr);
    // Waits for the checks under way; their outcomes are dropped.
    ~LoginVerifier() override;

    // Runs the check off the main thread and the outcome on the verifier's thread, from its
    // event loop, but only while `context` still exists. The account is none when the e-mail
    // or the password is wrong.
    void verify(const QString& email, const QString& password, QObject* context, Outcome outcome);

    // The default number of checks at once: the cores, at most 8 (64 MiB each).
    static int defaultConcurrency();

private:
    const UserManager& m_accounts;
    QThreadPool m_pool;
};
