#pragma once

#include "DownloadProtocol.h"
#include "RemoteFileManager.h"

#include <QList>
#include <QUrl>

#include <memory>

// One kind of scheme handler: whether it takes a URL, and how one is made.
struct DownloadProtocolClass
{
    using Create = std::shared_ptr<DownloadProtocol> (*)(
        DownloadRequest request, std::shared_ptr<DownloadProtocolClient> client,
        RemoteFileManager& manager, int openingPermissions, RemoteFileManager::Progress progress);

    const char* name;
    bool (*canHandleURL)(const QUrl& url);
    Create create;
};

// The scheme handlers in the order they are tried: local file, SFTP and SCP, FTP (also over
// TLS), WebDAV over http and https. Fixed for the program's life.
class DownloadProtocolRegistry
{
public:
    static const QList<DownloadProtocolClass>& classes();
    // The first class that takes the URL, or none. Schemes match in any case.
    static const DownloadProtocolClass* classForURL(const QUrl& url);
};
