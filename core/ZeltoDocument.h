#pragma once

#include "ZeltoCategory.h"
#include "ZeltoTag.h"
#include "ZeltoTask.h"
#include "ZeltoTaskComment.h"
#include "ZeltoUser.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

// The whole shared task list and the only place where relations change, always on both
// sides. Server and clients run the same operations in the same order on equal copies, so
// the exact rules here (what is skipped, what is duplicated, when a task moves into or out of
// the uncategorized category) are the contract that keeps every copy equal.
//
// The document owns its records; the pointers it hands out stay valid until the record is
// removed (a tag also goes when its last task is untagged or removed). Records in a document
// should change their identifier, name or e-mail only through the document
// (updateUserWithEmail), or lookups under the new key miss them. The link operations do nothing
// when given none for a record (a lookup that found nothing). The record lists are the live
// ones: iterate over a copy when the loop changes the document. Main thread only.
class ZeltoDocument
{
public:
    template <typename T> using Records = std::vector<std::unique_ptr<T>>;

    // An empty document with a fresh uncategorized category titled "None", its only category.
    ZeltoDocument();

    // Reads the dictionary form as stored: no link is made or checked and no identifier is
    // made, except that a form naming no known uncategorized category gets a fresh one,
    // appended to the categories. A category, task, member or comment with identifier 0 or
    // with the identifier of one read before, and a tag with the name of one read before, is
    // skipped: the system never writes one, and nothing could find it.
    static std::unique_ptr<ZeltoDocument> initFromDictionnary(const QVariantMap& dictionary);
    QVariantMap toDictionnary() const;
    // The same with each task's form made by `taskForm` (a coding kept from before, say).
    using TaskForm = std::function<QVariant(const ZeltoTask& task)>;
    QVariantMap toDictionnary(const TaskForm& taskForm) const;
    // The same with every array of records given as a value (each record coded already).
    struct RecordArrays
    {
        QVariant categories;
        QVariant tasks;
        QVariant users;
        QVariant tags;
        QVariant comments;
    };
    QVariantMap toDictionnaryWith(const RecordArrays& arrays) const;

    // High 32 bits: a process-wide counter starting at 0; low 32 bits: the clock's seconds.
    static quint64 generateNewObjectID();
    using ObjectIDClock = std::function<qint64()>; // seconds since 1970
    // For tests; an empty clock restores the system clock.
    static void setObjectIDClock(ObjectIDClock clock);
    static void resetObjectIDCounter(quint32 next = 0);
    // Moves the counter past those of every identifier the document holds, so that a program
    // started again within the second its predecessor made identifiers in cannot make one of
    // them again. Never moves the counter back.
    void reserveObjectIDsInUse() const;

    const Records<ZeltoCategory>& categories() const { return m_categoryArray; }
    const Records<ZeltoTask>& tasks() const { return m_taskArray; }
    const Records<ZeltoUser>& users() const { return m_userArray; }
    const Records<ZeltoTag>& tags() const { return m_tagArray; }
    const Records<ZeltoTaskComment>& commentsArray() const { return m_commentsArray; }
    // None only for a document whose form named no category (never after reading, see above).
    ZeltoCategory* uncategorizedTasks() const { return m_uncategorizedTasks; }

    ZeltoCategory* categoryForID(quint64 identifier) const;
    ZeltoTask* taskForID(quint64 identifier) const;
    ZeltoUser* userForID(quint64 identifier) const;
    ZeltoTaskComment* commentForID(quint64 identifier) const;
    ZeltoUser* userForEmail(const QString& email) const;
    ZeltoTag* tagByName(const QString& name) const;

    ZeltoCategory* addCategory(std::unique_ptr<ZeltoCategory> category);
    // Hands the removed category back; none when given the uncategorized category, which
    // is never removed, or a category this document does not hold.
    std::unique_ptr<ZeltoCategory> removeCategory(ZeltoCategory* category);

    ZeltoTask* _addTask(std::unique_ptr<ZeltoTask> task);
    ZeltoTask* addTask(std::unique_ptr<ZeltoTask> task);
    // The removed task keeps its own lists; its comments stay in the document.
    std::unique_ptr<ZeltoTask> removeTask(ZeltoTask* task);

    ZeltoUser* addUser(std::unique_ptr<ZeltoUser> user);
    std::unique_ptr<ZeltoUser> removeUser(ZeltoUser* user);
    void updateUserWithEmail(ZeltoUser* user, const QString& email);

    ZeltoTag* addTag(std::unique_ptr<ZeltoTag> tag);
    std::unique_ptr<ZeltoTag> removeTag(ZeltoTag* tag);

    void addTaskToCategory(ZeltoTask* task, ZeltoCategory* category);
    void removeTaskFromCategory(ZeltoTask* task, ZeltoCategory* category);
    void assignTaskToUser(ZeltoTask* task, ZeltoUser* user);
    void unassignedTaskFromUser(ZeltoTask* task, ZeltoUser* user);
    void tagTaskWithTag(ZeltoTask* task, const QString& name);
    void untagTaskForTag(ZeltoTask* task, const QString& name);
    // untagTaskForTag for each name, in time linear in the names and the document's tags.
    void untagTaskForTags(ZeltoTask* task, const QStringList& names);
    ZeltoTaskComment* commentTaskWithComment(ZeltoTask* task,
                                             std::unique_ptr<ZeltoTaskComment> comment);

    ZeltoDocument(const ZeltoDocument&) = delete;
    ZeltoDocument& operator=(const ZeltoDocument&) = delete;

private:
    struct Empty
    {
    };
    explicit ZeltoDocument(Empty) {}

    void makeUncategorizedCategory();
    ZeltoTaskComment* appendComment(std::unique_ptr<ZeltoTaskComment> comment);
    // Takes the task out of each named tag and removes the tags left without a task, in one
    // pass over the tag list.
    void removeTaskFromTags(const ZeltoTask& task, const QSet<QString>& names);

    Records<ZeltoCategory> m_categoryArray;
    QHash<quint64, ZeltoCategory*> m_categoriesByID;
    Records<ZeltoTask> m_taskArray;
    QHash<quint64, ZeltoTask*> m_tasksByID;
    Records<ZeltoUser> m_userArray;
    QHash<quint64, ZeltoUser*> m_usersByID;
    QHash<QString, ZeltoUser*> m_userByMail;
    Records<ZeltoTag> m_tagArray;
    QHash<QString, ZeltoTag*> m_tagByName;
    Records<ZeltoTaskComment> m_commentsArray;
    QHash<quint64, ZeltoTaskComment*> m_commentsByID;
    ZeltoCategory* m_uncategorizedTasks = nullptr;
};
