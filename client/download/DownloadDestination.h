#pragma once

#include "TransferError.h"

#include <QString>

#include <optional>

// Puts a downloaded file at the place the user chose. Only a regular file already there is
// replaced, and in one step (a rename), so the old file stays whole until the new one takes
// its place; a folder, a link or a device at the place is left alone and the download fails.
class DownloadDestination
{
public:
    // Moves the file at downloadedPath to destination, making the missing folders above it
    // first when asked. From another file system the file is copied beside the destination
    // first and renamed from there.
    static std::optional<TransferError> moveIntoPlace(const QString& downloadedPath,
                                                      const QString& destination,
                                                      bool createIntermediateDirectories);
};
