#include "TaskRelationMerge.h"

#include "ZeltoDocument.h"

namespace TaskRelationMerge {

void takeValues(ZeltoTask& stored, const ZeltoTask& updated)
{
    stored.setTitle(updated.title());
    stored.setDate(updated.date());
    stored.setDescription(updated.description());
    stored.setNoDueDate(updated.noDueDate());
    stored.setNoDueTime(updated.noDueTime());
    stored.setPriority(updated.priority());
    stored.setDone(updated.done());
    stored.setFlagged(updated.flagged());
}

TaskRelationChanges mergeRelations(ZeltoDocument& document, ZeltoTask& stored,
                                   const ZeltoTask& updated)
{
    TaskRelationChanges changes;
    // The lists change under the loops: each loop walks a copy.
    for (const quint64 category : QList<quint64>(stored.categories())) {
        if (!updated.categories().contains(category))
            document.removeTaskFromCategory(&stored, document.categoryForID(category));
    }
    for (const quint64 category : updated.categories()) {
        if (!stored.categories().contains(category))
            document.addTaskToCategory(&stored, document.categoryForID(category));
    }

    for (const quint64 member : QList<quint64>(stored.users())) {
        if (!updated.users().contains(member)) {
            document.unassignedTaskFromUser(&stored, document.userForID(member));
            changes.removedMembers.append(member);
        }
    }
    for (const quint64 member : updated.users()) {
        ZeltoUser* user = document.userForID(member);
        if (user && !stored.users().contains(member)) {
            document.assignTaskToUser(&stored, user);
            changes.addedMembers.append(member);
        }
    }

    for (const QString& name : QStringList(stored.documentsFile())) {
        if (!updated.documentsFile().contains(name)) {
            stored.removeDocumentFile(name);
            changes.droppedDocuments.append(name);
        }
    }
    for (const QString& name : updated.documentsFile()) {
        if (!stored.documentsFile().contains(name))
            stored.addDocumentFile(name);
    }

    for (const QString& tag : QStringList(stored.tags())) {
        if (!updated.tags().contains(tag))
            document.untagTaskForTag(&stored, tag);
    }
    for (const QString& tag : updated.tags()) {
        if (!stored.tags().contains(tag))
            document.tagTaskWithTag(&stored, tag);
    }
    return changes;
}

} // namespace TaskRelationMerge
