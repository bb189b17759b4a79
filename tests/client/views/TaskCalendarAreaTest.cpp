/*
 * Drives a week calendar with synthetic mouse events and checks what reaches the host. The fixture
 * hands a document with two dated tasks to the host's session, builds the area on that host and
 * lays it out; each test then clicks at fixed points and reads the ids the host recorded. Those
 * points depend on the size and dates chosen in the setup, so the three must change together.
 */
#include "TaskCalendarArea.h"
#include "CalendarPane.h"
#include "CalendarTestEnvironment.h"
#include "CalendarTestHost.h"
#include "CalendarView.h"
#include "CalendarViewMode.h"
#include "ZeltoDocument.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

class TaskCalendarAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const CalendarEnvironment environment = testEnvironment();
        auto document = std::make_unique<ZeltoDocument>();
        for (quint64 id : {5, 7}) {
            auto task = std::make_unique<ZeltoTask>(id);
            task->setDate(at(environment, 2014, 12, id == 5 ? 15 : 16, 9));
            document->addTask(std::move(task));
        }
        // Ownership moves to the session here, so the tasks are read back through the session's
        // document below.
        host.session().setDocument(std::move(document));
        area = std::make_unique<TaskCalendarArea>(host, environment);
        host.area = area.get();
        const int scroller = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Adding the scroll bar's width leaves 700 points for seven days, 100 each: x = 150 falls
        // in the second column and x = 250 in the third.
        area->resize(700 + scroller, 400);
        area->setViewMode(CalendarViewMode::Week);
        area->show();
        QList<ZeltoTask*> tasks;
        for (const auto& task : host.session().document()->tasks())
            tasks << task.get();
        area->setTasks(tasks);
        // Forces the layout now, because a click sent before it would find no task boxes.
        view().layoutObjectsIfNeeded();
    }

    CalendarView& view() { return area->pane().calendarView(); }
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

    // Declared before the area, which is built on it, so the area is destroyed first.
    CalendarHost host;
    std::unique_ptr<TaskCalendarArea> area;
};

TEST_F(TaskCalendarAreaTest, AClickShowsTheTasksInformation)
{
    click(boxOf(7));
    EXPECT_EQ(host.editing.shownInfo, QList<quint64>{7});
    // Empty grid: the palette goes.
    click(QPointF(650, 300));
    // An id of 0 stands for no task; the list keeps the earlier 7 because it records each call.
    EXPECT_EQ(host.editing.shownInfo, (QList<quint64>{7, 0}));
    EXPECT_FALSE(area->pane().calendarController().selectedObject());
}

TEST_F(TaskCalendarAreaTest, AClickOnAnotherTaskEndsTheRunningEditFirst)
{
    host.editing.edited = 5;
    click(boxOf(5));
    // Clicking the task under edit neither ends the edit nor shows its information.
    EXPECT_TRUE(host.editing.ended.isEmpty());
    EXPECT_TRUE(host.editing.shownInfo.isEmpty());
    click(boxOf(7));
    EXPECT_EQ(host.editing.ended, QList<quint64>{5});
    EXPECT_EQ(host.editing.shownInfo, QList<quint64>{7});

    host.editing.edited = 7;
    click(QPointF(650, 300));
    EXPECT_EQ(host.editing.ended, (QList<quint64>{5, 7}));
    EXPECT_EQ(host.editing.shownInfo, (QList<quint64>{7, 0}));
}

TEST_F(TaskCalendarAreaTest, WithoutALoginNothingMoves)
{
    // The drag runs from Monday's column to x = 450, three columns on, yet the task must stay on
    // the 15th.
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

} // namespace
