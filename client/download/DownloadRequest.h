#pragma once

#include <QUrl>

// What a scheme handler is asked to fetch.
struct DownloadRequest
{
    QUrl url;
    // A download that receives nothing for this long fails.
    int timeoutSeconds = 60;
};
