#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The server's data files ("users.xml", "document.xml"): written whole and atomically, and
// kept aside rather than overwritten when they cannot be read.
namespace DataFile {

// Makes the folder of the file with any missing parents; the error sentence on failure.
std::optional<QString> ensureFolderFor(const QString& filePath);

// Writes the bytes to a temporary file beside the target, flushes it to disk and renames it
// over the target, so that a crash or a full disk leaves the old file whole. When
// `ownerOnly`, the file is readable by its owner only from its first byte on. The error
// sentence on failure; the old file is then untouched.
std::optional<QString> writeAtomically(const QString& filePath, const QByteArray& bytes,
                                       bool ownerOnly);

// Renames the file to "<path>.unreadable-<UTC stamp>" (with a counter when taken) and gives
// the new path, or none when the rename failed.
std::optional<QString> moveAside(const QString& filePath);

} // namespace DataFile
