#pragma once

#include "RemoteFileManager.h"
#include "TransferError.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FileDownloadOperation;
class RemoteFileDelegate;

// The transfers of attached documents, without any window: uploads (a folder zipped first),
// deletions and downloads (a zipped folder unpacked beside the archive) under their stored
// names. Progress and completions come on transfer threads; move to the main thread yourself.
// The delegate and the URL function must outlive the object. Destroying it cancels the
// downloads still under way and returns once each has ended: none is left holding the
// manager (which goes with the object) or reporting to the delegate.
class DocumentTransfers
{
public:
    // The stored document's URL for a stored name (DocumentUploader::urlForRemoteDocument).
    using UrlForName = std::function<QUrl(const QString& storedName)>;
    // A fraction between 0 and 1 of the transfer.
    using Fraction = std::function<void(double fraction)>;
    using Completion = RemoteFileManager::Completion;

    DocumentTransfers(RemoteFileDelegate* delegate, UrlForName url,
                      const RemoteFileOptions& options = RemoteFileOptions::fromSettings());
    ~DocumentTransfers();

    // The storage settings in force (the program's DocumentUploader).
    static UrlForName storageUrl();

    // Sends the file or folder at itemPath under storedName; a folder goes as a zip archive
    // made in a private temporary folder, removed once the upload ended.
    void upload(const QString& itemPath, const QString& storedName, Fraction progress,
                Completion completion);
    // Deletes the stored file; what comes of it does not matter to the user.
    void remove(const QString& storedName);
    // Fetches the stored file to destination (its folders made). A zipped folder is then
    // unpacked into the destination's folder; the archive stays.
    void download(const QString& storedName, const QString& destination,
                  RemoteFileManager::Progress progress, Completion completion);

    RemoteFileManager& manager() { return *m_manager; }

private:
    UrlForName m_url;
    std::unique_ptr<RemoteFileManager> m_manager;
    // Main thread only; an operation that has ended lets go of itself.
    std::vector<std::weak_ptr<FileDownloadOperation>> m_downloads;
};
