#pragma once

#include "RemoteFileOptions.h"
#include "RemoteTransfer.h"
#include "TransferError.h"

#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class RemoteFileDelegate;
struct TransferRequest;

// Uploads, deletes and connection tests on FTP, FTPS (implicit TLS), FTPES (explicit TLS),
// SFTP and WebDAV (http, https) servers, through libcurl.
//
// Threads: every transfer runs on a worker thread of the manager's own pool. Progress,
// completion and the delegate's calls all run on that worker thread, never on the caller's;
// move work to the main thread yourself. The methods of the manager are for the thread
// that made it.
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

private:
    std::shared_ptr<RemoteTransfer> start(TransferRequest request);

    RemoteFileOptions m_options;
    std::atomic<RemoteFileDelegate*> m_delegate{nullptr};
    std::mutex m_mutex;
    std::vector<std::weak_ptr<RemoteTransfer>> m_transfers;
    QThreadPool m_pool;
};
