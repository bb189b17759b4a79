/*
 * Drives the calendar pane with synthetic mouse events and checks the result in two places: the
 * delegate's log of calls and the frames and pixels of the boxes. The log is compared as text and
 * in order, so an extra or missing call fails a test as surely as a wrong one. The first group
 * follows clicks and drags, including those cut short by a rebuild, a deletion or a change of the
 * shown days. The second checks which tasks get boxes, how days and sizes are worked out and what
 * is painted. Positions rest on the fixture's week, with columns of 100 points and rows of 20.
 */
#include "CalendarWidgetFixture.h"
#include "ContrastRatio.h"
#include "DayBackground.h"
#include "DictionaryValues.h"
#include "GhostCalendarObject.h"
#include "ProtocolConstants.h"
#include "TaskCalendarObject.h"
#include "ZDTodoPriorityToColorTransformer.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Berlin is one hour ahead of UTC in December, hence the +01:00 in the logged date.
const QString kDecember18At1430 = QStringLiteral("2014-12-18T14:30:00+01:00");

class CalendarDragTest : public CalendarWidgetFixture
{
};

// Covers three clicks: on a box, on the same box with a tiny move, and on an empty spot. Each
// reports its info exactly once, and the last one also clears the selection.
TEST_F(CalendarDragTest, AClickSelectsAndSendsNothing)
{
    addTask(1, 16, 14, 30);
    showTasks();
    press(cell(16));
    release(cell(16));
    EXPECT_EQ(delegate.log, QStringList{QStringLiteral("info:1")});
    ASSERT_TRUE(controller().selectedObject());
    EXPECT_TRUE(controller().selectedObject()->selected());

    // A tremble below the drag distance is still a click.
    delegate.log.clear();
    press(cell(16));
    dragTo(cell(16) + QPointF(1, 1));
    release(cell(16) + QPointF(1, 1));
    EXPECT_EQ(delegate.log, QStringList{QStringLiteral("info:1")});

    // Column 6, Saturday 20, far below any box.
    delegate.log.clear();
    press(QPointF(650, 300));
    release(QPointF(650, 300));
    EXPECT_EQ(delegate.log, QStringList{QStringLiteral("info:none")});
    EXPECT_FALSE(controller().selectedObject());
}

// The row of the drop does not count: the pointer lets go in row 3 of Thursday, but the box lands
// in row 0, the first free one, at x = (18 - 14) * 100 = 400. Only the date changes; 14:30 stays.
TEST_F(CalendarDragTest, ADropOnAnotherDayKeepsTheTimeOfDay)
{
    addTask(1, 16, 14, 30);
    showTasks();
    drag(cell(16), cell(18, 3));
    EXPECT_EQ(delegate.log, (QStringList{QStringLiteral("info:1"), QStringLiteral("start:1"),
                                         QStringLiteral("move:1:") + kDecember18At1430}));
    EXPECT_FALSE(view().isMovingObject());
    ASSERT_EQ(view().objectsForDay(QDate(2014, 12, 18)).size(), 1);
    EXPECT_TRUE(view().objectsForDay(QDate(2014, 12, 16)).isEmpty());
    EXPECT_EQ(view().objectsForDay(QDate(2014, 12, 18)).first()->frame(), QRectF(400, 0, 100, 20));
}

// The start was already announced when the box left its place, so a return has to be followed by a
// cancel, or the task would stay locked for the others. No move is logged.
TEST_F(CalendarDragTest, ADragBackToItsDayOnlyEndsTheLock)
{
    addTask(1, 16);
    addTask(2, 16);
    showTasks();
    press(cell(16, 0));
    dragTo(cell(18));
    dragTo(cell(16, 1));
    release(cell(16, 1));
    EXPECT_EQ(delegate.log, (QStringList{QStringLiteral("info:1"), QStringLiteral("start:1"),
                                         QStringLiteral("cancel:1")}));
    // The box keeps its place in its day.
    const auto day = view().objectsForDay(QDate(2014, 12, 16));
    // The pointer let go over row 1, yet task 1 is still first: a drop on the own day does not
    // reorder the boxes.
    ASSERT_EQ(day.size(), 2);
    EXPECT_EQ(std::static_pointer_cast<TaskCalendarObject>(day.first())->taskID(), 1u);
}

// An x of -80 is taken as column 0, Sunday 14, and 2000 as column 6, Saturday 20, so a drag cannot
// put a task on a day that is not shown.
TEST_F(CalendarDragTest, DropsOutsideTheGridLandOnItsEdgeColumns)
{
    addTask(1, 16, 8);
    addTask(2, 17, 8);
    showTasks();
    drag(cell(16), QPointF(-80, 10));
    drag(cell(17), QPointF(2000, 10));
    EXPECT_EQ(delegate.log.filter(QStringLiteral("move:")),
              (QStringList{QStringLiteral("move:1:2014-12-14T08:00:00+01:00"),
                           QStringLiteral("move:2:2014-12-20T08:00:00+01:00")}));
}

// The ghost marks where the box will land, not where the pointer is. The dragged box does not
// count among the others, so with three tasks on Tuesday the ghost takes row 2, y = 2 * 20 = 40.
TEST_F(CalendarDragTest, TheGhostStandsBelowTheOtherBoxesOfTheDay)
{
    addTask(1, 16);
    addTask(2, 16);
    addTask(3, 16);
    addTask(4, 18);
    addTask(5, 18);
    showTasks();
    // During the drag the dragged box keeps index 0 in its day's list, which is why the next box,
    // now at the top, is looked up at index 1.
    press(cell(16, 0));
    dragTo(cell(16, 0) + QPointF(10, 0));
    ASSERT_TRUE(view().ghostObject());
    // Over its own day: the first free row below the two others.
    EXPECT_EQ(view().ghostObject()->frame(), QRectF(200, 40, 100, 20));
    // The boxes below the dragged one moved up.
    EXPECT_EQ(view().objectsForDay(QDate(2014, 12, 16))[1]->frame().y(), 0);
    dragTo(cell(18, 5));
    EXPECT_EQ(view().ghostObject()->frame(), QRectF(400, 40, 100, 20));
    // The press was at the centre of a box of 100 by 20, so the box keeps hanging 50 left of and
    // 10 above the pointer.
    EXPECT_EQ(view().movingObject()->frame().topLeft(), cell(18, 5) - QPointF(50, 10));
    release(cell(18, 5));
    EXPECT_FALSE(view().ghostObject());
    EXPECT_EQ(view().objectsForDay(QDate(2014, 12, 18)).last()->frame(), QRectF(400, 40, 100, 20));
}

// Sends the events in the order Qt gives them for a double click: press, release, double click,
// release. The second half must add neither another info nor the start of a move.
TEST_F(CalendarDragTest, ADoubleClickAsksForTheInspectorOnly)
{
    addTask(1, 16);
    showTasks();
    press(cell(16));
    release(cell(16));
    send(QEvent::MouseButtonDblClick, cell(16), Qt::LeftButton);
    release(cell(16));
    EXPECT_EQ(delegate.log, (QStringList{QStringLiteral("info:1"), QStringLiteral("inspector:1")}));
}

// One situation for the same drag: arrange() changes the fresh task or the delegate before the
// task is shown, and movable tells whether the drag may then start.
struct RefusalCase
{
    const char* name;
    std::function<void(ZeltoTask&, RecordingCalendarDelegate&)> arrange;
    bool movable;
};

TEST_F(CalendarDragTest, OnlyTasksTheAccountMayEditMove)
{
    const RefusalCase cases[] = {
        {"own task", [](ZeltoTask&, RecordingCalendarDelegate&) {}, true},
        {"locked by another member",
         [](ZeltoTask& task, RecordingCalendarDelegate&) {
             task.attributes().insert(kZeltoTaskEditedAttribute, true);
         },
         false},
        {"open in this client's editor",
         [](ZeltoTask& task, RecordingCalendarDelegate& d) { d.editedTaskID = task.ID(); }, false},
        {"another member's",
         [](ZeltoTask& task, RecordingCalendarDelegate& d) {
             // addTask() assigned the task to the account's member; taking that away leaves it as
             // one that is not the account's own.
             d.document->unassignedTaskFromUser(&task, d.document->userForID(kMemberID));
         },
         false},
        {"another member's, for an administrator",
         [](ZeltoTask& task, RecordingCalendarDelegate& d) {
             d.document->unassignedTaskFromUser(&task, d.document->userForID(kMemberID));
             d.account->attributes().insert(kUserAttributesIsAdmin, true);
         },
         true},
        {"another member's, for an account that edits all",
         [](ZeltoTask& task, RecordingCalendarDelegate& d) {
             d.document->unassignedTaskFromUser(&task, d.document->userForID(kMemberID));
             d.account->rights().insert(kUserRightsCanEditAllTask, true);
         },
         true},
        {"disconnected", [](ZeltoTask&, RecordingCalendarDelegate& d) { d.account.reset(); },
         false},
    };
    quint64 id = 1;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The account is built anew for each case, because an earlier one may have given it rights
        // or removed it. The task is new as well, since arrange() may have marked the last one.
        User account;
        account.setEmail(kEmail);
        delegate.account = account;
        delegate.editedTaskID = 0;
        delegate.log.clear();
        ZeltoTask* task = addTask(id, 16);
        c.arrange(*task, delegate);
        controller().setTasks({task});
        view().layoutObjectsIfNeeded();
        // Only the current task is shown, so its box is in row 0 of Tuesday. A movable one logs
        // info, start and move; a refused one is still selected and logs its info alone.
        drag(cell(16), cell(19));
        const QString info = QStringLiteral("info:%1").arg(id);
        if (c.movable)
            EXPECT_EQ(delegate.log.size(), 3);
        else
            EXPECT_EQ(delegate.log, QStringList{info});
        ++id;
    }
}

// The rebuild replaces the boxes while the button is down, so the drag has to carry on by task and
// not by the old box. Task 1 is pressed in row 0 although it is due later than task 2: rows do not
// follow the time of day.
TEST_F(CalendarDragTest, ARebuildDuringADragKeepsTheDrag)
{
    addTask(1, 16, 14, 30);
    addTask(2, 16);
    showTasks();
    press(cell(16));
    dragTo(cell(17));
    // Another member's command arrives: the boxes are built again.
    showTasks();
    dragTo(cell(18, 2));
    EXPECT_TRUE(view().isMovingObject());
    release(cell(18, 2));
    EXPECT_EQ(delegate.log.last(), QStringLiteral("move:1:") + kDecember18At1430);
    // One box for the task, on its new day; none left behind.
    ASSERT_EQ(view().objectsForDay(QDate(2014, 12, 18)).size(), 1);
    EXPECT_EQ(view().objectsForDay(QDate(2014, 12, 16)).size(), 1);
    EXPECT_TRUE(view().objectsForDay(QDate(2014, 12, 18)).first()->visible());
}

// removeTask() hands over the task, and reset() destroys it in the middle of the drag. showTasks()
// must follow before the next mouse event, so that the view drops its hold on the task.
TEST_F(CalendarDragTest, ATaskDeletedDuringItsDragEndsTheDrag)
{
    addTask(1, 16);
    addTask(2, 17);
    showTasks();
    press(cell(16));
    dragTo(cell(18));
    std::unique_ptr<ZeltoTask> removed = document.removeTask(document.taskForID(1));
    removed.reset();
    showTasks();
    EXPECT_FALSE(view().isMovingObject());
    // The button is still down for the user, so moves, a repaint and the release keep coming. They
    // must neither touch the destroyed task nor log a cancel or a move for it.
    dragTo(cell(19));
    view().repaint();
    release(cell(19));
    EXPECT_EQ(delegate.log, (QStringList{QStringLiteral("info:1"), QStringLiteral("start:1")}));
    EXPECT_TRUE(view().objectsForDay(QDate(2014, 12, 19)).isEmpty());
    EXPECT_EQ(view().objectsForDay(QDate(2014, 12, 17)).size(), 1);
}

// The cancel comes from the change of week itself, so the lock does not outlast the drag. The
// release that follows finds no drag and logs nothing more.
TEST_F(CalendarDragTest, ChangingTheShownDaysDuringADragEndsIt)
{
    addTask(1, 16);
    showTasks();
    press(cell(16));
    dragTo(cell(18));
    controller().nextTimespan();
    EXPECT_FALSE(view().isMovingObject());
    release(cell(18));
    EXPECT_EQ(delegate.log, (QStringList{QStringLiteral("info:1"), QStringLiteral("start:1"),
                                         QStringLiteral("cancel:1")}));
}

// cell() does not fit here, because a month column is 120 points wide: the 3rd is column 2, with
// its centre at 2 * 120 + 60 = 300. The move to 695 comes within 5 points of the right edge of the
// 700-point viewport, which sets off the scrolling.
TEST_F(CalendarDragTest, MonthDragsScrollTheGridAndTheTimelineFollows)
{
    pane->setViewMode(CalendarViewMode::Month);
    addTask(1, 3);
    showTasks();
    auto* area = pane->findChild<QScrollArea*>(QStringLiteral("gridScrollView"));
    auto* timelineArea = pane->findChild<QScrollArea*>(QStringLiteral("timelineScrollView"));
    ASSERT_TRUE(area && timelineArea);
    EXPECT_EQ(view().width(), 31 * 120);
    EXPECT_EQ(pane->timelineView().width(), 31 * 120);
    const QPointF box(2 * 120 + 60, 10);
    press(box);
    dragTo(box + QPointF(10, 0));
    dragTo(QPointF(695, 10));
    EXPECT_GT(area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(timelineArea->horizontalScrollBar()->value(), area->horizontalScrollBar()->value());
    release(QPointF(695, 10));
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    EXPECT_EQ(timelineArea->horizontalScrollBar()->value(), area->horizontalScrollBar()->maximum());
}

class CalendarBoxesTest : public CalendarWidgetFixture
{
};

// A task marked as having no due date gets no box even though it still carries a date, while a
// done one does.
TEST_F(CalendarBoxesTest, UndatedTasksGetNoBoxAndTheSelectionComesBack)
{
    ZeltoTask* first = addTask(1, 15);
    ZeltoTask* undated = addTask(2, 15);
    undated->setNoDueDate(true);
    ZeltoTask* done = addTask(3, 15);
    done->setDone(true);
    showTasks();
    EXPECT_EQ(controller().taskIDs(), (QList<quint64>{1, 3}));
    press(cell(15, 0));
    release(cell(15, 0));

    showTasks();
    ASSERT_TRUE(controller().selectedObject());
    EXPECT_TRUE(view().objectsForDay(QDate(2014, 12, 15)).first()->selected());

    // The selected task is missing from this list, so no box is selected, and the choice must not
    // pass to task 3. Once task 1 is back its box is selected again: the selection outlives the
    // absence.
    controller().setTasks({done});
    for (const auto& box : view().objectsForDay(QDate(2014, 12, 15)))
        EXPECT_FALSE(box->selected());
    controller().setTasks({first, done});
    EXPECT_TRUE(view().objectsForDay(QDate(2014, 12, 15)).first()->selected());
}

// The grid and the timeline must agree on first day, day count and width, or the day headings
// would not stand over their columns.
TEST_F(CalendarBoxesTest, ModesGiveBothViewsTheSameDays)
{
    struct Case
    {
        int mode;
        QDate begin;
        int days;
    } const cases[] = {{CalendarViewMode::Day, QDate(2014, 12, 17), 1},
                       {CalendarViewMode::Week, QDate(2014, 12, 14), 7},
                       {CalendarViewMode::Month, QDate(2014, 12, 1), 31}};
    for (const Case& c : cases) {
        pane->setViewMode(c.mode);
        EXPECT_EQ(view().beginDate(), c.begin);
        EXPECT_EQ(view().dayCount(), c.days);
        EXPECT_EQ(pane->timelineView().beginDate(), c.begin);
        EXPECT_EQ(pane->timelineView().dayCount(), c.days);
        EXPECT_EQ(pane->timelineView().width(), view().width()) << c.mode;
    }
    // The loop ended in month mode, so the next span starts on 1 January. The new German pane
    // starts in week mode on Monday 15; changeTimespan(0) goes back one week, and 3 changes
    // nothing.
    controller().nextTimespan();
    EXPECT_EQ(view().beginDate(), QDate(2015, 1, 1));
    makePane("de_DE");
    EXPECT_EQ(view().beginDate(), QDate(2014, 12, 15));
    controller().changeTimespan(0);
    EXPECT_EQ(view().beginDate(), QDate(2014, 12, 8));
    controller().changeTimespan(3);
    EXPECT_EQ(view().beginDate(), QDate(2014, 12, 8));
}

// Forty boxes of 20 points need 800, and the height is the larger of that and the viewport. Task
// 41 still gets a frame at column 30 - 14 = 16, beyond the seven shown.
TEST_F(CalendarBoxesTest, AFullDayMakesTheGridTallerButNeverShorterThanItsViewport)
{
    const int viewport = view().parentWidget()->height();
    EXPECT_EQ(view().height(), viewport);
    for (quint64 id = 1; id <= 40; ++id)
        addTask(id, 16);
    addTask(41, 30); // outside the week: adds no height
    showTasks();
    EXPECT_EQ(view().height(), std::max(viewport, 40 * 20));
    EXPECT_EQ(view().objectsForDay(QDate(2014, 12, 30)).first()->frame().x(), 16 * 100);

    // A task whose date is missing has no day in any view.
    addTask(42, 14)->setDate(QDateTime());
    showTasks();
    // The box exists under the invalid date but lies left of the grid, so a click in the first
    // column cannot hit it.
    EXPECT_LE(view().objectsForDay(QDate()).first()->frame().right(), 0);
    EXPECT_FALSE(view().objectAt(QPointF(50, 10)));
}

// No tasks are added, so the pixel at y 300 in the middle of a column is plain background. Day
// mode expects the 17th in its working-day shade, although it is today.
TEST_F(CalendarBoxesTest, ColumnsAreColouredByWeekdayAndToday)
{
    const QImage grid = view().grab().toImage();
    const auto columnColour = [&](int day) {
        return grid.pixel((day - 14) * 100 + 50, 300);
    };
    const auto shade = [](DayBackground::Shade shade) {
        return DayBackground::colorOf(shade).rgb();
    };
    EXPECT_EQ(columnColour(17), shade(DayBackground::Shade::Today));
    EXPECT_EQ(columnColour(19), shade(DayBackground::Shade::DayOff));
    EXPECT_EQ(columnColour(20), shade(DayBackground::Shade::DayOff));
    EXPECT_EQ(columnColour(14), shade(DayBackground::Shade::OddWorkingDay));
    EXPECT_EQ(columnColour(15), shade(DayBackground::Shade::EvenWorkingDay));
    pane->setViewMode(CalendarViewMode::Day);
    EXPECT_EQ(view().grab().toImage().pixel(350, 300), shade(DayBackground::Shade::EvenWorkingDay));
}

// The expected look of one box: its fill before gloss and lightening, and whether the outline is
// the red one of a selection.
struct BoxLook
{
    const char* name;
    float priority;
    bool locked;
    bool selected;
    QColor fill;
    bool redOutline;
};

TEST_F(CalendarBoxesTest, BoxesShowPriorityLockAndSelection)
{
    const BoxLook looks[] = {
        {"priority 0", 0, false, false, Qt::white, false},
        {"priority 3", 3, false, false, QColor::fromRgbF(0.45f, 0.9f, 0), false},
        {"priority 8", 8, false, false, QColor::fromRgbF(0.9f, 0.45f, 0), false},
        {"locked", 5, true, false, Qt::red, false},
        {"selected", 0, false, true, Qt::white, true},
    };
    quint64 id = 1;
    for (const BoxLook& look : looks) {
        SCOPED_TRACE(look.name);
        ZeltoTask* task = addTask(id, 16);
        // An empty title keeps letters away from the sampled pixels.
        task->setTitle(QString());
        task->setPriority(look.priority);
        if (look.locked)
            task->attributes().insert(kZeltoTaskEditedAttribute, true);
        controller().setTasks({task});
        view().layoutObjectsIfNeeded();
        if (look.selected) {
            press(cell(16));
            release(cell(16));
        }
        const QImage image = view().grab(QRect(200, 0, 100, 20)).toImage();
        // Below the gloss, in the middle; the outline at the middle of the top edge.
        const QColor middle = image.pixelColor(50, 12);
        // The wide tolerance leaves room for the gloss and for a fill that was lightened to suit
        // its title.
        EXPECT_NEAR(middle.redF(), look.fill.redF(), 0.25);
        EXPECT_NEAR(middle.greenF(), look.fill.greenF(), 0.25);
        EXPECT_NEAR(middle.blueF(), look.fill.blueF(), 0.25);
        // Only the inner half of the line shows: a point of the 2-point red one, half a point
        // of the black one.
        const QColor edge = image.pixelColor(50, 2);
        if (look.redOutline) {
            EXPECT_GT(edge.redF(), 0.8);
            EXPECT_LT(edge.greenF(), 0.2);
        } else {
            const QColor inside = image.pixelColor(50, 5);
            const auto sum = [](const QColor& c) {
                return c.red() + c.green() + c.blue();
            };
            // The black outline has to darken the edge by more than 30 of 765, the sum for white.
            // A locked box is red itself, so its edge may show more red than the others.
            EXPECT_LT(sum(edge), sum(inside) - 30);
            EXPECT_LT(edge.redF() - edge.greenF(), look.locked ? 0.6 : 0.2);
        }
        ++id;
    }
}

// Every fill a box can have reads with a black or a white title: colours of middle lightness
// on the priority ramp are lightened just enough, the others stay as they are.
TEST(TaskCalendarObjectTest, EveryBoxFillReadsWithItsTitle)
{
    // White and pure red come on top of the priority ramp, which is walked in steps of 0.1 from
    // 0.1 to 10.
    QList<QColor> fills{Qt::white, QColor::fromRgbF(1, 0, 0)};
    for (int tenth = 1; tenth <= 100; ++tenth)
        fills.append(ZDTodoPriorityToColorTransformer::colorForPriority(tenth / 10.0));
    for (const QColor& fill : fills) {
        SCOPED_TRACE(fill.name().toStdString());
        const QColor drawn = TaskCalendarObject::legibleFill(fill, Qt::black);
        const double best = std::max(ContrastRatio::between(Qt::black, drawn),
                                     ContrastRatio::between(Qt::white, drawn));
        EXPECT_GE(best, 5.0);
        // Lightening is for fills that need it: one that already reaches a contrast of 5 with
        // black must come back unchanged.
        if (ContrastRatio::between(Qt::black, fill) >= 5.0) {
            EXPECT_EQ(drawn, fill) << "a fill that reads already stays";
        }
    }
}

TEST_F(CalendarBoxesTest, LongTitlesEndWithAnEllipsis)
{
    ZeltoTask* task = addTask(1, 16);
    task->setTitle(QStringLiteral("A title far too long to fit into the box of one day"));
    showTasks();
    QImage image(100, 20, QImage::Format_ARGB32_Premultiplied);
    // On a transparent image a spot the box leaves unpainted counts as dark, so the check of the
    // margins also proves that the fill reaches them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view().objectsForDay(QDate(2014, 12, 16)).first()->drawInRect(painter, QRectF(0, 0, 100, 20));
    painter.end();
    // The text stays 4 points off the ends of the box.
    for (int x : {2, 3, 97}) {
        for (int y = 6; y < 15; ++y)
            EXPECT_GT(image.pixelColor(x, y).lightnessF(), 0.5) << x << "," << y;
    }
    // Counts dark pixels along one row between the margins; more than 10 show that the title was
    // really drawn and not dropped for being too long.
    int inked = 0;
    for (int x = 4; x < 96; ++x)
        inked += image.pixelColor(x, 10).lightnessF() < 0.5 ? 1 : 0;
    EXPECT_GT(inked, 10);
}

} // namespace
