#pragma once

#include "AuthenticationChallenge.h"
#include "RemoteFileDelegate.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

// Keeps every challenge and transcript line it gets (from worker threads) and answers
// challenges with the function the test gives; without one they stay pending.
class RecordingDelegate : public RemoteFileDelegate
{
public:
    using Answerer = std::function<void(const std::shared_ptr<AuthenticationChallenge>&)>;

    explicit RecordingDelegate(Answerer answerer = {}) : m_answerer(std::move(answerer)) {}

    void fileManagerDidReceiveAuthenticationChallenge(
        RemoteFileManager*, std::shared_ptr<AuthenticationChallenge> challenge) override;
    void fileManagerAppendStringToTranscript(RemoteFileManager*, const QString& line,
                                             TranscriptType type) override;

    QList<std::shared_ptr<AuthenticationChallenge>> challenges() const;
    // Waits until this many challenges came; false when the time ran out first. A loaded
    // machine may take a while to start a worker, so tests wait for the question rather
    // than sleeping a fixed time.
    bool waitForChallenges(qsizetype count, int timeoutMs = 60000) const;
    QList<std::shared_ptr<AuthenticationChallenge>>
    challenges(AuthenticationChallenge::Type type) const;
    QList<std::pair<QString, TranscriptType>> transcript() const;
    // The transcript as one text, for failure messages.
    std::string transcriptText() const;

    // Answers logins with the credential and host keys with the trust given (cancel when
    // none).
    static Answerer answering(const Credential& credential,
                              std::optional<AuthenticationChallenge::HostKeyTrust> trust = {});

private:
    Answerer m_answerer;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_challenged;
    QList<std::shared_ptr<AuthenticationChallenge>> m_challenges;
    QList<std::pair<QString, TranscriptType>> m_transcript;
};
