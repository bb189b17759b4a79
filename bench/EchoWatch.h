#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

// What one client's stream of updates came to.
struct StreamOutcome
{
    int sent = 0;
    int echoed = 0;
    int echoedInTime = 0; // before the stream's end
    int outOfOrder = 0;   // echoes that were not of the oldest update outstanding
};

// Where the clients, on their threads, report the UpdateTask commands they receive and the
// streams they end, and where the bench waits for them. Thread-safe.
class EchoWatch
{
public:
    using Clock = std::chrono::steady_clock;

    // Watches for the title until `receivers` clients have had it; forgets the watch before.
    void expect(const QString& title, int receivers);
    // The sender of the title, right before it sends it.
    void sent(const QString& title);
    // A client received an UpdateTask whose task has the title.
    void received(const QString& title);
    // Blocks until every receiver has had the title watched: the milliseconds from its send
    // to the last reception. None after the time-out or a failure.
    std::optional<double> waitMillis(int timeoutMs);

    void streamEnded(const StreamOutcome& outcome);
    // Blocks until `count` streams have ended; gives their outcomes and forgets them. Fewer
    // after the time-out or a failure.
    std::vector<StreamOutcome> waitForStreams(size_t count, int timeoutMs);

    // A client lost its connection or could not send: whoever waits stops waiting.
    void fail();
    int failures() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QString m_title;
    int m_outstanding = 0;
    Clock::time_point m_sentAt;
    Clock::time_point m_lastAt;
    std::vector<StreamOutcome> m_streams;
    int m_failures = 0;
};
