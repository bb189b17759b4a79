#pragma once

#include "CurlDownloadProtocol.h"

// sftp and scp downloads. The server's host key is checked against the manager's known-hosts
// file (~/.ssh/known_hosts); a key it does not vouch for is asked of the delegate, and a
// refused one ends the download with HostKeyRefused. Reports no progress; the transcript
// opens with "Downloading <name> from <host>/<path>".
class SftpDownloadProtocol : public CurlDownloadProtocol
{
public:
    using CurlDownloadProtocol::CurlDownloadProtocol;

    static bool canHandleURL(const QUrl& url);

private:
    QString openingTranscriptLine() const override;
    void reportProgress(qint64, qint64, qint64) override {}
};
