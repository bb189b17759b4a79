/*
 * Gives a download two callbacks and lets the test's thread block until the completion has run.
 * The callbacks write and the getters copy under one mutex, so results can be read while a
 * transfer still reports. Both callbacks hold a plain pointer to the probe, so it must outlive the
 * transfer they are given to.
 */
#pragma once

#include "FileDownloadOperation.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <tuple>
#include <vector>

// Collects one download's progress and completion, and on which threads they came.
class DownloadProbe
{
public:
    using Report = std::tuple<qint64, qint64, qint64>;

    FileDownloadOperation::Progress progress()
    {
        return [this](qint64 bytesThisTime, qint64 totalWritten, qint64 totalExpected) {
            std::lock_guard lock(m_mutex);
            m_reports.emplace_back(bytesThisTime, totalWritten, totalExpected);
            // Sticky: one call on the main thread sets it for good, whatever follows.
            m_onMainThread = m_onMainThread || isMainThread();
        };
    }

    FileDownloadOperation::Completion completion()
    {
        return [this](std::optional<TransferError> error) {
            std::lock_guard lock(m_mutex);
            ++m_completions;
            m_error = std::move(error);
            m_onMainThread = m_onMainThread || isMainThread();
            // Notified with the mutex held, so a waiter can't return and destroy m_done during
            // this call.
            m_done.notify_all();
        };
    }

    // False when no completion came in time.
    bool wait(int timeoutMs = 60000)
    {
        std::unique_lock lock(m_mutex);
        // The predicate also covers a completion that came before wait() was called.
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
        return m_error ? std::optional(m_error->kind) : std::nullopt;
    }
    std::vector<Report> reports() const
    {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }
    bool cameOnMainThread() const
    {
        std::lock_guard lock(m_mutex);
        return m_onMainThread;
    }
    std::string describe() const
    {
        // Goes through error(), which locks; holding m_mutex here as well would deadlock, as it
        // isn't recursive.
        const auto failure = error();
        return failure ? (TransferError::kindName(failure->kind) + QStringLiteral(": ") +
                          failure->description)
                             .toStdString()
                       : std::string("no error");
    }

private:
    static bool isMainThread()
    {
        // Without an application object no thread counts as the main one.
        return QCoreApplication::instance() &&
               QThread::currentThread() == QCoreApplication::instance()->thread();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    int m_completions = 0;
    std::optional<TransferError> m_error;
    std::vector<Report> m_reports;
    bool m_onMainThread = false;
};
