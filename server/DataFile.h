#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class RetiredFile;

// The server's data files ("users.xml", "document.xml", an export): written whole and
// durably, and kept aside rather than overwritten when they cannot be read.
namespace DataFile {

// Makes the folder of the file with any missing parents; the error sentence on failure.
std::optional<QString> ensureFolderFor(const QString& filePath);

// The one way a data file is written. The pieces, in order, go to a temporary file beside
// the target (the file a link names, for a link); every write, the flush to disk and the close are
// checked; only a complete file is renamed over the target, and the folder is flushed to disk after
// the rename. So a crash, a full disk or a size limit leaves the old file whole, and a failure is
// always reported. When `ownerOnly`, the file is readable by its owner only from its first byte on.
// With `replaced`, the old file is held there after the rename rather than freed at once.
// The error sentence on failure; the old file is then untouched and no temporary file is left.
std::optional<QString> writeAtomically(const QString& filePath, const QList<QByteArray>& pieces,
                                       bool ownerOnly, RetiredFile* replaced = nullptr);
inline std::optional<QString> writeAtomically(const QString& filePath, const QByteArray& bytes,
                                              bool ownerOnly, RetiredFile* replaced = nullptr)
{
    return writeAtomically(filePath, QList<QByteArray>{bytes}, ownerOnly, replaced);
}

// The first half of writeAtomically, for files that must be put in place together: the
// pieces in a complete, flushed file at `temporaryPath`, whose folder exists.
std::optional<QString> writeComplete(const QString& temporaryPath, const QList<QByteArray>& pieces,
                                     bool ownerOnly);
// The second half: renames the complete file over the target and flushes the folder; with
// `replaced`, the old target is held there.
std::optional<QString> putInPlace(const QString& temporaryPath, const QString& filePath,
                                  RetiredFile* replaced = nullptr);

// Renames the file to "<path>.unreadable-<UTC stamp>" (with a counter when taken) and gives
// the new path, or none when the rename failed.
std::optional<QString> moveAside(const QString& filePath);

// Whether a file was ever moved aside by moveAside.
bool wasMovedAside(const QString& filePath);

} // namespace DataFile
