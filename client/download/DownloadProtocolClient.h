#pragma once

#include "TranscriptType.h"
#include "TransferError.h"

#include <QString>

#include <optional>

class DownloadProtocol;

// What a scheme handler reports to the download that made it. Calls come on the handler's
// threads; each names the handler that sends it.
class DownloadProtocolClient
{
public:
    virtual ~DownloadProtocolClient() = default;

    // The whole file is in the handler's temporary file.
    virtual void protocolDidFinish(DownloadProtocol* protocol) = 0;
    // The download failed; without an error it counts as an unknown failure.
    virtual void protocolDidFail(DownloadProtocol* protocol,
                                 std::optional<TransferError> error) = 0;
    // One line of the exchange with the server, for the file manager's delegate.
    virtual void protocolAppendToTranscript(DownloadProtocol* protocol, const QString& line,
                                            TranscriptType type) = 0;
};
