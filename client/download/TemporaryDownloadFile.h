#pragma once

#include "TransferError.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Where a download writes before its file is moved into place: a folder of its own in the
// user's temporary folder, made afresh for this download and readable by its owner only, so
// nobody can put a link or a file of their own at the name. The folder and everything in it
// go with the object.
class TemporaryDownloadFile
{
public:
    explicit TemporaryDownloadFile(const QString& remoteName);
    ~TemporaryDownloadFile();
    TemporaryDownloadFile(const TemporaryDownloadFile&) = delete;
    TemporaryDownloadFile& operator=(const TemporaryDownloadFile&) = delete;

    // Set when the folder could not be made; path() is then empty.
    const std::optional<TransferError>& error() const { return m_error; }
    const QString& path() const { return m_path; }
    const QString& folder() const { return m_folder; }

    // "Zelto-%ld-%@": the whole seconds since 1 January 2001 and the remote file's name,
    // reduced to its last component.
    static QString fileName(const QString& remoteName, const QDateTime& now);

private:
    QString m_folder;
    QString m_path;
    std::optional<TransferError> m_error;
};
