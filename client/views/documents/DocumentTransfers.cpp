/*
 * Wraps a remote file manager with the extra steps that folders need: an upload zips first and
 * then sends, a download fetches first and then unpacks, and the caller's completion gets the
 * outcome of the last step reached. Stored names become URLs through the function given at
 * construction. Downloads are also remembered by weak pointers, so that the destructor can cancel
 * and await them before the manager goes.
 */
#include "DocumentTransfers.h"

#include "DocumentAttachmentRules.h"
#include "DocumentUploader.h"
#include "FileDownloadOperation.h"
#include "FolderZip.h"

#include <QFileInfo>
#include <QTemporaryDir>

DocumentTransfers::DocumentTransfers(RemoteFileDelegate* delegate, UrlForName url,
                                     const RemoteFileOptions& options)
    : m_url(std::move(url)), m_manager(std::make_unique<RemoteFileManager>(options))
{
    m_manager->setDelegate(delegate);
}

DocumentTransfers::~DocumentTransfers()
{
    // A download whose start is still queued would otherwise reach the manager once it is gone.
    std::vector<std::shared_ptr<FileDownloadOperation>> running;
    // All are cancelled before the first is awaited, so that they wind down together; the strong
    // references keep them alive for the wait.
    for (const std::weak_ptr<FileDownloadOperation>& weak : m_downloads) {
        if (std::shared_ptr<FileDownloadOperation> operation = weak.lock()) {
            operation->cancel();
            running.push_back(std::move(operation));
        }
    }
    for (const std::shared_ptr<FileDownloadOperation>& operation : running)
        operation->waitUntilFinished();
}

DocumentTransfers::UrlForName DocumentTransfers::storageUrl()
{
    return [](const QString& storedName) {
        return DocumentUploader::sharedInstance().urlForRemoteDocument(storedName);
    };
}

void DocumentTransfers::upload(const QString& itemPath, const QString& storedName,
                               Fraction progress, Completion completion)
{
    const QUrl url = m_url(storedName);
    QString sent = itemPath;
    std::shared_ptr<QTemporaryDir> folder;
    if (QFileInfo(itemPath).isDir()) {
        // Held by the completion callback given to the manager below, so the archive exists for as
        // long as that callback does.
        folder = std::make_shared<QTemporaryDir>();
        if (!folder->isValid()) {
            // Reported at once on the caller's thread, before upload() returns; no transfer has
            // started.
            completion(TransferError::make(TransferError::Kind::CouldNotWrite,
                                           folder->errorString(), url));
            return;
        }
        sent = folder->filePath(storedName);
        const FolderZip::Result zipped = FolderZip::zipFolder(itemPath, sent);
        if (!zipped.ok()) {
            completion(TransferError::make(TransferError::Kind::LocalFile, zipped.error, url));
            return;
        }
    }
    // The size of what is sent, so of the archive for a folder. With 512 of 2048 bytes written the
    // fraction is 0.25. An empty file reports no progress, which avoids a division by zero.
    const qint64 size = QFileInfo(sent).size();
    m_manager->uploadFile(
        sent, url, true,
        [progress = std::move(progress), size](qint64, qint64 written, qint64) {
            if (progress && size > 0)
                progress(std::min(1.0, double(written) / double(size)));
        },
        [folder, completion = std::move(completion)](std::optional<TransferError> error) {
            completion(std::move(error));
        });
}

void DocumentTransfers::remove(const QString& storedName)
{
    m_manager->removeItem(m_url(storedName), [](std::optional<TransferError>) {});
}

void DocumentTransfers::download(const QString& storedName, const QString& destination,
                                 RemoteFileManager::Progress progress, Completion completion)
{
    const bool zipped = DocumentAttachmentRules::isZippedFolder(storedName);
    const QString extension = DocumentAttachmentRules::bundleExtension(storedName);
    // Entries of downloads that have ended are dropped here, otherwise the list would grow with
    // each download.
    std::erase_if(m_downloads,
                  [](const std::weak_ptr<FileDownloadOperation>& weak) { return weak.expired(); });
    m_downloads.push_back(FileDownloadOperation::downloadContentsFromURL(
        *m_manager, m_url(storedName), destination, true, 0, std::move(progress),
        [zipped, extension, destination,
         completion = std::move(completion)](std::optional<TransferError> error) {
            // Unpacking is tried only after a download without error. If it fails, its error
            // becomes the outcome, although the archive has arrived.
            if (!error && zipped) {
                const FolderZip::Result unzipped = FolderZip::unzipBundle(
                    destination, QFileInfo(destination).absolutePath(), extension);
                if (!unzipped.ok())
                    error = TransferError::make(TransferError::Kind::CouldNotWrite, unzipped.error,
                                                QUrl::fromLocalFile(destination));
            }
            completion(std::move(error));
        }));
}
