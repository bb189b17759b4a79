#include "ClientTestDocuments.h"
#include "StoredDocumentName.h"
#include "TaskEditRule.h"
#include "TaskRowState.h"

#include <gtest/gtest.h>

namespace {

using namespace ClientTestDocuments;

TEST(StoredDocumentName, ShowsThePartAfterTheFirstUnderscoreAsAZippedFolderWouldBe)
{
    struct Case
    {
        QString stored;
        QString display;
        QString shown;
        QString type;
        bool zipped;
        bool preview;
    };
    const Case cases[] = {
        {"uuid_Report.PDF", "Report.PDF", "Report", "PDF", false, false},
        {"uuid_Plans.zip", "Plans.zip", "Plans", "", true, false},
        {"uuid_photo.jpg.zip", "photo.jpg.zip", "photo", "jpg", true, true},
        {"uuid_shot.PNG", "shot.PNG", "shot", "PNG", false, true},
        {"uuid_a_b.jpg", "a_b.jpg", "a_b", "jpg", false, true},
        {"plain.txt", "plain.txt", "plain", "txt", false, false},
        {"uuid_README", "README", "README", "", false, false},
        {"uuid_image.jpeg", "image.jpeg", "image", "jpeg", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const StoredDocumentName name = StoredDocumentName::fromStoredName(c.stored);
        EXPECT_EQ(name.displayName, c.display);
        EXPECT_EQ(name.shownName, c.shown);
        EXPECT_EQ(name.type, c.type);
        EXPECT_EQ(name.zipped, c.zipped);
        EXPECT_EQ(name.showPreviewButton, c.preview);
    }
}

class TaskRowTest : public ::testing::Test
{
protected:
    ZeltoDocument document;
    ZeltoUser* me = addMember(document, "me@example.com", "Me");
    ZeltoUser* other = addMember(document, "other@example.com", "Other");
    ZeltoTask* mine = addTask(document, TaskSpec().title("mine"), me);
    ZeltoTask* theirs = addTask(document, TaskSpec().title("theirs"), other);
    ZeltoTask* lockedMine = addTask(document, TaskSpec().title("locked").locked(true), me);

    void comment(ZeltoTask* task, const QDateTime& date)
    {
        auto added = std::make_unique<ZeltoTaskComment>();
        added->setID(nextID());
        added->setTaskID(task->ID());
        added->setDate(date);
        document.commentTaskWithComment(task, std::move(added));
    }
};

TEST_F(TaskRowTest, DoneBoxShowsWhereTheAccountMayChangeTheTask)
{
    struct Case
    {
        const char* name;
        User account;
        ZeltoTask* task;
        bool visible;
        bool mayEdit;
    };
    const User member = account("me@example.com");
    const Case cases[] = {
        {"own task", member, mine, true, true},
        {"another member's task", member, theirs, false, false},
        {"own locked task", member, lockedMine, true, false},
        {"administrator", account("me@example.com", true), theirs, true, true},
        {"may edit all", withRight(member, kUserRightsCanEditAllTask, true), theirs, true, true},
        {"no member of the login", account("ghost@example.com"), mine, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TaskRowState::of(*c.task, c.account, document).doneBoxVisible, c.visible);
        EXPECT_EQ(TaskEditRule::mayEdit(*c.task, c.account, document), c.mayEdit);
    }
    EXPECT_FALSE(TaskRowState::doneBoxClickSends(*lockedMine));
    EXPECT_TRUE(TaskRowState::doneBoxClickSends(*mine));
}

TEST_F(TaskRowTest, DeleteNeedsTheRightOnTopOfTheEditRule)
{
    const User owner = account("me@example.com");
    EXPECT_TRUE(TaskEditRule::mayDelete(*mine, owner, document));
    EXPECT_FALSE(TaskEditRule::mayDelete(*lockedMine, owner, document));
    const User withoutDelete = withRight(owner, kUserRightsCanDeleteTask, false);
    EXPECT_FALSE(TaskEditRule::mayDelete(*mine, withoutDelete, document));
}

TEST_F(TaskRowTest, CommentBadgeIsRedWhileTheLastCommentIsUnread)
{
    const QDateTime noon(QDate(2026, 6, 10), QTime(12, 0), QTimeZone::utc());
    struct Case
    {
        const char* name;
        int comments;
        std::optional<QDateTime> readDate;
        const char* image;
    };
    const Case cases[] = {
        {"no comments", 0, std::nullopt, "bt-bubble_blue"},
        {"no comments, read before", 0, noon, "bt-bubble_blue"},
        {"never read", 1, std::nullopt, "bt-bubble_red"},
        {"read at the last comment's date", 2, noon, "bt-bubble_blue"},
        {"read before the last comment", 2, noon.addSecs(-1), "bt-bubble_red"},
        {"read after", 2, noon.addSecs(60), "bt-bubble_blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZeltoTask* task = addTask(document, TaskSpec().title("commented"), me);
        for (int n = 0; n < c.comments; ++n)
            comment(task, noon.addSecs(n + 1 - c.comments));
        User reader = account("me@example.com");
        if (c.readDate)
            reader.commentFlags().insert(task->ID(), *c.readDate);
        const TaskRowState state = TaskRowState::of(*task, reader, document);
        EXPECT_EQ(state.commentImage, QString(c.image));
        EXPECT_EQ(state.commentCount, c.comments);
    }
}

TEST_F(TaskRowTest, AttachmentIconFollowsTheDocumentList)
{
    const User owner = account("me@example.com");
    EXPECT_FALSE(TaskRowState::of(*mine, owner, document).attachmentIconShown);
    mine->addDocumentFile("uuid_a.txt");
    EXPECT_TRUE(TaskRowState::of(*mine, owner, document).attachmentIconShown);
}

} // namespace
