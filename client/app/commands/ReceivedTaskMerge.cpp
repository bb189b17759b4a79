/*
 * Builds a new task out of three states of one task: as the edit found it, as it stands locally
 * and as it was received. Single values are picked whole, lists are merged entry by entry. The
 * received dictionary form is the base, so whatever is not merged here comes from the server. The
 * inputs stay unchanged and the caller owns the result.
 */
#include "ReceivedTaskMerge.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "ZeltoTask.h"

#include <QSet>

#include <cmath>

using namespace DictionaryValues;

namespace {

const QString kCategories = QStringLiteral("categories");
const QString kUsers = QStringLiteral("users");
const QString kDocumentsFile = QStringLiteral("documentsFile");
const QString kTags = QStringLiteral("tags");

// NaN is unequal to itself, so with a plain comparison an untouched NaN would pass for an edit and
// keep out the received value.
bool same(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

template <typename T> bool same(const T& a, const T& b)
{
    return a == b;
}

// The edit's value when it changed it, else the server's.
template <typename T> T picked(const T& start, const T& local, const T& received)
{
    // Start 1, local 1, received 3 gives 3; start 1, local 2, received 3 gives 2, as the edit wins
    // a conflict.
    return same(local, start) ? received : local;
}

template <typename T>
QList<T> merged(const QList<T>& start, const QList<T>& local, const QList<T>& received)
{
    // An untouched list takes the received one as it is, with its order and any repeated entries;
    // the merge below lists each entry once.
    if (local == start)
        return received;
    const QSet<T> before(start.begin(), start.end());
    const QSet<T> after(local.begin(), local.end());
    QList<T> result;
    QSet<T> listed;
    for (const T& entry : received) {
        // Start {1, 2}, local {2, 3}, received {1, 2, 4}: 1 was removed here, so 2 and 4 stay, and
        // the second loop appends 3, giving {2, 4, 3}.
        const bool removedHere = before.contains(entry) && !after.contains(entry);
        if (!removedHere && !listed.contains(entry)) {
            result.append(entry);
            listed.insert(entry);
        }
    }
    for (const T& entry : local) {
        // An entry that was there at the start and that the server has dropped since is not
        // brought back, although the local list still holds it.
        if (!before.contains(entry) && !listed.contains(entry)) {
            result.append(entry);
            listed.insert(entry);
        }
    }
    return result;
}

} // namespace

namespace ReceivedTaskMerge {

std::unique_ptr<ZeltoTask> taken(const ZeltoTask& local, const ZeltoTask& received,
                                 const ZeltoTask* editStart)
{
    // Outside an edit nothing changed here, and every value and entry is the server's.
    const ZeltoTask& start = editStart ? *editStart : received;
    // Without an edit both sides of each comparison are the received task, so the same code below
    // yields the received values.
    const ZeltoTask& edited = editStart ? local : received;
    // The lists through the dictionary form: a task outside the document has no other way in.
    QVariantMap form = received.toDictionnary();
    form.insert(kCategories, fromUInt64List(merged(start.categories(), edited.categories(),
                                                   received.categories())));
    form.insert(kUsers, fromUInt64List(merged(start.users(), edited.users(), received.users())));
    form.insert(kDocumentsFile, fromStringList(merged(start.documentsFile(), edited.documentsFile(),
                                                      received.documentsFile())));
    form.insert(kTags, fromStringList(merged(start.tags(), edited.tags(), received.tags())));
    std::unique_ptr<ZeltoTask> task = ZeltoTask::initFromDictionnary(form);
    task->setTitle(picked(start.title(), edited.title(), received.title()));
    task->setDate(picked(start.date(), edited.date(), received.date()));
    task->setDescription(picked(start.description(), edited.description(), received.description()));
    task->setNoDueDate(picked(start.noDueDate(), edited.noDueDate(), received.noDueDate()));
    task->setNoDueTime(picked(start.noDueTime(), edited.noDueTime(), received.noDueTime()));
    task->setPriority(picked(start.priority(), edited.priority(), received.priority()));
    task->setDone(picked(start.done(), edited.done(), received.done()));
    task->setFlagged(picked(start.flagged(), edited.flagged(), received.flagged()));
    // The server's stamps come in, but the edit lock is this client's to keep.
    const QVariantMap& own = local.attributes();
    // The received attributes can bring a lock value of their own, so a lock that is absent here
    // has to be removed from the result, not just left unset.
    if (own.contains(kZeltoTaskEditedAttribute))
        task->attributes().insert(kZeltoTaskEditedAttribute,
                                  toBool(own.value(kZeltoTaskEditedAttribute)));
    else
        task->attributes().remove(kZeltoTaskEditedAttribute);
    return task;
}

} // namespace ReceivedTaskMerge
