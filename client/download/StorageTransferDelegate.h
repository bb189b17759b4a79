#pragma once

#include "Credential.h"
#include "RemoteFileDelegate.h"

#include <QObject>

#include <functional>
#include <memory>

// The delegate of the remote file managers that upload and download stored documents. A
// login is answered with the storage credential while no login was refused yet (failure
// count 0) and without one from then on, so a wrong stored password ends the transfer with
// LoginRefused after one refused try instead of asking for ever. A host-key question goes to
// the asker, which must answer it sooner or later (HostKeyPolicy::answer); without one the
// key is refused. Transcript lines go to the sink, on the transfer's thread.
//
// With a context object, the credential is read and the asker called on the context's
// thread (the main thread for a widget), where the storage settings live; the context must
// outlive the manager. Without one both happen on the transfer's thread.
class StorageTransferDelegate : public RemoteFileDelegate
{
public:
    using CredentialSource = std::function<Credential()>;
    using HostKeyAsker = std::function<void(std::shared_ptr<AuthenticationChallenge>)>;
    using TranscriptSink = std::function<void(const QString& line, TranscriptType type)>;

    StorageTransferDelegate(QObject* context, CredentialSource credential,
                            HostKeyAsker askHostKey = {}, TranscriptSink transcript = {});

    // The credential of the program's storage settings (DocumentUploader).
    static CredentialSource storageCredential();
    // The answer to a challenge, as this delegate gives it.
    static void answer(const std::shared_ptr<AuthenticationChallenge>& challenge,
                       const CredentialSource& credential, const HostKeyAsker& askHostKey);

    void fileManagerDidReceiveAuthenticationChallenge(
        RemoteFileManager* manager, std::shared_ptr<AuthenticationChallenge> challenge) override;
    void fileManagerAppendStringToTranscript(RemoteFileManager* manager, const QString& line,
                                             TranscriptType type) override;

private:
    QObject* const m_context;
    const CredentialSource m_credential;
    const HostKeyAsker m_askHostKey;
    const TranscriptSink m_transcript;
};
