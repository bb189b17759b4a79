#pragma once

#include <QString>

#include <minizip/zip.h>

// Zipped folders: a folder is stored as a zip archive of its files, and a bundle (a folder
// whose name has a given extension, such as "Doc.pages") is taken back out of one.
//
// Archives hold file entries only, each STORED (not compressed), named in UTF-8 with the
// folder's own name as first component ("P/a", "P/s/b"); a folder without files leaves no
// trace. Unzipping never writes outside the destination folder and never through a symbolic
// link, and reads at most Limits from the archive, so it may be given archives from anyone.
//
// All three functions are reentrant and never throw: they return a Result.
namespace FolderZip {

struct Result
{
    // Empty on success, else a sentence for the user naming the file or entry at fault. The
    // first failure stops the work: what was written before it stays.
    QString error;
    // Zipping: folders left out because they were already on the path being descended (a
    // link loop) or too deep. Unzipping: entries of the bundle left out because their name is
    // unsafe (absolute, "..", ".", empty component, backslash, not UTF-8), a symbolic link or
    // a folder stands in their way, or they are encrypted. Neither makes the result fail.
    int skippedEntries = 0;

    bool ok() const { return error.isEmpty(); }
};

struct Limits
{
    // What one entry may hold once unpacked, and all entries together. Reading stops at the
    // limit whatever the entry's header claims, and the unzip fails.
    qint64 maxEntryBytes = qint64(1) << 30;
    qint64 maxTotalBytes = qint64(8) << 30;
};

// Writes a new archive at archivePath holding the folder under its own name, replacing a file
// already there. The archive is written beside it under a temporary name and renamed when
// complete, so a failure leaves the old file (or none) and no partial archive.
Result zipFolder(const QString& folderPath, const QString& archivePath);

// Adds every file under the folder to an open archive, as prefix + "/" + its path below the
// folder (just its path when prefix is empty). Hidden files are included; links are followed;
// a file that cannot be read (or is no regular file, such as a pipe) gives an empty entry.
// Items are taken in name order, so the same tree gives the same entry order.
Result addFolderToZip(const QString& folderPath, zipFile archive, const QString& prefix);

// Writes the entries of the archive whose first path component has the given extension (the
// text after its last ".", without the dot; case matters, and "" matches a name without a
// dot) under destinationFolder, creating folders as needed and replacing files already
// there. A file standing where a folder is needed is replaced by the folder. An entry naming
// a folder ("P/") gives an empty file until an entry inside it turns it into a folder (and
// leaves a folder already there as it is). Links and other zips' quirks: docs/storage.md.
Result unzipBundle(const QString& archivePath, const QString& destinationFolder,
                   const QString& extension, const Limits& limits = {});

} // namespace FolderZip
