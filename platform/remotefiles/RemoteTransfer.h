#pragma once

#include <atomic>
#include <memory>
#include <mutex>

class AuthenticationChallenge;

// The handle of one transfer. Keeping it is optional: a dropped handle does not stop the
// transfer. cancel() may be called from any thread, any number of times.
class RemoteTransfer
{
public:
    RemoteTransfer() = default;
    RemoteTransfer(const RemoteTransfer&) = delete;
    RemoteTransfer& operator=(const RemoteTransfer&) = delete;

    // Stops the transfer at its next step and answers a pending challenge with cancel; the
    // completion then reports Cancelled, unless the transfer had already finished.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    // For the worker: the challenge it waits on is answered by cancel(). False (and the
    // challenge answered with cancel) when the transfer is cancelled already.
    bool beginWaiting(const std::shared_ptr<AuthenticationChallenge>& challenge);
    void endWaiting();

private:
    std::atomic_bool m_cancelled{false};
    std::mutex m_mutex;
    std::shared_ptr<AuthenticationChallenge> m_waitingOn;
};
