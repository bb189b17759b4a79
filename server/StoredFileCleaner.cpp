/*
 * Narrows the names down in two passes and hands what is left to the manager for removal. The
 * first pass drops repeats and names that are not of the upload form, the second those that a task
 * still lists. The document must already hold the update when deleteDropped() runs, because the
 * second pass reads its current lists.
 */
#include "StoredFileCleaner.h"

#include "DocumentUploader.h"
#include "RemoteFileManager.h"
#include "ServerLog.h"
#include "StoragePath.h"
#include "ZeltoDocument.h"

#include <QSet>

namespace {

// The names are stored case-folded, so a lookup must fold its name as well: "A.pdf" is found only
// as "a.pdf".
QSet<QString> namesListedIgnoringCase(const ZeltoDocument& document)
{
    QSet<QString> names;
    for (const std::unique_ptr<ZeltoTask>& task : document.tasks()) {
        for (const QString& name : task->documentsFile())
            names.insert(name.toCaseFolded());
    }
    return names;
}

} // namespace

StoredFileCleaner::StoredFileCleaner(RemoteFileManager& manager, const DocumentUploader& uploader)
    : m_manager(manager), m_uploader(uploader)
{}

void StoredFileCleaner::deleteDropped(const QStringList& names, const ZeltoDocument& document)
{
    QStringList candidates;
    QSet<QString> seen;
    for (const QString& name : names) {
        if (seen.contains(name))
            continue;
        seen.insert(name);
        if (!StoragePath::isUploadName(name)) {
            ServerLog::printDebugLog(
                QStringLiteral("Not deleting %1: not the name of an uploaded document\n")
                    .arg(ServerLog::plain(name)));
            continue;
        }
        candidates.append(name);
    }
    // With no candidate left, the walk over all tasks is spared.
    if (candidates.isEmpty())
        return;
    const QSet<QString> listed = namesListedIgnoringCase(document);
    for (const QString& name : candidates) {
        if (listed.contains(name.toCaseFolded()))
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
