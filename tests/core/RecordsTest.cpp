/*
 * Checks how tasks, categories, tags, users and comments are read from and written to variant
 * maps, and how the identifier lists that link them change. The usual path is a literal map passed
 * to initFromDictionnary, a look at the fields or an edit, and a comparison of toDictionnary with
 * the expected map. Links are stored as numbers, so adding one record to another leaves just its
 * ID in the list. The record kinds differ in how they treat duplicates, zero identifiers and
 * missing values, and the tests hold these differences in place.
 */
#include "ProtocolConstants.h"
#include "ZeltoCategory.h"
#include "ZeltoTag.h"
#include "ZeltoTask.h"
#include "ZeltoTaskComment.h"
#include "ZeltoUser.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Zeros stand both between and after real identifiers, so a reader that drops them yields 5, 7 and
// one that keeps them yields 5, 0, 7, 0.
const QVariantList kWithZeros{qint64(5), qint64(0), qint64(7), qint64(0)};

// Wraps the expected numbers in a call, because a bare braced list cannot be passed to the
// EXPECT_EQ macro.
QList<quint64> ids(std::initializer_list<quint64> list)
{
    return QList<quint64>(list);
}
} // namespace

TEST(ZeltoTask, FreshTaskIsDueTodayWithoutTime)
{
    const ZeltoTask task(9);
    EXPECT_EQ(task.title(), QStringLiteral("New Task"));
    EXPECT_EQ(task.description(), QStringLiteral("New task description..."));
    // The date holds the first moment of the local day. The noDueTime flag below tells that this
    // time of day is not a chosen one.
    EXPECT_EQ(task.date(), QDate::currentDate().startOfDay());
    EXPECT_FALSE(task.noDueDate());
    EXPECT_TRUE(task.noDueTime());
    EXPECT_EQ(task.ID(), 9u);
    EXPECT_EQ(ZeltoTask().ID(), 0u);
}

TEST(ZeltoTask, EmptyFormReadsEmptyValuesNotFreshOnes)
{
    // Reading an empty map does not leave the constructor's values in place: the title becomes
    // null and not "New Task", and the date becomes invalid.
    const auto task = ZeltoTask::initFromDictionnary({});
    EXPECT_TRUE(task->title().isNull());
    EXPECT_FALSE(task->date().isValid());
    // The flag comes from its own key and is not derived from the date, so a task can have an
    // invalid date while this still reads false.
    EXPECT_FALSE(task->noDueDate());
    EXPECT_TRUE(task->noDueTime()) << "the only key whose absence reads YES";
    EXPECT_EQ(task->priority(), 0.0f);
    EXPECT_EQ(task->ID(), 0u);
    EXPECT_TRUE(task->categories().isEmpty() && task->users().isEmpty() &&
                task->comments().isEmpty() && task->tags().isEmpty() &&
                task->documentsFile().isEmpty() && task->attributes().isEmpty());

    const QVariantMap written = task->toDictionnary();
    // An unset description is written as an empty string, whereas an unset title or date is left
    // out of the map. Code that reads the form must cope with both.
    EXPECT_EQ(written.value("description"), QVariant(QStringLiteral("")));
    EXPECT_FALSE(written.contains("title"));
    EXPECT_FALSE(written.contains("date"));
    EXPECT_TRUE(written.value("noDueTime").toBool());

    // A stored false wins over the default of true, which applies only when the key is absent.
    EXPECT_FALSE(ZeltoTask::initFromDictionnary({{"noDueTime", false}})->noDueTime());
}

TEST(ZeltoTask, FormRoundTripsAndNumbersReadByValue)
{
    const QDateTime due(QDate(2027, 1, 2), QTime(9, 30), Qt::UTC);
    // The whole map is compared after the round trip, so it has to hold each key that a task
    // writes. The priority 7.5 is exact as a float; a value such as 0.1 would come back slightly
    // different after passing through one.
    const QVariantMap form{
        {"title", QStringLiteral("Ship")},
        {"date", due},
        {"noDueDate", false},
        {"noDueTime", false},
        {"description", QStringLiteral("notes")},
        {"priority", 7.5},
        {"done", true},
        {"flagged", true},
        {"tags", QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
        {"ID", std::numeric_limits<quint64>::max()},
        {"categories", kWithZeros},
        {"users", QVariantList{qint64(3)}},
        {"documentsFile", QVariantList{QStringLiteral("uuid_file.pdf")}},
        {"attributes", QVariantMap{{kZeltoTaskEditedAttribute, true}}},
        {"comments", QVariantList{qint64(11), qint64(12)}},
    };
    const auto task = ZeltoTask::initFromDictionnary(form);
    EXPECT_EQ(task->categories(), ids({5, 0, 7, 0})) << "the task reader drops no identifier";
    EXPECT_EQ(task->ID(), std::numeric_limits<quint64>::max());
    EXPECT_EQ(task->priority(), 7.5f);
    // QVariant's == compares integers by value, so identifiers given here as qint64 match the same
    // numbers written as quint64.
    EXPECT_EQ(task->toDictionnary(), form);

    // Numbers of any kind; values of the wrong kind read as missing.
    const auto loose = ZeltoTask::initFromDictionnary({{"done", qint64(1)},
                                                       {"flagged", 0.0},
                                                       {"priority", qint64(3)},
                                                       {"ID", 12.0},
                                                       {"title", qint64(5)},
                                                       {"date", QStringLiteral("today")},
                                                       {"tags", QStringLiteral("a")},
                                                       {"attributes", QVariantList{}}});
    // Booleans accept numbers of any kind: the integer 1 reads as true and 0.0 as false. In the
    // same way the ID 12.0 becomes 12.
    EXPECT_TRUE(loose->done());
    EXPECT_FALSE(loose->flagged());
    EXPECT_EQ(loose->priority(), 3.0f);
    EXPECT_EQ(loose->ID(), 12u);
    // The number 5 is not turned into the text "5". A value of the wrong kind gives the same null
    // or empty result as an absent key, without failing the whole record.
    EXPECT_TRUE(loose->title().isNull());
    EXPECT_FALSE(loose->date().isValid());
    EXPECT_TRUE(loose->tags().isEmpty());
    EXPECT_TRUE(loose->attributes().isEmpty());
}

TEST(ZeltoTask, CopyLeavesAttributesBehind)
{
    auto task = ZeltoTask::initFromDictionnary({{"title", QStringLiteral("t")},
                                                {"ID", qint64(4)},
                                                {"tags", QVariantList{QStringLiteral("x")}},
                                                {"categories", QVariantList{qint64(2)}},
                                                {"flagged", true}});
    task->attributes().insert(kZeltoTaskEditedAttribute, true);
    const auto copy = task->copy();
    QVariantMap expected = task->toDictionnary();
    // A task writes its attributes even when there are none, so the expected map keeps the key
    // with an empty map and does not drop it.
    expected["attributes"] = QVariantMap();
    EXPECT_EQ(copy->toDictionnary(), expected);
    EXPECT_TRUE(copy->attributes().isEmpty());
}

TEST(ZeltoTask, LinksOnTheTaskSideSkipDuplicates)
{
    ZeltoTask task(1);
    const ZeltoCategory category(2);
    const ZeltoUser user(3);
    ZeltoTaskComment comment;
    // The link stores this number, so it has to be set before the comment is added to the task.
    comment.setID(4);
    // The second pass repeats each link. The three identifier lists must still hold one entry,
    // while the file list grows to two.
    for (int i = 0; i < 2; ++i) {
        task._addToCategory(category);
        task._addToUser(user);
        task._addComment(comment);
        task.addDocumentFile(QStringLiteral("a_b"));
    }
    EXPECT_EQ(task.categories(), ids({2}));
    EXPECT_EQ(task.users(), ids({3}));
    EXPECT_EQ(task.comments(), ids({4}));
    EXPECT_EQ(task.documentsFile(), (QStringList{"a_b", "a_b"})) << "no duplicate check";
    // One call removes both copies of the name.
    task.removeDocumentFile(QStringLiteral("a_b"));
    task._removeFromCategory(category);
    task._removeFromUser(user);
    EXPECT_TRUE(task.documentsFile().isEmpty() && task.categories().isEmpty() &&
                task.users().isEmpty());
}

TEST(ZeltoTask, EqualityComparesOnlyItsFiveFields)
{
    auto a = ZeltoTask::initFromDictionnary({{"title", QStringLiteral("t")}, {"ID", qint64(1)}});
    auto b = ZeltoTask::initFromDictionnary({{"title", QStringLiteral("t")}, {"done", true}});
    // The IDs are 1 and 0 and only b is done, yet the tasks count as equal, so neither field takes
    // part. The priority set next does.
    EXPECT_TRUE(a->isEqualToTask(*b));
    b->setPriority(1);
    EXPECT_FALSE(a->isEqualToTask(*b));
    // NaN is unequal to itself, so a task with this priority is not equal even to itself. The
    // comparison has no shortcut for the same object.
    a->setPriority(std::nanf(""));
    EXPECT_FALSE(a->isEqualToTask(*a));
}

TEST(TaskListsOfOtherRecords, AddWithoutDuplicateCheckRemoveEveryCopy)
{
    const ZeltoTask task(8);
    ZeltoCategory category(1);
    ZeltoUser user(2);
    ZeltoTag tag(QStringLiteral("t"));
    // Unlike the links on the task side, these lists take the same task twice, so a caller that
    // wants one entry must check first.
    for (int i = 0; i < 2; ++i) {
        category._addTask(task);
        user._addTask(task);
        tag._addTask(task);
    }
    EXPECT_EQ(category.tasks(), ids({8, 8}));
    EXPECT_EQ(user.tasks(), ids({8, 8}));
    EXPECT_EQ(tag.tasks(), ids({8, 8}));
    category._removeTask(task);
    user._removeTask(task);
    tag._removeTask(task);
    EXPECT_TRUE(category.tasks().isEmpty() && user.tasks().isEmpty() && tag.tasks().isEmpty());
}

TEST(TaskListsOfOtherRecords, ZeroIdentifiersDropForCategoriesAndMembersOnly)
{
    // The same input gives two results: categories and users filter out the zeros and keep the
    // order of the rest, while tags keep the list as it is.
    EXPECT_EQ(ZeltoCategory::initFromDictionnary({{"tasks", kWithZeros}})->tasks(), ids({5, 7}));
    EXPECT_EQ(ZeltoUser::initFromDictionnary({{"tasks", kWithZeros}})->tasks(), ids({5, 7}));
    EXPECT_EQ(ZeltoTag::initFromDictionnary({{"tasks", kWithZeros}})->tasks(), ids({5, 0, 7, 0}));
}

TEST(ZeltoCategory, FormAndCopyLeaveTheEditFlagBehind)
{
    const QVariantMap form{
        {"title", QStringLiteral("Work")}, {"ID", qint64(3)}, {"tasks", QVariantList{qint64(1)}}};
    auto category = ZeltoCategory::initFromDictionnary(form);
    category->attributes().insert(kZeltoTaskEditedAttribute, true);
    // A category's form has no "attributes" key, so an edit flag that leaked into the output would
    // make this comparison fail.
    EXPECT_EQ(category->toDictionnary(), form);
    EXPECT_EQ(category->copy()->toDictionnary(), form);
    EXPECT_TRUE(category->copy()->attributes().isEmpty());
    EXPECT_EQ(ZeltoCategory().title(), QStringLiteral(""));
    // Unlike other records, a category without title still writes one.
    EXPECT_EQ(ZeltoCategory::initFromDictionnary({{"ID", qint64(6)}})->toDictionnary(),
              (QVariantMap{
                  {"title", QStringLiteral("")}, {"ID", quint64(6)}, {"tasks", QVariantList{}}}));
}

TEST(ZeltoUser, IconIsWrittenOnlyWhenPresent)
{
    ZeltoUser user(5);
    user.setName(QStringLiteral("Ann"));
    user.setEmail(QStringLiteral("ann@example.com"));
    // Without an icon the key is absent, not present with an empty text.
    EXPECT_FALSE(user.toDictionnary().contains("icon"));
    user.setIconBase64(QStringLiteral("iVBORw0KGgo="));
    const QVariantMap form = user.toDictionnary();
    EXPECT_EQ(form.value("icon"), QVariant(QStringLiteral("iVBORw0KGgo=")));
    const auto back = ZeltoUser::initFromDictionnary(form);
    EXPECT_EQ(back->toDictionnary(), form);
    // An icon that is not a string reads as missing and leaves the text null.
    EXPECT_TRUE(ZeltoUser::initFromDictionnary({{"icon", qint64(1)}})->iconBase64().isNull());
}

TEST(ZeltoTaskComment, FormRoundTripsAndMissingKeysReadEmpty)
{
    ZeltoTaskComment fresh;
    // A new comment is stamped with the current time. The two seconds allow for the delay between
    // its creation and this check.
    EXPECT_LE(std::abs(fresh.date().secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_TRUE(fresh.text().isNull());

    const QVariantMap form{{"text", QStringLiteral("hi")},
                           {"ID", qint64(1)},
                           {"userID", qint64(2)},
                           {"taskID", qint64(3)},
                           {"date", QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC)}};
    EXPECT_EQ(ZeltoTaskComment::initFromDictionnary(form)->toDictionnary(), form);
    const auto empty = ZeltoTaskComment::initFromDictionnary({});
    // Unset text and date are left out, but the three identifiers are written even when they are
    // 0.
    EXPECT_EQ(empty->toDictionnary(),
              (QVariantMap{{"ID", quint64(0)}, {"userID", quint64(0)}, {"taskID", quint64(0)}}));
}
