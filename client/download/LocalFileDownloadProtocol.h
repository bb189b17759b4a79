#pragma once

#include "DownloadProtocol.h"
#include "SerialQueue.h"

#include <atomic>

// Copies the file of a file URL into the temporary file, 64 KiB at a time, on a queue of
// its own. Reports no progress and no transcript.
class LocalFileDownloadProtocol : public DownloadProtocol
{
public:
    // openingPermissions: the mode of the temporary file, 0 for the default 0744 (both
    // before the process's file-creation mask).
    LocalFileDownloadProtocol(DownloadRequest request,
                              std::shared_ptr<DownloadProtocolClient> client,
                              int openingPermissions);

    static bool canHandleURL(const QUrl& url);
    void stop() override;

    // What a failed file operation of this machine is reported as: no such file is
    // NotFound, permission denied NoPermission, others LocalFile when reading and
    // CouldNotWrite when writing; the errno stays in systemError.
    static TransferError errorForSystemError(int systemError, bool reading, const QString& path);

private:
    void begin() override;
    void copy();

    const int m_permissions;
    SerialQueue m_queue;
    std::atomic_bool m_cancelled{false};
};
