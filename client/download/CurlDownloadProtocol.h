#pragma once

#include "DownloadProtocol.h"
#include "RemoteFileManager.h"

#include <mutex>

class RemoteTransfer;

// The handlers whose transfers libcurl makes, through the remote file manager's download:
// every such transfer of the program runs on one thread, one after the other, and its logins
// and host keys are asked of the manager's delegate. The received data goes straight into
// the temporary file.
class CurlDownloadProtocol : public DownloadProtocol
{
public:
    using Progress = RemoteFileManager::Progress;

    // The manager must outlive the download; its destructor ends the transfer.
    CurlDownloadProtocol(DownloadRequest request, std::shared_ptr<DownloadProtocolClient> client,
                         RemoteFileManager& manager, Progress progress);

    // Cancels the transfer when it is still queued or running.
    void stop() override;

protected:
    void begin() override;

    // A line for the transcript before the transfer is queued; none by default.
    virtual QString openingTranscriptLine() const { return {}; }
    // What the caller's progress callback is told of a piece; passed on by default.
    virtual void reportProgress(qint64 bytesThisTime, qint64 totalWritten, qint64 totalExpected);
    // What a failure of the transfer is reported as; unchanged by default.
    virtual TransferError mappedError(TransferError error) const { return error; }

    const Progress& progress() const { return m_progress; }

private:
    void transferEnded(std::optional<TransferError> error);

    RemoteFileManager& m_manager;
    const Progress m_progress;
    std::mutex m_mutex;
    std::shared_ptr<RemoteTransfer> m_transfer;
    bool m_stopped = false;
};
