/*
 * Clients on their own threads report sends, receptions, stream ends and failures here under one
 * mutex, and the bench blocks on one condition variable until enough has come. A round runs
 * expect(), then sent(), then received() once per receiver, and waitMillis() takes the difference
 * of the two times they leave. Failures add up and are not reset, so after one both waits stop
 * blocking.
 */
#include "EchoWatch.h"

#include <algorithm>
#include <utility>

void EchoWatch::expect(const QString& title, int receivers)
{
    std::lock_guard lock(m_mutex);
    m_title = title;
    m_outstanding = receivers;
    m_sentAt = m_lastAt = {};
}

void EchoWatch::sent(const QString& title)
{
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(m_mutex);
    if (title == m_title)
        m_sentAt = now;
}

void EchoWatch::received(const QString& title)
{
    // The clock is read before the lock: a client that waits for it still reports when its
    // echo came.
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(m_mutex);
    // With the count at zero, a late or repeated echo must neither take it below zero nor move the
    // last time.
    if (m_outstanding == 0 || title != m_title)
        return;
    // Threads may get the lock in another order than they read the clock, so the latest time
    // counts, not the last one reported.
    m_lastAt = std::max(m_lastAt, now);
    if (--m_outstanding == 0)
        m_changed.notify_all();
}

std::optional<double> EchoWatch::waitMillis(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const bool done = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                         [this] { return m_outstanding == 0 || m_failures > 0; });
    if (!done || m_outstanding > 0)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(m_lastAt - m_sentAt).count();
}

void EchoWatch::streamEnded(const StreamOutcome& outcome)
{
    std::lock_guard lock(m_mutex);
    m_streams.push_back(outcome);
    m_changed.notify_all();
}

std::vector<StreamOutcome> EchoWatch::waitForStreams(size_t count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [&] { return m_streams.size() >= count || m_failures > 0; });
    return std::exchange(m_streams, {});
}

void EchoWatch::fail()
{
    std::lock_guard lock(m_mutex);
    ++m_failures;
    m_changed.notify_all();
}

int EchoWatch::failures() const
{
    std::lock_guard lock(m_mutex);
    return m_failures;
}
