/*
 * Runs two logged-in client windows against one server and drags tasks in Bob's calendar with
 * synthetic mouse events. The outcome is read mostly from Ann's copy of the document, so a change
 * counts once it has travelled through the server to the other client. That takes time, so those
 * checks wait in the event loop instead of reading the copy once. Helpers turn a task's due day
 * into a point in the grid, and tests that press or count boxes after a change call showAllTasks
 * first to hand the calendar the current tasks.
 */
#include "CalendarPane.h"
#include "CalendarView.h"
#include "ClientMainWindow.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "ClientWindowFixture.h"
#include "DictionaryValues.h"
#include "EventLoopWait.h"
#include "PlaceholderPanes.h"
#include "ProtocolConstants.h"
#include "TaskCalendarArea.h"
#include "ZeltoDocument.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// ZeltoClient's window with the task commands and the calendar in its task area, for Ann
// (administrator) and Bob, whose two tasks are due today, on a real server.
class CalendarWindowTest : public ClientWindowFixture
{
protected:
    void SetUp() override
    {
        // The document is seeded before the server starts, and the clients log in after that. A
        // failed login ends SetUp, and gtest then skips the test body but still runs TearDown.
        ClientWindowFixture::SetUp();
        addTeam();
        tasks = seedDocument({kBobEmail, kBobEmail});
        startServer();
        ann = makeCalendarClient();
        bob = makeCalendarClient();
        ASSERT_TRUE(logIn(*ann, kAnnEmail, QStringLiteral("ann-pw")));
        ASSERT_TRUE(logIn(*bob, kBobEmail, QStringLiteral("bob-pw")));
        for (ZeltoClientAppDelegate* client : {ann.get(), bob.get()}) {
            client->window().show();
            client->switchTaskListView(1);
            showAllTasks(*client);
        }
    }
    void TearDown() override
    {
        // The clients go before the base fixture is torn down, so neither window outlives what
        // that fixture set up. On a client that SetUp did not get to make, reset() does nothing.
        bob.reset();
        ann.reset();
        ClientWindowFixture::TearDown();
    }

    std::unique_ptr<ZeltoClientAppDelegate> makeCalendarClient()
    {
        // The program's task commands, with views of their own for each window, and calendar.
        return makeClient({.sidebar = PlaceholderPanes::sidebar,
                           .taskList = PlaceholderPanes::taskList,
                           .serverSettings = PlaceholderPanes::serverSettings,
                           .setupAssistant = PlaceholderPanes::noSetupAssistant,
                           .ownTaskViews = true});
    }

    // What the sidebar does for its selected row: every task of the copy.
    static void showAllTasks(ZeltoClientAppDelegate& client)
    {
        // These are borrowed pointers; the document keeps owning the tasks.
        QList<ZeltoTask*> all;
        for (const auto& task : client.session().document()->tasks())
            all.append(task.get());
        client.calendar().setTasks(all);
        // Lays the boxes out now, so that the next mouse press finds them in place.
        grid(client).layoutObjectsIfNeeded();
    }
    static CalendarView& grid(ZeltoClientAppDelegate& client)
    {
        // The cast throws std::bad_cast if the window's calendar is some other class, which ends
        // the test at once instead of reading a wrong object.
        return dynamic_cast<TaskCalendarArea&>(client.calendar()).pane().calendarView();
    }
    static QDate dayOf(ZeltoClientAppDelegate& client, quint64 taskID)
    {
        // The due date is a moment in time, so it is turned into local time before the day is
        // taken; near midnight the two could differ. The task must exist in this client's copy, as
        // the pointer is not checked.
        return client.session().document()->taskForID(taskID)->date().toLocalTime().date();
    }
    static QPointF pointOfDay(ZeltoClientAppDelegate& client, QDate day)
    {
        CalendarView& view = grid(client);
        // The half day aims at the middle of the column: with 100 pixels per day, a day two after
        // the begin date gives x = 250. The point lies 10 pixels below the top of the grid.
        return QPointF((double(view.beginDate().daysTo(day)) + 0.5) * view.pixelPerDay(), 10);
    }
    static void mouse(ZeltoClientAppDelegate& client, QEvent::Type type, const QPointF& point)
    {
        CalendarView& view = grid(client);
        // Qt wants the button that caused the event and then the buttons held after it. A move is
        // caused by none while the left one is held; a release is caused by the left one and
        // leaves none held.
        QMouseEvent event(type, point, view.mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    bool lockedAt(ZeltoClientAppDelegate& client, quint64 taskID)
    {
        // Reads the lock from the given client's own copy, so asking Ann's client about a task Bob
        // drags tells whether his lock has reached her.
        return DictionaryValues::readBool(
            client.session().document()->taskForID(taskID)->attributes(),
            kZeltoTaskEditedAttribute);
    }

    QList<quint64> tasks;
    std::unique_ptr<ZeltoClientAppDelegate> ann;
    std::unique_ptr<ZeltoClientAppDelegate> bob;
};

TEST_F(CalendarWindowTest, ADragInOneWindowReschedulesTheTaskInTheOther)
{
    ASSERT_TRUE(bob->isCalendarShown());
    const quint64 task = tasks.first();
    const QDate from = dayOf(*bob, task);
    const QDate begin = grid(*bob).beginDate();
    // Two days on, or two back near the end of the week, keeps the target among offsets 0 to 6:
    // offset 4 goes to 6, offset 5 goes to 3.
    const QDate target = begin.daysTo(from) < 5 ? from.addDays(2) : from.addDays(-2);

    mouse(*bob, QEvent::MouseButtonPress, pointOfDay(*bob, from));
    mouse(*bob, QEvent::MouseMove, pointOfDay(*bob, from) + QPointF(12, 0));
    // Waiting here, before the button is released, shows that the lock reaches Ann while the drag
    // is still running.
    ASSERT_TRUE(waitUntil([&] { return lockedAt(*ann, task); }));
    mouse(*bob, QEvent::MouseMove, pointOfDay(*bob, target));
    mouse(*bob, QEvent::MouseButtonRelease, pointOfDay(*bob, target));

    // Date and lock are awaited together, so the test does not depend on which of the two changes
    // arrives first.
    ASSERT_TRUE(waitUntil([&] { return dayOf(*ann, task) == target && !lockedAt(*ann, task); }));
    EXPECT_EQ(dayOf(*bob, task), target);
    EXPECT_TRUE(ann->session().document()->taskForID(task)->attributes().contains(
        kZeltoTaskModificationDateAttribute));
    // Both tasks began on the same day, so the one that was not dragged must still be there.
    EXPECT_EQ(dayOf(*ann, tasks.last()), from);
    showAllTasks(*ann);
    EXPECT_EQ(grid(*ann).objectsForDay(target).size(), 1);
}

TEST_F(CalendarWindowTest, ADragBackToItsDayOnlyReleasesTheLock)
{
    const quint64 task = tasks.first();
    const QDate from = dayOf(*bob, task);
    // One day on, or one back from the last offset of the week: 5 goes to 6, 6 goes to 5.
    const QDate other = from.addDays(grid(*bob).beginDate().daysTo(from) < 6 ? 1 : -1);
    const QVariant modifiedBefore = ann->session().document()->taskForID(task)->attributes().value(
        kZeltoTaskModificationDateAttribute);

    mouse(*bob, QEvent::MouseButtonPress, pointOfDay(*bob, from));
    mouse(*bob, QEvent::MouseMove, pointOfDay(*bob, other));
    // Without this wait the later check for a released lock could pass before the lock had even
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return lockedAt(*ann, task); }));
    mouse(*bob, QEvent::MouseMove, pointOfDay(*bob, from));
    mouse(*bob, QEvent::MouseButtonRelease, pointOfDay(*bob, from));

    ASSERT_TRUE(waitUntil([&] { return !lockedAt(*ann, task); }));
    // No update went out: the server stamped no modification.
    EXPECT_EQ(ann->session().document()->taskForID(task)->attributes().value(
                  kZeltoTaskModificationDateAttribute),
              modifiedBefore);
    EXPECT_EQ(dayOf(*ann, task), from);
}

TEST_F(CalendarWindowTest, AnotherMembersTaskStaysPutForAMember)
{
    // Ann's own task now: Bob may not move it.
    const quint64 task = tasks.first();
    // The update carries the task's whole form with just the users replaced, so its other values
    // go back unchanged.
    QVariantMap form = ann->session().document()->taskForID(task)->toDictionnary();
    const quint64 annMember = ann->session().ownMember()->ID();
    form.insert(QStringLiteral("users"), QVariantList{annMember});
    ann->session().clientService()->sendUserCommand(
        {{QStringLiteral("command"), kZDZeltoProtocol_UpdateTask},
         {QStringLiteral("object"), form}});
    // Bob's copy must name Ann as the sole user before he drags; until then his client still takes
    // the task for his own.
    ASSERT_TRUE(waitUntil([&] {
        return bob->session().document()->taskForID(task)->users() == QList<quint64>{annMember};
    }));
    showAllTasks(*bob);
    const QDate from = dayOf(*bob, task);
    mouse(*bob, QEvent::MouseButtonPress, pointOfDay(*bob, from));
    mouse(*bob, QEvent::MouseMove, pointOfDay(*bob, from) + QPointF(40, 0));
    // Checked before the release, which would end a move in any case. The 40 pixels are well
    // beyond the 12 that start a drag in the first test.
    EXPECT_FALSE(grid(*bob).isMovingObject());
    mouse(*bob, QEvent::MouseButtonRelease, pointOfDay(*bob, from) + QPointF(40, 0));
    EXPECT_FALSE(lockedAt(*ann, task));
}

} // namespace
