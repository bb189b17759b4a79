/*
 * Checks the rules behind the sidebar without a window: which rows are built for an account, which
 * tasks a row lists and counts, what selecting a row allows, and which drops a row accepts. Most
 * tests follow one path: SidebarItemList builds the rows from a document and a user, find picks
 * one by title, and SidebarTaskQuery, SidebarSelection or TaskDropRule is asked about it. The
 * clock and time zone are fixed, so results that depend on the day are the same on each run.
 */
#include "ClientTestDocuments.h"
#include "SidebarItemList.h"
#include "SidebarSelection.h"
#include "SidebarTaskQuery.h"
#include "TaskCalendar.h"
#include "TaskDropRule.h"
#include "TaskEditRule.h"
#include "TaskListController.h"
#include "TaskPasteboard.h"

#include <gtest/gtest.h>

namespace {

using namespace ClientTestDocuments;

// The zone comes first because the constants below are built from it in this order. Noon or
// midnight on the machine running the tests plays no part: the day runs from 00:00 to 00:00 in
// this zone, and the clock stands at 09:30 inside it.
const QTimeZone kZone("Europe/Berlin");
const QDateTime kNow(QDate(2026, 6, 10), QTime(9, 30), kZone);
const QDateTime kToday(QDate(2026, 6, 10), QTime(0, 0), kZone);
const QDateTime kTomorrow(QDate(2026, 6, 11), QTime(0, 0), kZone);
const TaskCalendar kCalendar([] { return kNow; }, kZone);

QStringList titles(const QList<SidebarItem>& items)
{
    QStringList result;
    for (const SidebarItem& item : items)
        result.append(item.title);
    return result;
}

QStringList titles(const QList<ZeltoTask*>& tasks)
{
    QStringList result;
    for (const ZeltoTask* task : tasks)
        result.append(task->title());
    return result;
}

// The result points into the list passed in, so that list must outlive it. With equal titles the
// first row wins, and a missing title gives null.
const SidebarItem* find(const QList<SidebarItem>& items, const QString& title)
{
    for (const SidebarItem& item : items) {
        if (item.title == title)
            return &item;
    }
    return nullptr;
}

class SidebarRulesTest : public ::testing::Test
{
protected:
    ZeltoDocument document;
    // Zoe is added before the account's own member, so a list that starts with "Me" cannot have
    // kept plain document order. The others do keep it: Zoe comes before Ann, although the
    // alphabet would swap them.
    ZeltoUser* zoe = addMember(document, "zoe@example.com", "Zoe");
    ZeltoUser* me = addMember(document, "me@example.com", "Mia");
    ZeltoUser* ann = addMember(document, "ann@example.com", "Ann");
    ZeltoCategory* work = addCategory(document, "Work");
    User member = account("me@example.com");
    User admin = account("ann@example.com", true);
};

TEST_F(SidebarRulesTest, RowsInTheirGroupsWithMeFirst)
{
    const QList<SidebarItem> seeing =
        SidebarItemList::build(&document, withRight(member, kUserRightsCanSeeOtherMember, true));
    EXPECT_EQ(titles(seeing), (QStringList{"CATEGORIES", "None", "Work", "TEAM", "Me", "Zoe", "Ann",
                                           "FOCUS", "Late", "Today", "Upcoming", "Priorities",
                                           "Flagged", "No deadline", "Completed", "TAGS"}));
    EXPECT_EQ(seeing[4].member, me);
    // The type is an identity and not a position: "Late" is the first focus row but has type 3,
    // and "Completed" is the last with type 1. Code that looks for a focus row must not mix the
    // two numbers.
    const int types[] = {3, 4, 0, 2, 6, 5, 1};
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(seeing[8 + n].type, types[n]);
        EXPECT_EQ(seeing[8 + n].tag, SidebarItem::Focus);
        EXPECT_FALSE(seeing[8 + n].hasObject());
    }
    EXPECT_EQ(seeing[0].kind, SidebarItem::Header);
    EXPECT_EQ(seeing[1].category, document.uncategorizedTasks());

    // Without the right to see others, the rows for Zoe and Ann go and everything below moves up
    // by two. "Today", position 1 among the focus rows, is therefore row 9 in the first list and
    // row 7 here. Positions run from 0 to 6, and a number outside them gives -1.
    const QList<SidebarItem> blind =
        SidebarItemList::build(&document, withRight(member, kUserRightsCanSeeOtherMember, false));
    EXPECT_EQ(titles(blind).mid(3, 3), (QStringList{"TEAM", "Me", "FOCUS"}));
    // The focus rows move with the member rows shown.
    EXPECT_EQ(SidebarItemList::focusRow(seeing, 1), 9);
    EXPECT_EQ(SidebarItemList::focusRow(blind, 1), 7);
    EXPECT_EQ(SidebarItemList::focusRow(blind, 6), 12);
    EXPECT_EQ(SidebarItemList::focusRow(blind, 7), -1);
    EXPECT_EQ(SidebarItemList::focusRow(blind, -1), -1);

    // This account has no member in the document, so there is no "Me" row either, and the TEAM
    // header is directly followed by the next one.
    const QList<SidebarItem> stranger = SidebarItemList::build(
        &document, withRight(account("nobody@example.com"), kUserRightsCanSeeOtherMember, false));
    EXPECT_EQ(titles(stranger).mid(3, 2), (QStringList{"TEAM", "FOCUS"}));

    // Without a document not even the headers are built.
    EXPECT_TRUE(SidebarItemList::build(nullptr, member).isEmpty());
}

TEST_F(SidebarRulesTest, FocusFiltersAtTheMidnightEdges)
{
    struct Case
    {
        const char* name;
        TaskSpec spec;
        QStringList rows; // the focus rows listing the task
    };
    // The day includes its first midnight and excludes the next: 00:00 today is "Today", one
    // second earlier is "Late", and 00:00 tomorrow is "Upcoming". The no-due-date mark beats a
    // stored date, so a task dated yesterday is not late. Being done does not take a task out of
    // "Late"; it adds "Completed".
    const Case cases[] = {
        {"due at today 00:00", TaskSpec().date(kToday), {"Today", "Priorities"}},
        {"a second before today", TaskSpec().date(kToday.addSecs(-1)), {"Late", "Priorities"}},
        {"due at tomorrow 00:00", TaskSpec().date(kTomorrow), {"Upcoming", "Priorities"}},
        {"a second before tomorrow",
         TaskSpec().date(kTomorrow.addSecs(-1)),
         {"Today", "Priorities"}},
        {"no due date",
         TaskSpec().date(kToday.addSecs(-1)).noDueDate(true),
         {"Priorities", "No deadline"}},
        {"flagged",
         TaskSpec().date(kTomorrow).flagged(true),
         {"Upcoming", "Priorities", "Flagged"}},
        {"done and late",
         TaskSpec().date(kToday.addDays(-3)).done(true),
         {"Late", "Priorities", "Completed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case holds a single task, so a focus row with a non-empty list
        // can only be listing that one. Titles are gathered in sidebar order, which the expected
        // lists have to follow.
        ZeltoDocument single;
        ZeltoUser* mine = addMember(single, "me@example.com", "Mia");
        addTask(single, c.spec, mine);
        const SidebarTaskQuery query(single, member, kCalendar);
        QStringList listed;
        for (const SidebarItem& item : SidebarItemList::build(&single, member)) {
            if (item.tag == SidebarItem::Focus && item.isItem() && !query.tasksFor(item).isEmpty())
                listed.append(item.title);
        }
        EXPECT_EQ(listed, c.rows);
    }
}

TEST_F(SidebarRulesTest, BadgesCountOpenTasksButTagsAndCompletedCountDoneOnes)
{
    addTask(document, TaskSpec().title("open").date(kToday).tags({"t"}), me, work);
    addTask(document, TaskSpec().title("done").date(kToday).done(true).tags({"t"}), me, work);
    addTask(document, TaskSpec().title("zoe's done").date(kToday).done(true), zoe);
    // Has neither member, category nor due date. It therefore counts under "None", while the
    // member's "No deadline" badge stays at 0.
    addTask(document, TaskSpec().title("unassigned").noDueDate(true));

    struct Case
    {
        const char* row;
        const User* account;
        int badge;
    };
    // "Work" holds an open and a done task and shows 1, while the tag "t" is on the same two and
    // shows 2. "Completed" depends on the account: the member gets 1, and the administrator gets 2
    // because Zoe's done task is counted too.
    const Case cases[] = {
        {"Work", &member, 1},       {"Me", &member, 1},         {"t", &member, 2},
        {"Today", &member, 1},      {"Priorities", &member, 1}, {"Completed", &member, 1},
        {"Completed", &admin, 2},   {"None", &member, 1},       {"No deadline", &member, 0},
        {"CATEGORIES", &member, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const QList<SidebarItem> items = SidebarItemList::build(&document, *c.account);
        const SidebarItem* item = find(items, c.row);
        // Stops the test before a null row is dereferenced below.
        ASSERT_TRUE(item);
        EXPECT_EQ(SidebarTaskQuery(document, *c.account, kCalendar).badgeNumber(*item), c.badge);
    }

    // With true, the dashboard counts the member's own tasks, one open and one done; with false it
    // counts the whole document, two and two. The progress divides by all four tasks for both
    // accounts: one done task of the member's own gives 25%, the administrator's two give 50%.
    const SidebarTaskQuery forMember(document, member, kCalendar);
    EXPECT_EQ(forMember.dashboard(true).open, 1);
    EXPECT_EQ(forMember.dashboard(true).done, 1);
    EXPECT_EQ(forMember.dashboard(false).open, 2);
    EXPECT_EQ(forMember.dashboard(false).done, 2);
    EXPECT_EQ(forMember.overallProgress().label, QString("25%"));
    EXPECT_EQ(SidebarTaskQuery(document, admin, kCalendar).overallProgress().label, QString("50%"));
}

TEST_F(SidebarRulesTest, ProgressIsTruncatedAndZeroWithoutTasks)
{
    // With no tasks there is nothing to divide by, and the label has to read 0% instead of
    // failing.
    EXPECT_EQ(SidebarTaskQuery(document, admin, kCalendar).overallProgress().label, QString("0%"));
    addTask(document, TaskSpec().done(true));
    addTask(document, TaskSpec().done(true));
    addTask(document, TaskSpec());
    // Two of three is 66.67 percent: the label cuts it to 66 where rounding would give 67, while
    // the fraction keeps its full precision.
    const SidebarTaskQuery::Progress progress =
        SidebarTaskQuery(document, admin, kCalendar).overallProgress();
    EXPECT_EQ(progress.label, QString("66%"));
    EXPECT_NEAR(progress.fraction, 2.0 / 3, 1e-9);
}

TEST_F(SidebarRulesTest, IconsByRow)
{
    const QList<SidebarItem> items = SidebarItemList::build(&document, member);
    EXPECT_EQ(SidebarTaskQuery::iconName(*find(items, "Work")), QString("icon_categories"));
    EXPECT_EQ(SidebarTaskQuery::iconName(*find(items, "Me")), QString("icon_team"));
    EXPECT_EQ(SidebarTaskQuery::iconName(*find(items, "Flagged")), QString("flaggrey"));
    EXPECT_EQ(SidebarTaskQuery::iconName(*find(items, "Late")), QString("icon_focus_red"));
    // The row built earlier refers to this same member, so the change shows without a new list. A
    // member with an icon of their own gets an empty name in place of the team icon.
    me->setIconBase64("iVBORw0KGgo=");
    EXPECT_TRUE(SidebarTaskQuery::iconName(*find(items, "Me")).isEmpty());
}

TEST_F(SidebarRulesTest, SelectionTable)
{
    addTask(document, TaskSpec().title("done").date(kToday).done(true).tags({"t"}), me, work);
    const User manager = withRight(member, kUserRightsCanEditCategory, true);
    const QList<SidebarItem> items = SidebarItemList::build(&document, manager);
    const SidebarTaskQuery query(document, manager, kCalendar);
    struct Case
    {
        const char* row;
        bool showDone;
        bool sections;
        // Empty when the row leaves the sorting mode open. "Priorities" fixes it, and so goes
        // without the sort control and the section rows.
        std::optional<int> sorting;
        bool sortControl;
        bool addTask;
        bool editCategory;
    };
    // Done tasks are shown for the tag and for "Completed", the two kinds of row whose badges
    // count them. Adding is possible on category and member rows. "None" is a category row as
    // well, but it cannot be edited or deleted.
    const Case cases[] = {
        {"Work", false, true, std::nullopt, true, true, true},
        {"None", false, true, std::nullopt, true, true, false},
        {"Me", false, true, std::nullopt, true, true, false},
        {"t", true, true, std::nullopt, true, false, false},
        {"Late", false, true, std::nullopt, true, false, false},
        {"Priorities", false, false, TaskListController::ByPriority, false, false, false},
        {"Completed", true, true, std::nullopt, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const SidebarSelection selection =
            SidebarSelection::of(find(items, c.row), query, manager, document, true);
        ASSERT_TRUE(selection.tasks);
        EXPECT_EQ(selection.showDoneTasks, c.showDone);
        EXPECT_EQ(selection.useSeparator, c.sections);
        EXPECT_EQ(selection.taskSortingMode, c.sorting);
        EXPECT_EQ(selection.sortControlVisible, c.sortControl);
        EXPECT_EQ(selection.addTaskEnabled, c.addTask);
        EXPECT_EQ(selection.editCategoryVisible, c.editCategory);
        EXPECT_EQ(selection.deleteCategoryVisible, c.editCategory) << "both rights are held";
    }
    // The calendar shown: no adding.
    EXPECT_FALSE(
        SidebarSelection::of(find(items, "Work"), query, manager, document, false).addTaskEnabled);
    // No selected row is a valid state: the task list is absent, which differs from a row that
    // lists nothing, such as "Late" at the end of this test.
    const SidebarSelection none = SidebarSelection::of(nullptr, query, manager, document, true);
    EXPECT_FALSE(none.tasks);
    EXPECT_FALSE(none.showDoneTasks);
    EXPECT_FALSE(none.sortControlVisible);
    // A header also has no tasks, but it asks for the selection to be cleared as well.
    const SidebarSelection header =
        SidebarSelection::of(find(items, "TEAM"), query, manager, document, true);
    EXPECT_TRUE(header.deselectAll);
    EXPECT_FALSE(header.tasks);
    EXPECT_EQ(
        titles(*SidebarSelection::of(find(items, "Late"), query, manager, document, true).tasks),
        QStringList())
        << "due today is not late";
}

class TaskDropTest : public SidebarRulesTest
{
protected:
    const QList<quint64> noLocks;
    ZeltoCategory* home = addCategory(document, "Home");
    ZeltoCategory* garden = addCategory(document, "Garden");
    ZeltoTask* first = addTask(document, TaskSpec().title("first"), me, work);
    ZeltoTask* second = addTask(document, TaskSpec().title("second"), me, home);
    // Carries its lock itself. The list of locks handed to the rule is empty in these tests, so a
    // refusal must come from the task.
    ZeltoTask* locked = addTask(document, TaskSpec().title("locked").locked(true), me, work);
    ZeltoTask* zoes = addTask(document, TaskSpec().title("zoe's"), zoe, work);

    // Builds what a drag carries: the task identifiers in the order given. An empty array is still
    // a drag of tasks, whereas std::nullopt stands for a drag without the task type, and the rules
    // answer the two differently.
    static TaskDropRule::Dragged dragged(const QList<ZeltoTask*>& tasks)
    {
        QVariantList identifiers;
        for (const ZeltoTask* task : tasks)
            identifiers.append(task->ID());
        return identifiers;
    }
};

TEST_F(TaskDropTest, ValidationRules)
{
    const QList<SidebarItem> items = SidebarItemList::build(&document, member);
    struct Case
    {
        const char* name;
        User account;
        TaskDropRule::Dragged dragged;
        const char* target;
        bool accepted;
    };
    const User noAssign = withRight(member, kUserRightsCanAssignTask, false);
    // Validation is all or nothing: "second" is already in "Home", so dragging it there together
    // with "first" is refused although "first" could move. An identifier the document doesn't know
    // refuses the drop too. An empty array holds nothing to object to and passes.
    const Case cases[] = {
        {"own tasks to another category", member, dragged({first, second}), "Garden", true},
        {"to a member", member, dragged({first}), "Me", false},
        {"one already there", member, dragged({first, second}), "Home", false},
        {"a locked task", member, dragged({locked}), "Garden", false},
        {"another member's task", member, dragged({zoes}), "Garden", false},
        {"another member's task, editing all", withRight(member, kUserRightsCanEditAllTask, true),
         dragged({zoes}), "Garden", true},
        {"without the assignment right", noAssign, dragged({first}), "Garden", false},
        {"the uncategorized category", member, dragged({first}), "None", false},
        {"a header", member, dragged({first}), "CATEGORIES", false},
        {"a focus row", member, dragged({first}), "Late", false},
        {"an unknown identifier", member, QVariantList{QVariant(quint64(1))}, "Garden", false},
        {"no task type", member, std::nullopt, "Garden", false},
        {"an empty array", member, QVariantList{}, "Garden", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskDropRule drop(document, c.account, noLocks);
        EXPECT_EQ(drop.validate(c.dragged, find(items, c.target)), c.accepted);
    }
    EXPECT_FALSE(TaskDropRule(document, member, noLocks).validate(dragged({first}), nullptr))
        << "between rows";
}

TEST_F(TaskDropTest, AcceptedDropMovesTheTasksThatMayMoveInPasteboardOrder)
{
    const QList<SidebarItem> items =
        SidebarItemList::build(&document, withRight(member, kUserRightsCanSeeOtherMember, true));
    const TaskDropRule drop(document, member, noLocks);
    const QVariantList unknown{QVariant(quint64(1))};
    // Unlike validation, this step sifts the tasks one by one: of four dragged, the locked one and
    // Zoe's drop out and the other two remain. They keep the order of the drag, "second" before
    // "first", not that of the document.
    const auto moved =
        drop.movableTasks(dragged({second, locked, zoes, first}), find(items, "Garden"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, (QList<ZeltoTask*>{second, first})) << "the locked and the foreign one stay";
    // An unknown identifier is skipped here, leaving an empty list. The empty optional is kept for
    // drops that cannot be carried out, such as a target that takes no tasks or a drag without the
    // task type.
    EXPECT_EQ(drop.movableTasks(unknown, find(items, "Garden"))->size(), 0);
    EXPECT_EQ(drop.movableTasks(QVariantList{}, find(items, "Zoe"))->size(), 0);
    EXPECT_FALSE(drop.movableTasks(dragged({second}), find(items, "None")));
    EXPECT_FALSE(drop.movableTasks(dragged({second}), find(items, "Late")));
    EXPECT_FALSE(drop.movableTasks(std::nullopt, find(items, "Garden")));
}

TEST(TaskDropPasteboard, IdentifiersRoundTripAsAPropertyListArray)
{
    // Covers the width of an identifier: the second value needs more than 32 bits, and the third,
    // 18446744073709551615, does not fit a signed 64-bit number, so a signed detour on the way
    // would have to keep its bits.
    const QList<quint64> identifiers{1, quint64(1) << 40, ~quint64(0)};
    const TaskDropRule::Dragged back = TaskPasteboard::decode(TaskPasteboard::encode(identifiers));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3);
    EXPECT_EQ(back->at(2).toULongLong(), ~quint64(0));
    EXPECT_FALSE(TaskPasteboard::decode("not a property list"));
}

} // namespace
