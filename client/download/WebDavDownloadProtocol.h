#pragma once

#include "CurlDownloadProtocol.h"

// http and https downloads: one GET, a login asked for when the server answers 401.
// Progress passes the server's announced size. An answer of 404 is NotFound, 403
// LoginRefused and 405 CouldNotWrite; any other keeps the status in responseCode.
class WebDavDownloadProtocol : public CurlDownloadProtocol
{
public:
    using CurlDownloadProtocol::CurlDownloadProtocol;

    static bool canHandleURL(const QUrl& url);
    static TransferError errorForStatus(TransferError error);

private:
    TransferError mappedError(TransferError error) const override { return errorForStatus(error); }
};
