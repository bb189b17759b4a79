// The window's rules apart from its widgets: the toolbar and menus, the edit rule and the
// unread-comment count.

#include "ProtocolConstants.h"
#include "TaskEditRule.h"
#include "ToolbarRules.h"
#include "UnreadComments.h"
#include "User.h"
#include "ZeltoDocument.h"
#include "ZeltoTaskComment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

constexpr quint64 kOwnMember = 1;
constexpr quint64 kOtherMember = 2;
constexpr quint64 kOwnTask = 10;
constexpr quint64 kOtherTask = 11;
constexpr quint64 kLockedOwnTask = 12;

const QString kOwnEmail = QStringLiteral("ann@example.com");

// Ann's member holds tasks 10 and 12 (12 locked by another client); Bob's holds 11.
std::unique_ptr<ZeltoDocument> makeDocument()
{
    auto document = std::make_unique<ZeltoDocument>();
    for (const auto& [id, email] : {std::pair{kOwnMember, kOwnEmail},
                                    std::pair{kOtherMember, QStringLiteral("bob@example.com")}}) {
        auto member = std::make_unique<ZeltoUser>(id);
        member->setEmail(email);
        document->addUser(std::move(member));
    }
    for (const auto& [id, member] :
         {std::pair{kOwnTask, kOwnMember}, std::pair{kOtherTask, kOtherMember},
          std::pair{kLockedOwnTask, kOwnMember}}) {
        ZeltoTask* task = document->addTask(std::make_unique<ZeltoTask>(id));
        document->assignTaskToUser(task, document->userForID(member));
    }
    document->taskForID(kLockedOwnTask)->attributes().insert(kZeltoTaskEditedAttribute, true);
    return document;
}

User account(bool admin, bool editAll, bool deleteRight, bool addRight = true)
{
    User user;
    user.setEmail(kOwnEmail);
    user.attributes().insert(kUserAttributesIsAdmin, admin);
    user.rights().insert(kUserRightsCanEditAllTask, editAll);
    user.rights().insert(kUserRightsCanDeleteTask, deleteRight);
    user.rights().insert(kUserRightsCanAddTask, addRight);
    return user;
}

TEST(ToolbarRulesTest, TaskItemsComeAndGoWithTheRights)
{
    const QStringList base{QStringLiteral("connectItem"), QStringLiteral("spaceItem"),
                           QStringLiteral("editTaskItem"), QStringLiteral("flexibleSpaceItem"),
                           QStringLiteral("dashboardItem")};
    const QString add = ToolbarRules::kAddTaskItem;
    const QString del = ToolbarRules::kDeleteTaskItem;
    QStringList both = base;
    both.insert(3, add);
    both.insert(4, del);
    QStringList addOnly = base;
    addOnly.insert(3, add);
    QStringList deleteOnly = base;
    deleteOnly.insert(4, del);

    const struct
    {
        const char* label;
        QStringList before;
        bool canAdd, canDelete;
        QStringList after;
    } cases[] = {
        {"neither right", both, false, false, base},
        {"both rights after neither", base, true, true, both},
        {"add only after delete only", deleteOnly, true, false, addOnly},
        {"delete only after add only", addOnly, false, true, deleteOnly},
        {"both again", both, true, true, both},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolbarRules::itemsForRights(c.before, c.canAdd, c.canDelete), c.after)
            << c.label;
}

TEST(ToolbarRulesTest, SelectedTaskEnablesEditAndDeleteByLockOwnershipAndRights)
{
    const auto document = makeDocument();
    const struct
    {
        const char* label;
        quint64 task;
        User user;
        bool edit, remove;
    } cases[] = {
        {"own task, delete right", kOwnTask, account(false, false, true), true, true},
        {"own task, no delete right", kOwnTask, account(false, false, false), true, false},
        {"foreign task", kOtherTask, account(false, false, true), false, false},
        {"foreign task, may edit all", kOtherTask, account(false, true, true), true, true},
        {"foreign task, administrator", kOtherTask, account(true, false, false), true, false},
        {"locked own task", kLockedOwnTask, account(false, false, true), false, false},
        {"locked task, administrator", kLockedOwnTask, account(true, true, true), false, false},
    };
    for (const auto& c : cases) {
        const ToolbarRules::SelectionState state =
            ToolbarRules::forSelectedTask(document->taskForID(c.task), c.user, *document);
        EXPECT_EQ(state.editEnabled, c.edit) << c.label;
        EXPECT_EQ(state.deleteEnabled, c.remove) << c.label;
        EXPECT_EQ(TaskEditRule::mayEdit(*document->taskForID(c.task), c.user, *document), c.edit)
            << c.label;
    }
    const ToolbarRules::SelectionState none =
        ToolbarRules::forSelectedTask(nullptr, account(true, true, true), *document);
    EXPECT_FALSE(none.editEnabled);
    EXPECT_FALSE(none.deleteEnabled);
}

TEST(ToolbarRulesTest, MenusAndAddTaskFollowRightsConnectionAndPane)
{
    User member = account(false, false, false);
    member.rights().insert(kUserRightsCanCreateCategory, false);
    User admin = account(true, false, false, false);
    admin.rights().insert(kUserRightsCanCreateCategory, true);

    const ToolbarRules::MenuVisibility disconnected = ToolbarRules::menusFor(nullptr);
    EXPECT_FALSE(disconnected.adminMenu || disconnected.addCategory || disconnected.addTask);
    const ToolbarRules::MenuVisibility ofMember = ToolbarRules::menusFor(&member);
    EXPECT_FALSE(ofMember.adminMenu);
    EXPECT_FALSE(ofMember.addCategory);
    EXPECT_TRUE(ofMember.addTask);
    const ToolbarRules::MenuVisibility ofAdmin = ToolbarRules::menusFor(&admin);
    EXPECT_TRUE(ofAdmin.adminMenu);
    EXPECT_TRUE(ofAdmin.addCategory);
    EXPECT_FALSE(ofAdmin.addTask) << "the administrator flag gives no right of its own";

    const struct
    {
        bool canAdd, rowGivesPlace, calendar, editing, enabled;
    } addCases[] = {
        {true, true, false, false, true},   {true, true, true, false, false},
        {true, false, false, false, false}, {false, true, false, false, false},
        {true, true, false, true, false},
    };
    for (const auto& c : addCases)
        EXPECT_EQ(ToolbarRules::addTaskEnabled(account(false, false, false, c.canAdd),
                                               c.rowGivesPlace, c.calendar, c.editing),
                  c.enabled)
            << c.canAdd << c.rowGivesPlace << c.calendar << c.editing;

    using ToolbarRules::MenuItem;
    const struct
    {
        MenuItem item;
        bool connected, taskSelected, categorySelected, enabled;
    } menuCases[] = {
        {MenuItem::ImportPackage, false, true, true, false},
        {MenuItem::ImportPackage, true, false, false, true},
        {MenuItem::ExportPackage, true, false, false, false},
        {MenuItem::ExportPackage, true, false, true, true},
        {MenuItem::ExportPackage, false, false, true, false},
        {MenuItem::EditTask, false, true, false, true},
        {MenuItem::EditTask, true, false, true, false},
        {MenuItem::Other, false, false, false, true},
    };
    for (const auto& c : menuCases)
        EXPECT_EQ(
            ToolbarRules::menuItemEnabled(c.item, c.connected, c.taskSelected, c.categorySelected),
            c.enabled)
            << int(c.item) << c.connected << c.taskSelected << c.categorySelected;
}

TEST(UnreadCommentsTest, CountsOwnTasksWithCommentsNewerThanTheirReadMark)
{
    const auto document = makeDocument();
    const QDateTime morning(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    const auto comment = [&](quint64 taskID, const QDateTime& date) {
        auto made = std::make_unique<ZeltoTaskComment>();
        made->setID(ZeltoDocument::generateNewObjectID());
        made->setTaskID(taskID);
        made->setDate(date);
        document->commentTaskWithComment(document->taskForID(taskID), std::move(made));
    };
    User user = account(false, false, false);
    EXPECT_EQ(UnreadComments::count(user, *document), 0) << "no comments";

    comment(kOwnTask, morning);
    comment(kOtherTask, morning);
    EXPECT_EQ(UnreadComments::count(user, *document), 1) << "never read; others' tasks uncounted";

    user.commentFlags().insert(kOwnTask, morning);
    EXPECT_EQ(UnreadComments::count(user, *document), 0) << "read at the last comment's time";

    comment(kOwnTask, morning.addSecs(60));
    EXPECT_EQ(UnreadComments::count(user, *document), 1) << "a newer comment";

    comment(kLockedOwnTask, morning);
    EXPECT_EQ(UnreadComments::count(user, *document), 2);

    User stranger;
    stranger.setEmail(QStringLiteral("nobody@example.com"));
    EXPECT_EQ(UnreadComments::count(stranger, *document), 0) << "no member of one's own";
}

} // namespace
