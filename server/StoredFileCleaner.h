#pragma once

#include <QStringList>

class DocumentUploader;
class RemoteFileManager;
class ZeltoDocument;

// Deletes from the storage server the documents that an update dropped from a task. The
// deletions run on the remote file manager's threads and are not waited for; a failure is
// only logged (debug).
class StoredFileCleaner
{
public:
    StoredFileCleaner(RemoteFileManager& manager, const DocumentUploader& uploader);

    // Only names of the upload form (an upper-case UUID, "_", a name: see
    // StoragePath::isUploadName) that the task listed before the update are deleted, and
    // only when no task lists them any more (compared ignoring case, for storage that does):
    // a member cannot aim a deletion at another file, folder or collection. Linear in the
    // names and the document's document lists.
    void deleteDropped(const QStringList& names, const ZeltoDocument& document);

private:
    RemoteFileManager& m_manager;
    const DocumentUploader& m_uploader;
};
