/*
 * Runs a download as one transfer of the file manager and turns its end into a single report to
 * the client. begin queues the transfer with two callbacks, one for progress and one for the end.
 * stop may come from another thread at any point, so a mutex guards the transfer and the stopped
 * flag.
 */
#include "CurlDownloadProtocol.h"

#include "RemoteTransfer.h"

CurlDownloadProtocol::CurlDownloadProtocol(DownloadRequest request,
                                           std::shared_ptr<DownloadProtocolClient> client,
                                           RemoteFileManager& manager, Progress progress)
    : DownloadProtocol(std::move(request), std::move(client)), m_manager(manager),
      m_progress(std::move(progress))
{}

void CurlDownloadProtocol::begin()
{
    const QString opening = openingTranscriptLine();
    if (!opening.isEmpty())
        client().protocolAppendToTranscript(this, opening, TranscriptType::Sent);

    auto self = std::static_pointer_cast<CurlDownloadProtocol>(shared_from_this());
    // Held across downloadFile, so a concurrent stop either sets m_stopped first, and nothing is
    // queued, or waits and finds the transfer. The end callback takes this lock too, so it must
    // not run inside downloadFile on this thread.
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    m_transfer = m_manager.downloadFile(
        request().url, localTempPath(), request().timeoutSeconds,
        [self](qint64 bytesThisTime, qint64 totalWritten, qint64 totalExpected) {
            self->reportProgress(bytesThisTime, totalWritten, totalExpected);
        },
        [self](std::optional<TransferError> error) { self->transferEnded(std::move(error)); });
}

void CurlDownloadProtocol::stop()
{
    std::shared_ptr<RemoteTransfer> transfer;
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        transfer = m_transfer;
    }
    // Cancelled outside the lock, because the end of the transfer takes the same lock in
    // transferEnded.
    if (transfer)
        transfer->cancel();
}

void CurlDownloadProtocol::reportProgress(qint64 bytesThisTime, qint64 totalWritten,
                                          qint64 totalExpected)
{
    if (m_progress)
        m_progress(bytesThisTime, totalWritten, totalExpected);
}

void CurlDownloadProtocol::transferEnded(std::optional<TransferError> error)
{
    {
        std::lock_guard lock(m_mutex);
        // From here on a stop finds nothing to cancel. The client is told after the lock is
        // released, so it may call stop from its report.
        m_transfer.reset();
    }
    if (error)
        client().protocolDidFail(this, mappedError(std::move(*error)));
    else
        client().protocolDidFinish(this);
}
