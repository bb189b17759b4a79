// ZeltoClient's window against a real server, offscreen: the login and what the rights give,
// failed logins, disconnecting, the server reset and the received commands.

#include "ClientWindowFixture.h"

#include "AccessibleActions.h"
#include "AdminPasswordWindow.h"
#include "ClientMainWindow.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "DashboardView.h"
#include "EventLoopWait.h"
#include "Localization.h"
#include "MessageConnection.h"
#include "MessageListener.h"
#include "OtherVersionPeer.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "RefusingPort.h"
#include "ui_AdminPasswordWindow.h"
#include "ui_ClientMainWindow.h"
#include "ui_ConnectSheet.h"
#include "ui_DashboardView.h"
#include "ZDBadgeButton.h"
#include "ZeltoDocument.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// Logs ZeltoClient windows in to a running test server and checks what a user would see: toolbar,
// menus, sidebar, dashboard and alerts. SetUp stores the accounts and a document before it starts
// the server; the tests then make their own clients and drive them through the connect sheet, a
// direct service call or a second connection that plays another member. Alerts are collected in
// the fixture's list, so a test can compare their titles. Effects inside the client are mostly
// checked at once, while those that depend on the server's answer are waited for.
const QString kAnnPassword = QStringLiteral("ann-pw");
const QString kBobPassword = QStringLiteral("bob-pw");
const QString kCantConnect = QStringLiteral("Can't connect to server");

QStringList toolbarItems(ZeltoClientAppDelegate& client)
{
    return client.window().toolbarItemIdentifiers();
}

class ClientWindowTest : public ClientWindowFixture
{
protected:
    void SetUp() override
    {
        ClientWindowFixture::SetUp();
        addAccountWithRights(QStringLiteral("Ann"), kAnnEmail, kAnnPassword, true);
        // The rights listed are the ones withheld, not granted: Bob gets neither task item and no
        // category menu item, and Carl, listed with the add right alone, can still delete.
        addAccountWithRights(
            QStringLiteral("Bob"), kBobEmail, kBobPassword, false,
            {kUserRightsCanAddTask, kUserRightsCanDeleteTask, kUserRightsCanCreateCategory});
        addAccountWithRights(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw"), false,
                             {kUserRightsCanAddTask});
        // The tests count on these two tasks: the login test expects both in the document, and the
        // badge test comments on one and then the other.
        seedDocument(2, false, kBobEmail);
        startServer();
    }
};

TEST_F(ClientWindowTest, RightsPlaceTheTaskItemsAndMenusAtEachLogin)
{
    // One client goes through all three logins, so whatever a login adds or removes has to be
    // undone or redone by the next. Bob removes both task items, Ann brings them back and Carl
    // removes one of them.
    auto client = makeClient();
    Ui::ClientMainWindow& ui = client->window().ui();

    ASSERT_TRUE(logIn(*client, kBobEmail, kBobPassword));
    // A missing right takes the item out of the toolbar altogether instead of disabling it, hence
    // the test on the list of identifiers.
    EXPECT_FALSE(toolbarItems(*client).contains(QStringLiteral("addTaskItem")));
    EXPECT_FALSE(toolbarItems(*client).contains(QStringLiteral("deleteTaskItem")));
    EXPECT_FALSE(ui.adminMenu->menuAction()->isVisible());
    EXPECT_FALSE(ui.addCategoryMenuItem->isVisible());
    EXPECT_FALSE(ui.specialMenuAddTask->isVisible());
    EXPECT_FALSE(client->window().specialMenuAddTaskSeparator()->isVisible());
    EXPECT_EQ(ui.connectMenuItem->text(), QStringLiteral("Disconnect from server"));
    EXPECT_EQ(ui.connectItem->text(), QStringLiteral("Disconnect"));

    client->connection().showConnectSheet(); // disconnects
    // No wait is needed: the service is already gone when the call returns, and the next login
    // starts from a disconnected client.
    ASSERT_EQ(client->session().clientService(), nullptr);
    ASSERT_TRUE(logIn(*client, kAnnEmail, kAnnPassword));
    // Ann's positions are the baseline for Carl below: with both items present add is at 3 and
    // delete at 4, and without add the delete item is expected at 3.
    EXPECT_EQ(toolbarItems(*client).indexOf(QStringLiteral("addTaskItem")), 3);
    EXPECT_EQ(toolbarItems(*client).indexOf(QStringLiteral("deleteTaskItem")), 4);
    EXPECT_TRUE(ui.adminMenu->menuAction()->isVisible());
    EXPECT_TRUE(ui.addCategoryMenuItem->isVisible());
    EXPECT_TRUE(ui.specialMenuAddTask->isVisible());

    // Carl may delete but not add: the delete item stays, where the add item's going moved it.
    client->connection().showConnectSheet();
    ASSERT_TRUE(logIn(*client, kCarlEmail, QStringLiteral("carl-pw")));
    EXPECT_FALSE(toolbarItems(*client).contains(QStringLiteral("addTaskItem")));
    EXPECT_EQ(toolbarItems(*client).indexOf(QStringLiteral("deleteTaskItem")), 3);
    EXPECT_FALSE(ui.adminMenu->menuAction()->isVisible());
    // Covers the whole sequence: neither the three logins nor the two disconnects between them may
    // raise an alert.
    EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.titles().join(QStringLiteral(", ")).toStdString();
}

TEST_F(ClientWindowTest, LoginSelectsTheOwnRowAndShowsTheTaskList)
{
    auto client = makeClient();
    ASSERT_TRUE(logIn(*client, kBobEmail, kBobPassword));
    EXPECT_FALSE(client->connection().connectSheet().isVisible());
    const ZeltoDocument& document = *client->session().document();
    EXPECT_EQ(document.tasks().size(), 2);
    auto* rows = client->window().findChild<QListWidget*>(QStringLiteral("outlineView"));
    ASSERT_NE(rows, nullptr);
    // Row 0 is a header and the categories follow from row 1, so "Me" comes two rows after the
    // last index a category list of that size would suggest. With two categories they take rows 1
    // and 2, and the expected row is 4.
    EXPECT_EQ(rows->currentRow(), int(document.categories().size()) + 2);
    EXPECT_EQ(rows->currentItem()->text(), QStringLiteral("Me"));
    EXPECT_FALSE(client->isCalendarShown());
    EXPECT_EQ(client->session().user()->email(), kBobEmail);
}

TEST_F(ClientWindowTest, EachFailedLoginAlertsOnceAndLeavesNoService)
{
    // Both peers are declared outside the loop because the table holds their ports and they must
    // live until the last case has run.
    OtherVersionPeer otherVersion;
    const RefusingPort refusing;
    // A port of 0 would give the closed-port row the same port value as the wrong-password row,
    // and the two cases would no longer differ as intended.
    ASSERT_NE(refusing.port(), 0);
    const struct
    {
        const char* label;
        QString email;
        QString password;
        quint16 port;
    } cases[] = {
        {"wrong password", kAnnEmail, QStringLiteral("nope"), 0},
        {"closed port", kAnnEmail, kAnnPassword, refusing.port()},
        {"other version", kAnnEmail, kAnnPassword, otherVersion.port()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto client = makeClient();
        // The list belongs to the fixture and outlives each client, so it is emptied before every
        // attempt; the exact comparison below then counts this attempt's alerts alone.
        alerts.shown.clear();
        typeLogin(*client, c.email, c.password, c.port);
        ASSERT_TRUE(waitForLoginOutcome(*client, 0));
        // The outcome is known by now; the extra 150 ms give a second alert time to turn up, which
        // would make the list of titles longer than the one expected.
        spinEventLoop(150);
        EXPECT_EQ(alerts.titles(), QStringList{kCantConnect});
        EXPECT_EQ(client->session().clientService(), nullptr);
        EXPECT_EQ(client->session().document(), nullptr);
        EXPECT_TRUE(client->connection().connectSheet().isVisible()) << "the sheet stays";
        EXPECT_EQ(client->window().ui().connectItem->text(), QStringLiteral("Connect"));
    }
}

TEST_F(ClientWindowTest, MissingCredentialsStartNoLogin)
{
    // One missing field is treated as a mistake and alerts, while two empty fields are passed over
    // in silence. The expected titles are therefore part of each row.
    const struct
    {
        const char* label;
        QString email;
        QString password;
        QStringList alerts;
    } cases[] = {
        {"no password", kAnnEmail, QString(), {QStringLiteral("Login error")}},
        {"no e-mail", QString(), kAnnPassword, {QStringLiteral("Login error")}},
        {"neither", QString(), QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto client = makeClient();
        alerts.shown.clear();
        typeLogin(*client, c.email, c.password);
        // Checked without waiting, since the refusal happens in the client before anything is
        // sent.
        EXPECT_EQ(alerts.titles(), c.alerts);
        EXPECT_EQ(client->session().clientService(), nullptr);
    }
}

TEST_F(ClientWindowTest, DisconnectPutsTheWindowBackAsBefore)
{
    auto client = makeClient();
    ASSERT_TRUE(logIn(*client, kAnnEmail, kAnnPassword));
    Ui::ClientMainWindow& ui = client->window().ui();
    // The same call that offers the sheet to a disconnected client ends the session of a connected
    // one. The window must be back in its logged-out state when it returns, as the checks below
    // run without an event loop in between.
    client->connection().showConnectSheet();
    EXPECT_EQ(client->session().clientService(), nullptr);
    EXPECT_EQ(client->session().document(), nullptr);
    EXPECT_FALSE(ui.adminMenu->menuAction()->isVisible());
    EXPECT_FALSE(ui.specialMenuAddTask->isVisible());
    EXPECT_FALSE(ui.addCategoryMenuItem->isVisible());
    EXPECT_EQ(ui.connectMenuItem->text(), QStringLiteral("Connect to Server..."));
    EXPECT_EQ(ui.connectItem->text(), QStringLiteral("Connect"));
    auto* rows = client->window().findChild<QListWidget*>(QStringLiteral("outlineView"));
    // The sidebar is emptied completely, headers included, because its rows stand for a document
    // that no longer exists.
    EXPECT_EQ(rows->count(), 0);
    EXPECT_FALSE(client->window().dashboard().ui().dashboardCommentButton->isVisible());
    EXPECT_EQ(client->window().dashboard().ui().connectionStateField->text(),
              QStringLiteral("Not connected"));
    // The server hears of it.
    EXPECT_TRUE(waitUntil([&] { return log().count(QStringLiteral("logged out")) > 0; }));
}

TEST_F(ClientWindowTest, ResetAsksForThePasswordShakingAtEachWrongOne)
{
    auto client = makeClient();
    ASSERT_TRUE(logIn(*client, kAnnEmail, kAnnPassword));
    // The same window serves both requests below, so the reference and the button found in it stay
    // valid after the cancel.
    AdminPasswordWindow& window = client->connection().adminPasswordWindow();
    Ui::AdminPasswordWindow& ui = window.ui();
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("adminPasswordOK"));
    ASSERT_NE(ok, nullptr);

    // Cancel sends nothing.
    client->connection().resetServerSetup();
    ASSERT_TRUE(window.isVisible());
    window.reject();
    // Proving that nothing was sent takes time: a reset that did go out would need these 100 ms to
    // reach the server and empty its accounts, which is how a reset shows here.
    spinEventLoop(100);
    EXPECT_FALSE(accounts().isEmpty());

    client->connection().resetServerSetup();
    // The count rises by one for each wrong password, 1, 2, 3, and the cancel above does not add
    // to it.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QTest::keyClicks(ui.adminPasswordField, QStringLiteral("wrong"));
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.shakes(), attempt);
        // The rejected text is left selected so that the next typing replaces it. The second round
        // therefore tests "wrong" again and not "wrongwrong".
        EXPECT_EQ(ui.adminPasswordField->selectedText(), ui.adminPasswordField->text());
        // The animation is looked up right after the click, while the shake it drives still exists
        // as a child of the window.
        EXPECT_NE(window.findChild<QPropertyAnimation*>(QStringLiteral("windowShake")), nullptr);
    }
    spinEventLoop(100);
    EXPECT_FALSE(accounts().isEmpty()) << "a wrong password sends nothing";

    ui.adminPasswordField->clear();
    QTest::keyClicks(ui.adminPasswordField, kAnnPassword);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The right password closes the window immediately; the alert that follows depends on the
    // server's answer and is waited for.
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(waitUntil([&] { return !alerts.shown.isEmpty(); }));
    // Exactly one title: the reset also ends the session, and that must not add an alert of its
    // own about the lost connection.
    EXPECT_EQ(alerts.titles(), QStringList{QStringLiteral("Server reset")});
    EXPECT_EQ(client->session().clientService(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return accounts().isEmpty(); }));
}

TEST_F(ClientWindowTest, AMembersResetIsRefusedAndTheClientStaysConnected)
{
    auto client = makeClient();
    ASSERT_TRUE(logIn(*client, kBobEmail, kBobPassword));
    // The menu is hidden for members; the server refuses the request all the same.
    client->session().clientService()->resetServer();
    // The request goes straight to the service, past the menu and the password window, so the
    // alert can only follow from the server's refusal.
    ASSERT_TRUE(waitUntil([&] { return !alerts.shown.isEmpty(); }));
    EXPECT_EQ(alerts.shown.first(),
              (QStringList{QStringLiteral("Can't reset server"),
                           Localization::localizedString(kZDProtocolWrongPrivilege)}));
    // A refusal is an answer to one request, not a failed connection, so the session goes on and
    // the accounts are still there.
    EXPECT_NE(client->session().clientService(), nullptr);
    EXPECT_FALSE(accounts().isEmpty());
}

TEST_F(ClientWindowTest, AnotherMembersChangeShowsItsActivityLine)
{
    auto client = makeClient();
    ASSERT_TRUE(logIn(*client, kBobEmail, kBobPassword));
    // The qualified name picks the server fixture's login, which gives a bare connection without a
    // window. Bob must be logged in first, or nobody would be there to see Ann arrive.
    auto other = ServerFixture::logIn(kAnnEmail, kAnnPassword);
    QLabel& status = *client->window().dashboard().ui().dashboardStatusField;
    // The status line is hidden until there is activity to report. isHidden() tells whether the
    // label itself was hidden, whatever the state of the window around it.
    ASSERT_TRUE(waitUntil([&] { return !status.isHidden(); }));
    EXPECT_EQ(status.text(), QStringLiteral("Ann is connected"));

    const quint64 taskID = client->session().document()->tasks().front()->ID();
    // This map is a copy, so the new title does not touch Bob's document. The title read further
    // down can change there only through the server's update.
    QVariantMap task = client->session().document()->taskForID(taskID)->toDictionnary();
    task.insert(QStringLiteral("title"), QStringLiteral("Paint the fence"));
    other->sendCommand(kZDZeltoProtocol_UpdateTask, task);
    ASSERT_TRUE(waitUntil([&] { return status.text() == QStringLiteral("Ann edtited a task"); }));
    // Read without another wait: by the time the activity line names the change, the document must
    // already hold it.
    EXPECT_EQ(client->session().document()->taskForID(taskID)->title(),
              QStringLiteral("Paint the fence"));

    // A screen reader reads the states themselves, each named for what it reports.
    Ui::DashboardView& dashboard = client->window().dashboard().ui();
    const struct
    {
        QLabel* label;
        QString name;
    } states[] = {{&status, QStringLiteral("Activity")},
                  {dashboard.connectionStateField, QStringLiteral("Connection state")},
                  {dashboard.dashboardTaskCountField, QStringLiteral("Open tasks")},
                  {dashboard.dashboardCompletedTaskCountField, QStringLiteral("Done tasks")}};
    for (const auto& state : states) {
        SCOPED_TRACE(state.name.toStdString());
        EXPECT_EQ(AccessibleActions::readText(state.label), state.label->text());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(state.label)->text(QAccessible::Name),
                  state.name);
    }
    EXPECT_EQ(AccessibleActions::readText(dashboard.connectionStateField),
              QStringLiteral("Connected as Bob"));
    EXPECT_EQ(AccessibleActions::readText(&status), QStringLiteral("Ann edtited a task"));
}

TEST_F(ClientWindowTest, AReceivedCommentRaisesTheDashboardBadge)
{
    auto client = makeClient();
    ASSERT_TRUE(logIn(*client, kBobEmail, kBobPassword));
    ZDBadgeButton* badge = client->window().dashboard().ui().dashboardCommentButton;
    // Qt reports the nearest class that has its own meta-object, so this would give a base class's
    // name if ZDBadgeButton lacked one.
    EXPECT_STREQ(badge->metaObject()->className(), "ZDBadgeButton");
    EXPECT_TRUE(badge->isHidden());
    EXPECT_EQ(badge->count(), 0);

    auto ann = ServerFixture::logIn(kAnnEmail, kAnnPassword);
    const auto& tasks = client->session().document()->tasks();
    // Guards the two index accesses below. The IDs are then copied, so that nothing later depends
    // on the list while comments arrive.
    ASSERT_EQ(tasks.size(), 2u);
    const quint64 first = tasks[0]->ID();
    const quint64 second = tasks[1]->ID();
    // Sent over Ann's connection, so that to Bob's client the comments are another member's and
    // count as unread.
    const auto comment = [&](quint64 task) {
        ann->sendCommand(kZDZeltoProtocol_CommentTask,
                         QVariantMap{{QStringLiteral("taskID"), task},
                                     {QStringLiteral("text"), QStringLiteral("Any news?")}});
    };
    comment(first);
    ASSERT_TRUE(waitUntil([&] { return badge->count() == 1; }));
    EXPECT_FALSE(badge->isHidden());
    // A second comment on the same task is still one task to read; another task makes two.
    comment(first);
    comment(second);
    ASSERT_TRUE(waitUntil([&] { return badge->count() == 2; }));
    EXPECT_FALSE(badge->isHidden());
}

TEST_F(ClientWindowTest, TheServerGoingAwayDisconnectsTheWindow)
{
    auto client = makeClient();
    ASSERT_TRUE(logIn(*client, kBobEmail, kBobPassword));
    stopServer();
    // The client notices the closed connection only when its event loop runs. Unlike a failed
    // login, losing an established session resets the window without an alert.
    ASSERT_TRUE(waitUntil([&] { return client->session().clientService() == nullptr; }));
    EXPECT_EQ(client->session().document(), nullptr);
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_EQ(client->window().ui().connectItem->text(), QStringLiteral("Connect"));
}

} // namespace
