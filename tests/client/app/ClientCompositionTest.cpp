// ZeltoClient's window as the program composes it, none of its panes stood in for, against a
// real server: the panes are wired to each other and to the window.

#include "ClientWindowFixture.h"

#include "CalendarPane.h"
#include "CalendarView.h"
#include "ClientMainWindow.h"
#include "ClientSession.h"
#include "EventLoopWait.h"
#include "ProtocolConstants.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "TaskCalendarArea.h"
#include "TaskListView.h"
#include "ZeltoDocument.h"
#include "ZeltoSidebarArea.h"
#include "ZeltoTaskListArea.h"

#include <QSet>

namespace {

// Runs a whole client, real panes included, against a server the fixture starts, and checks what
// the panes show. SetUp seeds the document before the server starts and logs in before a test body
// runs, so tests begin with a loaded document. The helpers reach the sidebar, list and calendar by
// casting the client's areas to their concrete types. TearDown destroys the client before the
// fixture's own clean-up.
class ClientCompositionTest : public ClientWindowFixture
{
protected:
    void SetUp() override
    {
        ClientWindowFixture::SetUp();
        addTeam();
        tasks = seedDocument({kBobEmail, kBobEmail});
        startServer();
        client = makeClient(ClientComposition::StandIns{});
        ASSERT_TRUE(logIn(*client, kAnnEmail, QStringLiteral("ann-pw")));
        client->window().show();
    }
    void TearDown() override
    {
        client.reset();
        ClientWindowFixture::TearDown();
    }

    // The loop does not stop at a match, so of several rows with one title the last stays
    // selected; an unknown title selects nothing.
    void selectSidebarRow(const QString& title)
    {
        SidebarPane& pane = dynamic_cast<ZeltoSidebarArea&>(client->sidebar()).pane();
        const QList<SidebarItem>& items = pane.model()->items();
        for (qsizetype row = 0; row < items.size(); ++row) {
            if (items[row].title == title)
                pane.selectRow(int(row));
        }
    }
    QStringList listedTitles()
    {
        const QAbstractItemModel& rows =
            *dynamic_cast<ZeltoTaskListArea&>(client->taskList()).view().model();
        QStringList titles;
        for (int row = 0; row < rows.rowCount(); ++row)
            titles.append(rows.index(row, 0).data().toString());
        return titles;
    }
    // The task boxes on the days of the seeded tasks.
    qsizetype calendarBoxes()
    {
        CalendarView& grid =
            dynamic_cast<TaskCalendarArea&>(client->calendar()).pane().calendarView();
        // Brings the layout up to date before boxes are counted, without waiting for a paint.
        grid.layoutObjectsIfNeeded();
        // A set, so a shared day is counted once: two tasks on one day give 2 boxes, not 4.
        QSet<QDate> days;
        for (quint64 task : tasks)
            days.insert(client->session().document()->taskForID(task)->date().toLocalTime().date());
        qsizetype boxes = 0;
        for (QDate day : days)
            boxes += grid.objectsForDay(day).size();
        return boxes;
    }
    QString titleOf(quint64 task) { return client->session().document()->taskForID(task)->title(); }

    QList<quint64> tasks;
    std::unique_ptr<ZeltoClientAppDelegate> client;
};

TEST_F(ClientCompositionTest, TheSidebarsRowFillsTheListAndTheCalendar)
{
    selectSidebarRow(QStringLiteral("Work"));
    EXPECT_TRUE(listedTitles().contains(titleOf(tasks[0])));
    EXPECT_TRUE(listedTitles().contains(titleOf(tasks[1])));

    client->switchTaskListView(1);
    ASSERT_TRUE(client->isCalendarShown());
    EXPECT_EQ(calendarBoxes(), 2);
}

TEST_F(ClientCompositionTest, AnotherMembersChangeReachesTheList)
{
    selectSidebarRow(QStringLiteral("Work"));
    auto bob = ServerFixture::logIn(kBobEmail, QStringLiteral("bob-pw"));
    // The map is a copy, so the client's own task keeps its title and the new one can reach the
    // list only by way of the server.
    QVariantMap task = client->session().document()->taskForID(tasks[0])->toDictionnary();
    task.insert(QStringLiteral("title"), QStringLiteral("Paint the fence"));
    bob->sendCommand(kZDZeltoProtocol_UpdateTask, task);
    EXPECT_TRUE(
        waitUntil([&] { return listedTitles().contains(QStringLiteral("Paint the fence")); }));
}

} // namespace
