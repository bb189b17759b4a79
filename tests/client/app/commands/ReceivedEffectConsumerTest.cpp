/*
 * Feeds hand-built effects to the consumer and checks the ordered list of view calls that results,
 * with a manually advanced scheduler in place of real time. The later tests add a real document,
 * user and command sender whose clock is fixed, so read times can be compared exactly. Reading a
 * task's comments stores a time in the user's comment flags, and the unread count depends on that
 * time and the comment dates.
 */
#include "ReceivedEffectConsumer.h"

#include "ManualScheduler.h"

#include "ProtocolConstants.h"
#include "ReceivedCommandApplier.h"
#include "ReceivedEffectView.h"
#include "TaskCommandSender.h"
#include "UnreadComments.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Turns each view call into a short string in one shared list, so a single comparison checks which
// calls were made, their arguments and their order.
class RecordingView : public ReceivedEffectView
{
public:
    void redrawTask(quint64 id) override { events.append(QStringLiteral("row %1").arg(id)); }
    void refreshTaskEditor() override { events.append(QStringLiteral("editor")); }
    quint64 shownInfoTaskID() const override { return shownTask; }
    void refreshInfo(quint64 id) override { events.append(QStringLiteral("info %1").arg(id)); }
    void updateCommentStatus() override { events.append(QStringLiteral("badge")); }
    void openEditorOnTask(quint64 id) override { events.append(QStringLiteral("open %1").arg(id)); }
    void taskRemoved(quint64 id) override { events.append(QStringLiteral("task gone %1").arg(id)); }
    void categoryRemoved(quint64 id) override
    {
        events.append(QStringLiteral("category gone %1").arg(id));
    }

    QStringList events;
    quint64 shownTask = 0;
};

struct Fixture
{
    Fixture() : consumer(view, scheduler) {}

    // The view and scheduler must stay declared before the consumer: members are built in
    // declaration order, and the consumer's constructor receives both.
    RecordingView view;
    ManualScheduler scheduler;
    ReceivedEffectConsumer consumer;
};

} // namespace

TEST(OwnNewTask, OpensTheEditorAFifthOfASecondLater)
{
    Fixture f;
    ReceivedCommandEffect effect;
    effect.openEditorOnTaskID = 40;
    f.consumer.consume(effect);
    // Stops one millisecond short of the 200 ms delay, so an early opening fails here; the next
    // advance of 1 reaches it exactly.
    f.scheduler.advance(199);
    EXPECT_FALSE(f.view.events.contains(QStringLiteral("open 40")));
    f.scheduler.advance(1);
    EXPECT_EQ(f.view.events, QStringList{QStringLiteral("open 40")});
}

TEST(ReceivedComment, MarksTheShownTaskReadAndRefreshesItsPalette)
{
    ZeltoDocument document;
    document.addTask(std::make_unique<ZeltoTask>(30));
    User user;
    QStringList sent;
    TaskCommandSender sender(document, user, [&](const QVariantMap& command) {
        sent.append(command.value(QStringLiteral("command")).toString());
    });
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    sender.setClock([&] { return now; });

    // Runs the same effect with task 30 on show and then with no task shown (0).
    for (const quint64 shown : {quint64(30), quint64(0)}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        Fixture f;
        f.consumer.setSender(&sender);
        f.view.shownTask = shown;
        sent.clear();
        // The user and sender outlive each pass, so a read time left by the first would break the
        // second pass's expectation of an empty one.
        user.commentFlags().clear();
        ReceivedCommandEffect effect;
        effect.changedTaskID = 30;
        effect.commentAdded = true;
        f.consumer.consume(effect);

        QStringList expected{QStringLiteral("row 30")};
        if (shown)
            expected << QStringLiteral("badge") << QStringLiteral("info 30");
        // The scheduler is never advanced here, so these calls must happen during consume itself.
        EXPECT_EQ(f.view.events, expected);
        EXPECT_EQ(sent, shown ? QStringList{kZDZeltoProtocol_UserReadTaskComment} : QStringList{});
        EXPECT_EQ(user.commentFlags().value(30), shown ? now : QDateTime());
    }
}

TEST(UnreadComments, ReadingTheTaskClearsItFromTheBadgeUntilANewerComment)
{
    ZeltoDocument document;
    auto member = std::make_unique<ZeltoUser>(20);
    member->setEmail(QStringLiteral("ann@example.com"));
    ZeltoUser* me = document.addUser(std::move(member));
    ZeltoTask* task = document.addTask(std::make_unique<ZeltoTask>(30));
    document.assignTaskToUser(task, me);
    // Task 31 never gets a comment, so it must add nothing to any count below.
    document.assignTaskToUser(document.addTask(std::make_unique<ZeltoTask>(31)), me);
    User user;
    user.setEmail(QStringLiteral("ann@example.com"));
    TaskCommandSender sender(document, user, [](const QVariantMap&) {});
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    sender.setClock([&] { return now; });

    auto comment = [&](qint64 id, const QDateTime& date) {
        auto made = std::make_unique<ZeltoTaskComment>();
        made->setID(quint64(id));
        made->setTaskID(30);
        made->setDate(date);
        document.commentTaskWithComment(task, std::move(made));
    };
    EXPECT_EQ(UnreadComments::count(user, document), 0) << "no comment yet";
    comment(50, now.addSecs(-10));
    EXPECT_EQ(UnreadComments::count(user, document), 1) << "never read";
    sender.markCommentsRead(30);
    EXPECT_EQ(UnreadComments::count(user, document), 0) << "read after the comment";
    // Dated five seconds after the read time, so task 30 counts as unread again although comment
    // 50 stays read.
    comment(51, now.addSecs(5));
    EXPECT_EQ(UnreadComments::count(user, document), 1) << "a newer comment";
}
