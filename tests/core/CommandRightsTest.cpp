/*
 * Checks which commands an account may send, without a server or a connection. Each row of the
 * table at the end gives a command, a payload, an account and the expected verdict. For each row
 * the fixture builds a fresh document with one task for each kind of ownership, and the test
 * shapes the account, asks CommandRights for a refusal and compares. Payloads are functions of the
 * document, so an update can start from the task as it stands and change a single point.
 */
#include "CommandRights.h"

#include "ProtocolConstants.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr quint64 kSenderMember = 20;
constexpr quint64 kOtherMember = 21;
constexpr quint64 kOwnTask = 1;     // assigned to the sender's member
constexpr quint64 kForeignTask = 2; // assigned to the other member
constexpr quint64 kCreatedTask = 3; // created by the sender's member, no member yet
constexpr quint64 kLockedTask = 4;  // foreign, locked by the sender's connection
constexpr quint64 kCategory = 10;
constexpr quint64 kOtherCategory = 11;

enum class Account
{
    Member,        // every right but editing all tasks: the default account
    Administrator, // the flag alone, no right set
    // The default account with the right to edit all tasks added.
    EditsAll,
};

struct RightsCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    QString command;
    // The payload, made from the document as it is before the command.
    std::function<QVariant(const ZeltoDocument&)> object;
    bool allowed;
    Account account = Account::Member;
    // Switched off after the account has been set up; left empty, it takes nothing away.
    QString withoutRight = {};
};

// Fixes the type of the payload: id(999) holds a quint64, where QVariant(999) would hold an int.
QVariant id(quint64 identifier)
{
    return identifier;
}

// Returns a function instead of a finished form, because the table is made before any fixture and
// its document exist. The lookup runs within the test and needs an id that the document holds.
// Without a change the task's form is sent as it is.
std::function<QVariant(const ZeltoDocument&)> task(quint64 identifier,
                                                   std::function<void(QVariantMap&)> change = {})
{
    return [identifier, change](const ZeltoDocument& document) {
        QVariantMap form = document.taskForID(identifier)->toDictionnary();
        if (change)
            change(form);
        return QVariant(form);
    };
}

// For payloads that do not depend on the document, which is ignored.
std::function<QVariant(const ZeltoDocument&)> value(const QVariant& v)
{
    return [v](const ZeltoDocument&) {
        return v;
    };
}

// Touches neither members nor categories, so the owner of a task may do it even without the right
// to assign.
void retitle(QVariantMap& form)
{
    form.insert(QStringLiteral("title"), QStringLiteral("Renamed"));
}

// Replaces the whole member list. For task 3, which has no member, the list 21 passes without the
// right to assign, while 21 and 20 together are refused.
std::function<void(QVariantMap&)> members(QVariantList ids)
{
    return [ids](QVariantMap& form) {
        form.insert(QStringLiteral("users"), ids);
    };
}

// Starts from the form of a blank task with id 0, since a new task is not in the document yet, and
// sets the two lists the rules look at.
QVariantMap newTask(QVariantList categories, QVariantList users)
{
    QVariantMap form = ZeltoTask(0).toDictionnary();
    form.insert(QStringLiteral("categories"), categories);
    form.insert(QStringLiteral("users"), users);
    return form;
}

class CommandRightsTest : public ::testing::TestWithParam<RightsCase>
{
protected:
    // GoogleTest makes a new fixture for each case, so no case sees what another did to the
    // document.
    CommandRightsTest()
    {
        ZeltoCategory* category = document.addCategory(std::make_unique<ZeltoCategory>(kCategory));
        document.addCategory(std::make_unique<ZeltoCategory>(kOtherCategory));
        ZeltoUser* sender = document.addUser(std::make_unique<ZeltoUser>(kSenderMember));
        ZeltoUser* other = document.addUser(std::make_unique<ZeltoUser>(kOtherMember));
        for (const quint64 identifier : {kOwnTask, kForeignTask, kCreatedTask, kLockedTask}) {
            ZeltoTask* added = document.addTask(std::make_unique<ZeltoTask>(identifier));
            // All four tasks start in kCategory, so putting one into kOtherCategory is a real
            // change.
            document.addTaskToCategory(added, category);
            // Task 1 goes to the sender, tasks 2 and 4 to the other member. Task 3 gets no member
            // and is tied to the sender only by the attribute that names its creator.
            if (identifier == kOwnTask)
                document.assignTaskToUser(added, sender);
            else if (identifier != kCreatedTask)
                document.assignTaskToUser(added, other);
            else
                added->attributes().insert(kZeltoTaskCreationUserAttribute, kSenderMember);
        }
    }

    ZeltoDocument document;
    const QList<quint64> lockedTasks{kLockedTask};
};

TEST_P(CommandRightsTest, RefusesWhatTheAccountMayNotDo)
{
    const RightsCase& test = GetParam();
    User account;
    if (test.account == Account::Administrator) {
        account.rights().clear();
        account.attributes().insert(kUserAttributesIsAdmin, true);
    } else if (test.account == Account::EditsAll) {
        account.rights().insert(kUserRightsCanEditAllTask, true);
    }
    // Applied last, so a right can be taken from any of the three kinds of account.
    if (!test.withoutRight.isEmpty())
        account.rights().insert(test.withoutRight, false);

    const CommandRights rights(account, document, kSenderMember, lockedTasks);
    const std::optional<QString> refusal = rights.refusal(test.command, test.object(document));
    // No value means the command is allowed. Otherwise the value is the refusal's text, which is
    // printed if the verdict is not the expected one.
    EXPECT_EQ(!refusal.has_value(), test.allowed) << (refusal ? refusal->toStdString() : "");
}

// Many rows differ from a neighbour in one point, which shows what the verdict depends on.
// Deleting task 1 passes and deleting task 2 fails, until the account may edit all tasks. Updating
// task 2 fails, but task 4, just as foreign, passes because the sender holds its lock. Deleting
// 999, which is not in the document, is allowed. A row that stops after the verdict uses the
// default account with all its rights.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandRightsTest,
    ::testing::Values(
        RightsCase{"AddCategory", kZDZeltoProtocol_AddCategory, value("Ideas"), true},
        RightsCase{"AddCategoryWithoutRight", kZDZeltoProtocol_AddCategory, value("Ideas"), false,
                   Account::Member, kUserRightsCanCreateCategory},
        RightsCase{"AdministratorHoldsEveryRight", kZDZeltoProtocol_AddCategory, value("Ideas"),
                   true, Account::Administrator},
        RightsCase{"DeleteCategoryWithoutRight", kZDZeltoProtocol_DeleteCategory,
                   value(id(kCategory)), false, Account::Member, kUserRightsCanDeleteCategory},
        RightsCase{"RenameCategoryWithoutRight", kZDZeltoProtocol_UpdateCategory,
                   value(QVariantMap{{"ID", id(kCategory)}}), false, Account::Member,
                   kUserRightsCanEditCategory},
        RightsCase{"EndCategoryEditWithoutRight", kZDZeltoProtocol_EndCategoryEditing,
                   value(QVariantMap{{"ID", id(kCategory)}}), false, Account::Member,
                   kUserRightsCanEditCategory},
        RightsCase{"NewTaskInACategory", kZDZeltoProtocol_AddTasks,
                   value(QVariantList{newTask({id(kCategory)}, {})}), true, Account::Member,
                   kUserRightsCanAssignTask},
        RightsCase{"NewTaskWithMembersWithoutAssignRight", kZDZeltoProtocol_AddTasks,
                   value(QVariantList{newTask({}, {id(kOtherMember)})}), false, Account::Member,
                   kUserRightsCanAssignTask},
        RightsCase{"NewTaskWithoutRight", kZDZeltoProtocol_AddTasks,
                   value(QVariantList{newTask({}, {})}), false, Account::Member,
                   kUserRightsCanAddTask},
        RightsCase{"DeleteOwnTask", kZDZeltoProtocol_DeleteTask, value(id(kOwnTask)), true},
        RightsCase{"DeleteForeignTask", kZDZeltoProtocol_DeleteTask, value(id(kForeignTask)),
                   false},
        RightsCase{"DeleteForeignTaskEditingAll", kZDZeltoProtocol_DeleteTask,
                   value(id(kForeignTask)), true, Account::EditsAll},
        RightsCase{"DeleteOwnTaskWithoutRight", kZDZeltoProtocol_DeleteTask, value(id(kOwnTask)),
                   false, Account::Member, kUserRightsCanDeleteTask},
        RightsCase{"DeleteUnknownTaskIsRelayed", kZDZeltoProtocol_DeleteTask, value(id(999)), true},
        RightsCase{"EditForeignTask", kZDZeltoProtocol_StartTaskEditing, value(id(kForeignTask)),
                   false},
        RightsCase{"EditCreatedTask", kZDZeltoProtocol_StartTaskEditing, value(id(kCreatedTask)),
                   true},
        RightsCase{"UpdateOwnTask", kZDZeltoProtocol_UpdateTask, task(kOwnTask, retitle), true,
                   Account::Member, kUserRightsCanAssignTask},
        RightsCase{"UpdateForeignTask", kZDZeltoProtocol_UpdateTask, task(kForeignTask, retitle),
                   false},
        RightsCase{"UpdateForeignTaskLockedBySender", kZDZeltoProtocol_UpdateTask,
                   task(kLockedTask, retitle), true},
        RightsCase{"MoveOwnTaskWithoutAssignRight", kZDZeltoProtocol_UpdateTask,
                   task(kOwnTask,
                        [](QVariantMap& form) {
                            // The category goes from 10 to 11. That counts as assigning, so it is
                            // refused without that right even on the sender's own task.
                            form.insert("categories", QVariantList{id(kOtherCategory)});
                        }),
                   false, Account::Member, kUserRightsCanAssignTask},
        RightsCase{"MoveOwnTask", kZDZeltoProtocol_UpdateTask,
                   task(kOwnTask,
                        [](QVariantMap& form) {
                            // The same move with the right in place, so the two verdicts differ
                            // through that right alone.
                            form.insert("categories", QVariantList{id(kOtherCategory)});
                        }),
                   true},
        RightsCase{"FirstMemberOfCreatedTask", kZDZeltoProtocol_UpdateTask,
                   task(kCreatedTask, members({id(kOtherMember)})), true, Account::Member,
                   kUserRightsCanAssignTask},
        RightsCase{"TwoMembersOfCreatedTaskWithoutAssignRight", kZDZeltoProtocol_UpdateTask,
                   task(kCreatedTask, members({id(kOtherMember), id(kSenderMember)})), false,
                   Account::Member, kUserRightsCanAssignTask},
        RightsCase{"EndEditOfLockedForeignTask", kZDZeltoProtocol_EndTaskEditing, task(kLockedTask),
                   true},
        RightsCase{"EndEditOfForeignTask", kZDZeltoProtocol_EndTaskEditing, task(kForeignTask),
                   false},
        RightsCase{"CommentForeignTask", kZDZeltoProtocol_CommentTask,
                   value(QVariantMap{{"taskID", id(kForeignTask)}, {"text", "Hi"}}), true},
        RightsCase{"ReadForeignComments", kZDZeltoProtocol_UserReadTaskComment,
                   value(id(kForeignTask)), true}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return info.param.name; });

} // namespace
