/*
 * Exercises the document model through its public calls: drawing identifiers, linking tasks with
 * categories, members, tags and comments, removing records, and reading or writing the dictionary
 * form. Most tests use a fixture whose fixed clock and reset counter make the identifiers
 * predictable. Relations are stored on both sides, so the tests look at the task's list as well as
 * the other record's. Two rules recur: adding or unlinking a task leaves it in the uncategorized
 * category when it has no other, whereas reading a form takes its lists as they stand. Comparing
 * whole dictionary forms shows that nothing else changed.
 */
#include "ZeltoDocument.h"
#include "PropertyListCoder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives a braced list the type the getters return, since EXPECT_EQ cannot deduce one from bare
// braces.
QList<quint64> ids(std::initializer_list<quint64> list)
{
    return QList<quint64>(list);
}

class Document : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clock and counter are shared by all documents and must be set before the document is
        // made: its constructor draws an identifier for the uncategorized category, which becomes
        // 1000 here.
        ZeltoDocument::setObjectIDClock([] { return qint64(1000); });
        ZeltoDocument::resetObjectIDCounter();
        document = std::make_unique<ZeltoDocument>();
        none = document->uncategorizedTasks();
    }
    // An empty function brings back the system clock, so the fixed one does not leak into later
    // tests.
    void TearDown() override { ZeltoDocument::setObjectIDClock({}); }

    // The document takes ownership. The returned pointer is borrowed and serves for later calls
    // and checks.
    ZeltoCategory* category(quint64 id, const char* title = "C")
    {
        auto made = std::make_unique<ZeltoCategory>(id);
        made->setTitle(QString::fromLatin1(title));
        return document->addCategory(std::move(made));
    }
    // Builds the task from a dictionary with its lists already filled, so it is addTask that has
    // to make the links on the other side. Categories named here must therefore be added first if
    // they are to be linked.
    ZeltoTask* task(quint64 id, QList<quint64> categories = {}, QStringList tags = {})
    {
        QVariantList categoryForms;
        for (quint64 c : categories)
            categoryForms.append(QVariant(c));
        return document->addTask(ZeltoTask::initFromDictionnary(
            {{"ID", QVariant(id)}, {"categories", categoryForms}, {"tags", tags}}));
    }
    ZeltoUser* member(quint64 id, const char* email)
    {
        auto made = std::make_unique<ZeltoUser>(id);
        made->setEmail(QString::fromLatin1(email));
        return document->addUser(std::move(made));
    }

    std::unique_ptr<ZeltoDocument> document;
    // Borrowed from document; the category that holds tasks without another one.
    ZeltoCategory* none = nullptr;
};

} // namespace

TEST(ObjectIdentifiers, CounterInHighWordClockInLowWord)
{
    // Wider than 32 bits on purpose: only the low word 0x34567890 enters the identifier and the
    // leading 0x12 is cut off.
    ZeltoDocument::setObjectIDClock([] { return qint64(0x1234567890); });
    ZeltoDocument::resetObjectIDCounter();
    EXPECT_EQ(ZeltoDocument::generateNewObjectID(), 0x0000000034567890ull);
    EXPECT_EQ(ZeltoDocument::generateNewObjectID(), 0x0000000134567890ull);
    // The argument is the next counter value to be used, so the following identifier carries
    // 0xFFFFFFFF and the one after it starts again from 0.
    ZeltoDocument::resetObjectIDCounter(0xFFFFFFFFu);
    EXPECT_EQ(ZeltoDocument::generateNewObjectID(), 0xFFFFFFFF34567890ull);
    EXPECT_EQ(ZeltoDocument::generateNewObjectID(), 0x0000000034567890ull) << "wraps";
    ZeltoDocument::setObjectIDClock({});
    const quint64 now = ZeltoDocument::generateNewObjectID();
    // The identifier is drawn before the clock is read, so the difference is the time passed
    // between the two, with two seconds allowed. Only the low words are compared, as the
    // identifier holds no more of the time.
    EXPECT_LE(qint64(QDateTime::currentSecsSinceEpoch() & 0xFFFFFFFF) - qint64(now & 0xFFFFFFFF),
              2);
}

TEST(ObjectIdentifiers, ARestartedProgramSkipsTheIdentifiersOfItsDocument)
{
    // A server killed and started again within one second: same clock, counter from 0.
    ZeltoDocument::setObjectIDClock([] { return qint64(500); });
    ZeltoDocument::resetObjectIDCounter();
    // The document itself uses counter 0 for its uncategorized category, so the five tasks get 1
    // to 5.
    ZeltoDocument written;
    for (int n = 0; n < 5; ++n)
        written.addTask(std::make_unique<ZeltoTask>(ZeltoDocument::generateNewObjectID()));
    const QVariantMap form = written.toDictionnary();

    // Plays the restart: with the same clock and the counter back at 0, the next identifiers would
    // repeat those in the form.
    ZeltoDocument::resetObjectIDCounter();
    const std::unique_ptr<ZeltoDocument> read = ZeltoDocument::initFromDictionnary(form);
    // Lifts the counter past the highest high word found in the document, here 5, so the next
    // identifier has 6.
    read->reserveObjectIDsInUse();
    const quint64 next = ZeltoDocument::generateNewObjectID();
    EXPECT_FALSE(read->taskForID(next));
    EXPECT_EQ(next >> 32, 6u) << "past the five tasks and the uncategorized category";

    // Never backwards.
    ZeltoDocument::resetObjectIDCounter(100);
    // The document needs only 6, and the counter already at 100 must stay there.
    read->reserveObjectIDsInUse();
    EXPECT_EQ(ZeltoDocument::generateNewObjectID() >> 32, 100u);
    ZeltoDocument::setObjectIDClock({});
}

TEST_F(Document, NewDocumentHoldsOnlyTheUncategorizedCategory)
{
    ASSERT_EQ(document->categories().size(), 1u);
    EXPECT_EQ(document->categories().front().get(), none);
    EXPECT_EQ(none->title(), QStringLiteral("None"));
    // Counter 0 in the high word and the fixed clock's 1000 in the low word.
    EXPECT_EQ(none->ID(), 1000u);
    const QVariantMap form = document->toDictionnary();
    EXPECT_EQ(form.value("uncategorizedTasksID").toULongLong(), none->ID());
    // The lists are written even when empty, so a reader finds each of these keys.
    for (const char* key : {"categories", "tasks", "users", "tags", "comments"})
        EXPECT_TRUE(form.contains(key)) << key;
}

TEST_F(Document, TaskWithoutCategoryEntersUncategorizedAndLeavesForARealOne)
{
    ZeltoCategory* c = category(10);
    ZeltoTask* t = task(1);
    // addTask puts a task without categories here and links both sides.
    EXPECT_EQ(t->categories(), ids({none->ID()}));
    EXPECT_EQ(none->tasks(), ids({1}));

    // The uncategorized category was the task's only one, so the real category replaces it instead
    // of joining it.
    document->addTaskToCategory(t, c);
    EXPECT_EQ(t->categories(), ids({10}));
    EXPECT_TRUE(none->tasks().isEmpty());
    EXPECT_EQ(c->tasks(), ids({1}));
}

TEST_F(Document, LinkingTwiceDuplicatesOnTheCategorySideOnly)
{
    ZeltoCategory* c = category(10);
    // The first of three links: addTask makes one from the task's own list and the two calls below
    // add the others. The task names its category once throughout.
    ZeltoTask* t = task(1, {10});
    EXPECT_EQ(c->tasks(), ids({1}));
    document->addTaskToCategory(t, c);
    document->addTaskToCategory(t, c);
    EXPECT_EQ(t->categories(), ids({10}));
    EXPECT_EQ(c->tasks(), ids({1, 1, 1}));

    // One call takes out all three entries of the task. As its own list is then empty, the task
    // falls back to the uncategorized category.
    document->removeTaskFromCategory(t, c);
    EXPECT_TRUE(c->tasks().isEmpty());
    EXPECT_EQ(t->categories(), ids({none->ID()})) << "left without category";
    EXPECT_EQ(none->tasks(), ids({1}));
}

TEST_F(Document, TwoCategoriesOrUncategorizedPlusAnotherAreNotMoved)
{
    ZeltoCategory* a = category(10);
    ZeltoCategory* b = category(11);
    ZeltoTask* t = task(1, {10});
    // Category 10 is a real category, so 11 joins it. Only a task whose sole category is the
    // uncategorized one is moved.
    document->addTaskToCategory(t, b);
    document->removeTaskFromCategory(t, a);
    // Category 11 is left, so there is no fallback to the uncategorized category.
    EXPECT_EQ(t->categories(), ids({11}));

    // A task listing the uncategorized category among others stays in it.
    ZeltoTask* u = task(2, {none->ID(), 11});
    document->addTaskToCategory(u, a);
    // The new category goes to the end and the order of the others is kept.
    EXPECT_EQ(u->categories(), ids({none->ID(), 11, 10}));
}

TEST_F(Document, RemovingACategoryMovesItsOnlyTasksToUncategorized)
{
    ZeltoCategory* a = category(10);
    category(11);
    ZeltoTask* only = task(1, {10});
    ZeltoTask* both = task(2, {10, 11});
    // Unlinks the tasks before the category goes: task 1 had no other category and falls back,
    // task 2 still has 11.
    EXPECT_TRUE(document->removeCategory(a));
    EXPECT_EQ(only->categories(), ids({none->ID()}));
    EXPECT_EQ(both->categories(), ids({11}));
    EXPECT_EQ(document->categoryForID(10), nullptr);
    EXPECT_EQ(document->categories().size(), 2u);
    EXPECT_EQ(none->tasks(), ids({1}));

    // The uncategorized category cannot be removed, because the fallback for tasks without a
    // category depends on it. The call reports false and changes nothing.
    EXPECT_FALSE(document->removeCategory(none));
    EXPECT_EQ(document->categoryForID(none->ID()), none);
    EXPECT_EQ(document->categories().size(), 2u);
}

TEST_F(Document, AddTaskLinksKnownSidesAndKeepsUnknownIdentifiers)
{
    category(10);
    ZeltoUser* m = member(20, "m@x");
    // 99 and 98 name no record in this document, and "x" is given twice.
    auto made =
        ZeltoTask::initFromDictionnary({{"ID", qint64(1)},
                                        {"categories", QVariantList{qint64(10), qint64(99)}},
                                        {"users", QVariantList{qint64(20), qint64(98)}},
                                        {"tags", QVariantList{"x", "y", "x"}}});
    ZeltoTask* t = document->addTask(std::move(made));
    EXPECT_EQ(document->taskForID(1), t);
    // Identifiers without a record stay in the task's lists; only the known ones get a link back
    // from the other side.
    EXPECT_EQ(t->categories(), ids({10, 99}));
    EXPECT_EQ(document->categoryForID(10)->tasks(), ids({1}));
    EXPECT_EQ(t->users(), ids({20, 98}));
    EXPECT_EQ(m->tasks(), ids({1}));
    EXPECT_EQ(t->tags(), (QStringList{"x", "y", "x"}));
    // Tag records need not exist beforehand: addTask creates one for each new name, in order of
    // first appearance.
    ASSERT_TRUE(document->tagByName("x") && document->tagByName("y"));
    // One record for "x", but one entry for each time the task names it.
    EXPECT_EQ(document->tagByName("x")->tasks(), ids({1, 1}));
    EXPECT_EQ(document->tags().front()->name(), QStringLiteral("x"));
    // The task names a real category, so it does not enter the uncategorized one.
    EXPECT_TRUE(none->tasks().isEmpty());
}

TEST_F(Document, TaggingAndUntagging)
{
    ZeltoTask* t = task(1);
    document->tagTaskWithTag(t, "urgent");
    // Tagging again is not filtered out: unlike with categories and members, the name is repeated
    // on the task's side too.
    document->tagTaskWithTag(t, "urgent");
    EXPECT_EQ(t->tags(), (QStringList{"urgent", "urgent"}));
    EXPECT_EQ(document->tagByName("urgent")->tasks(), ids({1, 1}));

    // Removes both occurrences on both sides. The tag is then without tasks and is dropped, from
    // the list and from the lookup by name.
    document->untagTaskForTag(t, "urgent");
    EXPECT_TRUE(t->tags().isEmpty());
    EXPECT_EQ(document->tagByName("urgent"), nullptr);
    EXPECT_TRUE(document->tags().empty());

    // Without a tag of that name nothing changes, even the task's own names.
    t->setTags({"ghost"});
    document->untagTaskForTag(t, "ghost");
    EXPECT_EQ(t->tags(), (QStringList{"ghost"}));
}

TEST_F(Document, RemovingATaskKeepsItsCommentsAndDropsEmptiedTags)
{
    ZeltoCategory* c = category(10);
    ZeltoUser* m = member(20, "m@x");
    ZeltoTask* t = task(1, {10}, {"solo", "shared"});
    task(2, {10}, {"shared"});
    document->assignTaskToUser(t, m);
    auto comment = std::make_unique<ZeltoTaskComment>();
    comment->setID(30);
    // The document takes the comment, writes the task's identifier into it and returns the stored
    // object.
    ZeltoTaskComment* posted = document->commentTaskWithComment(t, std::move(comment));
    EXPECT_EQ(posted->taskID(), 1u);
    EXPECT_EQ(t->comments(), ids({30}));

    // Ownership passes to the caller. While removed is alive t stays valid, which the second
    // removeTask(t) at the end relies on.
    std::unique_ptr<ZeltoTask> removed = document->removeTask(t);
    ASSERT_EQ(removed.get(), t);
    EXPECT_EQ(document->taskForID(1), nullptr);
    EXPECT_EQ(c->tasks(), ids({2}));
    EXPECT_TRUE(m->tasks().isEmpty());
    EXPECT_EQ(document->tagByName("solo"), nullptr);
    EXPECT_EQ(document->tags().size(), 1u);
    // Task 2 still carries this tag, so only the entry of task 1 goes. "solo" had no other task
    // and disappeared.
    EXPECT_EQ(document->tagByName("shared")->tasks(), ids({2}));
    EXPECT_EQ(removed->categories(), ids({10})) << "its own lists are not cleared";
    // The comment outlives its task and is still found by its identifier and written to the form.
    EXPECT_EQ(document->commentForID(30), posted);
    EXPECT_EQ(document->toDictionnary().value("comments").toList().size(), 1);
    EXPECT_FALSE(document->removeTask(t)) << "no longer held";
}

TEST_F(Document, MembersAssignmentRemovalAndEmailIndex)
{
    ZeltoUser* m = member(20, "m@x");
    ZeltoTask* t = task(1);
    document->assignTaskToUser(t, m);
    document->assignTaskToUser(t, m);
    EXPECT_EQ(t->users(), ids({20}));
    // Assigning twice follows the rule for categories: the task lists the member once, the member
    // lists the task twice, and one removal clears both.
    EXPECT_EQ(m->tasks(), ids({1, 1}));
    document->unassignedTaskFromUser(t, m);
    EXPECT_TRUE(t->users().isEmpty() && m->tasks().isEmpty());

    document->assignTaskToUser(t, m);
    auto comment = std::make_unique<ZeltoTaskComment>();
    comment->setUserID(20);
    document->commentTaskWithComment(t, std::move(comment));
    // Changes the member and the lookup together, so the old address finds nobody from here on.
    document->updateUserWithEmail(m, "new@x");
    EXPECT_EQ(document->userForEmail("m@x"), nullptr);
    EXPECT_EQ(document->userForEmail("new@x"), m);
    document->removeUser(m);
    EXPECT_TRUE(t->users().isEmpty());
    EXPECT_EQ(document->userForID(20), nullptr);
    // Removing a member takes it out of the tasks' lists but leaves the author's identifier in the
    // comments, where it no longer leads to a record.
    EXPECT_EQ(document->commentsArray().front()->userID(), 20u);
}

TEST_F(Document, SameEmailTwiceIndexesTheLastAndRemovalDropsTheEntry)
{
    member(20, "same@x");
    ZeltoUser* second = member(21, "same@x");
    // The lookup holds one member for each address, so the later one replaces the earlier, though
    // both stay in the list.
    EXPECT_EQ(document->userForEmail("same@x"), second);
    document->removeUser(second);
    // The entry went with member 21 and is not handed back to member 20, who remains in the
    // document but is no longer found by this address.
    EXPECT_EQ(document->userForEmail("same@x"), nullptr);
    EXPECT_EQ(document->users().size(), 1u);
}

TEST_F(Document, DictionaryFormRoundTripsThroughTheCoder)
{
    category(10, "Work");
    ZeltoUser* m = member(20, "m@x");
    ZeltoTask* t = task(1, {10}, {"a"});
    task(2);
    document->assignTaskToUser(t, m);
    auto comment = std::make_unique<ZeltoTaskComment>();
    comment->setID(30);
    comment->setText("hello");
    // Whole seconds only, because dates in an XML property list carry no fractions and the
    // comparison below would fail.
    comment->setDate(QDateTime(QDate(2026, 5, 5), QTime(5, 5, 5), Qt::UTC));
    document->commentTaskWithComment(t, std::move(comment));

    const QVariantMap form = document->toDictionnary();
    const auto bytes = PropertyListCoder::serializeToXMLData(form);
    ASSERT_TRUE(bytes);
    const auto decoded = PropertyListCoder::dictionnaryFromXMLData(*bytes);
    ASSERT_TRUE(decoded);
    const auto read = ZeltoDocument::initFromDictionnary(*decoded);
    // Comparing the forms covers all records and their links at once; the lookups are not part of
    // the form and are tried separately below.
    EXPECT_EQ(read->toDictionnary(), form);
    EXPECT_EQ(read->uncategorizedTasks()->ID(), none->ID());
    EXPECT_EQ(read->taskForID(2)->categories(), ids({none->ID()}));
    // The lookups by address and by tag name are not stored; reading builds them from the records.
    EXPECT_EQ(read->userForEmail("m@x")->tasks(), ids({1}));
    EXPECT_EQ(read->tagByName("a")->tasks(), ids({1}));
}

TEST_F(Document, ReadingTakesListsAsStoredWithoutLinking)
{
    // Task 1 has an empty category list, a state that addTask would have corrected. The string in
    // the task list is no record and is skipped.
    const QVariantMap form{
        {"categories", QVariantList{QVariantMap{{"ID", qint64(5)}, {"title", "None"}}}},
        {"uncategorizedTasksID", qint64(5)},
        {"tasks", QVariantList{QVariantMap{{"ID", qint64(1)}, {"categories", QVariantList{}}},
                               QStringLiteral("not a task")}},
    };
    const auto read = ZeltoDocument::initFromDictionnary(form);
    EXPECT_EQ(read->tasks().size(), 1u);
    // Reading makes no links, so the task stays without a category and the uncategorized one
    // without tasks.
    EXPECT_TRUE(read->taskForID(1)->categories().isEmpty());
    EXPECT_TRUE(read->uncategorizedTasks()->tasks().isEmpty());
    // The stored category 5 was recognized as the uncategorized one, so no second one was added.
    EXPECT_EQ(read->categories().size(), 1u);
}

TEST_F(Document, ReadingSkipsRecordsNoIndexCouldReach)
{
    // Per list: a record without identifier, one with 0, then two records of one key; only
    // the first of those two is read.
    struct Case
    {
        const char* list;
        const char* key;     // what names a record
        const char* carrier; // a field that tells the records apart
        std::function<QString(const ZeltoDocument&)> read;
    };
    const Case cases[] = {
        {"categories", "ID", "title",
         [](const ZeltoDocument& d) {
             QStringList titles;
             for (const auto& c : d.categories())
                 if (c.get() != d.uncategorizedTasks())
                     titles.append(c->title());
             return titles.join(",");
         }},
        {"tasks", "ID", "title",
         [](const ZeltoDocument& d) {
             QStringList titles;
             for (const auto& t : d.tasks())
                 titles.append(t->title());
             return titles.join(",");
         }},
        {"users", "ID", "name",
         [](const ZeltoDocument& d) {
             QStringList names;
             for (const auto& u : d.users())
                 names.append(u->name());
             return names.join(",");
         }},
        {"comments", "ID", "text",
         [](const ZeltoDocument& d) {
             QStringList texts;
             for (const auto& c : d.commentsArray())
                 texts.append(c->text());
             return texts.join(",");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Each carrier value says which record survived. With "none" and "zero" skipped and the
        // second 7 ignored, exactly "first" is left.
        const QVariantList records{
            QVariantMap{{c.carrier, "none"}},
            QVariantMap{{c.key, qint64(0)}, {c.carrier, "zero"}},
            QVariantMap{{c.key, qint64(7)}, {c.carrier, "first"}},
            QVariantMap{{c.key, qint64(7)}, {c.carrier, "second"}},
        };
        const auto read = ZeltoDocument::initFromDictionnary({{c.list, records}});
        EXPECT_EQ(c.read(*read), QStringLiteral("first"));
    }
    // Tags are keyed by name instead of a number. The first "a" wins with its task 1, and its
    // twin's task 2 is not merged in. "b" has no tasks and is read all the same.
    const QVariantList tags{QVariantMap{{"name", "a"}, {"tasks", QVariantList{qint64(1)}}},
                            QVariantMap{{"name", "a"}, {"tasks", QVariantList{qint64(2)}}},
                            QVariantMap{{"name", "b"}}};
    const auto read = ZeltoDocument::initFromDictionnary({{"tags", tags}});
    ASSERT_EQ(read->tags().size(), 2u);
    EXPECT_EQ(read->tagByName("a")->tasks(), ids({1}));
}

TEST_F(Document, MissingOrUnknownUncategorizedGetsAFreshOne)
{
    // Three ways to name no usable category: no entry, an identifier without a record, and the
    // text "5", which is not taken for the number although category 5 exists.
    for (const QVariant& named :
         {QVariant(), QVariant(qint64(77)), QVariant(QStringLiteral("5"))}) {
        QVariantMap form{
            {"categories", QVariantList{QVariantMap{{"ID", qint64(5)}, {"title", "Work"}}}}};
        if (named.isValid())
            form.insert("uncategorizedTasksID", named);
        const auto read = ZeltoDocument::initFromDictionnary(form);
        ASSERT_NE(read->uncategorizedTasks(), nullptr);
        EXPECT_EQ(read->categories().size(), 2u);
        // The fresh category goes after the stored ones, so "Work" keeps its place and its title.
        EXPECT_EQ(read->categories().back().get(), read->uncategorizedTasks());
        EXPECT_EQ(read->uncategorizedTasks()->title(), QStringLiteral("None"));

        // The relation rules now work as in any document.
        ZeltoTask* t = read->addTask(ZeltoTask::initFromDictionnary({{"ID", qint64(1)}}));
        EXPECT_EQ(t->categories(), ids({read->uncategorizedTasks()->ID()}));
    }
    // An empty form is valid input too and gives the same content as a new document.
    const auto empty = ZeltoDocument::initFromDictionnary({});
    ASSERT_NE(empty->uncategorizedTasks(), nullptr);
    EXPECT_EQ(empty->categories().size(), 1u);
}

TEST_F(Document, LinkOperationsOnAMissingRecordDoNothing)
{
    ZeltoTask* t = task(1, {}, {"a"});
    // The whole form is kept, so a change on either side of any relation would show in the
    // comparison at the end.
    const QVariantMap before = document->toDictionnary();
    // What a lookup of an unknown identifier gives, as a command naming a gone record would.
    document->addTaskToCategory(t, document->categoryForID(99));
    document->removeTaskFromCategory(t, document->categoryForID(99));
    document->assignTaskToUser(t, document->userForID(99));
    document->unassignedTaskFromUser(t, nullptr);
    document->tagTaskWithTag(nullptr, "a");
    document->untagTaskForTag(document->taskForID(99), "a");
    document->updateUserWithEmail(nullptr, "x@y");
    // A null result tells the caller that the comment was not stored; the unchanged form below
    // confirms it.
    EXPECT_EQ(document->commentTaskWithComment(nullptr, std::make_unique<ZeltoTaskComment>()),
              nullptr);
    EXPECT_EQ(document->addTask(nullptr), nullptr);
    EXPECT_EQ(document->toDictionnary(), before);
}

TEST_F(Document, NoIndexOutlivesItsRecordEvenAfterAKeyChangedBehindTheDocument)
{
    ZeltoUser* m = member(20, "old@x");
    // Calling the setters directly bypasses the document, so its lookups still hold the member
    // under "old@x" and 20.
    m->setEmail("new@x");
    m->setID(21);
    // Removal has to find the entries by the record they point to. Going by the current address
    // and identifier would leave the old ones pointing at a member that is gone.
    document->removeUser(m);
    EXPECT_EQ(document->userForEmail("old@x"), nullptr);
    EXPECT_EQ(document->userForID(20), nullptr);

    ZeltoTask* t = task(1, {}, {"a"});
    // The same for tags: the lookup still knows the tag as "a", and the task still lists that
    // name.
    document->tagByName("a")->setName("b");
    document->removeTask(t); // drops the emptied tag
    EXPECT_EQ(document->tagByName("a"), nullptr);
    EXPECT_TRUE(document->tags().empty());
}

namespace {
// Stands in for a translation table loaded from a .qm file.
class FrenchTitles : public QTranslator
{
public:
    // A null string means that there is no translation, and Qt then falls back to the source text;
    // this keeps "Home" as it is. The context is ignored.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        const QString text = QString::fromUtf8(source);
        if (text == "None")
            return QStringLiteral("Aucune");
        if (text == "Work")
            return QStringLiteral("Travail");
        return QString();
    }
};
} // namespace

TEST_F(Document, ReadingTranslatesCategoryTitlesOnly)
{
    // QCoreApplication takes argc by reference and keeps using the arguments, so these variables
    // must live as long as app.
    int argc = 1;
    char name[] = "core_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    FrenchTitles french;
    QCoreApplication::installTranslator(&french);

    category(10, "Work");
    category(11, "Home");
    ZeltoTask* t = task(1, {10});
    // The same word as the uncategorized category's title, which would come back as "Aucune" if
    // reading translated task titles as well.
    t->setTitle("None");
    // Written while the translator is already installed, yet the form holds the titles as set: the
    // translation happens on reading.
    const QVariantMap form = document->toDictionnary();
    const auto read = ZeltoDocument::initFromDictionnary(form);
    EXPECT_EQ(read->uncategorizedTasks()->title(), QStringLiteral("Aucune"));
    EXPECT_EQ(read->categoryForID(10)->title(), QStringLiteral("Travail"));
    EXPECT_EQ(read->categoryForID(11)->title(), QStringLiteral("Home"));
    EXPECT_EQ(read->taskForID(1)->title(), QStringLiteral("None")) << "only category titles";

    // Apart from the translated titles the form is the same.
    QVariantMap back = read->toDictionnary();
    // toList and toMap return copies, so each changed category must be stored back into the list
    // and the list into the map before the comparison.
    QVariantList categories = back.value("categories").toList();
    const QVariantList written = form.value("categories").toList();
    for (qsizetype i = 0; i < categories.size(); ++i) {
        QVariantMap category = categories[i].toMap();
        category["title"] = written[i].toMap().value("title");
        categories[i] = category;
    }
    back["categories"] = categories;
    EXPECT_EQ(back, form);
    QCoreApplication::removeTranslator(&french);
}

namespace {

// Two tasks sharing tags, one name repeated, one without a tag record, read from a form as a
// damaged file would hold them.
std::unique_ptr<ZeltoDocument> taggedDocument()
{
    const auto task = [](quint64 id, const QStringList& tags) {
        return QVariantMap{{QStringLiteral("ID"), id}, {QStringLiteral("tags"), tags}};
    };
    // Writes the task list exactly as given, so a case can repeat an identifier or leave the list
    // empty.
    const auto tag = [](const QString& name, const QList<quint64>& tasks) {
        QVariantList identifiers;
        for (const quint64 id : tasks)
            identifiers.append(id);
        return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("tasks"), identifiers}};
    };
    // Reading takes the lists as stored, which is what lets this uneven state in: task 1 names "a"
    // twice and the tag lists it twice, "ghost" has no tag record, and "stray" has no tasks.
    return ZeltoDocument::initFromDictionnary(
        {{QStringLiteral("categories"),
          QVariantList{QVariantMap{{QStringLiteral("ID"), quint64(9)},
                                   {QStringLiteral("title"), QStringLiteral("None")}}}},
         {QStringLiteral("uncategorizedTasksID"), quint64(9)},
         {QStringLiteral("tasks"),
          QVariantList{task(1, {"a", "b", "a", "c", "ghost"}), task(2, {"b", "d"})}},
         {QStringLiteral("tags"), QVariantList{tag("a", {1, 1}), tag("b", {1, 2}), tag("c", {1}),
                                               tag("d", {2}), tag("stray", {})}}});
}

} // namespace

TEST(TagsOfManyNames, UntaggingAtOnceEqualsUntaggingOneByOne)
{
    // Covers names without a record ("ghost", "zzz"), a name given twice, no names at all, and a
    // tag the task does not carry ("stray"). In {"a", "a"} the second single call finds the tag
    // already gone, and the batch must end in the same state.
    const QList<QStringList> cases{{"a", "b", "ghost", "zzz"}, {"a", "a"}, {"c"}, {}, {"stray"},
                                   {"a", "b", "c", "d"}};
    for (const QStringList& names : cases) {
        SCOPED_TRACE(names.join(',').toStdString());
        // Two separate documents with the same content, since each way of untagging changes the
        // one it works on.
        const std::unique_ptr<ZeltoDocument> batch = taggedDocument();
        const std::unique_ptr<ZeltoDocument> single = taggedDocument();
        batch->untagTaskForTags(batch->taskForID(1), names);
        for (const QString& name : names)
            single->untagTaskForTag(single->taskForID(1), name);
        EXPECT_EQ(batch->toDictionnary(), single->toDictionnary());
        // The lookup by name is not part of the form, so a stale entry would go unnoticed without
        // this check.
        for (const QString& name : QStringList{"a", "b", "c", "d", "stray"})
            EXPECT_EQ(batch->tagByName(name) != nullptr, single->tagByName(name) != nullptr);
    }
}

TEST(TagsOfManyNames, RemovingATaskDropsTheTagsLeftWithoutTasks)
{
    const std::unique_ptr<ZeltoDocument> document = taggedDocument();
    document->removeTask(document->taskForID(1));
    QStringList left;
    for (const auto& tag : document->tags())
        left.append(tag->name());
    // "a" and "c" had only task 1 and go with it, while "b" keeps task 2. "stray" was empty before
    // and stays: only tags emptied by this removal are dropped.
    EXPECT_EQ(left, (QStringList{"b", "d", "stray"}));
    EXPECT_EQ(document->tagByName(QStringLiteral("b"))->tasks(), ids({2}));
    EXPECT_EQ(document->tagByName(QStringLiteral("a")), nullptr);
}
