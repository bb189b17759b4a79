/*
 * Hands out two callbacks for a transfer and keeps what they report under one mutex, so that a
 * test can read it from its own thread. The test starts the transfer with them, calls wait(), then
 * reads the results. Both callbacks hold a pointer to the probe, which therefore has to outlive
 * them.
 */
#pragma once

#include "RemoteFileManager.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// Collects one transfer's progress and completion from its worker thread.
class TransferProbe
{
public:
    RemoteFileManager::Completion completion()
    {
        return [this](std::optional<TransferError> error) {
            std::lock_guard lock(m_mutex);
            // Counted rather than flagged, so a test can tell a second completion from the first.
            ++m_completions;
            m_error = std::move(error);
            m_done.notify_all();
        };
    }

    RemoteFileManager::Progress progress()
    {
        return [this](qint64 bytesThisTime, qint64 totalWritten, qint64 totalExpected) {
            std::lock_guard lock(m_mutex);
            m_progressSum += bytesThisTime;
            m_lastWritten = totalWritten;
            m_expected = totalExpected;
        };
    }

    // False when no completion came in time.
    bool wait(int timeoutMs = 60000)
    {
        // The predicate is checked under the lock before sleeping, so a completion that came
        // earlier is not missed.
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [this] { return m_completions > 0; });
    }

    int completions() const
    {
        std::lock_guard lock(m_mutex);
        return m_completions;
    }
    std::optional<TransferError> error() const
    {
        std::lock_guard lock(m_mutex);
        return m_error;
    }
    std::optional<TransferError::Kind> kind() const
    {
        std::lock_guard lock(m_mutex);
        // Empty both after success and before any completion; only wait() tells them apart.
        return m_error ? std::optional(m_error->kind) : std::nullopt;
    }
    qint64 progressSum() const
    {
        std::lock_guard lock(m_mutex);
        return m_progressSum;
    }
    qint64 lastWritten() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastWritten;
    }
    qint64 expected() const
    {
        std::lock_guard lock(m_mutex);
        return m_expected;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    int m_completions = 0;
    std::optional<TransferError> m_error;
    qint64 m_progressSum = 0;
    qint64 m_lastWritten = 0;
    qint64 m_expected = 0;
};
