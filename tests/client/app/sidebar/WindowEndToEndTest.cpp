/*
 * Runs a real server and several real clients in one process and checks that what one member does
 * reaches the others' windows. A test acts through one client, by mouse, keys, drop or a command
 * sent to the server, then waits until another client's rows, badges or document show the result.
 * Server and clients hold separate copies of the document, so tasks are matched by identifier, and
 * several tests end by comparing the copies. Waiting runs the event loop, without which no update
 * would arrive.
 */
#include "ClientMainWindow.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "EventLoopWait.h"
#include "NeededProgram.h"
#include "PrintCommand.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "QuickSearchController.h"
#include "QuickSearchPanel.h"
#include "ServerFixture.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "StatusMenuController.h"
#include "TaskCommandsArea.h"
#include "TaskInspectorHost.h"
#include "TaskListModel.h"
#include "TaskListView.h"
#include "TaskPasteboard.h"
#include "TaskRowDelegate.h"
#include "ui_ClientMainWindow.h"
#include "WindowClient.h"
#include "ZeltoSidebarArea.h"
#include "ZeltoTaskListArea.h"
#include "ZeltoTaskRowList.h"

#include <QAction>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kCarlPassword = QStringLiteral("carl-pw");

// Every copy read through the same decoder, so that only content counts.
QVariantMap normalised(const QVariantMap& form)
{
    QVariantMap result = ZeltoDocument::initFromDictionnary(form)->toDictionnary();
    // Ended locks read as absent locks.
    QVariantList tasks = result.value("tasks").toList();
    // The maps taken out of a QVariant are copies, so the changed attributes are put back into the
    // task and the task into the list. A lock that is still held stays in and counts as a
    // difference; one stored as false is removed, to equal a copy without the entry.
    for (QVariant& entry : tasks) {
        QVariantMap task = entry.toMap();
        QVariantMap attributes = task.value("attributes").toMap();
        if (attributes.contains(kZeltoTaskEditedAttribute) &&
            !attributes.value(kZeltoTaskEditedAttribute).toBool())
            attributes.remove(kZeltoTaskEditedAttribute);
        task.insert("attributes", attributes);
        entry = task;
    }
    result.insert("tasks", tasks);
    return result;
}

class WindowEndToEndTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // Accounts and document are set up before the server starts, and the clients log in after
        // it, since its port is known only then. A fatal failure in here keeps the test body from
        // running.
        ServerFixture::SetUp();
        addTeam();
        QVariantMap carl = accountInfo("Carl", kCarlEmail, kCarlPassword);
        // The rights are a nested map and toMap returns a copy, so it has to be inserted again for
        // the change to count.
        QVariantMap rights = carl.value("rights").toMap();
        rights.insert(kUserRightsCanAssignTask, false);
        carl.insert("rights", rights);
        accounts().addUser(carl);
        // The list gives the member for each task: the first two are Bob's and the third is
        // Carl's. Tests rely on these positions in the returned identifiers.
        tasks = seedDocument({kBobEmail, kBobEmail, kCarlEmail});
        startServer();
        const quint16 port = server().port();
        ASSERT_TRUE(ann.logIn(port, kAnnEmail, "ann-pw"));
        ASSERT_TRUE(bob.logIn(port, kBobEmail, "bob-pw"));
        // A second category for the drops, made through Ann's connection.
        ann.delegate().session().clientService()->sendUserCommand(
            makeUserCommand(kZDZeltoProtocol_AddCategory, QStringLiteral("Home")));
        // Both clients must show the new category before a test begins, because a drop on a title
        // without a row would have no target.
        ASSERT_TRUE(waitUntil([&] { return ann.rowOf("Home") >= 0 && bob.rowOf("Home") >= 0; }));
    }

    bool copiesEqualTheServer(std::initializer_list<WindowClient*> clients)
    {
        // The server's copy is read afresh on each attempt, as it may still be taking in a command
        // when the waiting starts.
        return waitUntil([&] {
            const QVariantMap expected = normalised(server().document().toDictionnary());
            for (WindowClient* client : clients) {
                if (normalised(client->document()->toDictionnary()) != expected)
                    return false;
            }
            return true;
        });
    }

    // The caller owns the result. It carries the identifiers in the encoding that a drag from the
    // task list uses.
    static QMimeData* dragOf(const QList<quint64>& identifiers)
    {
        auto* data = new QMimeData;
        data->setData(kZeltoTaskDraggedType, TaskPasteboard::encode(identifiers));
        return data;
    }

    static bool canDrop(WindowClient& client, const QMimeData& data, const QString& target)
    {
        SidebarModel* model = client.pane().model();
        // In Qt's model interface, row -1 with a valid parent means a drop on that item and not
        // between two rows.
        return model->canDropMimeData(&data, Qt::MoveAction, -1, 0,
                                      model->index(client.rowOf(target)));
    }

    // Calls the model directly, without asking canDrop first, so a test can check that a refused
    // drop changes nothing even when it is delivered.
    static bool drop(WindowClient& client, const QMimeData& data, const QString& target)
    {
        SidebarModel* model = client.pane().model();
        return model->dropMimeData(&data, Qt::MoveAction, -1, 0,
                                   model->index(client.rowOf(target)));
    }

    // Identifiers and not pointers, since each client has task objects of its own.
    QList<quint64> tasks;
    WindowClient ann;
    WindowClient bob;
};

TEST_F(WindowEndToEndTest, AChangeByOneShowsAtOnceInTheOthersCountsAndList)
{
    bob.select("Me");
    ASSERT_EQ(bob.badgeOf("Me"), 2);
    EXPECT_EQ(bob.shownTasks(), (QStringList{"[Today]", "Task 0", "Task 1"}));

    // Ann ticks Bob's first task off with the done box of her list.
    ann.select("Work");
    ZeltoTaskListArea& list = ann.taskList();
    // The row is looked up with the task from Ann's own document; Bob's object for the same task
    // would be a different pointer.
    const int row = list.indexForTask(ann.document()->taskForID(tasks[0]));
    ASSERT_GE(row, 0);
    TaskListView& view = list.view();
    // The view needs a size of its own, so that its rows are laid out and the click lands on one.
    view.resize(500, 400);
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    // 18 pixels from the left edge of the row lies on the done box. The position depends on how
    // the row is drawn and has to follow a change of that layout.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      QPoint(rect.x() + 18, rect.center().y()));

    // Only the badge is waited for. Once it has gone from 2 to 1, the list and the other badges
    // have to agree without further waiting.
    ASSERT_TRUE(waitUntil([&] { return bob.badgeOf("Me") == 1; }));
    EXPECT_EQ(bob.shownTasks(), (QStringList{"[Today]", "Task 1"}));
    EXPECT_EQ(bob.badgeOf("Completed"), 1);
    EXPECT_EQ(bob.pane().sourceViewSelectedUser(), bob.document()->userForEmail(kBobEmail))
        << "the selection survives the rebuild";
    EXPECT_TRUE(copiesEqualTheServer({&ann, &bob}));
}

TEST_F(WindowEndToEndTest, AnotherMembersChangeMovesJustItsRowAndTheSelectionStays)
{
    bob.select("Work");
    ASSERT_EQ(bob.shownTasks(), (QStringList{"[Today]", "Task 0", "Task 1", "Task 2"}));
    TaskListView& view = bob.taskList().view();
    const int row = bob.taskList().indexForTask(bob.document()->taskForID(tasks[2]));
    view.selectionModel()->select(view.model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    // The spies start after the row is selected, so they record what the updates do and not what
    // led up to them.
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy moves(view.model(), &QAbstractItemModel::rowsMoved);

    // Ann moves the task eight days on, into "Next Week", and retitles another.
    const auto update = [&](quint64 id, const std::function<void(ZeltoTask&)>& change) {
        // Changes a copy made through the dictionary form, so Ann's document stays as it is until
        // the server's answer and the change takes the same path for both clients.
        std::unique_ptr<ZeltoTask> task =
            ZeltoTask::initFromDictionnary(ann.document()->taskForID(id)->toDictionnary());
        change(*task);
        ann.delegate().session().clientService()->sendUserCommand(
            makeUserCommand(kZDZeltoProtocol_UpdateTask, task->toDictionnary()));
    };
    update(tasks[2], [](ZeltoTask& task) { task.setDate(task.date().addDays(8)); });
    update(tasks[0], [](ZeltoTask& task) { task.setTitle("Task 0, revised"); });

    ASSERT_TRUE(waitUntil([&] {
        return bob.shownTasks() ==
               QStringList{"[Next Week]", "Task 2", "[Today]", "Task 0, revised", "Task 1"};
    }));
    EXPECT_EQ(resets.count(), 0) << "rows come, go and move; the list is never reset";
    // One move, for the task with the new date. The retitled task keeps its place and is redrawn
    // there.
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(view.selectedTasks(), QList<ZeltoTask*>{bob.document()->taskForID(tasks[2])})
        << "the moved row stays selected";
    // A new date or title leaves the category alone, so all three tasks still count.
    EXPECT_EQ(bob.badgeOf("Work"), 3);
    EXPECT_TRUE(copiesEqualTheServer({&ann, &bob}));
}

TEST_F(WindowEndToEndTest, ADropMovesTheTaskAndTheOtherClientSeesIt)
{
    const std::unique_ptr<QMimeData> data(dragOf({tasks[0]}));
    // Starting from exactly one category is what lets the later check show that the drop replaces
    // it and does not add a second.
    ASSERT_EQ(bob.document()->taskForID(tasks[0])->categories().size(), 1);
    ASSERT_TRUE(canDrop(bob, *data, "Home"));
    ASSERT_TRUE(drop(bob, *data, "Home"));
    // Bob's badge is read without waiting, since his own copy changes during the drop. Ann's copy
    // changes when the server passes it on, so hers is waited for.
    EXPECT_EQ(bob.badgeOf("Home"), 0 + 1) << "the local copy changes at once";
    ASSERT_TRUE(waitUntil([&] { return ann.badgeOf("Home") == 1; }));
    EXPECT_EQ(ann.badgeOf("Work"), 2);
    ann.select("Home");
    EXPECT_EQ(ann.shownTasks(), (QStringList{"[Today]", "Task 0"}));
    // "Home" was added last in SetUp and is therefore the last category.
    EXPECT_EQ(ann.document()->taskForID(tasks[0])->categories(),
              QList<quint64>{ann.document()->categories().back()->ID()})
        << "in the target alone";

    // And onto a member: Ann hands Bob's second task to Carl.
    const std::unique_ptr<QMimeData> toCarl(dragOf({tasks[1]}));
    // Bob had two open tasks. The first changed its category but stayed his, so handing over the
    // second leaves him with one.
    ASSERT_TRUE(drop(ann, *toCarl, "Carl"));
    ASSERT_TRUE(waitUntil([&] { return bob.badgeOf("Me") == 1; }));
    EXPECT_TRUE(copiesEqualTheServer({&ann, &bob}));
}

TEST_F(WindowEndToEndTest, ALockedTaskAndAMemberWithoutTheAssignRightRefuseTheDrop)
{
    // Bob starts editing his second task: Ann sees it locked.
    bob.delegate().session().clientService()->sendUserCommand(
        makeUserCommand(kZDZeltoProtocol_StartTaskEditing, tasks[1]));
    // Without this wait the drop could be tried while Ann's copy still shows the task as free.
    ASSERT_TRUE(waitUntil([&] {
        return ann.document()
            ->taskForID(tasks[1])
            ->attributes()
            .value(kZeltoTaskEditedAttribute)
            .toBool();
    }));
    const std::unique_ptr<QMimeData> locked(dragOf({tasks[1]}));
    EXPECT_FALSE(canDrop(ann, *locked, "Home"));
    ASSERT_TRUE(drop(ann, *locked, "Home")) << "the drop itself is answered, moving nothing";
    // An accepted drop would have changed the local copy by now, so a 0 read at once shows that
    // nothing moved.
    EXPECT_EQ(ann.badgeOf("Home"), 0);

    WindowClient carl;
    ASSERT_TRUE(carl.logIn(server().port(), kCarlEmail, kCarlPassword));
    // The task is Carl's own and not locked, which leaves the missing right to assign as the
    // ground for refusal.
    const std::unique_ptr<QMimeData> own(dragOf({tasks[2]}));
    EXPECT_FALSE(canDrop(carl, *own, "Home"));
    ASSERT_TRUE(drop(carl, *own, "Home"));
    EXPECT_EQ(carl.badgeOf("Home"), 0);
    EXPECT_EQ(carl.document()->taskForID(tasks[2])->categories().size(), 1);

    // The lock ends before the copies are compared. Ending takes a map with the identifier, where
    // starting took the bare number.
    bob.delegate().session().clientService()->sendUserCommand(
        makeUserCommand(kZDZeltoProtocol_EndTaskEditing, QVariantMap{{"ID", tasks[1]}}));
    EXPECT_TRUE(copiesEqualTheServer({&ann, &bob, &carl}));
}

TEST_F(WindowEndToEndTest, PrintWritesTheDisplayedListUnderTheSelectionsTitle)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    // Supplies the path in place of a print dialog, which would wait for a person.
    PrintCommand::setDialogStandIn([pdf] { return pdf; });
    const struct
    {
        QString row;
        QString title;
        QString task; // a task the page shows; none for an empty list
    } cases[] = {
        {QStringLiteral("Work"), QStringLiteral("Work"), ann.document()->tasks()[0]->title()},
        {QStringLiteral("Home"), QStringLiteral("Home"), QString()},
        {QStringLiteral("Me"), QStringLiteral("Task for Ann"), QString()},
        {QStringLiteral("Today"), QString(), QString()},
    };
    auto& window = static_cast<ClientMainWindow&>(*ann.delegate().mainWindow());
    for (const auto& test : cases) {
        SCOPED_TRACE(test.row.toStdString());
        // Removes the page of the case before, so that a print which writes nothing makes
        // pdftotext fail and is not checked against old text.
        QFile::remove(pdf);
        ann.select(test.row);
        window.ui().printAction->trigger();
        QProcess text;
        // The dash as output file sends the text to standard output, and -layout keeps the lines
        // as they stand on the page, so the title can be looked for in the first one.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(NeededProgram::ranToSuccess(text));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext ends every page with a form feed.
        EXPECT_GE(page.count(QLatin1Char('\f')), 1);
        // Trimming first takes off blank lines at the top, so the first section is the first line
        // with text.
        const QString firstLine = page.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        if (test.title.isEmpty()) {
            EXPECT_FALSE(page.contains(QStringLiteral("Task for")));
        } else {
            EXPECT_EQ(firstLine, test.title);
        }
        if (!test.task.isEmpty()) {
            EXPECT_TRUE(page.contains(test.task)) << page.toStdString();
        }
    }
    // The dialog replacement is set on the class and not on an object, so it would otherwise
    // outlast this test.
    PrintCommand::setDialogStandIn(nullptr);
}

TEST_F(WindowEndToEndTest, TheStatusMenuOpensTheFocusRowsTheSidebarShows)
{
    for (WindowClient* client : {&ann, &bob}) {
        const struct
        {
            // The position among the focus rows, from 0 to 6, and not the type stored in the item.
            // 7 is one past the end and gives -1 below.
            int tag;
            const char* title;
        } rows[] = {{0, "Late"}, {1, "Today"}, {6, "Completed"}};
        for (const auto& row : rows) {
            client->delegate().statusMenu().statusMenuShowCategory(row.tag);
            const SidebarItem* selected = client->pane().selectedItem();
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(selected->title, QString::fromLatin1(row.title));
        }
        EXPECT_EQ(client->sidebar().focusRow(7), -1);
        EXPECT_EQ(client->sidebar().focusRow(1), client->rowOf(QStringLiteral("Today")));
    }
}

TEST_F(WindowEndToEndTest, SearchResultsAreTaskRowsAndAClickShowsTheTaskInTheList)
{
    // A child widget counts as visible only while its window is shown, so the panel checks below
    // need the window open.
    ann.delegate().window().show();
    ann.select(QStringLiteral("Work"));
    QTest::keyClicks(&ann.delegate().window().searchField(), QStringLiteral("task"));
    QuickSearchPanel& panel = ann.delegate().quickSearch().searchResultPanel();
    ASSERT_TRUE(panel.isVisible());
    // The task list's own rows, in document order and without a section row.
    TaskListView& results = static_cast<ZeltoTaskRowList&>(panel.searchResultList()).view();
    EXPECT_NE(qobject_cast<TaskRowDelegate*>(results.itemDelegate()), nullptr);
    // The same number of rows as tasks rules out a section row, which has no task to read an
    // identifier from in the loop below.
    ASSERT_EQ(results.taskModel()->rowCount(), tasks.size());
    for (int row = 0; row < int(tasks.size()); ++row)
        EXPECT_EQ(results.taskModel()->rowAt(row).task->ID(), tasks[row]);

    // A click on a result shows its palette and selects its row in the main list.
    const QRect second = results.visualRect(results.model()->index(1, 0));
    QTest::mousePress(results.viewport(), Qt::LeftButton, {}, second.center());
    // A cast to a reference throws on a wrong type, so the test stops here instead of reading a
    // different object.
    auto& commands = dynamic_cast<TaskCommandsArea&>(ann.delegate().commands());
    EXPECT_EQ(commands.inspector().shownInfoTaskID(), tasks[1]);
    // The position in the results is not the position in the main list, where section rows such as
    // "[Today]" push the tasks down. The row is therefore looked up by the task.
    const int listed = ann.taskList().indexForTask(ann.document()->taskForID(tasks[1]));
    ASSERT_GE(listed, 0);
    EXPECT_EQ(ann.delegate().taskSelectionIndexSet(), QList<int>{listed});
    EXPECT_EQ(ann.taskList().view().selectedTasks(),
              QList<ZeltoTask*>{ann.document()->taskForID(tasks[1])});
    EXPECT_TRUE(panel.isVisible());

    // A click on a row of the main list closes the panel.
    TaskListView& list = ann.taskList().view();
    const QModelIndex first =
        list.model()->index(ann.taskList().indexForTask(ann.document()->taskForID(tasks[0])), 0);
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, list.visualRect(first).center());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(commands.inspector().shownInfoTaskID(), tasks[0]);
}

TEST_F(WindowEndToEndTest, AnOpenSearchPanelFollowsTheChangesOfOtherMembers)
{
    // Sends a retitled copy through Ann's connection, so Bob's client learns of it solely through
    // the server.
    const auto retitle = [&](quint64 id, const QString& title) {
        std::unique_ptr<ZeltoTask> task =
            ZeltoTask::initFromDictionnary(ann.document()->taskForID(id)->toDictionnary());
        task->setTitle(title);
        ann.delegate().session().clientService()->sendUserCommand(
            makeUserCommand(kZDZeltoProtocol_UpdateTask, task->toDictionnary()));
    };
    // "rep" occurs in the first two titles and not in the third, so the search starts with two
    // results and one task that can join later.
    retitle(tasks[0], QStringLiteral("Alpha report"));
    retitle(tasks[1], QStringLiteral("Beta report"));
    retitle(tasks[2], QStringLiteral("Gamma"));
    // Waiting for the last title alone relies on the updates reaching Bob in the order in which
    // Ann sent them.
    ASSERT_TRUE(waitUntil([&] { return bob.document()->taskForID(tasks[2])->title() == "Gamma"; }));

    bob.delegate().window().show();
    QTest::keyClicks(&bob.delegate().window().searchField(), QStringLiteral("rep"));
    QuickSearchPanel& panel = bob.delegate().quickSearch().searchResultPanel();
    ASSERT_TRUE(panel.isVisible());
    TaskListView& results = static_cast<ZeltoTaskRowList&>(panel.searchResultList()).view();
    // Reads the identifiers from the current rows on each call, so it can be polled while updates
    // come in.
    const auto found = [&] {
        QList<quint64> ids;
        for (int row = 0; row < results.taskModel()->rowCount(); ++row)
            ids.append(results.taskModel()->rowAt(row).task->ID());
        return ids;
    };
    ASSERT_EQ(found(), (QList<quint64>{tasks[0], tasks[1]}));
    QSignalSpy resets(results.model(), &QAbstractItemModel::modelReset);

    // Still a match: the rows stay and draw the new title.
    retitle(tasks[1], QStringLiteral("Beta reports"));
    ASSERT_TRUE(
        waitUntil([&] { return bob.document()->taskForID(tasks[1])->title() == "Beta reports"; }));
    // Bob's document has just taken in the title, and the results have to be right at that moment,
    // with the same rows and no reset.
    EXPECT_EQ(found(), (QList<quint64>{tasks[0], tasks[1]}));
    EXPECT_EQ(resets.count(), 0);

    // One match goes, another comes.
    retitle(tasks[0], QStringLiteral("Alpha"));
    // "Alpha" no longer contains "rep", so its row has to go. The task that matches next joins
    // after the remaining one, in document order.
    ASSERT_TRUE(waitUntil([&] { return found() == QList<quint64>{tasks[1]}; }));
    retitle(tasks[2], QStringLiteral("Gamma report"));
    ASSERT_TRUE(waitUntil([&] { return found() == (QList<quint64>{tasks[1], tasks[2]}); }));
    // The panel stays open throughout, since changes made by others are no reason to close it.
    EXPECT_TRUE(panel.isVisible());
}

} // namespace
