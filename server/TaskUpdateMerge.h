#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

class ZeltoDocument;
class ZeltoTask;

// What an UpdateTask did to the stored task, for the mail and the stored-file deletions.
struct TaskUpdateOutcome
{
    bool completedNow = false;
    bool reopened = false;
    bool rescheduled = false;
    QList<quint64> addedMembers;
    QList<quint64> removedMembers;
    QStringList droppedDocuments;
};

// Merges a task's new state, as a client sent it, into the stored task: the values, the
// modification and completion stamps (the attributes sent are ignored, so the edit lock stays
// as it is), then every relation, removals before additions, through the document so that
// both sides of each link change.
namespace TaskUpdateMerge {

TaskUpdateOutcome merge(ZeltoDocument& document, ZeltoTask& stored, const ZeltoTask& updated,
                        quint64 senderMember, const QDateTime& now);

} // namespace TaskUpdateMerge
