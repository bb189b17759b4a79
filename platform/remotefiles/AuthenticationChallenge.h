#pragma once

#include "Credential.h"
#include "HostKey.h"
#include "ProtectionSpace.h"
#include "TransferError.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// A question a transfer asks its delegate: a login, or whether to trust an SSH host key.
// The transfer's worker thread waits until it is answered. Every method may be called from
// any thread; the first answer counts and later ones are ignored (they return false).
// Cancelling the transfer or destroying its manager answers with cancel().
class AuthenticationChallenge
{
public:
    enum class Type
    {
        Login,
        HostKey,
    };

    enum class HostKeyTrust
    {
        ForThisConnection, // this transfer goes on, the known-hosts file stays as it is
        Permanently,       // the key joins the known-hosts file
    };

    enum class Answer
    {
        None, // not answered yet
        UseCredential,
        ContinueWithoutCredential,
        TrustForThisConnection,
        TrustPermanently,
        Cancel,
    };

    // A login challenge: failureCount logins were refused before, the last one with
    // previousError, proposedCredential being the one refused last.
    static std::shared_ptr<AuthenticationChallenge>
    makeLogin(const ProtectionSpace& space, int failureCount,
              std::optional<Credential> proposedCredential,
              std::optional<TransferError> previousError);
    static std::shared_ptr<AuthenticationChallenge> makeHostKey(const ProtectionSpace& space,
                                                                const HostKey& key);

    Type type() const { return m_type; }
    const ProtectionSpace& protectionSpace() const { return m_space; }
    int previousFailureCount() const { return m_failureCount; }
    const std::optional<Credential>& proposedCredential() const { return m_proposed; }
    const std::optional<TransferError>& previousError() const { return m_previousError; }
    // Meaningful for Type::HostKey only.
    const HostKey& hostKey() const { return m_hostKey; }

    // The answers. The credential serves this one answer and is dropped once taken.
    bool useCredential(const Credential& credential);
    bool continueWithoutCredential();
    bool trustHostKey(HostKeyTrust trust);
    bool cancel();

    bool isAnswered() const;
    Answer answer() const;

    // For the transfer's worker: blocks until an answer arrives, then hands over the
    // credential of a UseCredential answer (the challenge keeps no copy). A question left
    // unanswered for limitMs (when above 0) is answered with cancel.
    Answer waitForAnswer(int limitMs = 0);
    Credential takeCredential();

private:
    AuthenticationChallenge(Type type, const ProtectionSpace& space);
    bool setAnswer(Answer answer, const Credential* credential);

    const Type m_type;
    const ProtectionSpace m_space;
    int m_failureCount = 0;
    std::optional<Credential> m_proposed;
    std::optional<TransferError> m_previousError;
    HostKey m_hostKey;

    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    Answer m_answer = Answer::None;
    Credential m_credential;
};
