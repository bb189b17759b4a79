#include "LoginVerifier.h"

#include "UserManager.h"

#include <QThread>

#include <algorithm>

LoginVerifier::LoginVerifier(const UserManager& accounts, int maxConcurrentChecks, QObject* parent)
    : QObject(parent), m_accounts(accounts)
{
    m_pool.setMaxThreadCount(maxConcurrentChecks > 0 ? maxConcurrentChecks : defaultConcurrency());
}

LoginVerifier::~LoginVerifier()
{
    m_pool.waitForDone();
}

int LoginVerifier::defaultConcurrency()
{
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

void LoginVerifier::verify(const QString& email, const QString& password, QObject* context,
                           Outcome outcome)
{
    // The guard is read on this thread only: the worker posts to the verifier, which outlives
    // every check, and the verifier's thread then looks whether the context is still there.
    QPointer<QObject> guard(context);
    m_pool.start([this, email, password, guard, outcome = std::move(outcome)]() mutable {
        std::shared_ptr<User> user = m_accounts.acceptLogin(email, password);
        QMetaObject::invokeMethod(
            this,
            [guard, user = std::move(user), outcome = std::move(outcome)] {
                if (guard)
                    outcome(user);
            },
            Qt::QueuedConnection);
    });
}
