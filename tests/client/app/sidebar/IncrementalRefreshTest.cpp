// A received command refiles, recounts and reindexes only the tasks it touched. Whatever the
// commands, the numbers, rows and matches kept that way must equal those of a fresh rebuild of
// the same document: after each of a random sequence of received commands, every sidebar
// badge, the dashboard and the progress, the rows of a task list per sidebar row (sections and
// order, in each sorting mode) and the quick search's matches are compared with fresh ones.

#include "ClientTestDocuments.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "QuickSearch.h"
#include "QuickSearchIndex.h"
#include "ReceivedCommandApplier.h"
#include "SidebarCounts.h"
#include "SidebarItemList.h"
#include "SidebarRowList.h"
#include "SidebarTaskQuery.h"
#include "TaskCalendar.h"
#include "TaskListController.h"
#include "TaskListModel.h"
#include "ZeltoDocument.h"

#include <QAbstractItemModelTester>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace ClientTestDocuments;

namespace {

// The sender put into each generated command. It differs from the "me_1" that applyAndFollow names
// as the receiving user, so the commands come from somebody else.
const QString kOther = QStringLiteral("other@example.com_2");
// Some words share a beginning on purpose of the searches below: "report" and "repair" both start
// with "rep", and "Review" is capitalised while the searched text is "review".
const QStringList kWords = {"report", "plan", "garden", "Review", "budget", "call", "repair"};
const QStringList kTags = {"Project", "Private", "home", "urgent"};

// What QAbstractItemModelTester found wrong in a model's signals.
QStringList g_modelFaults;

// qInstallMessageHandler takes a plain function, so the faults go to a global list instead of into
// the fixture. Only messages of the category "qt.modeltest" above debug level are kept; while the
// handler is installed, other messages are dropped and not passed on.
void recordModelFaults(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && context.category && qstrcmp(context.category, "qt.modeltest") == 0)
        g_modelFaults.append(text);
}

// A list for one sidebar row, changed task by task, with a model that must follow it.
struct KeptList
{
    SidebarItem row;
    int sortingMode = 0;
    // The model refers to the controller and the tester to the model, so this order matters:
    // members are destroyed in reverse, the tester first and the controller last. Holding them by
    // pointer also keeps their addresses when a KeptList is moved into the vector.
    std::unique_ptr<TaskListController> controller;
    std::unique_ptr<TaskListModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// One row: "[section]", or the identifier the row keeps and that of the task it shows.
QString textOf(const TaskListController::Row& row)
{
    // Both identifiers are printed, as in "12/12", so that a row whose pointer leads to another
    // task than its taskID differs from the fresh row.
    return row.separator ? "[" + row.separator->title() + "]"
                         : QStringLiteral("%1/%2").arg(row.taskID).arg(row.task->ID());
}

// What a list shows, one line per row.
QStringList rowsOf(const TaskListController& controller)
{
    QStringList rows;
    for (const TaskListController::Row& row : controller.displayedTasks())
        rows.append(textOf(row));
    return rows;
}

// Reads through the model's own rowCount and rowAt, so a model that lags behind shows up even when
// its controller is right.
QStringList rowsOf(const TaskListModel& model)
{
    QStringList rows;
    for (int n = 0; n < model.rowCount(); ++n) {
        rows.append(textOf(model.rowAt(n)));
    }
    return rows;
}

// Keeps the order of the tasks, so two searches that find the same tasks in a different order
// count as different.
QList<quint64> idsOf(const QList<ZeltoTask*>& tasks)
{
    QList<quint64> ids;
    for (const ZeltoTask* task : tasks)
        ids.append(task->ID());
    return ids;
}

// The test parameter seeds the generator, so a failing seed can be run again with the same random
// choices. SetUp builds the counts, the index and the lists once; applyAndFollow then changes them
// by the touched tasks only, and expectAsRebuilt compares them with newly computed ones without
// altering them. An error made in one step therefore stays in the kept state and is not repaired
// by the comparison.
class IncrementalRefreshTest : public ::testing::TestWithParam<unsigned>
{
protected:
    void SetUp() override
    {
        // The list is global and would otherwise carry faults over from the run of the previous
        // seed.
        g_modelFaults.clear();
        // Must precede the creation of the testers, which already check their model on
        // construction.
        m_previousHandler = qInstallMessageHandler(recordModelFaults);
        random.seed(GetParam());
        me = addMember(document, "me@example.com", "Mia");
        members = {me, addMember(document, "bo@example.com", "Bo"),
                   addMember(document, "cy@example.com", "Cy")};
        categories = {document.uncategorizedTasks(), addCategory(document, "Home"),
                      addCategory(document, "Work"), addCategory(document, "Garden")};
        for (int n = 0; n < 40; ++n)
            addRandomTask();
        // Of the four seeds only 2024 is even, so one run passes true here and three pass false.
        account = ClientTestDocuments::account("me@example.com", GetParam() % 2 == 0);
        // The only full count. It has to come after the tasks are added, since later steps report
        // just the tasks they touched.
        counts.recount(document, account, calendar);
        index.build(document);
        // A list for every category, member and focus row, in the sorting mode of its turn.
        int turn = 0;
        for (const SidebarItem& row : SidebarItemList::build(&document, account)) {
            // Rows skipped here get no list, but their badges are still compared in
            // expectAsRebuilt.
            if (!row.isItem() || row.tag == SidebarItem::Tags)
                continue;
            KeptList list;
            list.row = row;
            // Only rows that get a list advance the turn, so the modes run 0, 1, 2, 3 and the
            // fifth list starts again at 0.
            list.sortingMode = turn++ % 4;
            list.controller = std::make_unique<TaskListController>(calendar);
            list.model = std::make_unique<TaskListModel>(*list.controller);
            list.tester = std::make_unique<QAbstractItemModelTester>(
                list.model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
            // Filled after the tester is attached, so that the signals of the first filling are
            // watched as well.
            fill(*list.controller, row, list.sortingMode);
            lists.push_back(std::move(list));
        }
    }

    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    // Gives 0 to bound - 1. The bound must be at least 1, as the distribution is undefined for an
    // upper end below its lower one.
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
    bool chance(int percent) { return below(100) < percent; }

    QDateTime randomDate()
    {
        // Around today, so that every section and focus row gets tasks; some on a boundary.
        const QDateTime today = calendar.startOfToday();
        // The first branch gives whole days from 5 before today to 14 after, the second whole
        // hours from -240 to 719, so ten days back to almost thirty ahead. The standing clock
        // shows 30 March 2024, the day before Berlin changes to summer time, so the dates also
        // reach across a day of 23 hours.
        return chance(30) ? calendar.addDays(today, below(20) - 5)
                          : today.addSecs(qint64(below(40 * 24) - 10 * 24) * 3600);
    }

    QString randomTitle()
    {
        return kWords[below(int(kWords.size()))] + " " + kWords[below(int(kWords.size()))];
    }

    void randomize(ZeltoTask& task)
    {
        task.setTitle(randomTitle());
        task.setDescription(chance(50) ? randomTitle() : QString());
        task.setDate(randomDate());
        task.setNoDueDate(chance(15));
        task.setDone(chance(25));
        task.setFlagged(chance(20));
        task.setPriority(float(below(4)));
    }

    void addRandomTask()
    {
        ZeltoTask* task = addTask(document, TaskSpec().title(randomTitle()), nullptr,
                                  categories[below(int(categories.size()))]);
        // Replaces the title given in the TaskSpec and sets the remaining random fields, in the
        // same way as for the tasks of an add command.
        randomize(*task);
        if (chance(70))
            document.assignTaskToUser(task, members[below(int(members.size()))]);
        if (chance(60))
            document.tagTaskWithTag(task, kTags[below(int(kTags.size()))]);
    }

    // Another member's command, as the server sends it on.
    QVariantMap command(const QString& name, QVariantMap object)
    {
        object.insert("userID", kOther);
        object.insert("userName", "Other");
        return makeUserCommand(name, object);
    }

    // Only describes a change and leaves the document alone. With fewer than five tasks it adds
    // some, which keeps the picks below from running out of tasks; otherwise one command in ten
    // adds one to three tasks, one in ten deletes one and the other eight update one.
    QVariantMap randomCommand()
    {
        const int tasks = int(document.tasks().size());
        const int kind = tasks < 5 ? 0 : below(10);
        if (kind == 0) {
            QVariantList forms;
            for (int n = below(3) + 1; n > 0; --n) {
                // A temporary task that serves to produce the form; it is gone at the end of the
                // loop body, and the document gets its task from the command.
                ZeltoTask task(nextID());
                randomize(task);
                task._addToCategory(*categories[below(int(categories.size()))]);
                QVariantMap form = task.toDictionnary();
                // Users and tags are written straight into the form, so an added task always names
                // one member and one tag.
                form.insert("users", QVariantList{members[below(int(members.size()))]->ID()});
                form.insert("tags", QStringList{kTags[below(int(kTags.size()))]});
                forms.append(form);
            }
            return command(kZDZeltoProtocol_AddTasks, {{"tasks", forms}});
        }
        const ZeltoTask& picked = *document.tasks()[size_t(below(tasks))];
        if (kind == 1)
            return command(kZDZeltoProtocol_DeleteTask, {{"taskID", picked.ID()}});
        // Works on a copy made through the dictionary. Changing the picked task itself would alter
        // the document before the command arrives, and the kept counts would miss the change.
        std::unique_ptr<ZeltoTask> changed = ZeltoTask::initFromDictionnary(picked.toDictionnary());
        // New categories and members are collected here as identifiers and written over the
        // entries of the form at the end, instead of being set on the copy.
        QVariantMap links;
        // Seven equally likely changes; the default branch takes the value 6.
        switch (below(7)) {
        case 0: // retitled
            changed->setTitle(randomTitle());
            break;
        case 1: // to another due section, or none
            changed->setDate(randomDate());
            changed->setNoDueDate(chance(20));
            break;
        case 2: // done or open again
            changed->setDone(!changed->done());
            break;
        case 3: // moved to another category alone
            // The pick may be the category the task is already in, so an update that moves nothing
            // occurs too.
            links.insert("categories",
                         QVariantList{categories[below(int(categories.size()))]->ID()});
            break;
        case 4: // assigned to others
            links.insert("users", chance(30)
                                      ? QVariantList{}
                                      : QVariantList{members[below(int(members.size()))]->ID()});
            break;
        case 5: // tagged anew
            changed->setTags(chance(30) ? QStringList{}
                                        : QStringList{kTags[below(int(kTags.size()))]});
            break;
        default: // flagged, prioritised, described
            changed->setFlagged(!changed->flagged());
            changed->setPriority(float(below(4)));
            changed->setDescription(randomTitle());
            break;
        }
        QVariantMap form = changed->toDictionnary();
        for (auto it = links.cbegin(); it != links.cend(); ++it)
            form.insert(it.key(), it.value());
        return command(kZDZeltoProtocol_UpdateTask, {{"task", form}});
    }

    // The list a fresh selection of the row gives, as the sidebar fills it.
    void fill(TaskListController& controller, const SidebarItem& row, int mode)
    {
        // The kept lists at the start and the fresh ones of each step are filled by this same
        // call, so a difference between them comes from the updates in between.
        fillForSidebarRow(controller, row, document, account, calendar, mode);
    }

    // The command must be applied first, because its effect names the touched tasks and the
    // counts, index and lists read the changed document. A failed ASSERT leaves only this method;
    // the test then still compares the step and its loop ends on HasFailure.
    void applyAndFollow(const QVariantMap& received)
    {
        const ReceivedCommandEffect effect = ReceivedCommandApplier(document).apply(
            received, ReceivedCommandContext{.userID = "me_1"});
        // A request for a full recount would bypass the update by task that is under test, so it
        // counts as a failure, as does an update that returns false.
        ASSERT_FALSE(effect.recountSidebar);
        ASSERT_TRUE(counts.update(document, account, calendar, effect.touchedTaskIDs));
        index.updateTasks(document, effect.touchedTaskIDs);
        const SidebarTaskQuery query(document, account, calendar);
        for (KeptList& list : lists) {
            QList<ShownTaskChange> changes;
            for (quint64 id : effect.touchedTaskIDs) {
                ZeltoTask* task = document.taskForID(id);
                // A deleted task is no longer found in the document: its change carries a null
                // task and the count 0, which leaves the identifier as the only way to find its
                // row.
                changes.append({id, task, task ? query.countOf(list.row, *task) : 0});
            }
            list.controller->updateTasks(changes);
        }
    }

    // Uses EXPECT throughout, so one step reports every differing badge, list and search together.
    void expectAsRebuilt(int step)
    {
        const SidebarTaskQuery query(document, account, calendar);
        for (const SidebarItem& row : SidebarItemList::build(&document, account))
            EXPECT_EQ(counts.badgeNumber(row), query.badgeNumber(row))
                << "step " << step << ": the badge of " << row.title.toStdString();
        for (bool onlyMine : {false, true}) {
            EXPECT_EQ(counts.dashboard(onlyMine).open, query.dashboard(onlyMine).open) << step;
            EXPECT_EQ(counts.dashboard(onlyMine).done, query.dashboard(onlyMine).done) << step;
        }
        EXPECT_DOUBLE_EQ(counts.completedFraction(), query.overallProgress().fraction) << step;

        // The generated commands neither add nor remove a category or member, so the rows chosen
        // in SetUp stay valid for the whole run.
        for (const KeptList& list : lists) {
            TaskListController fresh(calendar);
            fill(fresh, list.row, list.sortingMode);
            const QStringList expected = rowsOf(fresh);
            EXPECT_EQ(rowsOf(*list.controller), expected)
                << "step " << step << ": the list of " << list.row.title.toStdString()
                << " sorted by " << list.sortingMode;
            EXPECT_EQ(rowsOf(*list.model), expected) << "step " << step << ": its model";
            // The sections come from a separate call of the controller, so they are compared in
            // addition to the section rows.
            QStringList sections, freshSections;
            for (const TaskSeparator* section : list.controller->displayedCategory())
                sections.append(section->title());
            for (const TaskSeparator* section : fresh.displayedCategory())
                freshSections.append(section->title());
            EXPECT_EQ(sections, freshSections) << "step " << step;
        }
        // The faults are not cleared between steps, but the test stops at the first failure, so
        // the step named here is the one that brought them.
        EXPECT_EQ(g_modelFaults, QStringList()) << "step " << step << ": the models' signals";
        for (const QString text : {"re", "rep", "plan", "g", "review", "budget call"})
            EXPECT_EQ(idsOf(index.search(document, text)),
                      idsOf(QuickSearch::search(document, text)))
                << "step " << step << ": searching " << text.toStdString();
    }

    std::mt19937 random;
    // Declared ahead of the lists, whose rows point to its tasks, and therefore destroyed after
    // them.
    ZeltoDocument document;
    ZeltoUser* me = nullptr;
    QList<ZeltoUser*> members;
    QList<ZeltoCategory*> categories;
    User account = ClientTestDocuments::account("me@example.com");
    // A standing clock, so that the day cannot turn during the test.
    TaskCalendar calendar{
        [] { return QDateTime(QDate(2024, 3, 30), QTime(15, 0), QTimeZone("Europe/Berlin")); },
        QTimeZone("Europe/Berlin")};
    SidebarCounts counts;
    QuickSearchIndex index;
    std::vector<KeptList> lists;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_P(IncrementalRefreshTest, EveryCommandLeavesWhatAFreshRebuildGives)
{
    // Compares before the first command, so that a difference already present after SetUp is not
    // blamed on a command.
    expectAsRebuilt(0);
    for (int step = 1; step <= 300 && !HasFailure(); ++step) {
        applyAndFollow(randomCommand());
        expectAsRebuilt(step);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, IncrementalRefreshTest, ::testing::Values(1u, 7u, 2024u, 31337u));

} // namespace
