/*
 * Gives each test a calendar pane of known size on a document with one member, under a fixed clock
 * and zone. addTask() changes the document alone; showTasks() then hands its tasks to the
 * controller and lays out the boxes, and only after that do points from cell() hit them. The mouse
 * helpers send events straight to the grid.
 */
#pragma once

#include "CalendarPane.h"
#include "CalendarTestEnvironment.h"
#include "CalendarView.h"
#include "CalendarViewMode.h"
#include "RecordingCalendarDelegate.h"
#include "TimelineView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>

// A calendar pane on a member's document: today is Wednesday 17 December 2014 in Berlin, the
// week (en_US) runs from Sunday 14 to Saturday 20 December, 100 points a day.
class CalendarWidgetFixture : public ::testing::Test
{
protected:
    static constexpr quint64 kMemberID = 500;
    static const inline QString kEmail = QStringLiteral("ann@example.com");

    void SetUp() override { makePane("en_US"); }

    // May be called again within a test for another locale: the pane is replaced, while the
    // member, the account and the tasks so far are kept.
    void makePane(const char* locale)
    {
        pane.reset();
        environment = testEnvironment(locale);
        if (document.users().empty()) {
            auto member = std::make_unique<ZeltoUser>(kMemberID);
            member->setEmail(kEmail);
            document.addUser(std::move(member));
            User account;
            account.setEmail(kEmail);
            delegate.account = account;
            delegate.document = &document;
        }
        pane = std::make_unique<CalendarPane>(nullptr, environment);
        pane->calendarController().setDelegate(&delegate);
        // The grid's viewport is 700 points wide beside its scroller.
        const int scroller = pane->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Seven columns of 100 points, which cell() relies on.
        pane->resize(700 + scroller, 400);
        pane->setViewMode(CalendarViewMode::Week);
        pane->show();
        // Lets the show and resize events take effect, so that the layout works with the final
        // size.
        QApplication::processEvents();
        view().layoutObjectsIfNeeded();
    }

    CalendarView& view() { return pane->calendarView(); }
    CalendarController& controller() { return pane->calendarController(); }

    // A task of the member due on the day of December 2014 at the time.
    ZeltoTask* addTask(quint64 id, int day, int hour = 9, int minute = 0, bool own = true)
    {
        auto task = std::make_unique<ZeltoTask>(id);
        task->setTitle(QStringLiteral("Task %1").arg(id));
        task->setDate(at(environment, 2014, 12, day, hour, minute));
        ZeltoTask* added = document.addTask(std::move(task));
        if (own)
            document.assignTaskToUser(added, document.userForID(kMemberID));
        return added;
    }

    // The pointers belong to the document and are valid until the task is removed from it.
    QList<ZeltoTask*> allTasks() const
    {
        QList<ZeltoTask*> tasks;
        for (const auto& task : document.tasks())
            tasks.append(task.get());
        return tasks;
    }

    void showTasks()
    {
        controller().setTasks(allTasks());
        view().layoutObjectsIfNeeded();
    }

    // The centre of the column of a December day, in the given row.
    QPointF cell(int day, int row = 0) const
    {
        // Fits only the week from Sunday 14 with its 100-point columns: day 16, row 1 gives x = 2
        // * 100 + 50 = 250 and y = 1 * 20 + 10 = 30.
        const double x = (day - 14) * 100 + 50;
        return QPointF(x, row * 20 + 10);
    }

    // button is the one that caused the event, none for a move; buttons are those still held
    // afterwards, none for a release.
    void send(QEvent::Type type, const QPointF& point, Qt::MouseButtons buttons)
    {
        QWidget& target = pane->calendarView();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, target.mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }
    void press(const QPointF& point) { send(QEvent::MouseButtonPress, point, Qt::LeftButton); }
    void dragTo(const QPointF& point) { send(QEvent::MouseMove, point, Qt::LeftButton); }
    void release(const QPointF& point) { send(QEvent::MouseButtonRelease, point, Qt::NoButton); }
    void drag(const QPointF& from, const QPointF& to)
    {
        press(from);
        // A first step of 10 points gets past the drag distance, so the drag is under way before
        // the jump to the target.
        dragTo(from + QPointF(10, 0));
        dragTo(to);
        release(to);
    }

    CalendarEnvironment environment;
    ZeltoDocument document;
    RecordingCalendarDelegate delegate;
    // Declared last and so destroyed first, since it uses the document and the delegate.
    std::unique_ptr<CalendarPane> pane;
};
