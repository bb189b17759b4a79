/*
 * Answers a transfer's challenges and passes its transcript on. A challenge goes to answer()
 * either directly or, when there is a context, through that object's event queue; answer() then
 * sends host-key questions to the asker and settles logins itself. The callbacks are fixed at
 * construction, so queued calls can take copies of them without a lock.
 */
#include "StorageTransferDelegate.h"

#include "AuthenticationChallenge.h"
#include "DocumentUploader.h"

#include <QMetaObject>

StorageTransferDelegate::StorageTransferDelegate(QObject* context, CredentialSource credential,
                                                 HostKeyAsker askHostKey, TranscriptSink transcript)
    : m_context(context), m_credential(std::move(credential)), m_askHostKey(std::move(askHostKey)),
      m_transcript(std::move(transcript))
{}

StorageTransferDelegate::CredentialSource StorageTransferDelegate::storageCredential()
{
    return [] {
        return DocumentUploader::sharedInstance().credential();
    };
}

void StorageTransferDelegate::answer(const std::shared_ptr<AuthenticationChallenge>& challenge,
                                     const CredentialSource& credential,
                                     const HostKeyAsker& askHostKey)
{
    if (challenge->isAnswered())
        return; // cancelled meanwhile
    if (challenge->type() == AuthenticationChallenge::Type::HostKey) {
        if (askHostKey)
            askHostKey(challenge);
        else
            challenge->cancel();
        return;
    }
    // With failure count 0 the credential is read now, at answering time; with 1 or more, or with
    // no source, the login goes on without one.
    if (challenge->previousFailureCount() == 0 && credential)
        challenge->useCredential(credential());
    else
        challenge->continueWithoutCredential();
}

void StorageTransferDelegate::fileManagerDidReceiveAuthenticationChallenge(
    RemoteFileManager*, std::shared_ptr<AuthenticationChallenge> challenge)
{
    if (!m_context) {
        answer(challenge, m_credential, m_askHostKey);
        return;
    }
    // Events for a context that is gone are dropped; the manager's end then cancels.
    QMetaObject::invokeMethod(
        m_context,
        [challenge, credential = m_credential, askHostKey = m_askHostKey] {
            // Works on copies, not on this object, and may run after a cancel, which answer()
            // checks for first.
            answer(challenge, credential, askHostKey);
        },
        Qt::QueuedConnection);
}

void StorageTransferDelegate::fileManagerAppendStringToTranscript(RemoteFileManager*,
                                                                  const QString& line,
                                                                  TranscriptType type)
{
    if (m_transcript)
        m_transcript(line, type);
}
