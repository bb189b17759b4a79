#pragma once

#include "RemoteFileOptions.h"
#include "RemoteTransfer.h"
#include "TransferError.h"

#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QRunnable;
class RemoteFileDelegate;
struct TransferRequest;

// Uploads, deletes and connection tests on FTP, FTPS (implicit TLS), FTPES (explicit TLS),
// SFTP and WebDAV (http, https) servers, through libcurl.
//
// Threads: uploads, removals and tests run on worker threads of the manager's own pool;
// downloads, of every manager of the program, run one at a time, in the order they were
// asked for, on one download thread. Progress, completion and the delegate's calls all run
// on the transfer's thread, never on the caller's; move work to the main thread yourself.
// The methods of the manager are for the thread that made it.
//
// Lifetime: the destructor cancels running and queued transfers, answers their pending
// challenges with cancel and waits for the workers. Each transfer's completion runs exactly
// once, and always before the destructor returns (Cancelled for those it interrupted); no
// delegate call or completion comes after. Do not destroy the manager from one of its
// callbacks. The delegate must outlive the manager.
class RemoteFileManager
{
public:
    // bytesThisTime since the last call, totalWritten so far, totalExpected or -1.
    using Progress =
        std::function<void(qint64 bytesThisTime, qint64 totalWritten, qint64 totalExpected)>;
    using Completion = std::function<void(std::optional<TransferError> error)>;

    explicit RemoteFileManager(
        const RemoteFileOptions& options = RemoteFileOptions::fromSettings());
    ~RemoteFileManager();
    RemoteFileManager(const RemoteFileManager&) = delete;
    RemoteFileManager& operator=(const RemoteFileManager&) = delete;

    // Observed, not owned. Without a delegate logins go on without credential and unknown
    // host keys are refused.
    void setDelegate(RemoteFileDelegate* delegate);
    RemoteFileDelegate* delegate() const { return m_delegate.load(); }
    const RemoteFileOptions& options() const { return m_options; }

    // See StoragePath::urlWithPath.
    static QUrl urlWithPath(const QString& path, const QUrl& serverUrl);

    // Writes the local file at url (the file's full URL), making the folders on the way
    // first when asked.
    std::shared_ptr<RemoteTransfer> uploadFile(const QString& localPath, const QUrl& url,
                                               bool createIntermediateDirectories,
                                               Progress progress, Completion completion);
    // Deletes the file at url.
    std::shared_ptr<RemoteTransfer> removeItem(const QUrl& url, Completion completion);
    // Connects, logs in and lists the folder at folderUrl.
    std::shared_ptr<RemoteTransfer> testConnection(const QUrl& folderUrl, Completion completion);
    // Writes the file at url (ftp, ftps, ftpes, sftp, scp, http, https) to localPath, which
    // is created or cut to nothing at each try; what was written stays after a failure, for
    // the caller to remove. Progress: the bytes of this piece, the bytes written so far and
    // the size the server announced, or -1. A download that receives nothing for
    // idleTimeoutSeconds fails (0: no limit).
    std::shared_ptr<RemoteTransfer> downloadFile(const QUrl& url, const QString& localPath,
                                                 int idleTimeoutSeconds, Progress progress,
                                                 Completion completion);

private:
    std::shared_ptr<RemoteTransfer> start(TransferRequest request);
    void downloadStarted(QRunnable* runnable);
    void downloadEnded();

    RemoteFileOptions m_options;
    std::atomic<RemoteFileDelegate*> m_delegate{nullptr};
    std::mutex m_mutex;
    std::vector<std::weak_ptr<RemoteTransfer>> m_transfers;
    std::condition_variable m_downloadsDone;
    int m_downloadsRunning = 0;                // queued or running on the shared download thread
    std::vector<QRunnable*> m_queuedDownloads; // not started yet, owned by the queue
    QThreadPool m_pool;
};
