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

    // A name that another task still lists stays, as does one that is not a stored name
    // (a single path component): a peer cannot aim a deletion elsewhere.
    void deleteDropped(const QStringList& names, const ZeltoDocument& document);

private:
    RemoteFileManager& m_manager;
    const DocumentUploader& m_uploader;
};
