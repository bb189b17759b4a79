#pragma once

#include "CurlDownloadProtocol.h"

// ftp, ftps (TLS from the start) and ftpes (plain FTP that must turn to TLS for the login and
// the data) downloads. Progress reports each piece with the running total and -1: the size
// comes as the "213" reply in the transcript. Password lines read "PASS ####".
class FtpDownloadProtocol : public CurlDownloadProtocol
{
public:
    using CurlDownloadProtocol::CurlDownloadProtocol;

    static bool canHandleURL(const QUrl& url);

private:
    void reportProgress(qint64 bytesThisTime, qint64 totalWritten, qint64 totalExpected) override;
};
