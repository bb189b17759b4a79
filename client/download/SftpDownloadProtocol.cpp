/*
 * Claims the URLs whose scheme uses SSH and builds the opening transcript line from the URL's file
 * name, host and decoded path.
 */
#include "SftpDownloadProtocol.h"

#include "RemoteScheme.h"

bool SftpDownloadProtocol::canHandleURL(const QUrl& url)
{
    const auto scheme = RemoteScheme::forUrl(url);
    return scheme && scheme->usesSsh();
}

QString SftpDownloadProtocol::openingTranscriptLine() const
{
    const QUrl& url = request().url;
    return QStringLiteral("Downloading %1 from %2/%3\n")
        .arg(url.fileName(), url.host(), url.path(QUrl::FullyDecoded));
}
