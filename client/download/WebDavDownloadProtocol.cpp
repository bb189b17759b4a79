/*
 * Claims the URLs of the WebDav scheme family and turns three HTTP statuses into more telling
 * errors; any other status leaves the error as it came in.
 */
#include "WebDavDownloadProtocol.h"

#include "RemoteScheme.h"

bool WebDavDownloadProtocol::canHandleURL(const QUrl& url)
{
    const auto scheme = RemoteScheme::forUrl(url);
    return scheme && scheme->family() == RemoteScheme::Family::WebDav;
}

TransferError WebDavDownloadProtocol::errorForStatus(TransferError error)
{
    switch (error.responseCode) {
    case 403:
        return authenticationError(error);
    case 404:
        return fileNotFoundError(error);
    case 405:
        return couldNotWriteError(error);
    default:
        return error;
    }
}
