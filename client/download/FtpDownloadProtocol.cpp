/*
 * Claims the URLs of the FTP scheme family and reports progress with -1 whatever total it is
 * handed.
 */
#include "FtpDownloadProtocol.h"

#include "RemoteScheme.h"

bool FtpDownloadProtocol::canHandleURL(const QUrl& url)
{
    const auto scheme = RemoteScheme::forUrl(url);
    return scheme && scheme->family() == RemoteScheme::Family::Ftp;
}

void FtpDownloadProtocol::reportProgress(qint64 bytesThisTime, qint64 totalWritten, qint64)
{
    if (progress())
        progress()(bytesThisTime, totalWritten, -1);
}
