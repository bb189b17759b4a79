/*
 * Checks how an edited copy of a task is merged into the stored one. The table-driven test covers
 * the done state, the date and the stamps: each case alters the stored task, the copy or both, and
 * names the outcome flags and completion stamps expected. The two tests after it cover what links
 * a task to the rest of its document: categories, members, tags and files, and the order of the
 * uncategorized list. Updates are built by turning the stored task into a dictionary and back, so
 * they differ from it only where a test says so.
 */
#include "TaskUpdateMerge.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "TaskRelationMerge.h"
#include "ZeltoDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Three distinct instants, so a stamp shows where it came from: kMonday is the task's due date,
// kNow the time handed to the merge, and kEarlier a completion made before it.
const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC);
const QDateTime kEarlier(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
constexpr quint64 kSender = 77;

// One row of the table. The flags default to false and the stamps to none, so a row that omits the
// trailing fields expects just that.
struct MergeCase
{
    const char* name;
    std::function<void(ZeltoTask& stored, ZeltoTask& updated)> change;
    bool completedNow = false;
    bool reopened = false;
    bool rescheduled = false;
    // The completion stamps after the merge: none, the ones made now, or the earlier ones.
    enum class Completion
    {
        None,
        Now,
        // Kept means the stamps markDone() wrote, kEarlier and user 5, survive the merge.
        Kept
    } completion = Completion::None;
};

class TaskUpdateMergeTest : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(TaskUpdateMergeTest, DecidesAndStamps)
{
    const MergeCase& test = GetParam();
    ZeltoDocument document;
    ZeltoTask* stored = document.addTask(std::make_unique<ZeltoTask>(1));
    stored->setDate(kMonday);
    // Set before the copy is taken and cleared from the copy below, so only a merge that leaves
    // the stored attributes in place can pass the check on it.
    stored->attributes().insert(kZeltoTaskEditedAttribute, true);
    std::unique_ptr<ZeltoTask> updated = ZeltoTask::initFromDictionnary(stored->toDictionnary());
    updated->attributes().clear();
    // A completion stamp by user 999, neither the sender 77 nor the earlier user 5. If the merge
    // copied it, the None, Now and Kept checks would all fail on it.
    updated->attributes().insert(kZeltoTaskCompletedUserAttribute, quint64(999));
    // The copy already exists here, so a change to the stored task does not reach it. A case that
    // needs both sides done has to set both.
    test.change(*stored, *updated);

    const TaskUpdateOutcome outcome =
        TaskUpdateMerge::merge(document, *stored, *updated, kSender, kNow);
    EXPECT_EQ(outcome.completedNow, test.completedNow);
    EXPECT_EQ(outcome.reopened, test.reopened);
    EXPECT_EQ(outcome.rescheduled, test.rescheduled);

    const QVariantMap& attributes = stored->attributes();
    // The modification stamp is expected in every case, even when no outcome flag is set.
    EXPECT_EQ(attributes.value(kZeltoTaskModificationDateAttribute).toDateTime(), kNow);
    EXPECT_EQ(DictionaryValues::toUInt64(attributes.value(kZeltoTaskModificationUserAttribute)),
              kSender);
    // The attributes sent are ignored: the lock stays, the foreign stamp does not come in.
    EXPECT_TRUE(attributes.value(kZeltoTaskEditedAttribute).toBool());
    // Both stamps are checked together, since a date without its user, or the reverse, would be a
    // half-made completion.
    switch (test.completion) {
    case MergeCase::Completion::None:
        EXPECT_FALSE(attributes.contains(kZeltoTaskCompletedDateAttribute));
        EXPECT_FALSE(attributes.contains(kZeltoTaskCompletedUserAttribute));
        break;
    case MergeCase::Completion::Now:
        EXPECT_EQ(attributes.value(kZeltoTaskCompletedDateAttribute).toDateTime(), kNow);
        EXPECT_EQ(DictionaryValues::toUInt64(attributes.value(kZeltoTaskCompletedUserAttribute)),
                  kSender);
        break;
    case MergeCase::Completion::Kept:
        EXPECT_EQ(attributes.value(kZeltoTaskCompletedDateAttribute).toDateTime(), kEarlier);
        EXPECT_EQ(DictionaryValues::toUInt64(attributes.value(kZeltoTaskCompletedUserAttribute)),
                  quint64(5));
        break;
    }
    // The values come from the update.
    EXPECT_EQ(stored->title(), updated->title());
    EXPECT_EQ(stored->description(), updated->description());
    // QDateTime compares instants, so this also holds when the two dates are written in different
    // zones.
    EXPECT_EQ(stored->date(), updated->date());
    EXPECT_EQ(stored->done(), updated->done());
    EXPECT_EQ(stored->noDueDate(), updated->noDueDate());
}

// Puts a task in the state of one completed earlier by user 5, so that a merge at kNow by user 77
// can be told apart from it.
void markDone(ZeltoTask& task)
{
    task.setDone(true);
    task.attributes().insert(kZeltoTaskCompletedDateAttribute, kEarlier);
    task.attributes().insert(kZeltoTaskCompletedUserAttribute, quint64(5));
}

// The merge must report transitions, not values: done to done is no completion, and 09:00 UTC
// resent as 10:00 at +01:00 is the same instant, so no rescheduling. Switching to no due date does
// count as rescheduling although the date itself is unchanged.
INSTANTIATE_TEST_SUITE_P(
    Merges, TaskUpdateMergeTest,
    ::testing::Values(
        MergeCase{"Done", [](ZeltoTask&, ZeltoTask& n) { n.setDone(true); }, true, false, false,
                  MergeCase::Completion::Now},
        MergeCase{"Reopened",
                  [](ZeltoTask& o, ZeltoTask& n) {
                      markDone(o);
                      n.setDone(false);
                  },
                  false, true, false, MergeCase::Completion::None},
        MergeCase{"KeptDone",
                  [](ZeltoTask& o, ZeltoTask& n) {
                      markDone(o);
                      n.setDone(true);
                      // A changed title makes this a real edit of a finished task, which still
                      // must not renew its completion.
                      n.setTitle(QStringLiteral("Still done"));
                  },
                  false, false, false, MergeCase::Completion::Kept},
        MergeCase{"RescheduledByDate",
                  [](ZeltoTask&, ZeltoTask& n) { n.setDate(kMonday.addDays(1)); }, false, false,
                  true},
        MergeCase{"RescheduledByNoDueDate", [](ZeltoTask&, ZeltoTask& n) { n.setNoDueDate(true); },
                  false, false, true},
        MergeCase{"SameInstantInAnotherZone",
                  [](ZeltoTask&, ZeltoTask& n) { n.setDate(kMonday.toOffsetFromUtc(3600)); }, false,
                  false, false},
        MergeCase{"DescriptionOnly",
                  [](ZeltoTask&, ZeltoTask& n) { n.setDescription(QStringLiteral("More")); }, false,
                  false, false}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

// Replaces each kind of relation at once and checks the task's own list, the lists of the
// categories and users it points to, and the changes the outcome reports.
TEST(TaskUpdateMerge, RelationsChangeRemovalsFirstOnBothSides)
{
    ZeltoDocument document;
    ZeltoCategory* home = document.addCategory(std::make_unique<ZeltoCategory>(10));
    ZeltoCategory* work = document.addCategory(std::make_unique<ZeltoCategory>(11));
    ZeltoUser* ann = document.addUser(std::make_unique<ZeltoUser>(20));
    ZeltoUser* bob = document.addUser(std::make_unique<ZeltoUser>(21));
    ZeltoTask* stored = document.addTask(std::make_unique<ZeltoTask>(1));
    document.addTaskToCategory(stored, home);
    document.assignTaskToUser(stored, ann);
    document.tagTaskWithTag(stored, QStringLiteral("x"));
    // Tag y and file 2_b.txt are in both the old and the new lists, so each list has one entry to
    // drop, one to keep and one to add.
    document.tagTaskWithTag(stored, QStringLiteral("y"));
    stored->addDocumentFile(QStringLiteral("1_a.txt"));
    stored->addDocumentFile(QStringLiteral("2_b.txt"));

    std::unique_ptr<ZeltoTask> updated = ZeltoTask::initFromDictionnary(stored->toDictionnary());
    QVariantMap form = stored->toDictionnary();
    form.insert(QStringLiteral("categories"), QVariantList{quint64(11)});
    // User 20 is dropped, 21 is added, and 99 exists nowhere in the document.
    form.insert(QStringLiteral("users"), QVariantList{quint64(21), quint64(99)});
    form.insert(QStringLiteral("tags"), QVariantList{QStringLiteral("y"), QStringLiteral("z")});
    form.insert(QStringLiteral("documentsFile"),
                QVariantList{QStringLiteral("2_b.txt"), QStringLiteral("3_c.txt")});
    updated = ZeltoTask::initFromDictionnary(form);

    const TaskUpdateOutcome outcome =
        TaskUpdateMerge::merge(document, *stored, *updated, kSender, kNow);
    EXPECT_EQ(stored->categories(), QList<quint64>{11});
    EXPECT_TRUE(home->tasks().isEmpty());
    EXPECT_EQ(work->tasks(), QList<quint64>{1});
    // Going from category 10 to 11 must not leave the task behind in the uncategorized one.
    EXPECT_TRUE(document.uncategorizedTasks()->tasks().isEmpty());
    EXPECT_EQ(stored->users(), QList<quint64>{21});
    EXPECT_TRUE(ann->tasks().isEmpty());
    EXPECT_EQ(bob->tasks(), QList<quint64>{1});
    EXPECT_EQ(outcome.removedMembers, QList<quint64>{20});
    // A member the document does not know is not added, so no mail goes to nobody.
    EXPECT_EQ(outcome.addedMembers, QList<quint64>{21});
    EXPECT_EQ(stored->tags(), (QStringList{QStringLiteral("y"), QStringLiteral("z")}));
    // This task was the only one tagged x, so the tag itself leaves the document too.
    EXPECT_FALSE(document.tagByName(QStringLiteral("x")));
    EXPECT_EQ(outcome.droppedDocuments, QStringList{QStringLiteral("1_a.txt")});
    EXPECT_EQ(stored->documentsFile(),
              (QStringList{QStringLiteral("2_b.txt"), QStringLiteral("3_c.txt")}));

    // Out of its only category, the task lands in the uncategorized one; and back out.
    form = stored->toDictionnary();
    // Only the categories differ from the stored state. The same form is reused below with
    // category 10, so that merge also changes nothing else.
    form.insert(QStringLiteral("categories"), QVariantList());
    TaskUpdateMerge::merge(document, *stored, *ZeltoTask::initFromDictionnary(form), kSender, kNow);
    EXPECT_EQ(stored->categories(), QList<quint64>{document.uncategorizedTasks()->ID()});
    form.insert(QStringLiteral("categories"), QVariantList{quint64(10)});
    TaskUpdateMerge::merge(document, *stored, *ZeltoTask::initFromDictionnary(form), kSender, kNow);
    EXPECT_EQ(stored->categories(), QList<quint64>{10});
    EXPECT_TRUE(document.uncategorizedTasks()->tasks().isEmpty());
}

TEST(TaskUpdateMerge, AnUncategorizedTaskLeftWithoutACategoryKeepsItsPlaceOnEveryCopy)
{
    // The server merges what the sender proposed; a client merges the server's echo. Both must
    // leave the uncategorized category's list in the same order.
    const auto serverCopy = [] {
        auto document = std::make_unique<ZeltoDocument>();
        // Tasks added without a category join the uncategorized one in the order they are added,
        // here 1, 2, 3.
        for (quint64 id : {1, 2, 3})
            document->addTask(std::make_unique<ZeltoTask>(id));
        return document;
    };
    // An empty list and a list with just the unknown category 99 both leave the task without a
    // usable category.
    for (const QVariantList& proposed : {QVariantList{}, QVariantList{quint64(99)}}) {
        const std::unique_ptr<ZeltoDocument> server = serverCopy();
        const std::unique_ptr<ZeltoDocument> client =
            ZeltoDocument::initFromDictionnary(server->toDictionnary());
        // Task 1 is the one updated because it is first: removing it and adding it again would
        // give 2, 3, 1, while an untouched list stays 1, 2, 3.
        const QList<quint64> before = server->uncategorizedTasks()->tasks();
        ASSERT_EQ(before, (QList<quint64>{1, 2, 3}));

        QVariantMap form = server->taskForID(1)->toDictionnary();
        form.insert(QStringLiteral("categories"), proposed);
        TaskUpdateMerge::merge(*server, *server->taskForID(1),
                               *ZeltoTask::initFromDictionnary(form), kSender, kNow);
        // Taken after the server's merge, so it carries the uncategorized category's ID instead of
        // the proposed list. The client must see that as no change.
        const QVariantMap echo = server->taskForID(1)->toDictionnary();
        TaskRelationMerge::mergeRelations(*client, *client->taskForID(1),
                                          *ZeltoTask::initFromDictionnary(echo));

        EXPECT_EQ(server->uncategorizedTasks()->tasks(), before) << proposed.size();
        EXPECT_EQ(client->uncategorizedTasks()->tasks(), before) << proposed.size();
        EXPECT_EQ(server->taskForID(1)->categories(),
                  QList<quint64>{server->uncategorizedTasks()->ID()});
    }
}

} // namespace
