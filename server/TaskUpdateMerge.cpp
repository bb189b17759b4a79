/*
 * Compares the stored task with the sent one, overwrites the stored one in place and returns what
 * changed. The comparison comes first, because takeValues() replaces the old values it needs.
 */
#include "TaskUpdateMerge.h"

#include "ProtocolConstants.h"
#include "TaskRelationMerge.h"
#include "ZeltoDocument.h"

namespace TaskUpdateMerge {

TaskUpdateOutcome merge(ZeltoDocument& document, ZeltoTask& stored, const ZeltoTask& updated,
                        quint64 senderMember, const QDateTime& now)
{
    TaskUpdateOutcome outcome;
    // Only a change of state sets a flag: a task done before and after sets neither, so its
    // completion date and user stay as they were.
    outcome.completedNow = updated.done() && !stored.done();
    outcome.reopened = !updated.done() && stored.done();
    outcome.rescheduled =
        updated.date() != stored.date() || updated.noDueDate() != stored.noDueDate();

    TaskRelationMerge::takeValues(stored, updated);

    QVariantMap& attributes = stored.attributes();
    attributes.insert(kZeltoTaskModificationDateAttribute, now);
    attributes.insert(kZeltoTaskModificationUserAttribute, senderMember);
    if (outcome.completedNow) {
        attributes.insert(kZeltoTaskCompletedDateAttribute, now);
        attributes.insert(kZeltoTaskCompletedUserAttribute, senderMember);
    } else if (outcome.reopened) {
        // A reopened task loses both completion stamps, so a later completion sets them anew.
        attributes.remove(kZeltoTaskCompletedDateAttribute);
        attributes.remove(kZeltoTaskCompletedUserAttribute);
    }

    TaskRelationChanges changes = TaskRelationMerge::mergeRelations(document, stored, updated);
    outcome.addedMembers = std::move(changes.addedMembers);
    outcome.removedMembers = std::move(changes.removedMembers);
    outcome.droppedDocuments = std::move(changes.droppedDocuments);
    return outcome;
}

} // namespace TaskUpdateMerge
