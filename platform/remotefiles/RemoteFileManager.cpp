#include "RemoteFileManager.h"

#include "StoragePath.h"
#include "TransferJob.h"
#include "TransferRequest.h"

#include <curl/curl.h>

#include <algorithm>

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
        std::lock_guard lock(m_mutex);
        for (const std::weak_ptr<RemoteTransfer>& weak : m_transfers) {
            if (const std::shared_ptr<RemoteTransfer> transfer = weak.lock())
                transfer->cancel();
        }
    }
    // Queued transfers still run, see that they are cancelled and complete at once.
    m_pool.waitForDone();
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

std::shared_ptr<RemoteTransfer> RemoteFileManager::start(TransferRequest request)
{
    auto transfer = std::make_shared<RemoteTransfer>();
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_transfers,
                      [](const std::weak_ptr<RemoteTransfer>& weak) { return weak.expired(); });
        m_transfers.push_back(transfer);
    }
    auto job = std::make_shared<TransferJob>(this, std::move(request), transfer);
    m_pool.start([job] { job->run(); });
    return transfer;
}
