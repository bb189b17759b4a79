#pragma once

#include "DownloadProtocolClient.h"
#include "DownloadRequest.h"
#include "RemoteFileManager.h"
#include "SerialQueue.h"

#include <QString>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class DownloadProtocol;

// One download of a remote file to a local file. The handler for the URL's scheme fetches it
// into a private temporary file, which is then moved to the destination; the completion
// runs exactly once, with no error when the file is in place.
//
// Threads: the handler is made and started, the file moved and the completion called on the
// operation's own queue, never on the caller's thread (so never on the main thread); move to
// the main thread yourself. Progress comes on the transfer's thread.
//
// Lifetime: the operation keeps itself alive until its completion has run; the caller may
// drop the returned pointer. The manager must outlive it (destroying the manager ends its
// transfers, so the completion then reports Cancelled).
class FileDownloadOperation : public DownloadProtocolClient,
                              public std::enable_shared_from_this<FileDownloadOperation>
{
public:
    using Progress = RemoteFileManager::Progress;
    using Completion = RemoteFileManager::Completion;

    // The download entry. remote: a stored document's URL (ftp, ftps, ftpes, sftp, scp,
    // http, https) or a file URL (an empty one, as the storage settings give for an unsafe
    // stored name, fails with BadUrl); destination: a local path. withIntermediateDirectories
    // makes the missing folders above the destination. openingPermissions: the mode of a
    // local copy's file (0: the default); other schemes ignore it. Progress: (bytes of this
    // piece, bytes so far, total or -1); FTP gives -1, SFTP and SCP report none.
    static std::shared_ptr<FileDownloadOperation>
    downloadContentsFromURL(RemoteFileManager& manager, const QUrl& remote,
                            const QString& destination, bool withIntermediateDirectories,
                            int openingPermissions, Progress progress, Completion completion);

    // Ends the download with Cancelled, unless it has ended already. Any thread.
    void cancel();
    // Returns once the completion has run. Not from the operation's own callbacks.
    void waitUntilFinished();
    bool isCancelled() const { return m_cancelled.load(); }
    // Ends the download, from any thread; only the first call counts.
    void completeWithError(std::optional<TransferError> error);

    const QUrl& originalURL() const { return m_url; }
    // None once the download has ended.
    RemoteFileManager* fileManager() const { return m_manager.load(); }

    // The request a handler gets for a URL: no time-out shorter than a minute of silence.
    static DownloadRequest requestWithURL(const QUrl& url);

    // Reports of the handler.
    void protocolDidFinish(DownloadProtocol* protocol) override;
    void protocolDidFail(DownloadProtocol* protocol, std::optional<TransferError> error) override;
    void protocolAppendToTranscript(DownloadProtocol* protocol, const QString& line,
                                    TranscriptType type) override;

private:
    FileDownloadOperation(RemoteFileManager& manager, const QUrl& remote,
                          const QString& destination, bool withIntermediateDirectories,
                          int openingPermissions, Progress progress, Completion completion);

    void startHandler();
    void finish(std::optional<TransferError> error);
    bool isFromOwnHandler(DownloadProtocol* protocol) const;

    std::atomic<RemoteFileManager*> m_manager;
    const QUrl m_url;
    SerialQueue m_queue;
    const QString m_localPath;
    const bool m_withIntermediateDirectories;
    const int m_openingPermissions;
    std::atomic_bool m_cancelled{false};
    std::atomic_bool m_ended{false};

    // Touched on m_queue only.
    Progress m_progress;
    Completion m_completionBlock;
    std::shared_ptr<DownloadProtocol> m_protocol;
    std::atomic<DownloadProtocol*> m_handlerIdentity{nullptr};
    bool m_finished = false;

    std::mutex m_doneMutex;
    std::condition_variable m_doneSignal;
    bool m_done = false;
};
