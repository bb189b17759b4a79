#pragma once

#include "TranscriptType.h"

#include <QString>

#include <memory>

class AuthenticationChallenge;
class RemoteFileManager;

// Receives a manager's questions and transcript. Both calls arrive on the worker thread of
// the transfer concerned, several transfers at once possibly; an implementation that works
// with widgets or other main-thread objects posts the work there itself (for instance with
// QMetaObject::invokeMethod) and may answer the challenge later, from that thread.
class RemoteFileDelegate
{
public:
    virtual ~RemoteFileDelegate() = default;

    // The transfer waits until the challenge is answered (or the transfer is cancelled).
    virtual void fileManagerDidReceiveAuthenticationChallenge(
        RemoteFileManager* manager, std::shared_ptr<AuthenticationChallenge> challenge) = 0;

    // One line of the conversation with the server, passwords and authorisations masked.
    virtual void fileManagerAppendStringToTranscript(RemoteFileManager* manager,
                                                     const QString& line, TranscriptType type)
    {
        (void)manager;
        (void)line;
        (void)type;
    }
};
