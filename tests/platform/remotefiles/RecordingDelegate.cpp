#include "RecordingDelegate.h"

#include <chrono>

void RecordingDelegate::fileManagerDidReceiveAuthenticationChallenge(
    RemoteFileManager*, std::shared_ptr<AuthenticationChallenge> challenge)
{
    {
        std::lock_guard lock(m_mutex);
        m_challenges << challenge;
    }
    m_challenged.notify_all();
    if (m_answerer)
        m_answerer(challenge);
}

void RecordingDelegate::fileManagerAppendStringToTranscript(RemoteFileManager*, const QString& line,
                                                            TranscriptType type)
{
    std::lock_guard lock(m_mutex);
    m_transcript.append({line, type});
}

QList<std::shared_ptr<AuthenticationChallenge>> RecordingDelegate::challenges() const
{
    std::lock_guard lock(m_mutex);
    return m_challenges;
}

bool RecordingDelegate::waitForChallenges(qsizetype count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_challenged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return m_challenges.size() >= count; });
}

QList<std::shared_ptr<AuthenticationChallenge>>
RecordingDelegate::challenges(AuthenticationChallenge::Type type) const
{
    QList<std::shared_ptr<AuthenticationChallenge>> result;
    for (const auto& challenge : challenges()) {
        if (challenge->type() == type)
            result << challenge;
    }
    return result;
}

QList<std::pair<QString, TranscriptType>> RecordingDelegate::transcript() const
{
    std::lock_guard lock(m_mutex);
    return m_transcript;
}

RecordingDelegate::Answerer
RecordingDelegate::answering(const Credential& credential,
                             std::optional<AuthenticationChallenge::HostKeyTrust> trust)
{
    return [credential, trust](const std::shared_ptr<AuthenticationChallenge>& challenge) {
        if (challenge->type() == AuthenticationChallenge::Type::Login)
            challenge->useCredential(credential);
        else if (trust)
            challenge->trustHostKey(*trust);
        else
            challenge->cancel();
    };
}

std::string RecordingDelegate::transcriptText() const
{
    static const char* const marks[] = {"* ", "< ", "> "};
    std::string text;
    for (const auto& [line, type] : transcript())
        text += marks[int(type)] + line.toStdString() + '\n';
    return text;
}
