/*
 * Lets any thread stop a transfer, even one blocked on a question. The cancelled flag and the
 * pending challenge change under one mutex, so either cancel() finds the challenge or
 * beginWaiting() sees the flag.
 */
#include "RemoteTransfer.h"

#include "AuthenticationChallenge.h"

void RemoteTransfer::cancel()
{
    std::shared_ptr<AuthenticationChallenge> waitingOn;
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        waitingOn = m_waitingOn;
    }
    if (waitingOn)
        waitingOn->cancel();
}

bool RemoteTransfer::beginWaiting(const std::shared_ptr<AuthenticationChallenge>& challenge)
{
    std::lock_guard lock(m_mutex);
    if (m_cancelled) {
        challenge->cancel();
        return false;
    }
    m_waitingOn = challenge;
    return true;
}

void RemoteTransfer::endWaiting()
{
    std::lock_guard lock(m_mutex);
    m_waitingOn.reset();
}
