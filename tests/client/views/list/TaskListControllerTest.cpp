#include "TaskListController.h"
#include "ClientTestDocuments.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace ClientTestDocuments;
using Section = TaskListController::Section;

const QTimeZone kBerlin("Europe/Berlin");

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), kBerlin);
}

TaskCalendar calendarAt(const QDateTime& now)
{
    return TaskCalendar([now] { return now; }, kBerlin);
}

TEST(TaskListFiling, EveryBoundaryBelongsToTheLaterSection)
{
    struct Case
    {
        const char* name;
        QDateTime now;
        TaskSpec task;
        int section;
    };
    const QDateTime june = at(2026, 6, 10, 15);
    // Clocks go forward on 29 March and back on 25 October 2026 in Berlin.
    const QDateTime spring = at(2026, 3, 29, 10);
    const QDateTime autumn = at(2026, 10, 25, 10);
    const Case cases[] = {
        {"today 00:00", june, TaskSpec().date(at(2026, 6, 10)), Section::Today},
        {"today 23:59:59", june, TaskSpec().date(at(2026, 6, 10, 23, 59, 59)), Section::Today},
        {"today + 86,400 s", june, TaskSpec().date(at(2026, 6, 11)), Section::ThisWeek},
        {"a second before a week", june, TaskSpec().date(at(2026, 6, 16, 23, 59, 59)),
         Section::ThisWeek},
        {"today + 7 days", june, TaskSpec().date(at(2026, 6, 17)), Section::NextWeek},
        {"today + 14 days", june, TaskSpec().date(at(2026, 6, 24)), Section::Later},
        {"yesterday 00:00", june, TaskSpec().date(at(2026, 6, 9)), Section::Yesterday},
        {"a second before yesterday", june, TaskSpec().date(at(2026, 6, 8, 23, 59, 59)),
         Section::Earlier},
        {"no due date", june, TaskSpec().date(at(2026, 6, 10)).noDueDate(true), Section::NoDueDate},
        {"done, no due date", june, TaskSpec().date(at(2026, 1, 1)).noDueDate(true).done(true),
         Section::Done},
        {"done, due today", june, TaskSpec().date(at(2026, 6, 10)).done(true), Section::Done},
        {"spring: after midnight, before 01:00", spring, TaskSpec().date(at(2026, 3, 30, 0, 30)),
         Section::Today},
        {"spring: 01:00 the next day", spring, TaskSpec().date(at(2026, 3, 30, 1)),
         Section::ThisWeek},
        {"spring: a week is seven calendar days", spring, TaskSpec().date(at(2026, 4, 5)),
         Section::NextWeek},
        {"autumn: 23:00 the same day", autumn, TaskSpec().date(at(2026, 10, 25, 23)),
         Section::ThisWeek},
        {"autumn: before 23:00", autumn, TaskSpec().date(at(2026, 10, 25, 22, 59)), Section::Today},
        {"autumn: yesterday 00:00", autumn, TaskSpec().date(at(2026, 10, 24)), Section::Yesterday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZeltoDocument document;
        ZeltoTask* task = addTask(document, c.task);
        TaskListController controller(calendarAt(c.now));
        EXPECT_EQ(controller.sectionOf(*task), c.section);
        controller.setTaskList({task});
        ASSERT_EQ(controller.displayedCategory().size(), 1);
        EXPECT_EQ(controller.displayedCategory().front(), controller.section(c.section));
    }
}

TEST(TaskListFiling, BoundariesStayWhereTheyWereAtCreation)
{
    QDateTime now = at(2026, 6, 10, 23, 59);
    TaskListController controller(TaskCalendar([&now] { return now; }, kBerlin));
    ZeltoDocument document;
    ZeltoTask* task = addTask(document, TaskSpec().date(at(2026, 6, 10, 12)));
    now = at(2026, 6, 11, 0, 1);
    controller.setTaskList({task});
    EXPECT_EQ(controller.sectionOf(*task), Section::Today);
    EXPECT_EQ(controller.section(Section::Today)->date(), at(2026, 6, 10));
    EXPECT_EQ(controller.section(Section::Later)->title(), QString("Later"));
}

class TaskListTest : public ::testing::Test
{
protected:
    TaskListController controller{calendarAt(at(2026, 6, 10, 9))};
    ZeltoDocument document;

    QStringList shown() const
    {
        QStringList rows;
        for (const TaskListController::Row& row : controller.displayedTasks())
            rows.append(row.separator ? "[" + row.separator->title() + "]" : row.task->title());
        return rows;
    }
};

TEST_F(TaskListTest, SectionsInOrderWithoutEmptyOnesAndDoneOnlyWhenShown)
{
    ZeltoTask* done = addTask(document, TaskSpec().title("done").date(at(2026, 6, 10)).done(true));
    ZeltoTask* later = addTask(document, TaskSpec().title("later").date(at(2026, 8, 1)));
    ZeltoTask* loose = addTask(document, TaskSpec().title("loose").noDueDate(true));
    ZeltoTask* today = addTask(document, TaskSpec().title("today").date(at(2026, 6, 10, 18)));
    controller.setTaskList({done, later, loose, today});
    EXPECT_EQ(shown(), (QStringList{"[Later]", "later", "[Today]", "today", "[No due date]",
                                    "loose", "[Done]", "done"}));
    EXPECT_EQ(controller.displayedCategory().size(), 4);

    controller.setShowDoneTasks(false);
    controller.setUseSeparator(false);
    EXPECT_EQ(shown().size(), 8) << "the switches wait for the next call";
    controller.setTaskSortingMode(TaskListController::ByTitle);
    EXPECT_EQ(shown(),
              (QStringList{"[Later]", "later", "[Today]", "today", "[No due date]", "loose"}))
        << "a rebuild hides done tasks but files nothing again";
    controller.setShowDoneTasks(true);
    controller.setTaskList({done, later, loose, today});
    EXPECT_EQ(shown(), (QStringList{"later", "loose", "today", "[Done]", "done"}));
    EXPECT_EQ(controller.displayedCategory().back(), controller.section(Section::Done));
}

TEST_F(TaskListTest, CollapsedSectionKeepsItsHeaderAndItsPlace)
{
    ZeltoTask* a = addTask(document, TaskSpec().title("a").date(at(2026, 6, 10, 12)));
    ZeltoTask* b = addTask(document, TaskSpec().title("b").date(at(2026, 6, 20)));
    controller.setTaskList({a, b});
    QSignalSpy tasksChanged(&controller, &TaskListController::displayedTasksChanged);
    controller.section(Section::Today)->setExpand(false);
    EXPECT_EQ(tasksChanged.count(), 1);
    EXPECT_EQ(shown(), (QStringList{"[Next Week]", "b", "[Today]"}));
    EXPECT_EQ(controller.displayedCategory().size(), 2);
    controller.setTaskList({a, b});
    EXPECT_EQ(shown(), (QStringList{"[Next Week]", "b", "[Today]"})) << "state kept";
    EXPECT_EQ(controller.rowOfTask(b), 1);
    EXPECT_EQ(controller.rowOfTask(a), -1);
}

TEST_F(TaskListTest, SortModesAreStable)
{
    struct Case
    {
        int mode;
        QStringList expected;
    };
    const QDateTime day = at(2026, 6, 10, 10);
    ZeltoTask* tasks[] = {
        addTask(document,
                TaskSpec().title("beta").date(day.addSecs(300)).priority(2).tags(QStringList{"b"})),
        addTask(document, TaskSpec().title("Alpha").date(day.addSecs(200)).priority(8)),
        addTask(document, TaskSpec()
                              .title("gamma")
                              .date(day.addSecs(100))
                              .priority(2)
                              .tags(QStringList{"a", "z"})),
        addTask(document, TaskSpec().title("alpha").date(day.addSecs(100)).priority(8)),
    };
    const Case cases[] = {
        {TaskListController::ByDueDate, {"gamma", "alpha", "Alpha", "beta"}},
        {TaskListController::ByTitle, {"Alpha", "alpha", "beta", "gamma"}},
        {TaskListController::ByFirstTag, {"Alpha", "alpha", "gamma", "beta"}},
        {TaskListController::ByPriority, {"Alpha", "alpha", "beta", "gamma"}},
        {7, {"beta", "Alpha", "gamma", "alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TaskListController fresh(calendarAt(at(2026, 6, 10, 9)));
        fresh.setTaskSortingMode(c.mode);
        fresh.setTaskList({tasks[0], tasks[1], tasks[2], tasks[3]});
        QStringList titles;
        for (ZeltoTask* task : fresh.section(Section::Today)->elements())
            titles.append(task->title());
        EXPECT_EQ(titles, c.expected);
    }
}

TEST_F(TaskListTest, FirstTagOrderOfTheWorkedExample)
{
    ZeltoTask* b = addTask(document, TaskSpec().title("b").noDueDate(true).tags(QStringList{"b"}));
    ZeltoTask* none = addTask(document, TaskSpec().title("none").noDueDate(true));
    ZeltoTask* az =
        addTask(document, TaskSpec().title("az").noDueDate(true).tags(QStringList{"a", "z"}));
    controller.setTaskSortingMode(TaskListController::ByFirstTag);
    controller.setTaskList({b, none, az});
    EXPECT_EQ(shown(), (QStringList{"[No due date]", "none", "az", "b"}));
}

TEST_F(TaskListTest, EmptyListAndSignalOrder)
{
    QStringList order;
    QObject::connect(&controller, &TaskListController::displayedTasksChanged,
                     [&] { order.append("tasks"); });
    QObject::connect(&controller, &TaskListController::displayedCategoryChanged,
                     [&] { order.append("sections"); });
    EXPECT_TRUE(controller.displayedTasks().isEmpty());
    controller.setTaskList({});
    EXPECT_TRUE(controller.displayedTasks().isEmpty());
    EXPECT_TRUE(controller.displayedCategory().isEmpty());
    EXPECT_EQ(order, (QStringList{"tasks", "sections"}));
}

TEST_F(TaskListTest, TheCallersListIsCopied)
{
    ZeltoTask* a = addTask(document, TaskSpec().title("a").noDueDate(true));
    QList<ZeltoTask*> given{a};
    controller.setTaskList(given);
    given.clear();
    EXPECT_EQ(controller.tasks().size(), 1);
}

} // namespace
