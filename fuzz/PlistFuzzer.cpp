// Feeds hostile bytes to the property list decoder and every reader of its dictionaries.
// Besides crashes and sanitizer reports it stops (abort) on broken round trips: bytes the
// decoder accepts must encode back to bytes that decode to the same values, and each record
// must read its own dictionary form back unchanged.

#include "PropertyListCoder.h"
#include "User.h"
#include "ZeltoCategory.h"
#include "ZeltoDocument.h"
#include "ZeltoTag.h"
#include "ZeltoTask.h"
#include "ZeltoTaskComment.h"
#include "ZeltoUser.h"

#include "StrictVariant.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

using StrictVariant::sameMap;

namespace {

// Aborting makes libFuzzer keep the input as a crash; the message says which check broke.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "plist_fuzzer: %s\n", what);
    std::abort();
}

// Reading a record's own form back must give that form again, or some key is written under
// another name or kind than it is read with.
template <typename Record> void checkRecord(const QVariantMap& dictionary, const char* what)
{
    const QVariantMap form = Record::initFromDictionnary(dictionary)->toDictionnary();
    if (!sameMap(Record::initFromDictionnary(form)->toDictionnary(), form))
        fail(what);
}

void checkRecords(const QVariantMap& dictionary)
{
    checkRecord<ZeltoTask>(dictionary, "task form does not read back");
    checkRecord<ZeltoCategory>(dictionary, "category form does not read back");
    checkRecord<ZeltoUser>(dictionary, "member form does not read back");
    checkRecord<ZeltoTag>(dictionary, "tag form does not read back");
    checkRecord<ZeltoTaskComment>(dictionary, "comment form does not read back");
}

// Every dictionary at any depth, arrays included, is tried as each kind of record.
void visitDictionaries(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap& map = *static_cast<const QVariantMap*>(value.constData());
        checkRecords(map);
        for (const QVariant& entry : map)
            visitDictionaries(entry);
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& entry : *static_cast<const QVariantList*>(value.constData()))
            visitDictionaries(entry);
    }
}

void checkAccount(const QVariantMap& dictionary)
{
    const User user = User::initFromDictionnary(dictionary);
    const User again = User::initFromDictionnary(user.toDictionnaryWithPassword(true));
    // The comment-read marks are a hash, whose order the form does not keep, so the fields
    // are compared rather than the forms.
    if (again.name() != user.name() || again.email() != user.email() ||
        again.password() != user.password() || !sameMap(again.rights(), user.rights()) ||
        !sameMap(again.attributes(), user.attributes()) ||
        !sameMap(again.settings(), user.settings()) || again.commentFlags() != user.commentFlags())
        fail("account form does not read back");
    // The rights read numbers of any kind; run them on whatever the input holds.
    const bool rights[] = {
        user.isAdmin(),         user.canCreateCategory(), user.canDeleteCategory(),
        user.canEditCategory(), user.canAddTask(),        user.canDeleteTask(),
        user.canAssignTask(),   user.canSeeOtherMember(), user.canEditAllTask()};
    (void)rights;
}

// Each index must point only at a record still held, under that record's own key. Looking
// up and reading through every identifier that any record names lets the address sanitizer
// catch a pointer that a removal left behind.
void probeTask(const ZeltoDocument& document, quint64 identifier)
{
    if (const ZeltoTask* task = document.taskForID(identifier); task && task->ID() != identifier)
        fail("task index points at another task");
}

void probeCategory(const ZeltoDocument& document, quint64 identifier)
{
    const ZeltoCategory* category = document.categoryForID(identifier);
    if (category && category->ID() != identifier)
        fail("category index points at another category");
}

void probeUser(const ZeltoDocument& document, quint64 identifier)
{
    if (const ZeltoUser* user = document.userForID(identifier); user && user->ID() != identifier)
        fail("member index points at another member");
}

void probeTag(const ZeltoDocument& document, const QString& name)
{
    if (const ZeltoTag* tag = document.tagByName(name); tag && tag->name() != name)
        fail("tag index points at another tag");
}

void checkIndexes(const ZeltoDocument& document)
{
    const ZeltoCategory* uncategorized = document.uncategorizedTasks();
    if (!uncategorized)
        fail("document has no uncategorized category");
    bool held = false;
    for (const auto& category : document.categories()) {
        held = held || category.get() == uncategorized;
        probeCategory(document, category->ID());
        for (quint64 identifier : category->tasks())
            probeTask(document, identifier);
    }
    if (!held)
        fail("uncategorized category is not among the categories");
    for (const auto& task : document.tasks()) {
        probeTask(document, task->ID());
        for (quint64 identifier : task->categories())
            probeCategory(document, identifier);
        for (quint64 identifier : task->users())
            probeUser(document, identifier);
        for (const QString& name : task->tags())
            probeTag(document, name);
    }
    for (const auto& user : document.users()) {
        probeUser(document, user->ID());
        if (const ZeltoUser* byMail = document.userForEmail(user->email());
            byMail && byMail->email() != user->email())
            fail("e-mail index points at another member");
        for (quint64 identifier : user->tasks())
            probeTask(document, identifier);
    }
    for (const auto& tag : document.tags()) {
        probeTag(document, tag->name());
        for (quint64 identifier : tag->tasks())
            probeTask(document, identifier);
    }
    for (const auto& comment : document.commentsArray()) {
        const ZeltoTaskComment* byID = document.commentForID(comment->ID());
        if (byID && byID->ID() != comment->ID())
            fail("comment index points at another comment");
        probeTask(document, comment->taskID());
        probeUser(document, comment->userID());
    }
}

// Runs the relation operations on hostile data: records that name missing, duplicate or
// self-contradicting partners.
void exerciseRelations(ZeltoDocument& document)
{
    // A few tasks reach every branch; more would only slow the fuzzer down.
    std::vector<ZeltoTask*> picked;
    for (const auto& task : document.tasks()) {
        if (picked.size() == 3)
            break;
        picked.push_back(task.get());
    }
    // Removed records are kept alive until the end, so that an index still pointing at one
    // is told apart from one pointing at a new record at the same address.
    std::vector<std::unique_ptr<ZeltoTask>> removedTasks;
    const QString added = QStringLiteral("fuzz");
    QStringList touchedTags{added};
    for (std::size_t i = 0; i < picked.size(); ++i) {
        ZeltoTask* task = picked[i];
        // Its own first tag when it has one, else the one just added.
        const QString removed = task->tags().isEmpty() ? added : task->tags().front();
        touchedTags.append(removed);
        document.tagTaskWithTag(task, added);
        document.untagTaskForTag(task, removed);
        // Every other task is replaced by its copy, which shares its identifier.
        if (i % 2 == 0)
            document.addTask(task->copy());
        removedTasks.push_back(document.removeTask(task));
        if (!removedTasks.back())
            fail("a held task was not removed");
    }
    ZeltoCategory* victim = nullptr;
    for (const auto& category : document.categories()) {
        if (category.get() != document.uncategorizedTasks()) {
            victim = category.get();
            break;
        }
    }
    std::unique_ptr<ZeltoCategory> removedCategory;
    if (victim) {
        removedCategory = document.removeCategory(victim);
        if (!removedCategory)
            fail("a held category was not removed");
    }
    checkIndexes(document);
    for (const auto& task : removedTasks) {
        if (document.taskForID(task->ID()) == task.get())
            fail("task index keeps a removed task");
    }
    if (removedCategory && document.categoryForID(removedCategory->ID()) == removedCategory.get())
        fail("category index keeps a removed category");
    for (const QString& name : touchedTags)
        probeTag(document, name);
    (void)document.toDictionnary();
}

void checkDocument(const QVariantMap& dictionary, bool encodable)
{
    const std::unique_ptr<ZeltoDocument> document = ZeltoDocument::initFromDictionnary(dictionary);
    checkIndexes(*document);
    const QVariantMap form = document->toDictionnary();
    // Every value of the form comes from the input or is made by the document, so if the
    // input could be encoded the form can be too.
    if (encodable) {
        const std::optional<QByteArray> bytes = PropertyListCoder::serializeToXMLData(form);
        if (!bytes)
            fail("document form does not encode");
        const std::optional<QVariantMap> decoded =
            PropertyListCoder::dictionnaryFromXMLData(*bytes);
        if (!decoded)
            fail("encoded document form does not decode");
        if (!sameMap(ZeltoDocument::initFromDictionnary(*decoded)->toDictionnary(), form))
            fail("document form does not read back");
    }
    exerciseRelations(*document);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A fixed clock makes fresh identifiers, and so every run, repeatable.
    ZeltoDocument::setObjectIDClock([] { return qint64(1'800'000'000); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZeltoDocument::resetObjectIDCounter(0);
    // No copy, so that a read past the end of the input is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariantMap> first = PropertyListCoder::dictionnaryFromXMLData(bytes);
    if (!first)
        return 0;

    // Encoding may refuse only text XML cannot hold; whatever it writes must read back equal.
    const std::optional<QByteArray> encoded = PropertyListCoder::serializeToXMLData(*first);
    if (encoded) {
        const std::optional<QVariantMap> second =
            PropertyListCoder::dictionnaryFromXMLData(*encoded);
        if (!second)
            fail("encoded property list does not decode");
        if (!sameMap(*first, *second))
            fail("round trip changed the dictionary");
    }

    checkDocument(*first, encoded.has_value());

    checkAccount(*first);
    for (const QVariant& entry : *first) {
        if (entry.typeId() == QMetaType::QVariantMap) {
            checkAccount(*static_cast<const QVariantMap*>(entry.constData()));
        } else if (entry.typeId() == QMetaType::QVariantList) {
            for (const QVariant& item : *static_cast<const QVariantList*>(entry.constData())) {
                if (item.typeId() == QMetaType::QVariantMap)
                    checkAccount(*static_cast<const QVariantMap*>(item.constData()));
            }
        }
    }

    visitDictionaries(QVariant(*first));
    return 0;
}
