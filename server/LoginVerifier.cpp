#include "LoginVerifier.h"

#include "UserManager.h"

#include <QThread>

#include <algorithm>

LoginVerifier::LoginVerifier(const UserManager& accounts, Limits limits, QObject* parent)
    : QObject(parent), m_accounts(accounts), m_limits(limits)
{
    m_pool.setMaxThreadCount(limits.maxConcurrentChecks > 0 ? limits.maxConcurrentChecks
                                                            : defaultConcurrency());
}

LoginVerifier::~LoginVerifier()
{
    {
        QMutexLocker lock(&m_mutex);
        // Jobs that have not started yet then find no turn and return at once, so the wait below
        // lasts only for the checks already running.
        m_waiting.clear();
        m_turns.clear();
    }
    m_pool.waitForDone();
}

int LoginVerifier::defaultConcurrency()
{
    // A check is bound by memory bandwidth, not by a core: on the machines measured
    // (zelto_bench_accounts) two at once do 1.8 times the checks of one, three or more 2.1
    // times at most, and every one holds 64 MiB while it runs.
    return std::clamp(QThread::idealThreadCount(), 1, 2);
}

int LoginVerifier::pending() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

bool LoginVerifier::verify(const QString& email, const QString& password,
                           const QString& peerAddress, QObject* context, Outcome outcome)
{
    {
        QMutexLocker lock(&m_mutex);
        int& ofAddress = m_pendingByAddress[peerAddress];
        if (m_pending >= m_limits.maxPending || ofAddress >= m_limits.maxPendingPerAddress) {
            // The lookup above inserted a zero entry; dropping it keeps refused addresses from
            // piling up in the table.
            if (ofAddress == 0)
                m_pendingByAddress.remove(peerAddress);
            return false;
        }
        ++ofAddress;
        ++m_pending;
        std::deque<Check>& queue = m_waiting[peerAddress];
        // An address stands in the turn list once, however many checks it has: a1, a2, a3 and then
        // b1, all waiting, are taken as a1, b1, a2, a3.
        if (queue.empty())
            m_turns.push_back(peerAddress);
        // The guard is read on this thread only: the worker posts to the verifier, which
        // outlives every check, and the verifier's thread then looks whether the context is
        // still there.
        queue.push_back(
            {email, password, peerAddress, QPointer<QObject>(context), std::move(outcome)});
    }
    m_pool.start([this] { runNext(); });
    return true;
}

void LoginVerifier::runNext()
{
    Check check;
    {
        QMutexLocker lock(&m_mutex);
        if (m_turns.empty())
            return;
        const QString address = m_turns.front();
        m_turns.pop_front();
        std::deque<Check>& queue = m_waiting[address];
        check = std::move(queue.front());
        queue.pop_front();
        if (queue.empty())
            m_waiting.remove(address);
        else
            m_turns.push_back(address);
    }
    std::shared_ptr<User> user = m_accounts.acceptLogin(check.email, check.password);
    {
        QMutexLocker lock(&m_mutex);
        --m_pending;
        if (--m_pendingByAddress[check.address] <= 0)
            m_pendingByAddress.remove(check.address);
    }
    QMetaObject::invokeMethod(
        this,
        [guard = check.guard, user = std::move(user), outcome = std::move(check.outcome)] {
            if (guard)
                outcome(user);
        },
        Qt::QueuedConnection);
}
