#pragma once

#include <QList>
#include <QStringList>

class ZeltoDocument;
class ZeltoTask;

// What the relation merge changed, for the server's mail and stored-file deletions.
struct TaskRelationChanges
{
    QList<quint64> addedMembers;
    QList<quint64> removedMembers;
    QStringList droppedDocuments;
};

// The steps of an UpdateTask that the server and every client run alike, so that all copies
// stay equal: the task's values, then each relation, removals before additions and through
// the document, so that a task leaving its only category lands in the uncategorized one and a
// task joining a category leaves the uncategorized one. Attributes are left to the caller.
namespace TaskRelationMerge {

// Title, date, description, due flags, priority, done and flagged.
void takeValues(ZeltoTask& stored, const ZeltoTask& updated);

// Categories, members, stored document names and tags.
TaskRelationChanges mergeRelations(ZeltoDocument& document, ZeltoTask& stored,
                                   const ZeltoTask& updated);

} // namespace TaskRelationMerge
