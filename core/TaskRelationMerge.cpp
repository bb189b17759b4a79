#include "TaskRelationMerge.h"

#include "ZeltoDocument.h"

#include <QSet>

#include <algorithm>

namespace {

template <typename T> QSet<T> setOf(const QList<T>& values)
{
    return QSet<T>(values.begin(), values.end());
}

} // namespace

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
    // Every membership test goes through a hash set, so an update costs time in proportion to
    // its lists, however long they are.
    TaskRelationChanges changes;
    QSet<quint64> newCategories = setOf(updated.categories());
    // A task left without a known category belongs to the uncategorized one. When it is there
    // already it stays where it is in that category's list: taken out and put back, it would
    // move to the end on the server only, since the clients apply the server's echo, which
    // lists the uncategorized category, and so change nothing.
    if (const ZeltoCategory* uncategorized = document.uncategorizedTasks()) {
        const bool noneKnown =
            std::none_of(updated.categories().begin(), updated.categories().end(),
                         [&](quint64 category) { return document.categoryForID(category); });
        if (noneKnown)
            newCategories.insert(uncategorized->ID());
    }
    for (const quint64 category : QList<quint64>(stored.categories())) {
        if (!newCategories.contains(category))
            document.removeTaskFromCategory(&stored, document.categoryForID(category));
    }
    QSet<quint64> categories = setOf(stored.categories());
    for (const quint64 category : updated.categories()) {
        ZeltoCategory* found = document.categoryForID(category);
        if (!found || categories.contains(category))
            continue;
        const qsizetype before = stored.categories().size();
        document.addTaskToCategory(&stored, found);
        // Joining a category may take the task out of the uncategorized one.
        if (stored.categories().size() == before + 1)
            categories.insert(category);
        else
            categories = setOf(stored.categories());
    }

    const QSet<quint64> newMembers = setOf(updated.users());
    for (const quint64 member : QList<quint64>(stored.users())) {
        if (!newMembers.contains(member)) {
            document.unassignedTaskFromUser(&stored, document.userForID(member));
            changes.removedMembers.append(member);
        }
    }
    QSet<quint64> members = setOf(stored.users());
    for (const quint64 member : updated.users()) {
        ZeltoUser* user = document.userForID(member);
        if (user && !members.contains(member)) {
            document.assignTaskToUser(&stored, user);
            members.insert(member);
            changes.addedMembers.append(member);
        }
    }

    // One dropped entry per occurrence, as a name listed twice was dropped twice.
    const QSet<QString> newDocuments = setOf(updated.documentsFile());
    QStringList documents;
    for (const QString& name : stored.documentsFile()) {
        if (newDocuments.contains(name))
            documents.append(name);
        else
            changes.droppedDocuments.append(name);
    }
    QSet<QString> listed = setOf(documents);
    for (const QString& name : updated.documentsFile()) {
        if (!listed.contains(name)) {
            documents.append(name);
            listed.insert(name);
        }
    }
    stored.setDocumentsFile(documents);

    const QSet<QString> newTags = setOf(updated.tags());
    QStringList droppedTags;
    for (const QString& tag : stored.tags()) {
        if (!newTags.contains(tag))
            droppedTags.append(tag);
    }
    document.untagTaskForTags(&stored, droppedTags);
    QSet<QString> tags = setOf(stored.tags());
    for (const QString& tag : updated.tags()) {
        if (!tags.contains(tag)) {
            document.tagTaskWithTag(&stored, tag);
            tags.insert(tag);
        }
    }
    return changes;
}

} // namespace TaskRelationMerge
