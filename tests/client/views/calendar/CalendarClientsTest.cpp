#include "CalendarPeer.h"
#include "CalendarView.h"
#include "DictionaryValues.h"
#include "EventLoopWait.h"
#include "ProtocolConstants.h"
#include "ServerFixture.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// Two members' clients with their calendars on a real server: Ann (administrator) and Bob,
// whose two tasks are due today.
class CalendarClientsTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        addTeam();
        tasks = seedDocument({kBobEmail, kBobEmail});
        startServer();
        ann = std::make_unique<CalendarPeer>(server().port(), uploader(), kAnnEmail,
                                             QStringLiteral("ann-pw"));
        ASSERT_TRUE(ann->waitLoggedIn());
        bob = std::make_unique<CalendarPeer>(server().port(), uploader(), kBobEmail,
                                             QStringLiteral("bob-pw"));
        ASSERT_TRUE(bob->waitLoggedIn());
        // Ann hears Bob's login: from then on she hears his commands.
        ASSERT_TRUE(
            waitUntil([this] { return ann->received.contains(kZDZeltoProtocol_UserLoggedIn); }));
    }
    void TearDown() override
    {
        bob.reset();
        ann.reset();
        ServerFixture::TearDown();
    }

    void mouse(CalendarPeer& peer, QEvent::Type type, const QPointF& point)
    {
        QWidget& view = peer.view();
        const bool move = type == QEvent::MouseMove;
        QMouseEvent event(
            type, point, view.mapToGlobal(point), move ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }

    // A day of the shown week two days from the task's, either way.
    QDate targetFor(quint64 taskID)
    {
        const QDate day = bob->dayOf(taskID);
        const QDate begin = bob->view().beginDate();
        return begin.daysTo(day) < 5 ? day.addDays(2) : day.addDays(-2);
    }

    // Waits until Ann has heard every command Bob sent after this point, with a marker of
    // his own behind them: the connection keeps their order.
    bool annHeardBobsMarker()
    {
        bob->send(kZDZeltoProtocol_AddCategory, QStringLiteral("marker"));
        return waitUntil([this] { return ann->received.contains(kZDZeltoProtocol_AddCategory); });
    }

    bool lockedAtAnn(quint64 taskID) const
    {
        return DictionaryValues::readBool(ann->document()->taskForID(taskID)->attributes(),
                                          kZeltoTaskEditedAttribute);
    }

    QList<quint64> tasks;
    std::unique_ptr<CalendarPeer> ann;
    std::unique_ptr<CalendarPeer> bob;
};

TEST_F(CalendarClientsTest, ADragInOneClientReschedulesTheTaskInTheOther)
{
    const quint64 task = tasks.first();
    const QDate from = bob->dayOf(task);
    const QDate target = targetFor(task);
    const QTime time = bob->document()->taskForID(task)->date().toLocalTime().time();

    mouse(*bob, QEvent::MouseButtonPress, bob->pointOfDay(from));
    mouse(*bob, QEvent::MouseMove, bob->pointOfDay(from) + QPointF(12, 0));
    ASSERT_TRUE(waitUntil([&] { return lockedAtAnn(task); }));
    mouse(*bob, QEvent::MouseMove, bob->pointOfDay(target));
    mouse(*bob, QEvent::MouseButtonRelease, bob->pointOfDay(target));

    ASSERT_TRUE(waitUntil([&] { return ann->dayOf(task) == target && !lockedAtAnn(task); }));
    EXPECT_EQ(ann->document()->taskForID(task)->date().toLocalTime().time(), time);
    // Ann's calendar shows the box on its new day.
    const auto boxes = ann->view().objectsForDay(target);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(std::static_pointer_cast<TaskCalendarObject>(boxes.first())->taskID(), task);
    EXPECT_EQ(ann->dayOf(tasks.last()), from);
    // Ann heard the lock, the update and the end, and nothing else of Bob's.
    EXPECT_EQ(ann->received.mid(ann->received.indexOf(kZDZeltoProtocol_StartTaskEditing)),
              (QStringList{kZDZeltoProtocol_StartTaskEditing, kZDZeltoProtocol_UpdateTask,
                           kZDZeltoProtocol_EndTaskEditing}));
}

TEST_F(CalendarClientsTest, AClickSendsNothing)
{
    const QPointF box = bob->pointOfDay(bob->dayOf(tasks.first()));
    mouse(*bob, QEvent::MouseButtonPress, box);
    mouse(*bob, QEvent::MouseButtonRelease, box);
    ASSERT_TRUE(bob->area->pane().calendarController().selectedObject());
    ASSERT_TRUE(annHeardBobsMarker());
    EXPECT_FALSE(ann->received.contains(kZDZeltoProtocol_StartTaskEditing));
    EXPECT_FALSE(ann->received.contains(kZDZeltoProtocol_UpdateTask));
    EXPECT_FALSE(ann->received.contains(kZDZeltoProtocol_EndTaskEditing));
}

TEST_F(CalendarClientsTest, ARebuildDuringADragMovesTheDraggedTask)
{
    const quint64 task = tasks.first();
    const QDate from = bob->dayOf(task);
    const QDate target = targetFor(task);

    mouse(*bob, QEvent::MouseButtonPress, bob->pointOfDay(from));
    mouse(*bob, QEvent::MouseMove, bob->pointOfDay(from) + QPointF(12, 0));
    // Ann's command reaches Bob mid-drag: his boxes are built again.
    const qsizetype before = bob->received.size();
    ann->send(kZDZeltoProtocol_AddCategory, QStringLiteral("Ann's"));
    ASSERT_TRUE(waitUntil([&] { return bob->received.size() > before; }));
    EXPECT_TRUE(bob->view().isMovingObject());
    mouse(*bob, QEvent::MouseMove, bob->pointOfDay(target));
    mouse(*bob, QEvent::MouseButtonRelease, bob->pointOfDay(target));

    ASSERT_TRUE(waitUntil([&] { return ann->dayOf(task) == target && !lockedAtAnn(task); }));
    EXPECT_EQ(ann->dayOf(tasks.last()), from);
    EXPECT_EQ(bob->view().objectsForDay(target).size(), 1);
    EXPECT_EQ(bob->view().objectsForDay(from).size(), 1);
}

TEST_F(CalendarClientsTest, ATaskTheOtherIsEditingCannotBeDragged)
{
    const quint64 task = tasks.first();
    ann->send(kZDZeltoProtocol_StartTaskEditing, task);
    ASSERT_TRUE(waitUntil([&] {
        return DictionaryValues::readBool(bob->document()->taskForID(task)->attributes(),
                                          kZeltoTaskEditedAttribute);
    }));
    const QDate from = bob->dayOf(task);
    mouse(*bob, QEvent::MouseButtonPress, bob->pointOfDay(from));
    mouse(*bob, QEvent::MouseMove, bob->pointOfDay(targetFor(task)));
    mouse(*bob, QEvent::MouseButtonRelease, bob->pointOfDay(targetFor(task)));
    EXPECT_EQ(bob->dayOf(task), from);
    ASSERT_TRUE(annHeardBobsMarker());
    EXPECT_FALSE(ann->received.contains(kZDZeltoProtocol_UpdateTask));
}

} // namespace
