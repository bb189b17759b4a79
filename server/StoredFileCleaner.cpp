#include "StoredFileCleaner.h"

#include "DocumentUploader.h"
#include "RemoteFileManager.h"
#include "ServerLog.h"
#include "ZeltoDocument.h"

namespace {

bool anyTaskLists(const ZeltoDocument& document, const QString& name)
{
    for (const std::unique_ptr<ZeltoTask>& task : document.tasks()) {
        if (task->documentsFile().contains(name))
            return true;
    }
    return false;
}

} // namespace

StoredFileCleaner::StoredFileCleaner(RemoteFileManager& manager, const DocumentUploader& uploader)
    : m_manager(manager), m_uploader(uploader)
{}

void StoredFileCleaner::deleteDropped(const QStringList& names, const ZeltoDocument& document)
{
    for (const QString& name : names) {
        if (anyTaskLists(document, name))
            continue;
        const QUrl url = m_uploader.urlForRemoteDocument(name);
        if (url.isEmpty()) {
            ServerLog::printDebugLog(QStringLiteral("Not deleting %1: no storage URL for it\n")
                                         .arg(ServerLog::plain(name)));
            continue;
        }
        // Runs on a worker thread of the manager; the log receiver takes lines from any thread.
        m_manager.removeItem(url, [](std::optional<TransferError> error) {
            if (error)
                ServerLog::printDebugLog(error->description);
        });
    }
}
