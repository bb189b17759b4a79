// Every user command end to end: who receives what is sent on, with which keys, and whether
// the document was saved.

#include "CommandOutbox.h"
#include "DictionaryValues.h"
#include "EventLoopWait.h"
#include "ServerFixture.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QFile>

#include <functional>

namespace {

using DictionaryValues::readUInt64;

// What a command's payload is made from.
struct Ids
{
    // IDs stay 0 until SetUp has seeded the document and started the server.
    quint64 task = 0;
    quint64 otherTask = 0;
    quint64 category = 0;
    // Not owned: the running server's live document, so a form built from it shows the state at
    // the moment of sending.
    const ZeltoDocument* document = nullptr;
};

// Neither set includes the assistant, a connection that never logs in and so must get no command.
enum class Receivers
{
    All,    // Ann, Bob (the sender) and Carl
    Others, // Ann and Carl
    None,
};

// The defaults describe a command that has no effect: a case giving only name, command and object
// expects no receiver and no saved document.
struct CommandCase
{
    const char* name = "";
    QString command = {};
    // A function, because the cases are listed before any fixture exists; the real IDs are known
    // only once SetUp has run.
    std::function<QVariant(const Ids&)> object = {};
    Receivers receivers = Receivers::None;
    // Keys of the "object" map in the command the receivers get, in any order. Not looked at when
    // nobody receives it.
    QStringList keys = {};
    // Speaks of document.xml only; a save of the accounts is checked apart.
    bool saved = false;
};

// The whole form of the first seeded task as the server holds it now, with `change` applied to
// this copy, so the stored task is untouched.
QVariant taskForm(const Ids& ids, const std::function<void(QVariantMap&)>& change = {})
{
    QVariantMap form = ids.document->taskForID(ids.task)->toDictionnary();
    // An empty std::function tests false; calling it would throw.
    if (change)
        change(form);
    return form;
}

// The seeded category's whole form under the given title. Passing its present title, "Work", gives
// an update that changes nothing.
QVariant categoryForm(const Ids& ids, const QString& title)
{
    QVariantMap form = ids.document->categoryForID(ids.category)->toDictionnary();
    form.insert(QStringLiteral("title"), title);
    return form;
}

// Three members are logged in and one connection is not. Every test starts with empty received
// lists, so whatever arrives afterwards comes from the test's own commands.
class UserCommandsTest : public ServerFixture, public ::testing::WithParamInterface<CommandCase>
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        addTeam();
        addAccount(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw"));
        const QList<quint64> tasks = seedDocument(2, false, kBobEmail);
        // Accounts and document are seeded before this; the IDs below are read from the document
        // the server then holds.
        startServer();
        ids.task = tasks[0];
        ids.otherTask = tasks[1];
        // The category is found by title, as seedDocument returns task IDs only. Without a "Work"
        // category the ID would stay 0.
        for (const auto& category : server().document().categories()) {
            if (category->title() == QStringLiteral("Work"))
                ids.category = category->ID();
        }
        ids.document = &server().document();
        ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
        bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
        carl = logIn(kCarlEmail, QStringLiteral("carl-pw"));
        // Connected but not logged in.
        assistant = connectClient();
        // The members log in one after another, and those already in hear of each later one: Ann
        // of Bob and Carl (2), Bob of Carl (1). Clearing before these came would let a late one
        // count as the answer to a test's command.
        ASSERT_TRUE(ann->waitForReceived(2) && bob->waitForReceived(1));
        for (TestClient* client : clients())
            client->clearReceived();
    }

    // Borrowed pointers, valid as long as the fixture; callers must not delete them.
    QList<TestClient*> clients() { return {ann.get(), bob.get(), carl.get(), assistant.get()}; }

    // Sends the command from Bob and waits until the server has handled it: an answered
    // request behind it comes back only once everything before it went out.
    void sendFromBob(const QString& command, const QVariant& object)
    {
        bob->sendCommand(command, object);
        // A failed ASSERT leaves only this helper: the failure is recorded and the calling test
        // runs on.
        ASSERT_TRUE(bob->request(kZDProtocolSetupServerRequest));
    }

    Ids ids;
    // Members of the derived class, so they are destroyed before those of ServerFixture.
    std::unique_ptr<TestClient> ann, bob, carl, assistant;
};

// Runs once per CommandCase. Bob sends the command, then the test checks the receivers, the keys
// they got, the number of saves, the file on disk, and what a later login is told.
TEST_P(UserCommandsTest, ReceiversKeysAndSave)
{
    const CommandCase& test = GetParam();
    // Only the difference counts, since the setup may have saved already.
    const quint64 savesBefore = server().outbox().saveCount();
    // Read before the command goes out, for the read-mark case below; an unreadable file gives an
    // empty array.
    const QByteArray usersBefore = [this] {
        QFile file(usersPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // The payload is built only here, when `ids` is filled.
    sendFromBob(test.command, test.object(ids));

    // Stays empty for Receivers::None, so every client must then have received nothing.
    QList<TestClient*> expected;
    if (test.receivers == Receivers::All)
        expected = {ann.get(), bob.get(), carl.get()};
    else if (test.receivers == Receivers::Others)
        expected = {ann.get(), carl.get()};
    // Waits only for those who should receive; the others have nothing to wait for.
    for (TestClient* client : expected)
        ASSERT_TRUE(client->waitForReceived(1));
    // Absence can't be waited for, so a stray or second copy gets 50 ms to turn up before the
    // lists are counted.
    spinEventLoop(50);
    for (TestClient* client : clients()) {
        const bool receives = expected.contains(client);
        // Exactly one, so a command delivered twice fails as well. Being an ASSERT, it also keeps
        // constFirst() below from running on an empty list.
        ASSERT_EQ(client->commands().size(), receives ? 1 : 0);
        if (!receives)
            continue;
        const QVariantMap command = client->commands().constFirst();
        EXPECT_EQ(command.value(QStringLiteral("command")), test.command);
        QStringList keys = command.value(QStringLiteral("object")).toMap().keys();
        keys.sort();
        // The case's keys are sorted on a copy, as its parameter is const: userName, userID, task
        // becomes task, userID, userName.
        QStringList wanted = test.keys;
        wanted.sort();
        EXPECT_EQ(keys, wanted);
    }

    // Exactly one save for a saving command: a second, needless one fails too.
    EXPECT_EQ(server().outbox().saveCount() - savesBefore, test.saved ? 1u : 0u);
    // What is on disk is what the server holds, locks aside (they are not saved by their own).
    const std::optional<QVariantMap> onDisk = documentOnDisk();
    // Must hold before the optional is dereferenced below.
    ASSERT_TRUE(onDisk);
    if (test.saved) {
        EXPECT_EQ(*onDisk, server().document().toDictionnary());
    }
    // A read mark belongs to the account: document.xml is not saved, but users.xml must differ
    // from the copy taken before the command.
    if (test.command == kZDZeltoProtocol_UserReadTaskComment) {
        QFile file(usersPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NE(file.readAll(), usersBefore);
    }

    // The logins before the command had their answer coded; one after it sees the change.
    std::unique_ptr<TestClient> late = connectClient();
    // A second connection on Carl's account while his first is still open. It comes last, so
    // whatever a login sends to the others can't disturb the counts above. An answer reused from
    // before the command would lack the change and fail the comparison.
    const std::optional<QVariantMap> answer = late->logIn(kCarlEmail, QStringLiteral("carl-pw"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value(QStringLiteral("document")).toMap(),
              server().document().toDictionnary());
}

// The keys that name the sender. StartCategoryEditing is the exception, with "user" in place of
// "userName", so its case spells out its keys.
const QStringList kSigned{QStringLiteral("userName"), QStringLiteral("userID")};

QStringList signedWith(const QString& key)
{
    return kSigned + QStringList{key};
}

// A category's dictionary form, sent on whole.
const QStringList kCategoryKeys{QStringLiteral("ID"), QStringLiteral("tasks"),
                                QStringLiteral("title")};

// The name function at the end makes each case's name part of its test name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, UserCommandsTest,
    ::testing::Values(CommandCase{"AddCategory", kZDZeltoProtocol_AddCategory,
                                  [](const Ids&) { return QStringLiteral("Ideas"); },
                                  Receivers::All, signedWith("category"), true},
                      CommandCase{"DeleteCategory", kZDZeltoProtocol_DeleteCategory,
                                  [](const Ids& ids) { return QVariant(ids.category); },
                                  Receivers::All, signedWith("categoryID"), true},
                      CommandCase{"DeleteUnknownCategory", kZDZeltoProtocol_DeleteCategory,
                                  [](const Ids&) {
                                      // The cast gives this ID the type of a real one, so the case
                                      // is about an unknown category and not a payload of the
                                      // wrong kind.
                                      return QVariant(quint64(12345));
                                  }},
                      CommandCase{"AddTasks", kZDZeltoProtocol_AddTasks,
                                  [](const Ids& ids) {
                                      // Both tasks go out with ID 0, one in a category and one in
                                      // none, and must come back in a single command with a single
                                      // save.
                                      QVariantMap task = ZeltoTask(0).toDictionnary();
                                      task.insert("categories", QVariantList{ids.category});
                                      return QVariantList{task, ZeltoTask(0).toDictionnary()};
                                  },
                                  Receivers::All, signedWith("tasks"), true},
                      CommandCase{"DeleteTask", kZDZeltoProtocol_DeleteTask,
                                  [](const Ids& ids) { return QVariant(ids.task); }, Receivers::All,
                                  signedWith("taskID"), true},
                      CommandCase{"StartTaskEditing", kZDZeltoProtocol_StartTaskEditing,
                                  [](const Ids& ids) { return QVariant(ids.task); },
                                  Receivers::Others, signedWith("taskID"), false},
                      CommandCase{"EndTaskEditing", kZDZeltoProtocol_EndTaskEditing,
                                  [](const Ids& ids) { return taskForm(ids); }, Receivers::All,
                                  signedWith("task"), false},
                      CommandCase{"UpdateTask", kZDZeltoProtocol_UpdateTask,
                                  [](const Ids& ids) {
                                      return taskForm(
                                          ids, [](QVariantMap& f) { f.insert("title", "New"); });
                                  },
                                  Receivers::All, signedWith("task"), true},
                      CommandCase{"UpdateUnknownTask", kZDZeltoProtocol_UpdateTask,
                                  [](const Ids& ids) {
                                      // A complete, well-formed task whose ID alone matches
                                      // nothing in the document.
                                      return taskForm(ids,
                                                      [](QVariantMap& f) { f.insert("ID", 4242); });
                                  }},
                      CommandCase{"StartCategoryEditing",
                                  kZDZeltoProtocol_StartCategoryEditing,
                                  [](const Ids& ids) { return QVariant(ids.category); },
                                  Receivers::Others,
                                  {"user", "userID", "categoryID"},
                                  false},
                      CommandCase{"EndCategoryEditing", kZDZeltoProtocol_EndCategoryEditing,
                                  [](const Ids& ids) { return categoryForm(ids, "Work"); },
                                  Receivers::All, kCategoryKeys, true},
                      CommandCase{"UpdateCategory", kZDZeltoProtocol_UpdateCategory,
                                  [](const Ids& ids) { return categoryForm(ids, "Office"); },
                                  Receivers::All, kCategoryKeys, true},
                      CommandCase{"CommentTask", kZDZeltoProtocol_CommentTask,
                                  [](const Ids& ids) {
                                      // Names Ann although Bob sends it; the flow test below
                                      // checks who becomes the author.
                                      return QVariantMap{{"taskID", ids.task},
                                                         {"userEmail", kAnnEmail},
                                                         {"text", "Looks good"}};
                                  },
                                  Receivers::All, signedWith("comment"), true},
                      CommandCase{"CommentUnknownTask", kZDZeltoProtocol_CommentTask,
                                  [](const Ids&) {
                                      return QVariantMap{{"taskID", 4242}, {"text", "Lost"}};
                                  }},
                      CommandCase{"UserReadTaskComment", kZDZeltoProtocol_UserReadTaskComment,
                                  [](const Ids& ids) {
                                      // Looks like a case without effect, but the accounts file
                                      // must change; the test body checks that by command name.
                                      return QVariant(ids.task);
                                  }},
                      CommandCase{"AddUserFromAClient", kZDZeltoProtocol_AddUser,
                                  [](const Ids&) {
                                      // Sent by a client, this command must reach nobody and leave
                                      // the document unsaved.
                                      return QVariantMap{{"name", "Mallory"}};
                                  }},
                      CommandCase{"UnknownCommand", "kZDZeltoProtocol_Dance",
                                  [](const Ids& ids) {
                                      return QVariant(ids.task);
                                  }},
                      CommandCase{"UpdateTaskOfWrongKind", kZDZeltoProtocol_UpdateTask,
                                  [](const Ids&) {
                                      // Text where a task's map belongs.
                                      return QStringLiteral("not a task");
                                  }},
                      CommandCase{"DeleteTaskOfWrongKind", kZDZeltoProtocol_DeleteTask,
                                  [](const Ids&) {
                                      // A list where a single ID belongs.
                                      return QVariantList{1, 2};
                                  }},
                      CommandCase{"AddTasksOfWrongKind", kZDZeltoProtocol_AddTasks,
                                  [](const Ids&) {
                                      // One map where a list of tasks belongs.
                                      return QVariantMap{{"title", "x"}};
                                  }}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// The same setup for sequences of commands. Its tests are TEST_F and have no parameter, so they
// must not call GetParam().
class UserCommandFlowsTest : public UserCommandsTest
{
};

TEST_F(UserCommandFlowsTest, NewTaskOfTheSenderCarriesTheServersStampsAndComments)
{
    // Two equal forms with ID 0 in one command, to show that each gets an ID of its own.
    sendFromBob(kZDZeltoProtocol_AddTasks,
                QVariantList{ZeltoTask(0).toDictionnary(), ZeltoTask(0).toDictionnary()});
    ASSERT_TRUE(ann->waitForReceived(1));
    const QVariantList tasks = ann->commands()[0].value("object").toMap().value("tasks").toList();
    ASSERT_EQ(tasks.size(), 2);
    // Creation user and comment author are compared with Bob's ID in the document, not with his
    // e-mail.
    const quint64 bobMember = server().document().userForEmail(kBobEmail)->ID();
    QList<quint64> identifiers;
    for (const QVariant& entry : tasks) {
        const QVariantMap attributes = entry.toMap().value("attributes").toMap();
        // The ID lies at the top level of the task's form, the creation stamps under "attributes".
        identifiers.append(readUInt64(entry.toMap(), "ID"));
        EXPECT_TRUE(attributes.value(kZeltoTaskCreationDateAttribute).toDateTime().isValid());
        EXPECT_EQ(DictionaryValues::toUInt64(attributes.value(kZeltoTaskCreationUserAttribute)),
                  bobMember);
    }
    // The 0 that was sent has been replaced, and the two tasks did not get the same ID.
    EXPECT_NE(identifiers[0], 0u);
    EXPECT_NE(identifiers[0], identifiers[1]);

    // The author of a comment is the login, whatever e-mail the payload names.
    sendFromBob(kZDZeltoProtocol_CommentTask,
                QVariantMap{{"taskID", ids.task}, {"userEmail", kAnnEmail}, {"text", "Mine"}});
    // Carl has received AddTasks first and CommentTask second, so the comment is at index 1.
    ASSERT_TRUE(carl->waitForReceived(2));
    const QVariantMap comment =
        carl->commands()[1].value("object").toMap().value("comment").toMap();
    EXPECT_EQ(readUInt64(comment, "userID"), bobMember);
    EXPECT_EQ(comment.value("text"), QStringLiteral("Mine"));
}

TEST_F(UserCommandFlowsTest, ForeignTaskChangesReachNobody)
{
    const std::optional<QVariantMap> before = documentOnDisk();
    const QVariantMap form = server().document().taskForID(ids.task)->toDictionnary();
    // Changed on a copy: EndTaskEditing below sends the unchanged form, so each command is refused
    // for itself and not for the new title.
    QVariantMap renamed = form;
    renamed.insert("title", "Carl was here");
    for (const auto& [command, object] : std::initializer_list<std::pair<QString, QVariant>>{
             {kZDZeltoProtocol_StartTaskEditing, ids.task},
             {kZDZeltoProtocol_UpdateTask, renamed},
             {kZDZeltoProtocol_EndTaskEditing, form},
             {kZDZeltoProtocol_DeleteTask, ids.task}}) {
        carl->sendCommand(command, object);
    }
    // Answered only after the four commands before it were handled, so the checks below don't run
    // too early.
    ASSERT_TRUE(carl->request(kZDProtocolSetupServerRequest));
    spinEventLoop(50);
    for (TestClient* client : clients())
        EXPECT_TRUE(client->commands().isEmpty());
    ASSERT_TRUE(server().document().taskForID(ids.task));
    EXPECT_NE(server().document().taskForID(ids.task)->title(), QStringLiteral("Carl was here"));
    // One log line for each of the four: none was dropped silently.
    EXPECT_EQ(log().count(QStringLiteral("Refused kZDZeltoProtocol_")), 4);
    EXPECT_EQ(documentOnDisk(), before);
}

TEST_F(UserCommandFlowsTest, MemberWithoutAssignRightAddsATaskAndEditsItAtOnce)
{
    // Carl may add tasks but not assign them: his new task gets its one member from his
    // first update, as the client does it.
    QVariantMap carlInfo = accounts().userForEmail(kCarlEmail)->toDictionnaryWithPassword(false);
    // value() returns a copy, so the changed rights must be put back into carlInfo before the
    // update.
    QVariantMap rights = carlInfo.value("rights").toMap();
    rights.insert(kUserRightsCanAssignTask, false);
    carlInfo.insert("rights", rights);
    // Changes the accounts while Carl stays logged in; the refusal at the end shows that his open
    // connection is held to the new rights.
    accounts().updateUser(kCarlEmail, carlInfo);

    QVariantMap fresh = ZeltoTask(0).toDictionnary();
    fresh.insert("categories", QVariantList{ids.category});
    carl->sendCommand(kZDZeltoProtocol_AddTasks, QVariantList{fresh});
    ASSERT_TRUE(carl->waitForReceived(1));
    // The server's version of the task, with the ID it was given; the form sent still has ID 0 and
    // could not be used for the update.
    QVariantMap task =
        carl->commands()[0].value("object").toMap().value("tasks").toList()[0].toMap();
    const quint64 taskID = readUInt64(task, "ID");
    const quint64 carlMember = server().document().userForEmail(kCarlEmail)->ID();

    carl->sendCommand(kZDZeltoProtocol_StartTaskEditing, taskID);
    // Carl makes himself the first member, which must pass without the assign right because the
    // task is new and his own.
    task.insert("users", QVariantList{carlMember});
    task.insert("title", "Call the printer man");
    carl->sendCommand(kZDZeltoProtocol_UpdateTask, task);
    carl->sendCommand(kZDZeltoProtocol_EndTaskEditing, task);
    // Ann sees the whole sequence: the new task, then start, update and end of the editing.
    ASSERT_TRUE(ann->waitForReceived(4));
    EXPECT_EQ(ann->commandNames(),
              (QStringList{kZDZeltoProtocol_AddTasks, kZDZeltoProtocol_StartTaskEditing,
                           kZDZeltoProtocol_UpdateTask, kZDZeltoProtocol_EndTaskEditing}));
    const ZeltoTask* stored = server().document().taskForID(taskID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title(), QStringLiteral("Call the printer man"));
    // Exactly Carl, as the server stored it, not merely as it was sent on.
    EXPECT_EQ(stored->users(), QList<quint64>{carlMember});

    // Assigning it to someone else now needs the right he lacks.
    task.insert("users",
                QVariantList{carlMember, server().document().userForEmail(kBobEmail)->ID()});
    carl->sendCommand(kZDZeltoProtocol_UpdateTask, task);
    ASSERT_TRUE(carl->request(kZDProtocolSetupServerRequest));
    spinEventLoop(50);
    // Still the four from before: the refused update reached nobody.
    EXPECT_EQ(ann->commands().size(), 4);
}

TEST_F(UserCommandFlowsTest, ReadMarksOfOneTurnShareOneSaveOfTheAccounts)
{
    // Accounts and document have separate save counters; the marks may move only the first.
    const quint64 before = server().outbox().accountSaveCount();
    const quint64 documentSaves = server().outbox().saveCount();
    for (int n = 0; n < 20; ++n)
        bob->sendCommand(kZDZeltoProtocol_UserReadTaskComment, ids.task);
    // Answered after what came before it is on disk.
    ASSERT_TRUE(bob->request(kZDProtocolSetupServerRequest));
    // The twenty commands may arrive spread over several turns, so the exact number isn't fixed:
    // anything from 1 to 19 saves passes.
    EXPECT_LT(server().outbox().accountSaveCount() - before, 20u);
    EXPECT_GE(server().outbox().accountSaveCount() - before, 1u);
    EXPECT_EQ(server().outbox().saveCount(), documentSaves) << "document.xml is not written";
    // A second manager reading the same file: the mark is found only if it was really written, not
    // just held in memory.
    UserManager reread(usersPath(), path("none.storedata"), PasswordHasher::Limits::minimum());
    EXPECT_TRUE(reread.userForEmail(kBobEmail)->commentFlags().contains(ids.task));
}

TEST_F(UserCommandFlowsTest, CommandsOfOneTurnShareOneSave)
{
    const quint64 before = server().outbox().saveCount();
    // Numbered titles, "Burst 0" to "Burst 19", let the order be checked on arrival.
    for (int n = 0; n < 20; ++n)
        bob->sendCommand(kZDZeltoProtocol_AddCategory, QStringLiteral("Burst %1").arg(n));
    // Each command is still sent on by itself; only the saves are merged.
    ASSERT_TRUE(ann->waitForReceived(20));
    // However the frames were cut up on the way, twenty commands never take twenty saves.
    EXPECT_LT(server().outbox().saveCount() - before, 20u);
    // In the order they were sent.
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(
            ann->commands()[n].value("object").toMap().value("category").toMap().value("title"),
            QStringLiteral("Burst %1").arg(n));
    // Rebuilt from the file, so a last save that missed some of the twenty categories would show
    // as a smaller count.
    const std::unique_ptr<ZeltoDocument> onDisk =
        ZeltoDocument::initFromDictionnary(*documentOnDisk());
    EXPECT_EQ(onDisk->categories().size(), server().document().categories().size());
}

} // namespace
