/*
 * Feeds single commands, as the server would send them, to a ReceivedCommandApplier and checks
 * both results: the change in the local document and the effect returned for the windows. The
 * tests start from the small document of makeDocument, build the command around signedBy and
 * makeUserCommand, and apply it with a context that says who is logged in and what is being
 * edited. Tables cover the ordinary commands, the category merge, the edit lock and malformed
 * payloads. Separate tests cover the rules that need a longer story, such as an update arriving
 * during an edit.
 */
#include "ReceivedCommandApplier.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ZeltoDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

namespace {

// The contexts below carry kOwnID as the logged-in user, so a command signed with it counts as our
// own echo and one signed with kOtherID as another member's.
const QString kOwnID = QStringLiteral("alice@example.com_1");
const QString kOtherID = QStringLiteral("bob@example.com_2");
// Numbers held by the fixture. The cases give new records other ones (12, 22, 31 to 33, 40) and
// use 99 for a record the document does not hold.
constexpr quint64 kHome = 10;
constexpr quint64 kWork = 11;
constexpr quint64 kAlice = 20;
constexpr quint64 kBob = 21;
constexpr quint64 kTask = 30;

// Two categories, two members and one task in Home, assigned to Alice, tagged "red".
std::unique_ptr<ZeltoDocument> makeDocument()
{
    auto document = std::make_unique<ZeltoDocument>();
    for (const auto& [id, title] : {std::pair{kHome, "Home"}, std::pair{kWork, "Work"}}) {
        auto category = std::make_unique<ZeltoCategory>(id);
        category->setTitle(QString::fromLatin1(title));
        document->addCategory(std::move(category));
    }
    for (const auto& [id, name] : {std::pair{kAlice, "Alice"}, std::pair{kBob, "Bob"}}) {
        auto member = std::make_unique<ZeltoUser>(id);
        member->setName(QString::fromLatin1(name));
        member->setEmail(QString::fromLatin1(name).toLower() + QStringLiteral("@example.com"));
        document->addUser(std::move(member));
    }
    auto task = std::make_unique<ZeltoTask>(kTask);
    task->setTitle(QStringLiteral("Paint"));
    // The document takes ownership and hands back a plain pointer. The links are made through the
    // document afterwards, so that the task and its category, member and tag all know of each
    // other.
    ZeltoTask* added = document->addTask(std::move(task));
    document->addTaskToCategory(added, document->categoryForID(kHome));
    document->assignTaskToUser(added, document->userForID(kAlice));
    // The only task with this tag, so the tag is expected to vanish from the document once the
    // task loses it or is deleted.
    document->tagTaskWithTag(added, QStringLiteral("red"));
    return document;
}

// The object comes by value, so the caller's map stays as it was. A userID or userName already in
// it is replaced.
QVariantMap signedBy(bool own, QVariantMap object)
{
    object.insert(QStringLiteral("userID"), own ? kOwnID : kOtherID);
    object.insert(QStringLiteral("userName"),
                  own ? QStringLiteral("Alice") : QStringLiteral("Bob"));
    return object;
}

QVariantMap taskForm(const ZeltoDocument& document, quint64 id)
{
    // The task must exist: the pointer is not tested.
    return document.taskForID(id)->toDictionnary();
}

QVariantList idList(std::initializer_list<quint64> ids)
{
    return DictionaryValues::fromUInt64List(QList<quint64>(ids));
}

bool isEmpty(const ReceivedCommandEffect& effect)
{
    // Lists the effect's fields one by one, so a field added to the effect has to be added here
    // too before the tests for ignored commands notice it.
    return effect.activityText.isEmpty() && effect.changedTaskID == 0 && !effect.rebuildSidebar &&
           !effect.refreshTaskEditor && !effect.taskDidUpdate && !effect.refreshTaskList &&
           !effect.commentAdded && effect.openEditorOnTaskID == 0 && effect.removedTaskID == 0 &&
           effect.removedCategoryID == 0 && effect.removedMemberID == 0 &&
           effect.editedTaskServerForm.isEmpty();
}

bool edited(const QVariantMap& attributes)
{
    // A missing attribute reads as false. Tests that must tell a missing lock from an ended one
    // use contains() instead.
    return DictionaryValues::toBool(attributes.value(kZeltoTaskEditedAttribute));
}

// One row of the command table. Each row runs twice, once signed by another member and once as our
// own echo, and the document must change in the same way both times.
struct CommandCase
{
    const char* name;
    // A reference, so the copies of a row made for the test parameters still refer to the protocol
    // constant itself.
    const QString& command;
    // The local copy before the command, for the commands that need more than the fixture.
    std::function<void(ZeltoDocument&)> prepare;
    // Called after prepare, so a form built from the document already contains what was prepared.
    std::function<QVariant(const ZeltoDocument&, bool own)> object;
    // Either a lambda with its own checks or noChange, which the test recognises and answers by
    // comparing the whole document.
    std::function<void(const ZeltoDocument&)> expectChange;
    // For another member's command and for our own echo; empty: no activity line.
    const char* otherText;
    // Often empty where otherText is not: for many commands the echo of one's own action is not
    // announced.
    const char* ownText;
    // The task the effect must name as changed, 0 for none. The test compares these numbers in
    // every row, so a command that should report nothing is checked for that as well.
    quint64 changedTask = 0;
    // What left the document, for the windows that show it.
    quint64 removedTask = 0;
    quint64 removedCategory = 0;
    quint64 removedMember = 0;
};

// A real function and not an empty std::function, because the test calls prepare without asking
// and an empty one would throw.
void noPreparation(ZeltoDocument&) {}
// Also serves as a marker: the test compares the stored function with this one's address.
void noChange(const ZeltoDocument&) {}

// The numbers at the end of a row are, in order, the changed task, the removed task, the removed
// category and the removed member. "0, 0, kHome" thus means that nothing but a category went away.
const CommandCase kCommandCases[] = {
    {"UserLoggedIn", kZDZeltoProtocol_UserLoggedIn, noPreparation,
     [](const ZeltoDocument&, bool own) {
         // These login messages carry a name and no userID, and they are announced in both
         // variants.
         return QVariantMap{{QStringLiteral("userName"), own ? "Alice" : "Bob"}};
     },
     noChange, "Bob is connected", "Alice is connected"},
    {"UserLoggedOut", kZDZeltoProtocol_UserLoggedOut, noPreparation,
     [](const ZeltoDocument&, bool own) {
         return QVariantMap{{QStringLiteral("userName"), own ? "Alice" : "Bob"}};
     },
     noChange, "Bob is disconnected", "Alice is disconnected"},
    {"AddCategory", kZDZeltoProtocol_AddCategory, noPreparation,
     [](const ZeltoDocument&, bool own) {
         return signedBy(own, {{QStringLiteral("category"),
                                QVariantMap{{QStringLiteral("ID"), 12},
                                            {QStringLiteral("title"), QStringLiteral("Garden")},
                                            {QStringLiteral("tasks"), QVariantList()}}}});
     },
     [](const ZeltoDocument& document) {
         // A failed ASSERT leaves this lambda only; it still protects the line below from a null
         // pointer.
         ASSERT_NE(document.categoryForID(12), nullptr);
         EXPECT_EQ(document.categoryForID(12)->title(), QStringLiteral("Garden"));
     },
     "Bob created a category", ""},
    {"DeleteCategory", kZDZeltoProtocol_DeleteCategory, noPreparation,
     [](const ZeltoDocument&, bool own) {
         return signedBy(own, {{QStringLiteral("categoryID"), kHome}});
     },
     [](const ZeltoDocument& document) {
         EXPECT_EQ(document.categoryForID(kHome), nullptr);
         // Home was the task's only category, so the task must fall back to the uncategorized one,
         // and the link must stand on both sides.
         EXPECT_EQ(document.taskForID(kTask)->categories(),
                   QList<quint64>{document.uncategorizedTasks()->ID()});
         EXPECT_TRUE(document.uncategorizedTasks()->tasks().contains(kTask));
     },
     "Bob deleted a category", "", 0, 0, kHome},
    {"StartCategoryEditing", kZDZeltoProtocol_StartCategoryEditing, noPreparation,
     [](const ZeltoDocument&, bool own) {
         // The lock is expected in the copy for our own echo as well, and no activity line appears
         // in either variant.
         return QVariantMap{{QStringLiteral("categoryID"), kHome},
                            {QStringLiteral("userID"), own ? kOwnID : kOtherID},
                            {QStringLiteral("user"), QStringLiteral("Bob")}};
     },
     [](const ZeltoDocument& document) {
         EXPECT_TRUE(edited(document.categoryForID(kHome)->attributes()));
     },
     "", ""},
    {"EndCategoryEditing", kZDZeltoProtocol_EndCategoryEditing,
     [](ZeltoDocument& document) {
         // The lock is set first, so that there is something for the command to end.
         document.categoryForID(kHome)->attributes().insert(kZeltoTaskEditedAttribute, true);
     },
     [](const ZeltoDocument& document, bool) {
         QVariantMap form = document.categoryForID(kHome)->toDictionnary();
         // A changed title travels with the end of the edit to show that it is not taken: only
         // UpdateCategory renames.
         form.insert(QStringLiteral("title"), QStringLiteral("Ignored"));
         return form;
     },
     [](const ZeltoDocument& document) {
         EXPECT_FALSE(edited(document.categoryForID(kHome)->attributes()));
         EXPECT_EQ(document.categoryForID(kHome)->title(), QStringLiteral("Home"));
     },
     "", ""},
    {"UpdateCategory", kZDZeltoProtocol_UpdateCategory,
     [](ZeltoDocument& document) {
         // An update has to end the lock as well as take the title, so the category starts out
         // locked.
         document.categoryForID(kHome)->attributes().insert(kZeltoTaskEditedAttribute, true);
     },
     [](const ZeltoDocument& document, bool) {
         QVariantMap form = document.categoryForID(kHome)->toDictionnary();
         form.insert(QStringLiteral("title"), QStringLiteral("House"));
         return form;
     },
     [](const ZeltoDocument& document) {
         EXPECT_FALSE(edited(document.categoryForID(kHome)->attributes()));
         EXPECT_EQ(document.categoryForID(kHome)->title(), QStringLiteral("House"));
     },
     "", ""},
    {"AddTasksOne", kZDZeltoProtocol_AddTasks, noPreparation,
     [](const ZeltoDocument&, bool own) {
         // The task names no category, so it must appear in the uncategorized one.
         return signedBy(own, {{QStringLiteral("tasks"),
                                QVariantList{QVariantMap{{QStringLiteral("ID"), 31},
                                                         {QStringLiteral("title"), "Sweep"}}}}});
     },
     [](const ZeltoDocument& document) {
         ASSERT_NE(document.taskForID(31), nullptr);
         EXPECT_EQ(document.taskForID(31)->title(), QStringLiteral("Sweep"));
         EXPECT_TRUE(document.uncategorizedTasks()->tasks().contains(31));
     },
     "Bob created a task", "", 31},
    {"AddTasksImport", kZDZeltoProtocol_AddTasks, noPreparation,
     [](const ZeltoDocument&, bool own) {
         // Several tasks in one command behave differently from one: our own echo is announced
         // too, and the changed task is the last of them, 33.
         QVariantList tasks;
         for (int id : {31, 32, 33})
             tasks.append(QVariantMap{{QStringLiteral("ID"), id},
                                      {QStringLiteral("categories"), idList({kWork})}});
         return signedBy(own, {{QStringLiteral("tasks"), tasks}});
     },
     [](const ZeltoDocument& document) {
         for (quint64 id : {31, 32, 33}) {
             ASSERT_NE(document.taskForID(id), nullptr);
             EXPECT_TRUE(document.categoryForID(kWork)->tasks().contains(id));
         }
     },
     "Bob created a task", "Alice created a task", 33},
    {"DeleteTask", kZDZeltoProtocol_DeleteTask, noPreparation,
     [](const ZeltoDocument&, bool own) {
         return signedBy(own, {{"taskID", kTask}});
     },
     [](const ZeltoDocument& document) {
         // The links from the other side must go with the task: Home and Alice no longer list it,
         // and "red" disappears because no other task has it.
         EXPECT_EQ(document.taskForID(kTask), nullptr);
         EXPECT_FALSE(document.categoryForID(kHome)->tasks().contains(kTask));
         EXPECT_TRUE(document.userForID(kAlice)->tasks().isEmpty());
         EXPECT_EQ(document.tagByName(QStringLiteral("red")), nullptr);
     },
     "Bob deleted a task", "", kTask, kTask},
    {"StartTaskEditing", kZDZeltoProtocol_StartTaskEditing, noPreparation,
     [](const ZeltoDocument&, bool own) {
         return signedBy(own, {{"taskID", kTask}});
     },
     [](const ZeltoDocument& document) {
         EXPECT_TRUE(edited(document.taskForID(kTask)->attributes()));
     },
     "", "", kTask},
    {"EndTaskEditing", kZDZeltoProtocol_EndTaskEditing,
     [](ZeltoDocument& document) {
         // Locked beforehand, so that the check for an ended lock means something.
         document.taskForID(kTask)->attributes().insert(kZeltoTaskEditedAttribute, true);
     },
     [](const ZeltoDocument& document, bool own) {
         QVariantMap form = taskForm(document, kTask);
         // The title sent here must not arrive: the end of an edit releases the lock and leaves
         // the task "Paint".
         form.insert(QStringLiteral("title"), QStringLiteral("Ignored"));
         return signedBy(own, {{"task", form}});
     },
     [](const ZeltoDocument& document) {
         EXPECT_FALSE(edited(document.taskForID(kTask)->attributes()));
         EXPECT_EQ(document.taskForID(kTask)->title(), QStringLiteral("Paint"));
     },
     "", "", kTask},
    {"UpdateTask", kZDZeltoProtocol_UpdateTask, noPreparation,
     [](const ZeltoDocument& document, bool own) {
         // Starts from the task as it stands and changes several kinds of field at once: plain
         // values, links to categories and members, tags and files.
         QVariantMap form = taskForm(document, kTask);
         form.insert(QStringLiteral("title"), QStringLiteral("Paint the door"));
         form.insert(QStringLiteral("done"), true);
         form.insert(QStringLiteral("categories"), idList({kWork}));
         form.insert(QStringLiteral("users"), idList({kBob}));
         form.insert(QStringLiteral("tags"), QVariantList{QStringLiteral("blue")});
         form.insert(QStringLiteral("documentsFile"), QVariantList{QStringLiteral("plan.pdf")});
         return signedBy(own, {{"task", form}});
     },
     [](const ZeltoDocument& document) {
         const ZeltoTask* task = document.taskForID(kTask);
         EXPECT_EQ(task->title(), QStringLiteral("Paint the door"));
         EXPECT_TRUE(task->done());
         // The lists are replaced and not joined: Home gives way to Work, Alice to Bob and "red"
         // to "blue", and the old partners must forget the task.
         EXPECT_EQ(task->categories(), QList<quint64>{kWork});
         EXPECT_TRUE(document.categoryForID(kWork)->tasks().contains(kTask));
         EXPECT_FALSE(document.categoryForID(kHome)->tasks().contains(kTask));
         EXPECT_EQ(task->users(), QList<quint64>{kBob});
         EXPECT_TRUE(document.userForID(kAlice)->tasks().isEmpty());
         EXPECT_EQ(task->tags(), QStringList{QStringLiteral("blue")});
         EXPECT_EQ(document.tagByName(QStringLiteral("red")), nullptr);
         EXPECT_EQ(task->documentsFile(), QStringList{QStringLiteral("plan.pdf")});
     },
     "Bob edtited a task", "", kTask},
    {"AddUser", kZDZeltoProtocol_AddUser, noPreparation,
     [](const ZeltoDocument&, bool) {
         // Member commands carry the member's form itself, without a signature, so both variants
         // send the same object.
         return QVariantMap{{QStringLiteral("ID"), 22},
                            {QStringLiteral("name"), QStringLiteral("Carol")},
                            {QStringLiteral("email"), QStringLiteral("carol@example.com")}};
     },
     [](const ZeltoDocument& document) {
         ASSERT_NE(document.userForID(22), nullptr);
         EXPECT_EQ(document.userForEmail(QStringLiteral("carol@example.com"))->ID(), 22u);
     },
     "", ""},
    {"DeleteUser", kZDZeltoProtocol_DeleteUser, noPreparation,
     [](const ZeltoDocument& document, bool) {
         return document.userForID(kAlice)->toDictionnary();
     },
     [](const ZeltoDocument& document) {
         EXPECT_EQ(document.userForID(kAlice), nullptr);
         // The task stays but must no longer list the deleted member.
         EXPECT_TRUE(document.taskForID(kTask)->users().isEmpty());
     },
     "", "", 0, 0, 0, kAlice},
    {"UpdateUser", kZDZeltoProtocol_UpdateUser, noPreparation,
     [](const ZeltoDocument& document, bool) {
         QVariantMap form = document.userForID(kAlice)->toDictionnary();
         form.insert(QStringLiteral("name"), QStringLiteral("Alicia"));
         form.insert(QStringLiteral("email"), QStringLiteral("alicia@example.com"));
         return form;
     },
     [](const ZeltoDocument& document) {
         EXPECT_EQ(document.userForID(kAlice)->name(), QStringLiteral("Alicia"));
         // The lookup by e-mail must follow the change: the new address finds Alice's record and
         // the old one finds nobody.
         EXPECT_EQ(document.userForEmail(QStringLiteral("alicia@example.com")),
                   document.userForID(kAlice));
         EXPECT_EQ(document.userForEmail(QStringLiteral("alice@example.com")), nullptr);
     },
     "", ""},
    {"CommentTask", kZDZeltoProtocol_CommentTask, noPreparation,
     [](const ZeltoDocument&, bool own) {
         // Two user IDs are in play: the number inside the comment names its author, while the
         // text that signedBy puts beside it says who sent the command.
         return signedBy(own, {{"comment", QVariantMap{{QStringLiteral("ID"), 40},
                                                       {QStringLiteral("taskID"), kTask},
                                                       {QStringLiteral("userID"), kBob},
                                                       {QStringLiteral("text"), "Which red?"}}}});
     },
     [](const ZeltoDocument& document) {
         ASSERT_NE(document.commentForID(40), nullptr);
         EXPECT_EQ(document.taskForID(kTask)->comments(), QList<quint64>{40});
     },
     "Bob commented a task", "", kTask},
};

class ReceivedCommand : public ::testing::TestWithParam<std::tuple<CommandCase, bool>>
{
};

TEST_P(ReceivedCommand, ChangesTheCopyAndReports)
{
    const auto& [test, own] = GetParam();
    const std::unique_ptr<ZeltoDocument> document = makeDocument();
    test.prepare(*document);
    // Taken after prepare, so the comparison sees only what the command did.
    const QVariantMap before = document->toDictionnary();

    ReceivedCommandApplier applier(*document);
    // The two zeros mean that no member is to be given new tasks and that no task is being edited
    // here.
    const ReceivedCommandEffect effect =
        applier.apply(makeUserCommand(test.command, test.object(*document, own)), {kOwnID, 0, 0});

    test.expectChange(*document);
    using Check = void (*)(const ZeltoDocument&);
    // target() gives a pointer only if the std::function holds a plain function pointer of this
    // type. For a row with a lambda it is null, and the comparison of the whole document is
    // skipped.
    if (const Check* check = test.expectChange.target<Check>(); check && *check == noChange) {
        EXPECT_EQ(document->toDictionnary(), before);
    }
    EXPECT_EQ(effect.activityText, QString::fromUtf8(own ? test.ownText : test.otherText));
    EXPECT_EQ(effect.changedTaskID, test.changedTask);
    EXPECT_EQ(effect.removedTaskID, test.removedTask);
    EXPECT_EQ(effect.removedCategoryID, test.removedCategory);
    EXPECT_EQ(effect.removedMemberID, test.removedMember);
    // The e-mail has no column of its own: it must be filled in exactly when a member was removed.
    EXPECT_EQ(effect.removedMemberEmail.isEmpty(), test.removedMember == 0);
}

// The row's name and the variant make the test name, as in "DeleteTask_Own". Test names must be
// unique and hold only letters, digits and underscores, so row names must keep to that.
INSTANTIATE_TEST_SUITE_P(OwnOrOther, ReceivedCommand,
                         ::testing::Combine(::testing::ValuesIn(kCommandCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ReceivedCommand::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Own" : "_Other");
                         });

// The task's categories before the update, in the update, and afterwards.
struct MergeCase
{
    const char* name;
    QList<quint64> before;
    QList<quint64> sent; // 0 stands for the uncategorized category
    QList<quint64> after;
};

class UpdateTaskMerge : public ::testing::TestWithParam<MergeCase>
{
};

// Removals run first, so the document's own rules move the task into and out of the
// uncategorized category and the task ends with exactly the categories sent.
TEST_P(UpdateTaskMerge, EndsWithTheCategoriesSent)
{
    const MergeCase& test = GetParam();
    const std::unique_ptr<ZeltoDocument> document = makeDocument();
    // The document chooses this ID itself, so the table writes 0 and resolve() puts in the real
    // number. The list comes by value and the row stays untouched.
    const quint64 none = document->uncategorizedTasks()->ID();
    const auto resolve = [none](QList<quint64> ids) {
        for (quint64& id : ids)
            id = id == 0 ? none : id;
        return ids;
    };
    ZeltoTask* task = document->taskForID(kTask);
    // Loops over a copy, because each removal changes the task's own list.
    for (const quint64 id : QList<quint64>(task->categories()))
        document->removeTaskFromCategory(task, document->categoryForID(id));
    for (const quint64 id : resolve(test.before))
        document->addTaskToCategory(task, document->categoryForID(id));
    // Checks the starting point first: if the document's rules left a different set here, the
    // outcome below would say nothing about the update.
    ASSERT_EQ(task->categories(), resolve(test.before));

    // Everything but the categories is sent as it stands, so the merge of the categories is all
    // that can change the task.
    QVariantMap form = task->toDictionnary();
    form.insert(QStringLiteral("categories"), DictionaryValues::fromUInt64List(resolve(test.sent)));
    ReceivedCommandApplier(*document).apply(
        makeUserCommand(kZDZeltoProtocol_UpdateTask, signedBy(false, {{"task", form}})),
        {kOwnID, 0, 0});

    EXPECT_EQ(task->categories(), resolve(test.after));
    // Looks at the link from the other side: a category lists the task exactly when the task lists
    // that category.
    for (const auto& category : document->categories())
        EXPECT_EQ(category->tasks().contains(kTask), task->categories().contains(category->ID()))
            << category->title().toStdString();
}

// In "OutOfItsOnlyCategory" the task leaves Home and must end in the uncategorized category once,
// although the update names that one too. In "OneOfTwo" it loses Home and still has Work, so the
// uncategorized category must not turn up.
INSTANTIATE_TEST_SUITE_P(Categories, UpdateTaskMerge,
                         ::testing::Values(MergeCase{"OutOfItsOnlyCategory", {kHome}, {0}, {0}},
                                           MergeCase{"IntoACategory", {0}, {kWork}, {kWork}},
                                           MergeCase{"ToAnother", {kHome}, {kWork}, {kWork}},
                                           MergeCase{"OneOfTwo", {kHome, kWork}, {kWork}, {kWork}},
                                           MergeCase{"Unchanged", {kHome}, {kHome}, {kHome}}),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                             return std::string(info.param.name);
                         });

// Three states for the lock: true, false, and no value for an attribute that is not there at all.
struct LockCase
{
    const char* name;
    std::optional<bool> local;
    std::optional<bool> sent;
    std::optional<bool> after;
};

class UpdateTaskLock : public ::testing::TestWithParam<LockCase>
{
};

TEST_P(UpdateTaskLock, StaysAsItWasHereWhileTheStampsComeIn)
{
    const LockCase& test = GetParam();
    const std::unique_ptr<ZeltoDocument> document = makeDocument();
    ZeltoTask* task = document->taskForID(kTask);
    // A stamp the update does not send. It must be gone afterwards, which shows that the
    // attributes are replaced as a whole and only the lock is kept from here.
    task->attributes().insert(kZeltoTaskModificationUserAttribute, kAlice);
    if (test.local)
        task->attributes().insert(kZeltoTaskEditedAttribute, *test.local);
    const QDateTime created(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    // The lock is added to the sent attributes only if the row has one, so "none sent" is tested
    // apart from "false sent".
    QVariantMap attributes{{kZeltoTaskCreationDateAttribute, created}};
    if (test.sent)
        attributes.insert(kZeltoTaskEditedAttribute, *test.sent);
    QVariantMap form = task->toDictionnary();
    form.insert(QStringLiteral("attributes"), attributes);

    // The own echo of the UpdateTask sent in the middle of an edit.
    ReceivedCommandApplier(*document).apply(
        makeUserCommand(kZDZeltoProtocol_UpdateTask, signedBy(true, {{"task", form}})),
        {kOwnID, 0, kTask});

    EXPECT_EQ(task->attributes().value(kZeltoTaskCreationDateAttribute).toDateTime(), created);
    EXPECT_FALSE(task->attributes().contains(kZeltoTaskModificationUserAttribute));
    // Presence is checked apart from the value, since edited() reads a missing lock as false and
    // could not tell the two apart.
    EXPECT_EQ(task->attributes().contains(kZeltoTaskEditedAttribute), test.after.has_value());
    if (test.after) {
        EXPECT_EQ(edited(task->attributes()), *test.after);
    }
}

// The lock that was here wins every time: with true here and false sent it stays true, with false
// here and true sent it stays false, and where there was none the sent true does not create one.
INSTANTIATE_TEST_SUITE_P(Locks, UpdateTaskLock,
                         ::testing::Values(LockCase{"KeptOn", true, false, true},
                                           LockCase{"KeptOnWhenNoneSent", true, {}, true},
                                           LockCase{"KeptOff", false, true, false},
                                           LockCase{"AbsentStaysAbsent", {}, true, {}}),
                         [](const ::testing::TestParamInfo<LockCase>& info) {
                             return std::string(info.param.name);
                         });

// Another member's update of the task being edited here: the edit moved it out of its only
// category and renamed it; the update adds a tag and ticks it done.
TEST(UpdateOfTheEditedTask, KeepsTheEditAndTakesTheRestThroughTheDocument)
{
    const std::unique_ptr<ZeltoDocument> document = makeDocument();
    ZeltoTask* task = document->taskForID(kTask);
    // The task as the server held it when the edit began. Against this form a field counts as
    // changed by the edit or by the update.
    const QVariantMap start = task->toDictionnary();
    task->setTitle(QStringLiteral("Paint the shed"));
    document->removeTaskFromCategory(task, document->categoryForID(kHome));
    const quint64 none = document->uncategorizedTasks()->ID();
    // Home was its only category, so the document has moved the task to the uncategorized one:
    // that is the edit's change to the categories.
    ASSERT_EQ(task->categories(), QList<quint64>{none});

    // Built from the start form, so it still names Home. The update did not touch the categories,
    // and the edit's choice must stand.
    QVariantMap form = start;
    form.insert(QStringLiteral("title"), QStringLiteral("Paint it blue"));
    form.insert(QStringLiteral("done"), true);
    form.insert(QStringLiteral("tags"), QVariantList{"red", "blue"});
    const QVariantMap update =
        makeUserCommand(kZDZeltoProtocol_UpdateTask, signedBy(false, {{"task", form}}));
    ReceivedCommandContext context{kOwnID, 0, kTask};
    // Gives the applier the common starting point. The title went from "Paint" to "Paint the shed"
    // here and to "Paint it blue" there, and the local one is kept; done was changed only there,
    // so true is taken.
    context.editedTaskServerForm = start;
    const ReceivedCommandEffect effect = ReceivedCommandApplier(*document).apply(update, context);

    EXPECT_EQ(task->title(), QStringLiteral("Paint the shed"));
    EXPECT_TRUE(task->done());
    EXPECT_EQ(task->categories(), QList<quint64>{none});
    EXPECT_FALSE(document->categoryForID(kHome)->tasks().contains(kTask));
    // Keeping the edit's category must also hold on the category's side, as must the new tag
    // below.
    EXPECT_TRUE(document->uncategorizedTasks()->tasks().contains(kTask));
    EXPECT_EQ(task->tags(), (QStringList{"red", "blue"}));
    ASSERT_NE(document->tagByName(QStringLiteral("blue")), nullptr);
    EXPECT_TRUE(document->tagByName(QStringLiteral("blue"))->tasks().contains(kTask));
    // The form is passed through ZeltoTask so that both sides have the same set of keys and kinds
    // of value.
    EXPECT_EQ(effect.editedTaskServerForm, ZeltoTask::initFromDictionnary(form)->toDictionnary())
        << "the edit goes on from what the server holds now";

    // An update of the same task while no edit runs takes everything.
    const ReceivedCommandEffect unedited =
        ReceivedCommandApplier(*document).apply(update, {kOwnID, 0, 0});
    // The same command with no edited task in the context: title and categories now come from the
    // server, and there is no form to carry on from.
    EXPECT_EQ(task->title(), QStringLiteral("Paint it blue"));
    EXPECT_EQ(task->categories(), QList<quint64>{kHome});
    EXPECT_TRUE(unedited.editedTaskServerForm.isEmpty());
}

TEST(OwnAddTasks, AssignsTheNewTaskAndOpensTheEditor)
{
    const std::unique_ptr<ZeltoDocument> document = makeDocument();
    // The task arrives with nothing but an ID, so the member found on it below can only come from
    // the context.
    const QVariantMap object = signedBy(
        true, {{QStringLiteral("tasks"), QVariantList{QVariantMap{{QStringLiteral("ID"), 31}}}}});
    // The second value of the context is the member who gets the tasks created here.
    const ReceivedCommandEffect effect = ReceivedCommandApplier(*document).apply(
        makeUserCommand(kZDZeltoProtocol_AddTasks, object), {kOwnID, kBob, 0});

    EXPECT_EQ(document->taskForID(31)->users(), QList<quint64>{kBob});
    EXPECT_TRUE(document->userForID(kBob)->tasks().contains(31));
    // Our own single new task opens the editor instead of being announced.
    EXPECT_EQ(effect.openEditorOnTaskID, 31u);
    EXPECT_TRUE(effect.activityText.isEmpty());
}

// A broken server's new category or member that names tasks: none of them is taken, neither
// those that exist (they do not name the record) nor one still to come, so that every link
// stands on both sides and the sidebar counts the same task by task as afresh.
TEST(NewRecords, ComeWithoutTheTasksTheyName)
{
    const std::unique_ptr<ZeltoDocument> document = makeDocument();
    ReceivedCommandApplier applier(*document);
    // Names the existing task 30 and the unknown 99 together, to cover both kinds of link in one
    // record.
    const QVariantMap category{{"ID", 12}, {"title", "Garden"}, {"tasks", idList({kTask, 99})}};
    applier.apply(
        makeUserCommand(kZDZeltoProtocol_AddCategory, signedBy(false, {{"category", category}})),
        {kOwnID, 0, 0});
    applier.apply(
        makeUserCommand(kZDZeltoProtocol_AddUser, QVariantMap{{"ID", 22},
                                                              {"name", "Cy"},
                                                              {"email", "cy@example.com"},
                                                              {"tasks", idList({kTask, 99})}}),
        {kOwnID, 0, 0});
    // Now the task with the number 99 arrives. It names Work as its category and still names Alice
    // as its member, so neither the new category nor the new member may claim it.
    QVariantMap later = taskForm(*document, kTask);
    later.insert("ID", 99);
    later.insert("categories", idList({kWork}));
    applier.apply(makeUserCommand(kZDZeltoProtocol_AddTasks,
                                  signedBy(false, {{"tasks", QVariantList{later}}})),
                  {kOwnID, 0, 0});

    ASSERT_TRUE(document->categoryForID(12) && document->userForID(22) && document->taskForID(99));
    EXPECT_EQ(document->categoryForID(12)->tasks(), QList<quint64>());
    EXPECT_EQ(document->userForID(22)->tasks(), QList<quint64>());
    EXPECT_EQ(document->taskForID(kTask)->categories(), QList<quint64>{kHome});
    EXPECT_EQ(document->taskForID(99)->categories(), QList<quint64>{kWork});
    // Holds 99 exactly once, through the link the task itself names.
    EXPECT_EQ(document->categoryForID(kWork)->tasks(), QList<quint64>{99});
}

TEST(DeleteCategory, NeverRemovesTheUncategorizedOne)
{
    const std::unique_ptr<ZeltoDocument> document = makeDocument();
    // The whole document is compared, so a task quietly moved or a link lost would be noticed too.
    const QVariantMap before = document->toDictionnary();
    const QVariantMap object =
        signedBy(false, {{"categoryID", document->uncategorizedTasks()->ID()}});
    const ReceivedCommandEffect effect = ReceivedCommandApplier(*document).apply(
        makeUserCommand(kZDZeltoProtocol_DeleteCategory, object), {kOwnID, 0, 0});
    EXPECT_EQ(document->toDictionnary(), before);
    EXPECT_TRUE(isEmpty(effect));
}

TEST(ActivityText, KeepsANameHoldingTheMarker)
{
    // The name takes the place of the marker in the text, and a marker inside the name must stay
    // as it is and not be filled in again.
    EXPECT_EQ(ReceivedCommandApplier::activityText(QStringLiteral("%@ deleted a task"),
                                                   QStringLiteral("100%@ Bob")),
              QStringLiteral("100%@ Bob deleted a task"));
}

TEST(OwnAddCategory, JoinsTheTaskBeingEditedOnlyWithTheAssignRight)
{
    for (const bool mayAssign : {true, false}) {
        SCOPED_TRACE(mayAssign ? "may assign" : "may not assign");
        const std::unique_ptr<ZeltoDocument> document = makeDocument();
        const QVariantMap object =
            signedBy(true, {{QStringLiteral("category"), QVariantMap{{QStringLiteral("ID"), 12}}}});
        // The context says that task 30 is being edited here and whether this user may assign.
        // Only then does the category just created join that task.
        const ReceivedCommandEffect effect = ReceivedCommandApplier(*document).apply(
            makeUserCommand(kZDZeltoProtocol_AddCategory, object), {kOwnID, 0, kTask, mayAssign});

        // With the right, the task ends in 10 and 12; without it, in 10 alone. The category itself
        // is created either way, and the editor is refreshed so that it can offer it.
        const QList<quint64> expected =
            mayAssign ? QList<quint64>{kHome, 12} : QList<quint64>{kHome};
        EXPECT_EQ(document->taskForID(kTask)->categories(), expected);
        EXPECT_EQ(document->categoryForID(12)->tasks().contains(kTask), mayAssign);
        EXPECT_TRUE(effect.refreshTaskEditor);
    }
}

// A whole command and not just its object, because some rows have no command name or no object.
struct MalformedCase
{
    const char* name;
    QVariantMap command;
};

QVariantMap command(const QString& name, const QVariant& object)
{
    return makeUserCommand(name, object);
}

QVariantMap signedTask(const QVariant& task)
{
    // Takes any value, so that a row can also send something that is not a task dictionary.
    return signedBy(false, {{"task", task}});
}

QVariantMap taskWithID(quint64 id)
{
    // The title differs from the fixture's "Paint", so if the command were taken for the existing
    // task, the comparison of the documents would show it.
    return QVariantMap{{QStringLiteral("ID"), id}, {QStringLiteral("title"), "Other"}};
}

// Each row breaks a command in one way: a missing part, a value of the wrong kind, a record not
// held, or a new one whose ID is taken. Where possible the rest would have an effect: the category
// ID sent as the text "10" is Home's number, so reading it as a number would delete Home.
const MalformedCase kMalformedCases[] = {
    {"UnknownCommand", command(QStringLiteral("kZDZeltoProtocol_Nothing"), QVariantMap())},
    {"CommandNotAString", QVariantMap{{QStringLiteral("command"), 7}}},
    {"NoCommand", QVariantMap{{QStringLiteral("object"), QVariantMap()}}},
    {"NoObject", command(kZDZeltoProtocol_DeleteTask, QVariant())},
    {"ObjectAList", command(kZDZeltoProtocol_UpdateTask, QVariantList{taskWithID(kTask)})},
    {"LoggedInWithoutName", command(kZDZeltoProtocol_UserLoggedIn, QVariantMap())},
    {"LoggedOutNameNotText",
     command(kZDZeltoProtocol_UserLoggedOut, QVariantMap{{QStringLiteral("userName"), 3}})},
    {"CategoryNotADictionary",
     command(kZDZeltoProtocol_AddCategory, signedBy(false, {{"category", "Garden"}}))},
    {"CategoryWithoutID",
     command(kZDZeltoProtocol_AddCategory,
             signedBy(false, {{"category", QVariantMap{{QStringLiteral("title"), "G"}}}}))},
    {"CategoryAlreadyHeld",
     command(kZDZeltoProtocol_AddCategory,
             signedBy(false, {{"category", QVariantMap{{QStringLiteral("ID"), kHome}}}}))},
    {"DeleteUnknownCategory",
     command(kZDZeltoProtocol_DeleteCategory, signedBy(false, {{"categoryID", 99}}))},
    {"DeleteCategoryIDNotANumber",
     command(kZDZeltoProtocol_DeleteCategory, signedBy(false, {{"categoryID", "10"}}))},
    {"EditUnknownCategory",
     command(kZDZeltoProtocol_StartCategoryEditing, signedBy(false, {{"categoryID", 99}}))},
    {"RenameTitleNotText",
     command(kZDZeltoProtocol_UpdateCategory,
             QVariantMap{{QStringLiteral("ID"), kHome}, {QStringLiteral("title"), 5}})},
    {"RenameUnknownCategory",
     command(kZDZeltoProtocol_UpdateCategory,
             QVariantMap{{QStringLiteral("ID"), 99}, {QStringLiteral("title"), "X"}})},
    {"TasksNotAList", command(kZDZeltoProtocol_AddTasks, signedBy(false, {{"tasks", 31}}))},
    {"TasksOfNoDictionary",
     command(kZDZeltoProtocol_AddTasks, signedBy(false, {{"tasks", QVariantList{1, "two"}}}))},
    {"TaskAlreadyHeld", command(kZDZeltoProtocol_AddTasks,
                                signedBy(false, {{"tasks", QVariantList{taskWithID(kTask)}}}))},
    {"DeleteUnknownTask", command(kZDZeltoProtocol_DeleteTask, signedBy(false, {{"taskID", 99}}))},
    {"LockUnknownTask",
     command(kZDZeltoProtocol_StartTaskEditing, signedBy(false, {{"taskID", 99}}))},
    {"LockTaskIDMissing", command(kZDZeltoProtocol_StartTaskEditing, signedBy(false, {}))},
    {"UnlockTaskNotADictionary",
     command(kZDZeltoProtocol_EndTaskEditing, signedTask(QVariant(kTask)))},
    {"UpdateUnknownTask", command(kZDZeltoProtocol_UpdateTask, signedTask(taskWithID(99)))},
    {"UpdateWithoutTask", command(kZDZeltoProtocol_UpdateTask, signedBy(false, {}))},
    {"MemberAlreadyHeld",
     command(kZDZeltoProtocol_AddUser, QVariantMap{{QStringLiteral("ID"), kBob}})},
    {"DeleteUnknownMember",
     command(kZDZeltoProtocol_DeleteUser, QVariantMap{{QStringLiteral("ID"), 99}})},
    {"UpdateMemberNameNotText",
     command(kZDZeltoProtocol_UpdateUser,
             QVariantMap{{QStringLiteral("ID"), kBob}, {QStringLiteral("name"), 1}})},
    {"CommentOnUnknownTask",
     command(kZDZeltoProtocol_CommentTask,
             signedBy(false, {{"comment", QVariantMap{{QStringLiteral("ID"), 40},
                                                      {QStringLiteral("taskID"), 99}}}}))},
    {"CommentNotADictionary",
     command(kZDZeltoProtocol_CommentTask, signedBy(false, {{"comment", "Hello"}}))},
};

class MalformedCommand : public ::testing::TestWithParam<MalformedCase>
{
};

// A command that cannot be applied is ignored as a whole: no change to the document and no report
// to the windows.
TEST_P(MalformedCommand, ChangesNothing)
{
    const std::unique_ptr<ZeltoDocument> document = makeDocument();
    const QVariantMap before = document->toDictionnary();
    // Unlike the ordinary cases, the context names a member for new tasks and a task being edited,
    // so the steps that depend on those are open to the malformed commands too.
    const ReceivedCommandEffect effect =
        ReceivedCommandApplier(*document).apply(GetParam().command, {kOwnID, kBob, kTask});
    EXPECT_EQ(document->toDictionnary(), before);
    EXPECT_TRUE(isEmpty(effect));
}

INSTANTIATE_TEST_SUITE_P(Payloads, MalformedCommand, ::testing::ValuesIn(kMalformedCases),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
