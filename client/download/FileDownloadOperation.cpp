/*
 * Runs one download from the choice of a scheme handler to a single call of the completion. The
 * starting call posts work to the operation's serial queue, where a handler is created and
 * started. The handler's reports, a cancel and early failures all meet in completeWithError, which
 * only marks the end and queues finish. The first finish to run settles the result, moves the file
 * if there was no error, and wakes waiting threads. State used on the queue alone needs no lock,
 * while the flags and pointers that other threads read are atomic.
 */
#include "FileDownloadOperation.h"

#include "DownloadDestination.h"
#include "DownloadLogging.h"
#include "DownloadProtocol.h"
#include "DownloadProtocolRegistry.h"
#include "RemoteFileDelegate.h"

namespace {

// Builds the failure used both when no class takes the URL and when the chosen class makes no
// handler. The password is left out of the message text.
TransferError unsupportedUrlError(const QUrl& url)
{
    return TransferError::make(TransferError::Kind::UnsupportedScheme,
                               QStringLiteral("Documents cannot be downloaded from “%1”.")
                                   .arg(url.toDisplayString(QUrl::RemovePassword)),
                               url);
}

// Stops the program through qFatal, so it is for mistakes of the calling code and not for
// conditions a user can cause.
void requireParameter(bool satisfied, const char* name)
{
    if (!satisfied)
        qFatal("Invalid parameter not satisfying: %s", name);
}

} // namespace

std::shared_ptr<FileDownloadOperation> FileDownloadOperation::downloadContentsFromURL(
    RemoteFileManager& manager, const QUrl& remote, const QString& destination,
    bool withIntermediateDirectories, int openingPermissions, Progress progress,
    Completion completion)
{
    requireParameter(!destination.isEmpty(), "localDestinationURL");
    // The shared pointer must exist before anything can end the operation, because
    // completeWithError calls shared_from_this.
    std::shared_ptr<FileDownloadOperation> operation(
        new FileDownloadOperation(manager, remote, destination, withIntermediateDirectories,
                                  openingPermissions, std::move(progress), std::move(completion)));
    if (remote.isEmpty()) {
        // The storage settings give no URL for a stored name a peer made unsafe: a failure
        // for the user, not a fault of the program.
        operation->completeWithError(
            TransferError::make(TransferError::Kind::BadUrl,
                                QStringLiteral("The document has no valid address."), remote));
        return operation;
    }
    // The captured pointer keeps the operation alive until the handler has been started, even if
    // the caller drops its own.
    operation->m_queue.post([operation] { operation->startHandler(); });
    return operation;
}

FileDownloadOperation::FileDownloadOperation(RemoteFileManager& manager, const QUrl& remote,
                                             const QString& destination,
                                             bool withIntermediateDirectories,
                                             int openingPermissions, Progress progress,
                                             Completion completion)
    : m_manager(&manager), m_url(remote), m_localPath(destination),
      m_withIntermediateDirectories(withIntermediateDirectories),
      m_openingPermissions(openingPermissions), m_progress(std::move(progress)),
      m_completionBlock(std::move(completion))
{}

DownloadRequest FileDownloadOperation::requestWithURL(const QUrl& url)
{
    DownloadRequest request;
    request.url = url;
    request.timeoutSeconds = 60;
    return request;
}

// Runs on the queue, at most once per operation, since it moves m_progress away.
void FileDownloadOperation::startHandler()
{
    const DownloadProtocolClass* handlerClass = DownloadProtocolRegistry::classForURL(m_url);
    if (!handlerClass) {
        completeWithError(unsupportedUrlError(m_url));
        return;
    }
    // Loaded once into a local, because another thread may set m_manager to null at any moment. A
    // null here means the download ended before its handler was made.
    RemoteFileManager* manager = m_manager.load();
    if (m_cancelled || !manager)
        return; // the cancel has queued the finishing step
    m_protocol = handlerClass->create(requestWithURL(m_url), shared_from_this(), *manager,
                                      m_openingPermissions, std::move(m_progress));
    if (!m_protocol) {
        completeWithError(unsupportedUrlError(m_url));
        return;
    }
    // Set before start, so that the handler's first report already finds the identity it is
    // compared with. Reports come on other threads, which may not touch m_protocol and read this
    // atomic instead.
    m_handlerIdentity = m_protocol.get();
    qCDebug(lcDownload).noquote() << "download of" << m_url.toDisplayString(QUrl::RemovePassword)
                                  << "by" << handlerClass->name;
    if (!m_cancelled)
        m_protocol->start();
}

void FileDownloadOperation::cancel()
{
    // Set before the finish is queued, so a startHandler that has not run yet sees it and makes no
    // handler.
    m_cancelled = true;
    completeWithError(TransferError::make(TransferError::Kind::Cancelled,
                                          QStringLiteral("The download was cancelled."), m_url));
}

void FileDownloadOperation::completeWithError(std::optional<TransferError> error)
{
    // Raised before the post, so handler reports arriving while finish still waits in the queue
    // are already ignored.
    m_ended = true;
    m_manager = nullptr; // transcript lines that come later are dropped
    auto self = shared_from_this();
    m_queue.post([self, error = std::move(error)]() mutable { self->finish(std::move(error)); });
}

// A success report followed by a cancel queues two calls: the first moves the file and completes
// without an error, the second returns at the check. The plain flag is enough because the queue
// runs one piece at a time.
void FileDownloadOperation::finish(std::optional<TransferError> error)
{
    if (m_finished)
        return;
    m_finished = true;
    // The move comes before stop and before the handler is released, while its temporary file is
    // still needed. A failed move becomes the download's error.
    if (!error && m_protocol)
        error = DownloadDestination::moveIntoPlace(m_protocol->localTempPath(), m_localPath,
                                                   m_withIntermediateDirectories);
    if (m_protocol)
        m_protocol->stop();
    if (error)
        qCDebug(lcDownload).noquote()
            << "download of" << m_url.toDisplayString(QUrl::RemovePassword)
            << "ended:" << TransferError::kindName(error->kind) << error->description;
    if (m_completionBlock)
        m_completionBlock(std::move(error));
    m_completionBlock = nullptr;
    // The handler was given a shared pointer to this operation, so letting go of it here keeps the
    // two from holding each other alive.
    m_protocol.reset();
    {
        // Done is set only after the completion has returned, so a completion that called
        // waitUntilFinished would block for ever. Changing it under the mutex keeps a waiter from
        // missing the wake-up between its test and its sleep.
        const std::lock_guard lock(m_doneMutex);
        m_done = true;
    }
    m_doneSignal.notify_all();
}

void FileDownloadOperation::waitUntilFinished()
{
    std::unique_lock lock(m_doneMutex);
    m_doneSignal.wait(lock, [this] { return m_done; });
}

// Gatekeeper for all three handler reports. The end is tested first, so a late report is dropped
// quietly, whereas a foreign sender during a running download stops the program.
bool FileDownloadOperation::isFromOwnHandler(DownloadProtocol* protocol) const
{
    if (m_ended)
        return false; // a report after the end: nothing to do
    DownloadProtocol* own = m_handlerIdentity.load();
    if (protocol != own)
        qFatal("Message received from unexpected protocol: %p (should be %p)",
               static_cast<void*>(protocol), static_cast<void*>(own));
    return true;
}

void FileDownloadOperation::protocolDidFinish(DownloadProtocol* protocol)
{
    if (isFromOwnHandler(protocol))
        completeWithError(std::nullopt);
}

void FileDownloadOperation::protocolDidFail(DownloadProtocol* protocol,
                                            std::optional<TransferError> error)
{
    if (!isFromOwnHandler(protocol))
        return;
    // An empty error means success to completeWithError, so a failure without one must be given an
    // error here, or finish would move the file into place.
    if (!error)
        error = TransferError::make(TransferError::Kind::Failed,
                                    QStringLiteral("The download failed for an unknown reason."),
                                    m_url);
    completeWithError(std::move(error));
}

void FileDownloadOperation::protocolAppendToTranscript(DownloadProtocol* protocol,
                                                       const QString& line, TranscriptType type)
{
    if (!isFromOwnHandler(protocol))
        return;
    RemoteFileManager* manager = m_manager.load();
    if (!manager)
        return;
    if (RemoteFileDelegate* delegate = manager->delegate())
        delegate->fileManagerAppendStringToTranscript(manager, line, type);
}
