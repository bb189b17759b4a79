/*
 * Chooses the scheme handler for a URL and makes it. Each entry of a fixed list pairs a test for
 * the URL with a plain function that creates the handler. The two factory functions give handlers
 * with different constructors the one signature the list needs.
 */
#include "DownloadProtocolRegistry.h"

#include "FtpDownloadProtocol.h"
#include "LocalFileDownloadProtocol.h"
#include "SftpDownloadProtocol.h"
#include "WebDavDownloadProtocol.h"

namespace {

// Serves the handlers that share one constructor. The unnamed int is the opening permissions,
// which they do not take.
template <typename Handler>
std::shared_ptr<DownloadProtocol>
makeCurlHandler(DownloadRequest request, std::shared_ptr<DownloadProtocolClient> client,
                RemoteFileManager& manager, int, RemoteFileManager::Progress progress)
{
    return std::make_shared<Handler>(std::move(request), std::move(client), manager,
                                     std::move(progress));
}

// The local handler takes neither the manager nor the progress callback, so that callback is
// dropped here.
std::shared_ptr<DownloadProtocol> makeLocalHandler(DownloadRequest request,
                                                   std::shared_ptr<DownloadProtocolClient> client,
                                                   RemoteFileManager&, int openingPermissions,
                                                   RemoteFileManager::Progress)
{
    return std::make_shared<LocalFileDownloadProtocol>(std::move(request), std::move(client),
                                                       openingPermissions);
}

} // namespace

const QList<DownloadProtocolClass>& DownloadProtocolRegistry::classes()
{
    // Built on the first call, which C++ makes safe across threads, and never changed afterwards,
    // so pointers to its entries stay valid.
    static const QList<DownloadProtocolClass> registry = {
        {"LocalFileDownloadProtocol", &LocalFileDownloadProtocol::canHandleURL, &makeLocalHandler},
        {"SftpDownloadProtocol", &SftpDownloadProtocol::canHandleURL,
         &makeCurlHandler<SftpDownloadProtocol>},
        {"FtpDownloadProtocol", &FtpDownloadProtocol::canHandleURL,
         &makeCurlHandler<FtpDownloadProtocol>},
        {"WebDavDownloadProtocol", &WebDavDownloadProtocol::canHandleURL,
         &makeCurlHandler<WebDavDownloadProtocol>},
    };
    return registry;
}

const DownloadProtocolClass* DownloadProtocolRegistry::classForURL(const QUrl& url)
{
    // The first match wins, so the order of the list matters if two handlers take the same URL.
    // The result points into the static list and the caller does not own it.
    for (const DownloadProtocolClass& candidate : classes()) {
        if (candidate.canHandleURL(url))
            return &candidate;
    }
    return nullptr;
}
