// The window's Korvel items, quick search and status-bar menu against a real server.

#include "ClientMainWindow.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "ClientWindowFixture.h"
#include "ConnectionController.h"
#include "EventLoopWait.h"
#include "KorvelPackage.h"
#include "KorvelPackageController.h"
#include "ProtocolConstants.h"
#include "QuickSearchController.h"
#include "QuickSearchPanel.h"
#include "SidebarArea.h"
#include "StatusMenuController.h"
#include "TaskRowList.h"
#include "ui_ClientMainWindow.h"
#include "ui_QuickSearchPanel.h"
#include "WhiteSpinningProgressIndicator.h"
#include "ZeltoDocument.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the window's package import and export, its quick search and its tray item, with a client
// logged in to a running server where needed. SetUp prepares accounts and three tasks, numbers the
// later counts rest on. The import and export tests build their own controller with functions in
// place of the dialogs, so paths and choices come from the test. An import goes through the server
// and shows in the document only after its answer, whereas search and tray changes take effect at
// once.
const QString kAnnPassword = QStringLiteral("ann-pw");
const QString kBobPassword = QStringLiteral("bob-pw");

class KorvelWindowTest : public ClientWindowFixture
{
protected:
    void SetUp() override
    {
        ClientWindowFixture::SetUp();
        addAccountWithRights(QStringLiteral("Ann"), kAnnEmail, kAnnPassword, true);
        // Bob may neither add tasks nor see the other members.
        addAccountWithRights(QStringLiteral("Bob"), kBobEmail, kBobPassword, false,
                             {kUserRightsCanAddTask, kUserRightsCanSeeOtherMember});
        for (const char* name : {"Dana", "Eve", "Finn"})
            addAccount(QString::fromLatin1(name),
                       QString::fromLatin1(name).toLower() + "@example.com", "pw");
        // Three tasks: the search expects to find 3, and the import, which adds copies of the
        // exported ones, expects 3 + 3 = 6.
        seedDocument(3, false, kAnnEmail);
        startServer();
    }

    // Selects the sidebar row of the seeded category "Work".
    static ZeltoCategory* selectWork(ZeltoClientAppDelegate& client)
    {
        const auto& categories = client.session().document()->categories();
        for (size_t n = 0; n < categories.size(); ++n) {
            if (categories[n]->title() == QStringLiteral("Work")) {
                // Row 0 is a header, so category n stands in row n + 1. The uncategorized category
                // is first, at index 0 and row 1, which puts "Work" at index 1 in row 2.
                client.sidebar().selectRow(int(n) + 1);
                // Returns what the sidebar reports and not categories[n], so a caller's check also
                // proves that the selection took effect.
                return client.sidebar().sourceViewSelectedCategory();
            }
        }
        // Null when no such category exists; callers assert on the result and stop there.
        return nullptr;
    }
};

TEST_F(KorvelWindowTest, ImportIsOfferedOnlyWithTheAddTaskRight)
{
    auto client = makeClient();
    KorvelPackageController& korvel = client->korvelPackages();
    // The actions do not follow the session or the selection by themselves in this test:
    // validate() recomputes their state, so it comes before each group of checks.
    korvel.validate();
    EXPECT_FALSE(korvel.importAction().isEnabled());
    EXPECT_FALSE(korvel.exportAction().isEnabled());
    EXPECT_FALSE(korvel.importAction().objectName().isEmpty());

    ASSERT_TRUE(logIn(*client, kBobEmail, kBobPassword));
    korvel.validate();
    EXPECT_FALSE(korvel.importAction().isEnabled());
    // Nothing is sent when the item is triggered anyway.
    korvel.importFromZelto();
    EXPECT_TRUE(alerts.shown.isEmpty());

    client->connection().showConnectSheet();
    ASSERT_TRUE(logIn(*client, kAnnEmail, kAnnPassword));
    client->sidebar().selectRow(0); // a header: no category
    korvel.validate();
    // Import needs the right to add tasks but no selection, as the target is chosen in the dialog.
    // Export needs a selected category, so it stays disabled on the header.
    EXPECT_TRUE(korvel.importAction().isEnabled());
    EXPECT_FALSE(korvel.exportAction().isEnabled());
    ASSERT_TRUE(selectWork(*client));
    korvel.validate();
    EXPECT_TRUE(korvel.exportAction().isEnabled());
}

TEST_F(KorvelWindowTest, ExportThenImportAddsTheTasksThroughTheServer)
{
    auto client = makeClient();
    ASSERT_TRUE(logIn(*client, kAnnEmail, kAnnPassword));
    ASSERT_TRUE(selectWork(*client));
    QTemporaryDir dir;
    QString proposed;
    QMenu menu;
    KorvelPackageController::Dialogs dialogs;
    dialogs.exportFolder = [&](const QString& name) {
        // The proposed name is kept for the check below. The path returned has no extension, yet
        // the package is expected at "Work.kvl", so the export must append it.
        proposed = name;
        return dir.filePath(QStringLiteral("Work"));
    };
    // Into the uncategorized category, the first of the document.
    dialogs.importChoice = [&](const QList<KorvelPackageController::Dialogs::CategoryChoice>& all) {
        EXPECT_EQ(all.size(), 2);
        // Names the package the export has just written, which is why the export has to run first.
        return KorvelPackageController::Dialogs::ImportChoice{dir.filePath("Work.kvl"),
                                                              all.first().identifier};
    };
    KorvelPackageController korvel(*client, menu, dialogs);
    korvel.exportToZelto();
    EXPECT_EQ(proposed, QStringLiteral("Work.kvl"));
    ASSERT_TRUE(QFile::exists(dir.filePath("Work.kvl/project.xml")));
    ASSERT_TRUE(QFile::exists(dir.filePath("Work.kvl/metadata.xml")));

    // Returns before the tasks exist: they are added when the server's command comes back, so the
    // indicator is already running on the next line.
    korvel.importFromZelto();
    // Busy until the server's AddTasks is applied.
    EXPECT_TRUE(client->window().networkIndicator().isAnimating());
    ASSERT_TRUE(waitUntil(
        [&] { return client->session().document()->uncategorizedTasks()->tasks().size() == 3; }));
    // No further wait: the indicator has to stop in the same step that puts the tasks into the
    // document.
    EXPECT_FALSE(client->window().networkIndicator().isAnimating());
    EXPECT_EQ(client->session().document()->tasks().size(), 6u);
    EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.titles().join(", ").toStdString();
}

TEST_F(KorvelWindowTest, ANonPackageShowsTheAlertAndSendsNothing)
{
    auto client = makeClient();
    ASSERT_TRUE(logIn(*client, kAnnEmail, kAnnPassword));
    // An existing but empty folder: the path can be opened, but it holds none of the files that
    // make up a package.
    QTemporaryDir dir;
    QMenu menu;
    KorvelPackageController::Dialogs dialogs;
    dialogs.importChoice = [&](const QList<KorvelPackageController::Dialogs::CategoryChoice>& all) {
        return KorvelPackageController::Dialogs::ImportChoice{dir.path(), all.first().identifier};
    };
    KorvelPackageController korvel(*client, menu, dialogs);
    korvel.importFromZelto();
    // Checked right after the call, because the package is read and rejected in the client before
    // any request is made.
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0],
              QStringList({"Unable to load file", "Check that this is a valid Korvel document"}));
    // Nothing went to the server: the network indicator never started.
    EXPECT_FALSE(client->window().networkIndicator().isAnimating());
}

TEST_F(KorvelWindowTest, TypingListsTheTasksFoundAndClearingHidesThePanel)
{
    auto client = makeClient();
    client->window().show();
    ASSERT_TRUE(logIn(*client, kAnnEmail, kAnnPassword));
    QuickSearchController& search = client->quickSearch();
    QLineEdit& field = client->window().searchField();
    // Capitals here and small letters further down both find tasks, so the search ignores case.
    QTest::keyClicks(&field, QStringLiteral("TAS"));
    EXPECT_EQ(search.searchString(), QStringLiteral("TAS"));
    EXPECT_EQ(search.searchResult().size(), 3);
    QuickSearchPanel& panel = search.searchResultPanel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.searchResultList().rowCount(), 3);
    // The panel's field takes over the text typed so far, so that typing can continue there
    // without starting again.
    EXPECT_EQ(panel.ui().panelSearchField->text(), QStringLiteral("TAS"));

    // Typing goes on in the panel's own field.
    QTest::keyClicks(panel.ui().panelSearchField, QStringLiteral("K 0"));
    // The two fields mirror each other: "TAS" plus "K 0" typed in the panel gives "TASK 0" in the
    // window's field too.
    EXPECT_EQ(field.text(), QStringLiteral("TASK 0"));
    EXPECT_TRUE(search.searchResult().isEmpty());
    // The panel hides when nothing is found, even though the field still has text; it does not
    // stay open with an empty list.
    EXPECT_FALSE(panel.isVisible());

    field.clear();
    // The same panel must come back after it was hidden by a search without results.
    QTest::keyClicks(&field, QStringLiteral("task"));
    EXPECT_TRUE(panel.isVisible());
    field.clear();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(KorvelWindowTest, TheStatusItemFollowsItsSetting)
{
    auto client = makeClient();
    StatusMenuController& status = client->statusMenu();
    clientSettings->setValue(QStringLiteral("activateQuickMenu"), true);
    // Brings the tray item in line with the stored setting, which is why the value is written
    // first.
    status.switchStatusMenuState();
    QSystemTrayIcon* item = status.statusItem();
    ASSERT_NE(item, nullptr);
    status.switchStatusMenuState();
    // Despite its name the call does not toggle: with the setting still on, a second call keeps
    // the existing item and creates no other.
    EXPECT_EQ(status.statusItem(), item);
    EXPECT_EQ(item->contextMenu(), &status.statusMenu());

    // Unchecking the action works in both directions at once: it removes the item and stores
    // false. The pointer kept in item is not used after this.
    status.settingAction().setChecked(false);
    EXPECT_EQ(status.statusItem(), nullptr);
    EXPECT_FALSE(clientSettings->boolValue(QStringLiteral("activateQuickMenu")));
    status.settingAction().setChecked(true);
    EXPECT_NE(status.statusItem(), nullptr);
}

} // namespace
