/*
 * Checks which commands TaskCommandSender and TaskEditCycle send for a user's actions, and that a
 * refused action sends nothing. A Session joins a small document, an account with chosen rights
 * and a sender whose output goes into a list instead of to a server. Tests act through the sender
 * or an edit cycle, then read that list for the names, order and contents of the commands. The
 * first test runs a table of rights cases, and the later ones follow deletion, edit cycles,
 * check-off, creation and drops in detail. Each case builds its own Session, as actions may change
 * the document.
 */
#include "TaskCommandSender.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "TaskEditCycle.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Categories, members and tasks have ids in separate ranges, so an id used for the wrong kind of
// object matches nothing instead of hitting another object by chance.
constexpr quint64 kHome = 10;
constexpr quint64 kWork = 11;
constexpr quint64 kAnn = 20;
constexpr quint64 kBob = 21;
constexpr quint64 kBobsTask = 30;
constexpr quint64 kAnnsTask = 31;
constexpr quint64 kLockedTask = 32;

// Ann and Bob; Bob's task and a locked task of Bob's in Home, Ann's task in Work.
struct Team
{
    // Categories and members go in before the tasks, because addTask looks both up by id.
    Team()
    {
        for (const auto& [id, title] : {std::pair{kHome, "Home"}, std::pair{kWork, "Work"}}) {
            auto category = std::make_unique<ZeltoCategory>(id);
            category->setTitle(QString::fromLatin1(title));
            document.addCategory(std::move(category));
        }
        for (const auto& [id, name] : {std::pair{kAnn, "Ann"}, std::pair{kBob, "Bob"}}) {
            auto member = std::make_unique<ZeltoUser>(id);
            member->setName(QString::fromLatin1(name));
            member->setEmail(QString::fromLatin1(name).toLower() + QStringLiteral("@example.com"));
            document.addUser(std::move(member));
        }
        addTask(kBobsTask, kHome, kBob);
        addTask(kAnnsTask, kWork, kAnn);
        // The lock is an attribute on the task itself. No sender in these tests took it, so it
        // counts as held by someone else.
        addTask(kLockedTask, kHome, kBob)->attributes().insert(kZeltoTaskEditedAttribute, true);
    }

    ZeltoTask* addTask(quint64 id, quint64 category, quint64 member)
    {
        // The document takes ownership. The returned pointer stays usable only as long as the task
        // remains in the document.
        ZeltoTask* task = document.addTask(std::make_unique<ZeltoTask>(id));
        document.addTaskToCategory(task, document.categoryForID(category));
        document.assignTaskToUser(task, document.userForID(member));
        return task;
    }
    // The id must exist in the document, since the result is dereferenced without a check.
    ZeltoTask& task(quint64 id) { return *document.taskForID(id); }

    ZeltoDocument document;
};

// Apart from the administrator, each value is Bob with at most one right changed, so a case that
// differs from plain Bob's shows the effect of that right alone.
enum class Who
{
    Admin,
    Bob,
    BobWithoutDelete,
    BobWithoutAssign,
    BobWithoutAdd,
    BobEditsAll
};

User account(Who who)
{
    User user;
    user.setEmail(who == Who::Admin ? QStringLiteral("ann@example.com")
                                    : QStringLiteral("bob@example.com"));
    // Plain Bob gets no entry at all, and the cases below show how that counts: he may delete,
    // assign and add, but may not edit the tasks of others. So three variants insert false to take
    // a right away, and BobEditsAll inserts true to grant one.
    switch (who) {
    case Who::Admin:
        user.attributes().insert(kUserAttributesIsAdmin, true);
        break;
    case Who::BobWithoutDelete:
        user.rights().insert(kUserRightsCanDeleteTask, false);
        break;
    case Who::BobWithoutAssign:
        user.rights().insert(kUserRightsCanAssignTask, false);
        break;
    case Who::BobWithoutAdd:
        user.rights().insert(kUserRightsCanAddTask, false);
        break;
    case Who::BobEditsAll:
        user.rights().insert(kUserRightsCanEditAllTask, true);
        break;
    case Who::Bob:
        break;
    }
    return user;
}

// Everything one case needs. The sender's callback holds the address of this Session, so a Session
// must not be copied or moved: the copy's commands would land in the list of the old one.
struct Session
{
    explicit Session(Who who)
        : user(account(who)),
          sender(team.document, user, [this](const QVariantMap& command) { sent.append(command); })
    {}
    // Gives the command names in the order they were sent, which lets a test compare a whole
    // sequence at once.
    QStringList names() const
    {
        QStringList result;
        for (const QVariantMap& command : sent)
            result.append(command.value(QStringLiteral("command")).toString());
        return result;
    }

    // The order of the members matters. The sender is built from the document and the user and
    // writes into the list, so it is declared last, to be created after them and destroyed before
    // them.
    Team team;
    User user;
    QList<QVariantMap> sent;
    TaskCommandSender sender;
};

const bool yes = true;
// Stands in for the confirmation question, giving a fixed answer at once.
auto answer(bool value)
{
    return [value] {
        return value;
    };
}

struct RightsCase
{
    const char* label;
    Who who;
    // Takes the Session as a parameter because the table is built once, while each case gets a
    // Session of its own when it runs.
    std::function<bool(Session&)> action;
    // An empty list also means that the action must return false and leave the document as it was.
    QStringList expected; // the commands sent, none when refused
};

const QString kUpdate = kZDZeltoProtocol_UpdateTask;
const QString kEnd = kZDZeltoProtocol_EndTaskEditing;
const QString kStart = kZDZeltoProtocol_StartTaskEditing;

bool deleted(Session& s, quint64 id)
{
    // Confirmation is switched off, so the answer passed along is not asked for and only the
    // rights and the lock decide.
    return s.sender.deleteTask(id, false, answer(yes)) == TaskCommandSender::TaskDeletion::Sent;
}

bool editStarted(Session& s, quint64 id)
{
    // The cycle is gone when this returns, without end() being called. The cases expect the start
    // command alone, so destroying a running cycle must not send an end.
    TaskEditCycle cycle(s.sender);
    return cycle.start(s.team.task(id), TaskEditCycle::Origin::User);
}

// Rows come in groups where one thing changes: the owner of the task, the lock or a single right.
// The administrator appears in refused rows too, because a lock and the category of uncategorized
// tasks hold for administrators as well.
const RightsCase kRightsCases[] = {
    {"own task edits", Who::Bob, [](Session& s) { return editStarted(s, kBobsTask); }, {kStart}},
    {"foreign task does not edit",
     Who::Bob,
     [](Session& s) { return editStarted(s, kAnnsTask); },
     {}},
    {"locked task does not edit",
     Who::Admin,
     [](Session& s) { return editStarted(s, kLockedTask); },
     {}},
    {"edit-all edits another's",
     Who::BobEditsAll,
     [](Session& s) { return editStarted(s, kAnnsTask); },
     {kStart}},
    {"admin edits another's",
     Who::Admin,
     [](Session& s) { return editStarted(s, kBobsTask); },
     {kStart}},
    {"own task deletes",
     Who::Bob,
     [](Session& s) { return deleted(s, kBobsTask); },
     {kZDZeltoProtocol_DeleteTask}},
    {"no delete right",
     Who::BobWithoutDelete,
     [](Session& s) { return deleted(s, kBobsTask); },
     {}},
    {"foreign task does not delete",
     Who::Bob,
     [](Session& s) { return deleted(s, kAnnsTask); },
     {}},
    {"own task checks off",
     Who::Bob,
     [](Session& s) { return s.sender.toggleTaskState(s.team.task(kBobsTask)); },
     {kUpdate}},
    {"foreign task does not check off",
     Who::Bob,
     [](Session& s) { return s.sender.toggleTaskState(s.team.task(kAnnsTask)); },
     {}},
    {"locked task does not check off",
     Who::Bob,
     [](Session& s) { return s.sender.toggleTaskState(s.team.task(kLockedTask)); },
     {}},
    {"own task moves in the calendar",
     Who::Bob,
     [](Session& s) {
         // A calendar move takes two calls. The first sends the start of editing and the second
         // the update and the end, and && leaves the second out when the first is refused.
         ZeltoTask& task = s.team.task(kBobsTask);
         return s.sender.startMovingTask(task) &&
                s.sender.moveTaskToDate(task, QDateTime::currentDateTime().addDays(2));
     },
     {kStart, kUpdate, kEnd}},
    {"foreign task does not move",
     Who::Bob,
     [](Session& s) { return s.sender.startMovingTask(s.team.task(kAnnsTask)); },
     {}},
    {"locked task does not move",
     Who::Bob,
     [](Session& s) {
         // The move is called without startMovingTask before it, so the refusal has to come from
         // moveTaskToDate itself.
         return s.sender.moveTaskToDate(s.team.task(kLockedTask), QDateTime::currentDateTime());
     },
     {}},
    {"drop on a category",
     Who::Bob,
     [](Session& s) {
         return s.sender.moveTaskToCategory(s.team.task(kBobsTask),
                                            *s.team.document.categoryForID(kWork));
     },
     {kUpdate}},
    {"drop without the assign right",
     Who::BobWithoutAssign,
     [](Session& s) {
         // Same drop as in the row above, so the missing assign right is the only reason for the
         // refusal. Owning the task is not enough to change its category.
         return s.sender.moveTaskToCategory(s.team.task(kBobsTask),
                                            *s.team.document.categoryForID(kWork));
     },
     {}},
    {"drop of a locked task",
     Who::Admin,
     [](Session& s) {
         return s.sender.moveTaskToMember(s.team.task(kLockedTask),
                                          *s.team.document.userForID(kAnn));
     },
     {}},
    {"drop on a member",
     Who::Admin,
     [](Session& s) {
         return s.sender.moveTaskToMember(s.team.task(kBobsTask), *s.team.document.userForID(kAnn));
     },
     {kUpdate}},
    {"add in a category",
     Who::Bob,
     [](Session& s) { return s.sender.addTask(kHome, 0).has_value(); },
     {kZDZeltoProtocol_AddTasks}},
    {"add without the right",
     Who::BobWithoutAdd,
     [](Session& s) { return s.sender.addTask(kHome, 0).has_value(); },
     {}},
    {"add with nothing selected",
     Who::Bob,
     [](Session& s) { return s.sender.addTask(0, 0).has_value(); },
     {}},
    {"comment",
     Who::Bob,
     [](Session& s) { return s.sender.sendComment(kAnnsTask, QStringLiteral("Hi")); },
     {kZDZeltoProtocol_CommentTask}},
    {"empty comment", Who::Bob, [](Session& s) { return s.sender.sendComment(kAnnsTask, {}); }, {}},
    {"new category",
     Who::Bob,
     [](Session& s) {
         // A category made here, not taken from the document, goes out as an addition. The row
         // after it passes one the document already holds, which goes out as an update.
         ZeltoCategory category;
         category.setTitle(QStringLiteral("Garden"));
         return s.sender.endEditingCategory(category);
     },
     {kZDZeltoProtocol_AddCategory}},
    {"renamed category",
     Who::Bob,
     [](Session& s) { return s.sender.endEditingCategory(*s.team.document.categoryForID(kWork)); },
     {kZDZeltoProtocol_UpdateCategory}},
    {"cancelled rename",
     Who::Bob,
     [](Session& s) {
         // Cancelling still has to tell the server that editing ended, as the category exists
         // there. For a category that was never sent, in the next row, there is nothing to end.
         return s.sender.cancelEditingCategory(*s.team.document.categoryForID(kWork));
     },
     {kZDZeltoProtocol_EndCategoryEditing}},
    {"cancelled new category",
     Who::Bob,
     [](Session& s) { return s.sender.cancelEditingCategory(ZeltoCategory()); },
     {}},

    {"category delete",
     Who::Bob,
     [](Session& s) {
         // Work holds Ann's task, which Bob may not delete by itself, yet the category can go.
         // What blocks a deletion is a locked task inside, as the next row shows with Home.
         return s.sender.deleteCategory(s.team.document.categoryForID(kWork)) ==
                TaskCommandSender::CategoryDeletion::Sent;
     },
     {kZDZeltoProtocol_DeleteCategory}},
    {"category holding a locked task",
     Who::Admin,
     [](Session& s) {
         return s.sender.deleteCategory(s.team.document.categoryForID(kHome)) ==
                TaskCommandSender::CategoryDeletion::Sent;
     },
     {}},
    {"uncategorized category",
     Who::Admin,
     [](Session& s) {
         return s.sender.deleteCategory(s.team.document.uncategorizedTasks()) ==
                TaskCommandSender::CategoryDeletion::Sent;
     },
     {}},
};

} // namespace

TEST(TaskCommandRights, EveryPathSendsOnlyWhatTheRulesAllow)
{
    for (const RightsCase& c : kRightsCases) {
        SCOPED_TRACE(c.label);
        Session session(c.who);
        // Taken before the action, so that a refused action that still altered the document is
        // caught even though it sent nothing.
        const QVariantMap before = session.team.document.toDictionnary();
        // The return value must agree with what was sent: true exactly when at least one command
        // is expected.
        EXPECT_EQ(c.action(session), !c.expected.isEmpty());
        EXPECT_EQ(session.names(), c.expected);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(session.team.document.toDictionnary(), before) << "changed locally";
        }
    }
}

TEST(CategorySheet, ACategoryAnotherMemberDeletedGetsNoCommand)
{
    Session session(Who::Bob);
    ZeltoDocument& document = session.team.document;
    // The copy is made while the category still exists and outlives its removal, like a sheet left
    // open. It keeps the id of the removed category, so it must be sent neither as an update nor
    // as a new category.
    const std::unique_ptr<ZeltoCategory> sheetCopy = document.categoryForID(kWork)->copy();
    sheetCopy->setTitle(QStringLiteral("Renamed"));
    document.removeCategory(document.categoryForID(kWork));
    EXPECT_FALSE(session.sender.endEditingCategory(*sheetCopy));
    EXPECT_FALSE(session.sender.cancelEditingCategory(*sheetCopy));
    EXPECT_TRUE(session.names().isEmpty());
}

TEST(TaskDeletion, ConfirmationAndLockDecideWhatIsSent)
{
    using Outcome = TaskCommandSender::TaskDeletion;
    struct Case
    {
        const char* label;
        bool confirmationOn;
        bool answerYes;
        quint64 task;
        Outcome outcome;
        // Whether the question was put at all. Rights are checked before it, so a foreign task is
        // refused unasked, while the lock is reported only after a yes.
        bool asked;
        // Another member's deletion arrives while the question is open.
        bool deletedWhileAsked = false;
    };
    const Case cases[] = {
        {"no confirmation", false, false, kBobsTask, Outcome::Sent, false},
        {"confirmed", true, true, kBobsTask, Outcome::Sent, true},
        {"refused", true, false, kBobsTask, Outcome::Cancelled, true},
        {"locked, confirmed", true, true, kLockedTask, Outcome::Locked, true},
        {"locked, no confirmation", false, true, kLockedTask, Outcome::Locked, false},
        {"foreign: not even asked", true, true, kAnnsTask, Outcome::Nothing, false},
        {"deleted by another while asked", true, true, kBobsTask, Outcome::Nothing, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Session session(Who::Bob);
        bool asked = false;
        // The callback records that it ran and can remove the task before it answers. That is the
        // moment when anything looked up before the question is out of date, so a yes must then
        // lead to Nothing and not to a command for a task that is gone.
        const Outcome outcome = session.sender.deleteTask(c.task, c.confirmationOn, [&] {
            asked = true;
            if (c.deletedWhileAsked)
                session.team.document.removeTask(&session.team.task(c.task));
            return c.answerYes;
        });
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(session.sent.size(), outcome == Outcome::Sent ? 1 : 0);
    }
}

TEST(TaskEditCycle, EndSendsTheTaskThenItsEndAndReleasesTheLock)
{
    Session session(Who::Bob);
    TaskEditCycle cycle(session.sender);
    ZeltoTask& task = session.team.task(kBobsTask);
    ASSERT_TRUE(cycle.start(task, TaskEditCycle::Origin::User));
    // A cycle runs one edit at a time. The refusal must leave the first edit intact, since end()
    // below still returns its task.
    EXPECT_FALSE(cycle.start(session.team.task(kBobsTask), TaskEditCycle::Origin::User))
        << "a second edit";
    task.setTitle(QStringLiteral("Renamed"));
    // A null string, to check further down that the description is still sent as a string value
    // and not as an empty variant.
    task.setDescription(QString());

    EXPECT_EQ(cycle.end(), &task);
    // Comes after the end of the edit, so its command must be last in the list. It also records
    // the task in the user's comment flags.
    session.sender.markCommentsRead(task.ID());

    EXPECT_EQ(session.names(),
              (QStringList{kStart, kUpdate, kEnd, kZDZeltoProtocol_UserReadTaskComment}));
    const QVariantMap update = session.sent[1].value(QStringLiteral("object")).toMap();
    EXPECT_EQ(update.value(QStringLiteral("title")), QStringLiteral("Renamed"));
    EXPECT_EQ(update.value(QStringLiteral("description")).typeId(), QMetaType::QString);
    // The end of editing carries the same form as the update before it, not just an id.
    EXPECT_EQ(session.sent[2].value(QStringLiteral("object")), update);
    EXPECT_FALSE(session.sender.holdsLock(kBobsTask));
    EXPECT_TRUE(session.user.commentFlags().contains(kBobsTask));
    EXPECT_EQ(cycle.end(), nullptr) << "nothing runs any more";
}

TEST(TaskEditCycle, TheTaskJustCreatedOpensEvenWhenAssignedToAnother)
{
    Session session(Who::Bob);
    // The server stamps the creator; the echo assigned the new task to Ann.
    ZeltoTask* created = session.team.addTask(40, kHome, kAnn);
    // Bob is the creator but not the assignee. For an ordinary edit that is not enough, so the
    // first start is refused. Only the NewTask origin lets him in, and the refused attempt must
    // not leave the cycle busy.
    created->attributes().insert(kZeltoTaskCreationUserAttribute, kBob);
    TaskEditCycle cycle(session.sender);
    EXPECT_FALSE(cycle.start(*created, TaskEditCycle::Origin::User));
    EXPECT_TRUE(cycle.start(*created, TaskEditCycle::Origin::NewTask));
}

TEST(TaskEditCycle, AnUpdateTheServerWouldRefuseStillEndsTheEdit)
{
    Session session(Who::BobWithoutAssign);
    TaskEditCycle cycle(session.sender);
    ZeltoTask& task = session.team.task(kBobsTask);
    ASSERT_TRUE(cycle.start(task, TaskEditCycle::Origin::User));
    // Changes the task's categories during the edit, which Bob may not do without the assign
    // right. The update is therefore held back, but the end still has to go out.
    session.team.document.addTaskToCategory(&task, session.team.document.categoryForID(kWork));
    cycle.end();
    EXPECT_EQ(session.names(), (QStringList{kStart, kEnd}));
}

// An administrator moved the task into Work during the edit, and the update was merged into
// it here: without the assign right the edit's end goes out only when judged against what the
// server holds now, not against the task as it was when the edit started.
TEST(TaskEditCycle, TheEndIsJudgedAgainstTheLastUpdateReceived)
{
    Session session(Who::BobWithoutAssign);
    TaskEditCycle cycle(session.sender);
    ZeltoTask& task = session.team.task(kBobsTask);
    ASSERT_TRUE(cycle.start(task, TaskEditCycle::Origin::User));
    session.team.document.addTaskToCategory(&task, session.team.document.categoryForID(kWork));
    // Taken after the category change, so this form stands for what the server holds now. It
    // differs from the form kept at the start of the edit by the added category.
    QVariantMap received = task.toDictionnary();
    // A form with another task's id must be ignored, or the edit would be judged against the wrong
    // task.
    cycle.serverTaskChanged(session.team.task(kAnnsTask).toDictionnary());
    EXPECT_NE(cycle.serverForm(), received) << "another task's form changes nothing";
    cycle.serverTaskChanged(received);
    EXPECT_EQ(cycle.serverForm(), received);
    task.setTitle(QStringLiteral("Renamed"));
    cycle.end();
    // An assertion, because the next check reads the second entry of the list and needs it to
    // exist.
    ASSERT_EQ(session.names(), (QStringList{kStart, kUpdate, kEnd}));
    EXPECT_EQ(session.sent[1].value(QStringLiteral("object")).toMap().value("title"),
              QStringLiteral("Renamed"));
    EXPECT_TRUE(cycle.serverForm().isEmpty()) << "no edit runs";
}

TEST(TaskCheckOff, SendsACopyWithDoneInvertedAndLeavesTheTask)
{
    Session session(Who::Bob);
    ZeltoTask& task = session.team.task(kBobsTask);
    // Gives the task an attribute, so that the empty attributes in the sent form show they were
    // left out and not merely absent.
    task.attributes().insert(kZeltoTaskCreationUserAttribute, kBob);
    ASSERT_TRUE(session.sender.toggleTaskState(task));
    const QVariantMap sent = session.sent.first().value(QStringLiteral("object")).toMap();
    EXPECT_TRUE(sent.value(QStringLiteral("done")).toBool());
    EXPECT_TRUE(sent.value(QStringLiteral("attributes")).toMap().isEmpty());
    // The inversion happens on a copy. The local task keeps its old state after the command is
    // sent.
    EXPECT_FALSE(task.done());
}

TEST(NewTask, AssignsTheSelectedMemberOrTheUserAndListsOnlyTheCategory)
{
    struct Case
    {
        const char* label;
        quint64 category;
        quint64 member;
        // The member addTask returns. A selected member comes first, and with none selected it is
        // the user: category Home and member 0 give Bob.
        quint64 assignee;
        QVariantList categories;
    };
    const Case cases[] = {
        {"category", kHome, 0, kBob, {kHome}},
        {"member", 0, kAnn, kAnn, {}},
        {"both", kWork, kAnn, kAnn, {kWork}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Session session(Who::Bob);
        EXPECT_EQ(session.sender.addTask(c.category, c.member), c.assignee);
        const QVariantList tasks = session.sent.first().value(QStringLiteral("object")).toList();
        ASSERT_EQ(tasks.size(), 1);
        const QVariantMap form = tasks.first().toMap();
        // Both sides are converted to plain id lists, so the comparison does not depend on the
        // number type inside the variants.
        EXPECT_EQ(DictionaryValues::toUInt64List(form.value(QStringLiteral("categories"))),
                  DictionaryValues::toUInt64List(c.categories));
        // The form names no user even when a member was selected. The assignee is known only from
        // the return value, and the id is still 0.
        EXPECT_TRUE(form.value(QStringLiteral("users")).toList().isEmpty());
        EXPECT_EQ(DictionaryValues::toUInt64(form.value(QStringLiteral("ID"))), 0u);
    }
}

TEST(TaskDrop, LeavesTheTaskInTheTargetAloneAndSendsItsForm)
{
    Session session(Who::Bob);
    ZeltoTask& task = session.team.task(kBobsTask);
    // Puts the task into a further category first, so the check below shows that a drop replaces
    // all its categories instead of adding one.
    session.team.document.addTaskToCategory(&task, session.team.document.categoryForID(kWork));
    ZeltoCategory* target = session.team.document.addCategory(std::make_unique<ZeltoCategory>(12));
    ASSERT_TRUE(session.sender.moveTaskToCategory(task, *target));
    EXPECT_EQ(task.categories(), QList<quint64>{12});
    // Compared with the task as it is after the drop, so the command must carry the new category
    // and not the old ones.
    EXPECT_EQ(session.sent.first().value(QStringLiteral("object")).toMap(),
              TaskCommandSender::sentForm(task));
    EXPECT_FALSE(session.sender.moveTaskToCategory(task, *target)) << "already there";
}
