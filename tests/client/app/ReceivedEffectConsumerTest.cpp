#include "ReceivedEffectConsumer.h"

#include "DesktopNotifier.h"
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

// A clock moved by hand: calls run when their time has come.
class ManualScheduler : public CallScheduler
{
public:
    Handle callLater(int milliseconds, std::function<void()> call) override
    {
        m_calls.emplace(++m_last, Call{m_now + milliseconds, std::move(call)});
        return m_last;
    }
    void cancel(Handle handle) override { m_calls.erase(handle); }

    void advance(int milliseconds)
    {
        const int until = m_now + milliseconds;
        for (;;) {
            auto next = m_calls.end();
            for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
                if (it->second.at <= until &&
                    (next == m_calls.end() || it->second.at < next->second.at))
                    next = it;
            }
            if (next == m_calls.end())
                break;
            m_now = next->second.at;
            std::function<void()> call = std::move(next->second.call);
            m_calls.erase(next);
            call();
        }
        m_now = until;
    }
    size_t pending() const { return m_calls.size(); }

private:
    struct Call
    {
        int at;
        std::function<void()> call;
    };
    std::map<Handle, Call> m_calls;
    Handle m_last = 0;
    int m_now = 0;
};

class FakeNotifier : public DesktopNotifier
{
public:
    void deliver(const QString& title, const QString& text) override
    {
        delivered.append(title + QStringLiteral(": ") + text);
    }
    QStringList delivered;
};

class RecordingView : public ReceivedEffectView
{
public:
    void rebuildSidebar() override { events.append(QStringLiteral("sidebar")); }
    void refreshTaskList() override { events.append(QStringLiteral("list")); }
    void redrawTask(quint64 id) override { events.append(QStringLiteral("row %1").arg(id)); }
    void refreshTaskEditor() override { events.append(QStringLiteral("editor")); }
    void showActivity(const QString& text) override { activity = text; }
    void hideActivity() override { activity.clear(); }
    quint64 shownInfoTaskID() const override { return shownTask; }
    void refreshInfo(quint64 id) override { events.append(QStringLiteral("info %1").arg(id)); }
    void updateCommentStatus() override { events.append(QStringLiteral("badge")); }
    void openEditorOnTask(quint64 id) override { events.append(QStringLiteral("open %1").arg(id)); }

    QStringList events;
    QString activity;
    quint64 shownTask = 0;
};

struct Fixture
{
    Fixture() : consumer(view, notifier, scheduler, [this] { return doNotShow; }) {}

    RecordingView view;
    FakeNotifier notifier;
    ManualScheduler scheduler;
    bool doNotShow = false;
    ReceivedEffectConsumer consumer;
};

ReceivedCommandEffect activity(const QString& text)
{
    ReceivedCommandEffect effect;
    effect.activityText = text;
    return effect;
}

} // namespace

TEST(ActivityLine, HidesThreeSecondsAfterItsLastText)
{
    Fixture f;
    f.consumer.consume(activity(QStringLiteral("Bob edtited a task")));
    EXPECT_EQ(f.view.activity, QStringLiteral("Bob edtited a task"));
    f.scheduler.advance(2000);
    f.consumer.consume(activity(QStringLiteral("Bob deleted a task")));
    f.scheduler.advance(2999);
    EXPECT_EQ(f.view.activity, QStringLiteral("Bob deleted a task")) << "a full 3 s of its own";
    f.scheduler.advance(1);
    EXPECT_TRUE(f.view.activity.isEmpty());
    EXPECT_EQ(f.notifier.delivered, (QStringList{QStringLiteral("Zelto: Bob edtited a task"),
                                                 QStringLiteral("Zelto: Bob deleted a task")}));
}

TEST(ActivityLine, TheSettingSilencesLineAndNotificationButNotTheRefresh)
{
    Fixture f;
    f.doNotShow = true;
    ReceivedCommandEffect effect = activity(QStringLiteral("Bob created a category"));
    effect.rebuildSidebar = true;
    f.consumer.consume(effect);
    EXPECT_TRUE(f.view.activity.isEmpty());
    EXPECT_TRUE(f.notifier.delivered.isEmpty());
    EXPECT_EQ(f.scheduler.pending(), 0u);
    EXPECT_EQ(f.view.events, QStringList{QStringLiteral("sidebar")});
}

TEST(OwnNewTask, OpensTheEditorAFifthOfASecondLater)
{
    Fixture f;
    ReceivedCommandEffect effect;
    effect.rebuildSidebar = true;
    effect.openEditorOnTaskID = 40;
    f.consumer.consume(effect);
    f.scheduler.advance(199);
    EXPECT_FALSE(f.view.events.contains(QStringLiteral("open 40")));
    f.scheduler.advance(1);
    EXPECT_EQ(f.view.events, (QStringList{QStringLiteral("sidebar"), QStringLiteral("open 40")}));
    EXPECT_TRUE(f.view.activity.isEmpty());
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

    for (const quint64 shown : {quint64(30), quint64(0)}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        Fixture f;
        f.consumer.setSender(&sender);
        f.view.shownTask = shown;
        sent.clear();
        user.commentFlags().clear();
        ReceivedCommandEffect effect = activity(QStringLiteral("Bob commented a task"));
        effect.changedTaskID = 30;
        effect.commentAdded = true;
        f.consumer.consume(effect);

        QStringList expected{QStringLiteral("row 30")};
        if (shown)
            expected.append(QStringLiteral("info 30"));
        expected.append(QStringLiteral("badge"));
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
    // A second assigned task with no comments, so the counts below can only come from task 30.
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
    // The read was stamped at now, 10 seconds after comment 50 and 5 seconds before this one, so
    // only this one is unread.
    comment(51, now.addSecs(5));
    EXPECT_EQ(UnreadComments::count(user, document), 1) << "a newer comment";
}
