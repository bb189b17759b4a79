#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

struct TransferError;

// One transfer as the caller asked for it.
struct TransferRequest
{
    enum class Operation
    {
        Upload,
        Remove,
        TestConnection,
        Download,
    };
    using Progress =
        std::function<void(qint64 bytesThisTime, qint64 totalWritten, qint64 totalExpected)>;
    using Completion = std::function<void(std::optional<TransferError> error)>;

    Operation operation = Operation::TestConnection;
    QUrl url;
    QString localPath; // read by an upload, written by a download
    bool createIntermediateDirectories = false;
    // A download that receives nothing for this long fails; 0: no limit.
    int idleTimeoutSeconds = 0;
    Progress progress;
    Completion completion;
};
