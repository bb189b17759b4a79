/*
 * Tests the calendar area on its own, with a test host in place of the client window and two tasks
 * on neighbouring days of a week in December 2014. The widget's size is chosen so that a day
 * column is 100 pixels wide, and the tests aim their mouse events at fixed points on that basis.
 * What the area asks for is read from the lists in host.editing, which grow over a test, so later
 * checks name the earlier entries too. The boxes on a day are read from the view itself.
 */
#include "TaskCalendarArea.h"
#include "CalendarPane.h"
#include "CalendarTestEnvironment.h"
#include "CalendarTestHost.h"
#include "CalendarView.h"
#include "CalendarViewMode.h"
#include "ProtocolConstants.h"
#include "ZeltoDocument.h"

#include <QAccessible>
#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

class TaskCalendarAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The same environment makes the due dates and configures the area, so that both agree on
        // what day a task falls.
        const CalendarEnvironment environment = testEnvironment();
        auto document = std::make_unique<ZeltoDocument>();
        for (quint64 id : {5, 7}) {
            auto task = std::make_unique<ZeltoTask>(id);
            task->setDate(at(environment, 2014, 12, id == 5 ? 15 : 16, 9));
            document->addTask(std::move(task));
        }
        host.session().setDocument(std::move(document));
        area = std::make_unique<TaskCalendarArea>(host, environment);
        // The host gets a plain pointer; the fixture owns the area.
        host.area = area.get();
        const int scroller = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The scroll bar's width is added on top, which leaves 700 pixels for the seven days.
        // Without it the columns would be narrower than 100 pixels and the points used below would
        // drift off their days.
        area->resize(700 + scroller, 400);
        area->setViewMode(CalendarViewMode::Week);
        area->show();
        QList<ZeltoTask*> tasks;
        for (const auto& task : host.session().document()->tasks())
            tasks << task.get();
        area->setTasks(tasks);
        // Places the boxes at once, so that a test can click them without running the event loop
        // first.
        view().layoutObjectsIfNeeded();
    }

    CalendarView& view() { return area->pane().calendarView(); }
    // A press and a release at one point, with no move between them, so that it counts as a click
    // and not as a drag.
    void click(const QPointF& point)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, view().mapToGlobal(point), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&view(), &event);
        }
    }
    // Monday the 15th holds task 5, Tuesday the 16th task 7.
    static QPointF boxOf(quint64 id) { return QPointF(id == 5 ? 150 : 250, 10); }

    // The area is built on the host, so the host is declared first: members are destroyed in
    // reverse order, and the area goes before it.
    CalendarTestHost host;
    std::unique_ptr<TaskCalendarArea> area;
};

TEST_F(TaskCalendarAreaTest, AClickShowsTheTasksInformation)
{
    // x = 250 lies in the third column, 200 to 300, which is Tuesday when the week begins on
    // Sunday the 14th.
    click(boxOf(7));
    EXPECT_EQ(host.editing.shownInfo, QList<quint64>{7});
    // Empty grid: the palette goes.
    click(QPointF(650, 300));
    // The 0 is recorded for a click that hits no box; x = 650 is Saturday's column, which has no
    // task.
    EXPECT_EQ(host.editing.shownInfo, (QList<quint64>{7, 0}));
    EXPECT_FALSE(area->pane().calendarController().selectedObject());
}

// Assistive tools find one child per box, with the task's title, date and state, and select
// it as a click does; the calendar then works with the editor's date field, without a mouse.
TEST_F(TaskCalendarAreaTest, TheBoxesAreAccessibleChildrenWithTitleDateAndState)
{
    // The titles and states change after the boxes were laid out, and setTasks is not called
    // again. The names read below must therefore come from the tasks as they are at that moment.
    ZeltoDocument& document = *host.session().document();
    document.taskForID(5)->setTitle(QStringLiteral("Paint the fence"));
    document.taskForID(7)->setTitle(QStringLiteral("Sand the boards"));
    document.taskForID(7)->setDone(true);
    document.taskForID(7)->attributes().insert(kZeltoTaskEditedAttribute, true);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&view());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->childCount(), 2);

    QAccessibleInterface* first = grid->child(0);
    QAccessibleInterface* second = grid->child(1);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Paint the fence"));
    // Task 5 is due at 9:00 on Monday the 15th.
    document.taskForID(5)->setNoDueTime(false);
    // Formatted with the default locale, so the expected text follows the machine's settings and
    // is not tied to one language.
    const QString date = QLocale().toString(document.taskForID(5)->date(), QLocale::LongFormat);
    EXPECT_EQ(first->text(QAccessible::Description).toStdString(),
              (date + QStringLiteral(", Not done")).toStdString());
    EXPECT_EQ(second->text(QAccessible::Name), QStringLiteral("Sand the boards"));
    EXPECT_TRUE(second->text(QAccessible::Description)
                    .endsWith(QStringLiteral(", Done, Being edited by another member")));
    EXPECT_EQ(grid->indexOfChild(second), 1);
    EXPECT_EQ(first->parent(), grid);
    // Accessible rectangles are in screen coordinates, hence the way back through mapFromGlobal.
    // The next check goes the other way: the centre of a child's rectangle must lead to that same
    // child.
    EXPECT_TRUE(view().rect().contains(view().mapFromGlobal(first->rect().center())));
    EXPECT_EQ(grid->childAt(second->rect().center().x(), second->rect().center().y()), second);

    ASSERT_NE(second->actionInterface(), nullptr);
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(host.editing.shownInfo, QList<quint64>{7});
    EXPECT_TRUE(second->state().selected);
    EXPECT_FALSE(first->state().selected);

    // A rebuild makes new boxes: the old children are let go, the new ones read the same.
    const QAccessible::Id gone = QAccessible::uniqueId(second);
    // Task 7 stays in the list, yet its old child must become invalid: a child belongs to its box
    // and not to the task.
    QList<ZeltoTask*> tasks{document.taskForID(7)};
    area->setTasks(tasks);
    view().layoutObjectsIfNeeded();
    EXPECT_FALSE(second->isValid());
    ASSERT_EQ(grid->childCount(), 1);
    EXPECT_EQ(QAccessible::accessibleInterface(gone), nullptr);
    EXPECT_EQ(grid->child(0)->text(QAccessible::Name), QStringLiteral("Sand the boards"));
}

TEST_F(TaskCalendarAreaTest, AClickOnAnotherTaskEndsTheRunningEditFirst)
{
    // Clicking the task under edit neither ends the edit nor shows information. Clicking task 7
    // then ends the edit of 5 and shows 7.
    host.editing.edited = 5;
    click(boxOf(5));
    EXPECT_TRUE(host.editing.ended.isEmpty());
    EXPECT_TRUE(host.editing.shownInfo.isEmpty());
    click(boxOf(7));
    EXPECT_EQ(host.editing.ended, QList<quint64>{5});
    EXPECT_EQ(host.editing.shownInfo, QList<quint64>{7});

    // Empty grid ends an edit as well: 7 is added to the ended ones, and 0 to the shown ones.
    host.editing.edited = 7;
    click(QPointF(650, 300));
    EXPECT_EQ(host.editing.ended, (QList<quint64>{5, 7}));
    EXPECT_EQ(host.editing.shownInfo, (QList<quint64>{7, 0}));
}

TEST_F(TaskCalendarAreaTest, WithoutALoginNothingMoves)
{
    // The drag goes from Monday's column at x = 150 to Thursday's at x = 450. With an account it
    // would be long enough to start a move, so the missing login is what holds the box.
    const QPointF from = boxOf(5);
    for (const auto& [type, point] :
         {std::pair{QEvent::MouseButtonPress, from}, std::pair{QEvent::MouseMove, QPointF(450, 10)},
          std::pair{QEvent::MouseButtonRelease, QPointF(450, 10)}}) {
        QMouseEvent event(type, point, view().mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view(), &event);
    }
    EXPECT_FALSE(view().isMovingObject());
    EXPECT_EQ(view().objectsForDay(QDate(2014, 12, 15)).size(), 1);
}

TEST_F(TaskCalendarAreaTest, AHiddenCalendarMakesNoBoxesAndCatchesUpWhenShownAgain)
{
    ZeltoDocument& document = *host.session().document();
    // Lists the ids in the order the view keeps the boxes. The static_cast relies on the boxes in
    // this view being TaskCalendarObject.
    const auto boxesOn = [&](int day) {
        QList<quint64> ids;
        for (const CalendarView::ObjectPointer& box : view().objectsForDay(QDate(2014, 12, day)))
            ids << static_cast<const TaskCalendarObject&>(*box).taskID();
        return ids;
    };
    ASSERT_EQ(boxesOn(15), QList<quint64>{5});

    area->hide();
    // The host's flag is set by hand along with the widget's own visibility, so that both say the
    // calendar is hidden.
    host.calendarShown = false;
    area->setTasks({document.taskForID(7)});
    EXPECT_EQ(boxesOn(15), QList<quint64>{5}) << "nothing is rebuilt while hidden";
    // Meanwhile task 7 moves to the 15th and task 5 joins the list again.
    document.taskForID(7)->setDate(document.taskForID(5)->date().addSecs(3600));
    area->updateShownTasks({{7, document.taskForID(7), 1}, {5, document.taskForID(5), 1}});
    EXPECT_EQ(boxesOn(16), QList<quint64>{7}) << "still the boxes of before";

    host.calendarShown = true;
    area->show();
    view().layoutObjectsIfNeeded();
    // Task 7 comes first though it is due later: it was in the list before task 5 joined again, so
    // the order here is not that of the due times.
    EXPECT_EQ(boxesOn(15), (QList<quint64>{7, 5}));
    EXPECT_TRUE(boxesOn(16).isEmpty());

    // Shown, a change touches just its task's box.
    document.taskForID(5)->setDate(document.taskForID(5)->date().addDays(1));
    // No layout call follows, so the changed box must already be on its new day when the update
    // returns.
    area->updateShownTasks({{5, document.taskForID(5), 1}});
    EXPECT_EQ(boxesOn(15), QList<quint64>{7});
    EXPECT_EQ(boxesOn(16), QList<quint64>{5});
    // A null task stands for one that has left the list.
    area->updateShownTasks({{7, nullptr, 0}});
    EXPECT_TRUE(boxesOn(15).isEmpty()) << "a task that went takes its box";
}

} // namespace
