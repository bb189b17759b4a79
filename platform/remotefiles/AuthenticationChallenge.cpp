/*
 * Holds one question and its single answer, handed between threads. The make functions fill in the
 * question before anyone else has the pointer, so those fields are later read without the lock;
 * the mutex guards only the answer and the credential. The answering methods go through setAnswer,
 * which wakes waitForAnswer, and the waiting side then calls takeCredential.
 */
#include "AuthenticationChallenge.h"

#include <chrono>

AuthenticationChallenge::AuthenticationChallenge(Type type, const ProtectionSpace& space)
    : m_type(type), m_space(space)
{}

std::shared_ptr<AuthenticationChallenge>
AuthenticationChallenge::makeLogin(const ProtectionSpace& space, int failureCount,
                                   std::optional<Credential> proposedCredential,
                                   std::optional<TransferError> previousError)
{
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<AuthenticationChallenge> challenge(
        new AuthenticationChallenge(Type::Login, space));
    challenge->m_failureCount = failureCount;
    challenge->m_proposed = std::move(proposedCredential);
    challenge->m_previousError = std::move(previousError);
    return challenge;
}

std::shared_ptr<AuthenticationChallenge>
AuthenticationChallenge::makeHostKey(const ProtectionSpace& space, const HostKey& key)
{
    std::shared_ptr<AuthenticationChallenge> challenge(
        new AuthenticationChallenge(Type::HostKey, space));
    challenge->m_hostKey = key;
    return challenge;
}

bool AuthenticationChallenge::useCredential(const Credential& credential)
{
    return setAnswer(Answer::UseCredential, &credential);
}

bool AuthenticationChallenge::continueWithoutCredential()
{
    return setAnswer(Answer::ContinueWithoutCredential, nullptr);
}

bool AuthenticationChallenge::trustHostKey(HostKeyTrust trust)
{
    return setAnswer(trust == HostKeyTrust::Permanently ? Answer::TrustPermanently
                                                        : Answer::TrustForThisConnection,
                     nullptr);
}

bool AuthenticationChallenge::cancel()
{
    return setAnswer(Answer::Cancel, nullptr);
}

bool AuthenticationChallenge::isAnswered() const
{
    return answer() != Answer::None;
}

AuthenticationChallenge::Answer AuthenticationChallenge::answer() const
{
    std::lock_guard lock(m_mutex);
    return m_answer;
}

bool AuthenticationChallenge::setAnswer(Answer answer, const Credential* credential)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_answer != Answer::None)
            return false;
        m_answer = answer;
        // Stored under the same lock as the answer, so a thread that sees UseCredential also finds
        // the credential.
        if (credential)
            m_credential = *credential;
    }
    m_answered.notify_all();
    return true;
}

AuthenticationChallenge::Answer AuthenticationChallenge::waitForAnswer(int limitMs)
{
    std::unique_lock lock(m_mutex);
    // Checking the answer covers spurious wake-ups and an answer given before the wait began.
    const auto answered = [this] {
        return m_answer != Answer::None;
    };
    // With limitMs 5000 and no answer in five seconds, Cancel is written while the lock is held,
    // so a later useCredential returns false. A limit of 0 or less waits for as long as it takes.
    if (limitMs <= 0)
        m_answered.wait(lock, answered);
    else if (!m_answered.wait_for(lock, std::chrono::milliseconds(limitMs), answered))
        m_answer = Answer::Cancel;
    return m_answer;
}

Credential AuthenticationChallenge::takeCredential()
{
    std::lock_guard lock(m_mutex);
    Credential taken = std::move(m_credential);
    // Moving alone does not promise an empty source; after this a second call gets a default
    // credential.
    m_credential = Credential();
    return taken;
}
