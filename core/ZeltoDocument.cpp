/*
 * Owns the records of one document (categories, tasks, users, tags, comments) and keeps the
 * relations between them consistent. Each kind lives in an array of unique pointers that fixes the
 * written order, beside hash indexes of raw pointers into that array, so adding or removing a
 * record has to change both. A relation is stored on both sides, as in a task's category list and
 * the category's task list, and the relation methods update the two together. Loading fills arrays
 * and indexes from a dictionary without relinking, since the forms already carry both sides. New
 * identifiers come from a counter and a clock shared by the documents of the process.
 */
#include "ZeltoDocument.h"

#include "DictionaryValues.h"
#include "Localization.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>

using namespace DictionaryValues;

namespace {
const QString kCategories = QStringLiteral("categories");
const QString kUncategorizedTasksID = QStringLiteral("uncategorizedTasksID");
const QString kTasks = QStringLiteral("tasks");
const QString kUsers = QStringLiteral("users");
const QString kTags = QStringLiteral("tags");
const QString kComments = QStringLiteral("comments");
const QString kID = QStringLiteral("ID");
const QString kName = QStringLiteral("name");

// Shared by the whole process, so two documents never draw the same value until the 32 bits wrap.
std::atomic<quint32> objectIDCounter{0};
ZeltoDocument::ObjectIDClock& objectIDClock()
{
    // Built on first use, so a document made during static initialization still finds a
    // constructed clock.
    static ZeltoDocument::ObjectIDClock clock;
    return clock;
}

// Returns the address the indexes keep. It stays valid when the array grows, because growth moves
// the owning pointers and not the records.
template <typename T> T* append(ZeltoDocument::Records<T>& records, std::unique_ptr<T> record)
{
    // Read before the move, which leaves the parameter null.
    T* raw = record.get();
    records.push_back(std::move(record));
    return raw;
}

// Removal compares by identity, never by value.
template <typename T> std::unique_ptr<T> take(ZeltoDocument::Records<T>& records, const T* record)
{
    auto it =
        std::find_if(records.begin(), records.end(),
                     [record](const std::unique_ptr<T>& held) { return held.get() == record; });
    if (it == records.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the record the caller is to
    // receive.
    std::unique_ptr<T> taken = std::move(*it);
    records.erase(it);
    return taken;
}

// Drops the entry under the record's current key (even one that names another record with the
// same key, as lookups expect), then any entry still naming the record under an older key, so
// no index ever outlives its record. Removal is linear anyway.
template <typename Key, typename T> void unindex(QHash<Key, T*>& index, const Key& key, T* record)
{
    index.remove(key);
    index.removeIf([record](const auto& entry) { return entry.value() == record; });
}

// Guards the removals: null and a record of another document give false. Only addresses are
// compared, so the pointer is not dereferenced. The cost is linear in the number of records.
template <typename T> bool holds(const ZeltoDocument::Records<T>& records, const T* record)
{
    return record &&
           std::any_of(records.begin(), records.end(),
                       [record](const std::unique_ptr<T>& held) { return held.get() == record; });
}

template <typename Map> QVariantList formsOf(const Map& records)
{
    QVariantList forms;
    forms.reserve(qsizetype(records.size()));
    for (const auto& record : records)
        forms.append(record->toDictionnary());
    return forms;
}

// Each entry of a list of dictionaries; entries of another kind are skipped.
template <typename Visit> void forEachDictionary(const QVariant& value, Visit visit)
{
    const QVariantList entries = toList(value);
    for (const QVariant& entry : entries) {
        // The cast below is valid only for exactly this type. It reads the map in place instead of
        // converting the entry into a new one.
        if (entry.typeId() == QMetaType::QVariantMap)
            visit(*static_cast<const QVariantMap*>(entry.constData()));
    }
}
} // namespace

ZeltoDocument::ZeltoDocument()
{
    makeUncategorizedCategory();
}

void ZeltoDocument::makeUncategorizedCategory()
{
    // The title is localized when the category is made; the category is recognized by pointer and
    // identifier, not by its title.
    auto uncategorized = std::make_unique<ZeltoCategory>(generateNewObjectID());
    uncategorized->setTitle(Localization::localizedString(QStringLiteral("None")));
    m_uncategorizedTasks = addCategory(std::move(uncategorized));
}

// The counter fills the upper 32 bits and the low 32 bits of the time in seconds the lower ones.
// Counter 3 at second 100 gives 3 * 4294967296 + 100 = 12884901988. The counter alone keeps
// identifiers of the same second apart.
quint64 ZeltoDocument::generateNewObjectID()
{
    const ObjectIDClock& clock = objectIDClock();
    // Without a clock set, or after an empty one was set, the system time is used.
    const qint64 seconds = clock ? clock() : QDateTime::currentSecsSinceEpoch();
    // Returns the value before the increment. Relaxed order is enough, since only the distinctness
    // of the values matters and no other data is published through the counter.
    const quint64 counter = objectIDCounter.fetch_add(1, std::memory_order_relaxed);
    return (counter << 32) | (quint64(seconds) & 0xFFFFFFFFu);
}

void ZeltoDocument::setObjectIDClock(ObjectIDClock clock)
{
    objectIDClock() = std::move(clock);
}

// The next identifier generated carries this value in its upper half, so a low value can repeat
// counters already handed out.
void ZeltoDocument::resetObjectIDCounter(quint32 next)
{
    objectIDCounter.store(next, std::memory_order_relaxed);
}

// Moves the counter past the upper half of each identifier held here, so that new ones cannot
// collide with loaded ones. With a highest identifier of 0x0000000500001234 the upper half is 5
// and the counter becomes at least 6. Tags are left out because they are keyed by name.
void ZeltoDocument::reserveObjectIDsInUse() const
{
    quint64 highest = 0;
    const auto consider = [&highest](const auto& records) {
        for (const auto& record : records)
            highest = std::max(highest, record->ID() >> 32);
    };
    consider(m_categoryArray);
    consider(m_taskArray);
    consider(m_userArray);
    consider(m_commentsArray);
    auto current = objectIDCounter.load(std::memory_order_relaxed);
    // A failed exchange reloads the current value, so the loop ends as soon as another thread has
    // moved the counter far enough; the counter is never lowered. The cap at 0xFFFFFFFF keeps
    // highest + 1 from being cut to 0.
    while (current <= highest && !objectIDCounter.compare_exchange_weak(
                                     current, quint32(std::min<quint64>(highest + 1, 0xFFFFFFFFu)),
                                     std::memory_order_relaxed)) {
    }
}

std::unique_ptr<ZeltoDocument> ZeltoDocument::initFromDictionnary(const QVariantMap& dictionary)
{
    // The Empty constructor leaves out the uncategorized category that the default one makes, as
    // the form normally brings its own.
    std::unique_ptr<ZeltoDocument> document(new ZeltoDocument(Empty{}));
    // A record without identifier, or one whose identifier (a tag: whose name) came before,
    // is skipped unread: no index could reach it, and a broken or hostile form of millions of
    // them would otherwise cost a record each.
    const auto fresh = [](const QVariantMap& form, const auto& lookup) {
        // With two task forms of ID 7, the first is kept and the second finds it through the index
        // and is skipped. This works only because each record is indexed before the next form is
        // visited.
        const quint64 identifier = readUInt64(form, kID);
        return identifier != 0 && !lookup(identifier);
    };
    forEachDictionary(dictionary.value(kCategories), [&](const QVariantMap& form) {
        if (!fresh(form, [&](quint64 id) { return document->categoryForID(id); }))
            return;
        auto category = ZeltoCategory::initFromDictionnary(form);
        // A null title is left null; any other, even an empty one, goes through the localization.
        if (!category->title().isNull())
            category->setTitle(Localization::localizedString(category->title()));
        document->addCategory(std::move(category));
    });
    // Resolved through the index, so the categories have to be loaded first.
    document->m_uncategorizedTasks =
        document->categoryForID(readUInt64(dictionary, kUncategorizedTasksID));
    // Every relation rule needs the uncategorized category, so a form without one (the
    // system never writes such a form) gets a fresh, empty one rather than none.
    if (!document->m_uncategorizedTasks)
        document->makeUncategorizedCategory();
    // Uses _addTask and not addTask: the category forms already list their tasks, and linking
    // again would append each task a second time.
    forEachDictionary(dictionary.value(kTasks), [&](const QVariantMap& form) {
        if (fresh(form, [&](quint64 id) { return document->taskForID(id); }))
            document->_addTask(ZeltoTask::initFromDictionnary(form));
    });
    forEachDictionary(dictionary.value(kUsers), [&](const QVariantMap& form) {
        if (fresh(form, [&](quint64 id) { return document->userForID(id); }))
            document->addUser(ZeltoUser::initFromDictionnary(form));
    });
    forEachDictionary(dictionary.value(kTags), [&](const QVariantMap& form) {
        if (!document->tagByName(readString(form, kName)))
            document->addTag(ZeltoTag::initFromDictionnary(form));
    });
    // The comment is only stored and indexed here; commentTaskWithComment would also add it to its
    // task.
    forEachDictionary(dictionary.value(kComments), [&](const QVariantMap& form) {
        if (fresh(form, [&](quint64 id) { return document->commentForID(id); }))
            document->appendComment(ZeltoTaskComment::initFromDictionnary(form));
    });
    return document;
}

QVariantMap ZeltoDocument::toDictionnary() const
{
    return toDictionnary({});
}

// Lets the caller supply the form of each task, for instance one it already holds. An empty
// taskForm falls back to the task's own toDictionnary, which is how the overload without arguments
// works.
QVariantMap ZeltoDocument::toDictionnary(const TaskForm& taskForm) const
{
    QVariantMap dictionary;
    dictionary.insert(kCategories, formsOf(m_categoryArray));
    dictionary.insert(kUncategorizedTasksID,
                      QVariant(m_uncategorizedTasks ? m_uncategorizedTasks->ID() : quint64(0)));
    if (taskForm) {
        QVariantList forms;
        forms.reserve(qsizetype(m_taskArray.size()));
        for (const std::unique_ptr<ZeltoTask>& task : m_taskArray)
            forms.append(taskForm(*task));
        dictionary.insert(kTasks, forms);
    } else {
        dictionary.insert(kTasks, formsOf(m_taskArray));
    }
    dictionary.insert(kUsers, formsOf(m_userArray));
    dictionary.insert(kTags, formsOf(m_tagArray));
    dictionary.insert(kComments, formsOf(m_commentsArray));
    return dictionary;
}

// Same keys as toDictionnary, with the arrays taken as given. Only the uncategorized identifier is
// read from the document, so the caller answers for arrays that match its current state.
QVariantMap ZeltoDocument::toDictionnaryWith(const RecordArrays& arrays) const
{
    QVariantMap dictionary;
    dictionary.insert(kCategories, arrays.categories);
    dictionary.insert(kUncategorizedTasksID,
                      QVariant(m_uncategorizedTasks ? m_uncategorizedTasks->ID() : quint64(0)));
    dictionary.insert(kTasks, arrays.tasks);
    dictionary.insert(kUsers, arrays.users);
    dictionary.insert(kTags, arrays.tags);
    dictionary.insert(kComments, arrays.comments);
    return dictionary;
}

ZeltoCategory* ZeltoDocument::categoryForID(quint64 identifier) const
{
    // For an unknown key value() returns a null pointer and inserts nothing. The other lookups
    // work alike, and callers depend on the null.
    return m_categoriesByID.value(identifier);
}

ZeltoTask* ZeltoDocument::taskForID(quint64 identifier) const
{
    return m_tasksByID.value(identifier);
}

ZeltoUser* ZeltoDocument::userForID(quint64 identifier) const
{
    return m_usersByID.value(identifier);
}

ZeltoTaskComment* ZeltoDocument::commentForID(quint64 identifier) const
{
    return m_commentsByID.value(identifier);
}

ZeltoUser* ZeltoDocument::userForEmail(const QString& email) const
{
    return m_userByMail.value(email);
}

ZeltoTag* ZeltoDocument::tagByName(const QString& name) const
{
    return m_tagByName.value(name);
}

// The index takes the identifier as it is now, so it has to be set beforehand. A second category
// with the same identifier replaces the first in the index, while both stay in the array.
ZeltoCategory* ZeltoDocument::addCategory(std::unique_ptr<ZeltoCategory> category)
{
    if (!category)
        return nullptr;
    ZeltoCategory* raw = append(m_categoryArray, std::move(category));
    m_categoriesByID.insert(raw->ID(), raw);
    return raw;
}

// Hands ownership to the caller. The uncategorized category is refused, because tasks that lose
// their last category need it, and so is a category not held here.
std::unique_ptr<ZeltoCategory> ZeltoDocument::removeCategory(ZeltoCategory* category)
{
    if (category == m_uncategorizedTasks || !holds(m_categoryArray, category))
        return nullptr;
    // A copy, since removeTaskFromCategory shrinks the category's own list during the loop. Tasks
    // that had only this category move to the uncategorized one.
    const QList<quint64> snapshot = category->tasks();
    for (quint64 identifier : snapshot) {
        if (ZeltoTask* task = taskForID(identifier))
            removeTaskFromCategory(task, category);
    }
    unindex(m_categoriesByID, category->ID(), category);
    return take(m_categoryArray, category);
}

// Stores and indexes the task without touching categories, users or tags.
ZeltoTask* ZeltoDocument::_addTask(std::unique_ptr<ZeltoTask> task)
{
    if (!task)
        return nullptr;
    ZeltoTask* raw = append(m_taskArray, std::move(task));
    m_tasksByID.insert(raw->ID(), raw);
    return raw;
}

// Links a task by the lists it brings along. Categories and users only get their own side added,
// as the task already names them; a task without categories joins the uncategorized one.
ZeltoTask* ZeltoDocument::addTask(std::unique_ptr<ZeltoTask> task)
{
    ZeltoTask* raw = _addTask(std::move(task));
    if (!raw)
        return nullptr;
    if (!raw->categories().isEmpty()) {
        for (quint64 identifier : raw->categories()) {
            if (ZeltoCategory* category = categoryForID(identifier))
                category->_addTask(*raw);
        }
    } else if (m_uncategorizedTasks) {
        addTaskToCategory(raw, m_uncategorizedTasks);
    }
    for (quint64 identifier : raw->users()) {
        if (ZeltoUser* user = userForID(identifier))
            user->_addTask(*raw);
    }
    const QStringList names = raw->tags();
    // Cleared first because tagTaskWithTag appends each name to the task again, besides creating
    // missing tag records. Without this the names would be listed twice.
    raw->setTags({});
    for (const QString& name : names)
        tagTaskWithTag(raw, name);
    return raw;
}

// Takes the task out of the lists of its categories, users and tags, and deletes tags left without
// tasks. The returned task keeps its own lists, and its comment records stay in the document.
std::unique_ptr<ZeltoTask> ZeltoDocument::removeTask(ZeltoTask* task)
{
    if (!holds(m_taskArray, task))
        return nullptr;
    for (quint64 identifier : task->categories()) {
        if (ZeltoCategory* category = categoryForID(identifier))
            category->_removeTask(*task);
    }
    for (quint64 identifier : task->users()) {
        if (ZeltoUser* user = userForID(identifier))
            user->_removeTask(*task);
    }
    const QStringList names = task->tags();
    removeTaskFromTags(*task, QSet<QString>(names.begin(), names.end()));
    unindex(m_tasksByID, task->ID(), task);
    return take(m_taskArray, task);
}

ZeltoUser* ZeltoDocument::addUser(std::unique_ptr<ZeltoUser> user)
{
    if (!user)
        return nullptr;
    ZeltoUser* raw = append(m_userArray, std::move(user));
    m_usersByID.insert(raw->ID(), raw);
    m_userByMail.insert(raw->email(), raw);
    return raw;
}

std::unique_ptr<ZeltoUser> ZeltoDocument::removeUser(ZeltoUser* user)
{
    if (!holds(m_userArray, user))
        return nullptr;
    // Only the tasks' side is changed; the returned user still lists its tasks.
    for (quint64 identifier : user->tasks()) {
        if (ZeltoTask* task = taskForID(identifier))
            task->_removeFromUser(*user);
    }
    unindex(m_usersByID, user->ID(), user);
    unindex(m_userByMail, user->email(), user);
    return take(m_userArray, user);
}

void ZeltoDocument::updateUserWithEmail(ZeltoUser* user, const QString& email)
{
    if (!user)
        return;
    // Has to come before setEmail, since the old address is the key of the entry to drop.
    m_userByMail.remove(user->email());
    user->setEmail(email);
    m_userByMail.insert(email, user);
}

ZeltoTag* ZeltoDocument::addTag(std::unique_ptr<ZeltoTag> tag)
{
    if (!tag)
        return nullptr;
    ZeltoTag* raw = append(m_tagArray, std::move(tag));
    m_tagByName.insert(raw->name(), raw);
    return raw;
}

std::unique_ptr<ZeltoTag> ZeltoDocument::removeTag(ZeltoTag* tag)
{
    if (!holds(m_tagArray, tag))
        return nullptr;
    // Takes the name off each task that carries the tag, so no task names a tag without a record.
    for (quint64 identifier : tag->tasks()) {
        if (ZeltoTask* task = taskForID(identifier)) {
            QStringList names = task->tags();
            names.removeAll(tag->name());
            task->setTags(names);
        }
    }
    unindex(m_tagByName, tag->name(), tag);
    return take(m_tagArray, tag);
}

void ZeltoDocument::addTaskToCategory(ZeltoTask* task, ZeltoCategory* category)
{
    if (!task || !category)
        return;
    // Read before the lists change, because the new category makes the size 2. A task only in
    // uncategorized 5 that joins 9 is briefly in both, then leaves 5. As 9 remains, that removal
    // does not put it back.
    const bool onlyUncategorized = m_uncategorizedTasks && task->categories().size() == 1 &&
                                   task->categories().front() == m_uncategorizedTasks->ID();
    category->_addTask(*task);
    task->_addToCategory(*category);
    if (onlyUncategorized)
        removeTaskFromCategory(task, m_uncategorizedTasks);
}

void ZeltoDocument::removeTaskFromCategory(ZeltoTask* task, ZeltoCategory* category)
{
    if (!task || !category)
        return;
    category->_removeTask(*task);
    task->_removeFromCategory(*category);
    // The call back into addTaskToCategory ends there: the list is empty, so its test for a sole
    // uncategorized category fails. Removing a task from the uncategorized category when it has no
    // other one therefore puts it back, at the end of that category's list.
    if (task->categories().isEmpty() && m_uncategorizedTasks)
        addTaskToCategory(task, m_uncategorizedTasks);
}

void ZeltoDocument::assignTaskToUser(ZeltoTask* task, ZeltoUser* user)
{
    if (!task || !user)
        return;
    // There is no test here for a member already assigned; TaskRelationMerge checks membership
    // before it calls.
    user->_addTask(*task);
    task->_addToUser(*user);
}

void ZeltoDocument::unassignedTaskFromUser(ZeltoTask* task, ZeltoUser* user)
{
    if (!task || !user)
        return;
    user->_removeTask(*task);
    task->_removeFromUser(*user);
}

void ZeltoDocument::tagTaskWithTag(ZeltoTask* task, const QString& name)
{
    if (!task)
        return;
    ZeltoTag* tag = tagByName(name);
    // A tag record comes into being with the first task that uses its name, and untagging deletes
    // it with the last.
    if (!tag)
        tag = addTag(std::make_unique<ZeltoTag>(name));
    tag->_addTask(*task);
    task->_appendTag(name);
}

void ZeltoDocument::untagTaskForTag(ZeltoTask* task, const QString& name)
{
    ZeltoTag* tag = tagByName(name);
    if (!task || !tag)
        return;
    QStringList names = task->tags();
    names.removeAll(name);
    task->setTags(names);
    tag->_removeTask(*task);
    // Comes last, because removeTag gives up ownership and the ignored result destroys the tag.
    if (tag->tasks().isEmpty())
        removeTag(tag);
}

// Same outcome as untagTaskForTag per name, but with one pass over the task's names. For a task
// tagged a, b, c and the names b and x, where x has no record, known holds b and the task keeps a
// and c.
void ZeltoDocument::untagTaskForTags(ZeltoTask* task, const QStringList& names)
{
    if (!task)
        return;
    // As untagTaskForTag: a name without a tag record stays on the task.
    QSet<QString> known;
    for (const QString& name : names) {
        if (m_tagByName.contains(name))
            known.insert(name);
    }
    if (known.isEmpty())
        return;
    QStringList kept;
    for (const QString& name : task->tags()) {
        if (!known.contains(name))
            kept.append(name);
    }
    task->setTags(kept);
    removeTaskFromTags(*task, known);
}

// Changes only the tags' side; the caller deals with the task's own name list. Emptied tags are
// collected first so that the array is swept once, however many there are.
void ZeltoDocument::removeTaskFromTags(const ZeltoTask& task, const QSet<QString>& names)
{
    QSet<const ZeltoTag*> emptied;
    for (const QString& name : names) {
        ZeltoTag* tag = tagByName(name);
        if (!tag)
            continue;
        tag->_removeTask(task);
        if (tag->tasks().isEmpty()) {
            emptied.insert(tag);
            m_tagByName.remove(name);
        }
    }
    if (emptied.isEmpty())
        return;
    // Drops entries that name an emptied tag under another key as well, before the erase below
    // destroys the records.
    m_tagByName.removeIf([&emptied](const auto& entry) { return emptied.contains(entry.value()); });
    std::erase_if(m_tagArray, [&emptied](const std::unique_ptr<ZeltoTag>& tag) {
        return emptied.contains(tag.get());
    });
}

// Stores and indexes the comment; its task is not told.
ZeltoTaskComment* ZeltoDocument::appendComment(std::unique_ptr<ZeltoTaskComment> comment)
{
    if (!comment)
        return nullptr;
    ZeltoTaskComment* raw = append(m_commentsArray, std::move(comment));
    m_commentsByID.insert(raw->ID(), raw);
    return raw;
}

ZeltoTaskComment* ZeltoDocument::commentTaskWithComment(ZeltoTask* task,
                                                        std::unique_ptr<ZeltoTaskComment> comment)
{
    if (!task || !comment)
        return nullptr;
    // The comment takes its task from the argument, replacing whatever task identifier it came
    // with.
    comment->setTaskID(task->ID());
    ZeltoTaskComment* raw = appendComment(std::move(comment));
    task->_addComment(*raw);
    return raw;
}
