#include "RemoteFileManager.h"

#include "StoragePath.h"
#include "TransferJob.h"
#include "TransferRequest.h"

#include <curl/curl.h>

#include <algorithm>

namespace {

// Every download of the program, whatever its manager, on one thread: one connection at a
// time to the storage, in the order the downloads were asked for.
QThreadPool& downloadQueue()
{
    static QThreadPool queue;
    static std::once_flag ready;
    std::call_once(ready, [] { queue.setMaxThreadCount(1); });
    return queue;
}

} // namespace

RemoteFileManager::RemoteFileManager(const RemoteFileOptions& options) : m_options(options)
{
    // Once per process, before any worker makes a handle.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (m_options.knownHostsPath.isEmpty())
        m_options.knownHostsPath = RemoteFileOptions::defaultKnownHostsPath();
    m_pool.setMaxThreadCount(std::max(1, m_options.maxParallelTransfers));
}

RemoteFileManager::~RemoteFileManager()
{
    {
        // Newest first: the workers take transfers in the order they came, so every transfer
        // still queued is cancelled before an older one's end frees the worker that would
        // start it (and let it ask its question after all).
        std::lock_guard lock(m_mutex);
        for (auto weak = m_transfers.rbegin(); weak != m_transfers.rend(); ++weak) {
            if (const std::shared_ptr<RemoteTransfer> transfer = weak->lock())
                transfer->cancel();
        }
    }
    // Queued transfers still run, see that they are cancelled and complete at once.
    m_pool.waitForDone();
    // Downloads still queued behind other managers' are taken out and end here, cancelled,
    // rather than wait for those (whose questions this thread may be the one to answer).
    std::vector<QRunnable*> taken;
    {
        std::lock_guard lock(m_mutex);
        for (QRunnable* queued : m_queuedDownloads) {
            if (downloadQueue().tryTake(queued))
                taken.push_back(queued);
        }
        m_queuedDownloads.clear();
    }
    for (QRunnable* queued : taken) {
        queued->run();
        delete queued;
    }
    std::unique_lock lock(m_mutex);
    m_downloadsDone.wait(lock, [this] { return m_downloadsRunning == 0; });
}

void RemoteFileManager::setDelegate(RemoteFileDelegate* delegate)
{
    m_delegate = delegate;
}

QUrl RemoteFileManager::urlWithPath(const QString& path, const QUrl& serverUrl)
{
    return StoragePath::urlWithPath(path, serverUrl);
}

std::shared_ptr<RemoteTransfer> RemoteFileManager::uploadFile(const QString& localPath,
                                                              const QUrl& url,
                                                              bool createIntermediateDirectories,
                                                              Progress progress,
                                                              Completion completion)
{
    TransferRequest request;
    request.operation = TransferRequest::Operation::Upload;
    request.url = url;
    request.localPath = localPath;
    request.createIntermediateDirectories = createIntermediateDirectories;
    request.progress = std::move(progress);
    request.completion = std::move(completion);
    return start(std::move(request));
}

std::shared_ptr<RemoteTransfer> RemoteFileManager::removeItem(const QUrl& url,
                                                              Completion completion)
{
    TransferRequest request;
    request.operation = TransferRequest::Operation::Remove;
    request.url = url;
    request.completion = std::move(completion);
    return start(std::move(request));
}

std::shared_ptr<RemoteTransfer> RemoteFileManager::testConnection(const QUrl& folderUrl,
                                                                  Completion completion)
{
    TransferRequest request;
    request.operation = TransferRequest::Operation::TestConnection;
    request.url = folderUrl;
    request.completion = std::move(completion);
    return start(std::move(request));
}

std::shared_ptr<RemoteTransfer>
RemoteFileManager::downloadFile(const QUrl& url, const QString& localPath, int idleTimeoutSeconds,
                                Progress progress, Completion completion)
{
    TransferRequest request;
    request.operation = TransferRequest::Operation::Download;
    request.url = url;
    request.localPath = localPath;
    request.idleTimeoutSeconds = idleTimeoutSeconds;
    request.progress = std::move(progress);
    request.completion = std::move(completion);
    return start(std::move(request));
}

void RemoteFileManager::downloadStarted(QRunnable* runnable)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_queuedDownloads, runnable);
}

void RemoteFileManager::downloadEnded()
{
    std::lock_guard lock(m_mutex);
    --m_downloadsRunning;
    m_downloadsDone.notify_all();
}

std::shared_ptr<RemoteTransfer> RemoteFileManager::start(TransferRequest request)
{
    auto transfer = std::make_shared<RemoteTransfer>();
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_transfers,
                      [](const std::weak_ptr<RemoteTransfer>& weak) { return weak.expired(); });
        m_transfers.push_back(transfer);
    }
    const bool download = request.operation == TransferRequest::Operation::Download;
    auto job = std::make_shared<TransferJob>(this, std::move(request), transfer);
    if (!download) {
        m_pool.start([job] { job->run(); });
        return transfer;
    }
    // The runnable knows itself, to leave the list of queued ones when it starts.
    auto self = std::make_shared<QRunnable*>(nullptr);
    QRunnable* runnable = QRunnable::create([this, job, self] {
        downloadStarted(*self);
        job->run();
        downloadEnded();
    });
    *self = runnable;
    std::lock_guard lock(m_mutex);
    ++m_downloadsRunning;
    m_queuedDownloads.push_back(runnable);
    downloadQueue().start(runnable);
    return transfer;
}
