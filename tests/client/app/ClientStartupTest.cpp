// ZeltoClient's launch and window, offscreen: the first launch against later ones, the
// defaults, connecting at launch, the panes' widths, the list/calendar switch, and what
// assistive tools and the keyboard need.

#include "ClientWindowFixture.h"

#include "AccessibleActions.h"
#include "AdminPasswordWindow.h"
#include "BonjourServerList.h"
#include "ClientMainWindow.h"
#include "ClientSession.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "EventLoopWait.h"
#include "RememberedPassword.h"
#include "StatusMenuController.h"
#include "ui_ClientMainWindow.h"
#include "ui_ConnectSheet.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <set>

namespace {

// Launches clients against a seeded server and checks the windows, settings and keychain they
// leave behind. Tests that depend on stored state write it before makeClient and
// applicationDidFinishLaunching, since the launch acts on what it finds. The fixture holds the
// settings and the keychain, so a second client made in the same test stands for a later launch.
// Logins and keychain calls finish in the event loop, so their results are waited for before they
// are checked. The last test uses no fixture and runs the built program as a separate process.
const QString kAnnPassword = QStringLiteral("ann-pw");

class ClientStartupTest : public ClientWindowFixture
{
protected:
    void SetUp() override
    {
        ClientWindowFixture::SetUp();
        addTeam();
        seedDocument(1);
        startServer();
    }

    // Stores what an earlier login would have left: address, port and e-mail, but no password. The
    // port is read from the running server, so this works only once SetUp has started it, and it
    // must come before the client is launched.
    void storeServer()
    {
        clientSettings->setValue(QStringLiteral("serverIPAddress"), QStringLiteral("127.0.0.1"));
        clientSettings->setValue(QStringLiteral("serverIPPort"), QString::number(server().port()));
        clientSettings->setValue(QStringLiteral("userEmail"), kAnnEmail);
    }
};

TEST_F(ClientStartupTest, FirstLaunchShowsNoSheetAndLaterLaunchesDo)
{
    // A stored 0 tells a missing key from a zero value: defaults filled in by testing the number
    // would overwrite it, and the check after the launch would fail.
    clientSettings->setValue(QStringLiteral("mediumTaskCount"), 0);
    {
        // This client is destroyed at the end of the block, so the second launch has only the
        // stored settings to go by.
        auto client = makeClient();
        client->applicationDidFinishLaunching();
        EXPECT_TRUE(client->window().isVisible());
        EXPECT_FALSE(client->connection().connectSheet().isVisible());
        EXPECT_EQ(client->session().clientService(), nullptr);
        EXPECT_EQ(client->statusMenu().statusItem(), nullptr)
            << "the quick menu's default is not there yet when the item is decided";
    }
    EXPECT_TRUE(clientSettings->boolValue(QStringLiteral("noFirstLaunch")));
    EXPECT_EQ(clientSettings->value(QStringLiteral("mediumTaskCount")).toInt(), 0)
        << "only an absent key gets its default";
    // This key and those below were absent before the launch, so what is read now are the defaults
    // it wrote.
    EXPECT_EQ(clientSettings->value(QStringLiteral("highTaskCount")).toInt(), 20);
    EXPECT_TRUE(clientSettings->boolValue(QStringLiteral("confirmTaskDeletion")));
    EXPECT_TRUE(clientSettings->boolValue(QStringLiteral("activateQuickMenu")));
    // Black is only the fallback for a missing or unreadable colour, so a default that was not
    // stored fails the comparison.
    EXPECT_EQ(clientSettings->colorValue(QStringLiteral("mediumTaskCountColor"), Qt::black),
              QColor(0xff, 0x95, 0x00));
    EXPECT_EQ(clientSettings->colorValue(QStringLiteral("highTaskCountColor"), Qt::black),
              QColor(0xff, 0x3b, 0x30));

    // The first launch has now stored noFirstLaunch and the quick menu's default, so the sheet and
    // the status item both appear. The sheet only waits for the user: there is still no
    // connection.
    auto later = makeClient();
    later->applicationDidFinishLaunching();
    EXPECT_NE(later->statusMenu().statusItem(), nullptr);
    EXPECT_TRUE(later->connection().connectSheet().isVisible());
    EXPECT_EQ(later->session().clientService(), nullptr);
}

// No help pages ship: an item shows only once a deployment configures its page.
TEST_F(ClientStartupTest, HelpItemsShowOnlyTheirConfiguredPages)
{
    {
        auto client = makeClient();
        client->applicationDidFinishLaunching();
        Ui::ClientMainWindow& ui = client->window().ui();
        for (QAction* item : ui.helpMenu->actions())
            EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
        EXPECT_FALSE(ui.helpMenu->menuAction()->isVisible()) << "an empty menu is not shown";
    }
    const QUrl faq(QStringLiteral("https://help.example.com/faq"));
    clientSettings->setValue(QStringLiteral("helpFAQURL"), faq.toString());
    // Blanks alone count as not configured, so this item has to stay hidden although its key is
    // present.
    clientSettings->setValue(QStringLiteral("helpDocumentationURL"), QStringLiteral("  "));
    auto client = makeClient();
    client->applicationDidFinishLaunching();
    Ui::ClientMainWindow& ui = client->window().ui();
    EXPECT_TRUE(ui.helpMenu->menuAction()->isVisible());
    // Collects the names of all visible items, so the comparison fails for an extra item as well
    // as for a missing one.
    QStringList shown;
    for (QAction* item : ui.helpMenu->actions())
        if (item->isVisible())
            shown.append(item->objectName());
    EXPECT_EQ(shown, QStringList{QStringLiteral("faqAction")});
    ui.faqAction->trigger();
    EXPECT_EQ(openedUrls, QList<QUrl>{faq});
}

// Nothing is typed or clicked: the server and e-mail come from the settings and the password from
// the keychain, so all of them must be stored before the launch.
TEST_F(ClientStartupTest, ConnectAtLaunchLogsInWithTheRememberedPassword)
{
    storeServer();
    clientSettings->setValue(QStringLiteral("connectAtLaunch"), true);
    keychain.entries.insert(RememberedPassword::kName, kAnnPassword);
    auto client = makeClient();
    client->applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return client->session().document() != nullptr; }));
    EXPECT_FALSE(client->connection().connectSheet().isVisible());
    // The sheet's field holds the remembered password even though the sheet was not opened.
    EXPECT_EQ(client->connection().connectSheet().password(), kAnnPassword);
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(ClientStartupTest, TheSheetsFieldsAreKeptAsTyped)
{
    auto client = makeClient();
    typeLogin(*client, kAnnEmail, kAnnPassword);
    ASSERT_TRUE(waitUntil([&] { return client->session().document() != nullptr; }));
    EXPECT_EQ(clientSettings->stringValue(QStringLiteral("serverIPAddress")),
              QStringLiteral("127.0.0.1"));
    EXPECT_EQ(clientSettings->stringValue(QStringLiteral("serverIPPort")),
              QString::number(server().port()));
    EXPECT_EQ(clientSettings->stringValue(QStringLiteral("userEmail")), kAnnEmail);
    // The document can arrive before the keychain has finished its write, so the entry is read
    // only once the password has settled.
    ASSERT_TRUE(waitUntil([&] { return client->rememberedPassword().isSettled(); }));
    EXPECT_EQ(keychain.entries.value(RememberedPassword::kName), kAnnPassword);
    EXPECT_EQ(keychain.writes, 1) << "once, at Connect";

    // The password is nowhere in the settings file.
    QFile file(clientSettings->filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searching the raw bytes finds the password under any key, not just under an expected one.
    EXPECT_FALSE(file.readAll().contains(kAnnPassword.toUtf8()));
}

// A keyring that is locked or new opens its own prompt at the first write, and the prompt takes
// the keyboard. The keychain is written only when Connect is pressed, so every key typed into
// the password field stays there; an unchanged password is not written again.
TEST_F(ClientStartupTest, ThePasswordIsStoredWhenConnectIsPressedNotWhileTyping)
{
    storeServer();
    // Without this the launch would count as the first and leave the sheet closed.
    clientSettings->setValue(QStringLiteral("noFirstLaunch"), true);
    keychain.entries.insert(RememberedPassword::kName, QStringLiteral("old-pw"));
    auto client = makeClient();
    client->applicationDidFinishLaunching();
    ConnectSheet& sheet = client->connection().connectSheet();
    ASSERT_TRUE(sheet.isVisible());
    // The stored password has to be in the field before typing starts; arriving later it could
    // replace keys already typed.
    ASSERT_TRUE(waitUntil([&] { return sheet.password() == QStringLiteral("old-pw"); }));

    // The prompt a first write would open: a window of its own with the keyboard focus.
    QLineEdit prompt;
    prompt.setObjectName(QStringLiteral("keyringPrompt"));
    // The prompt is the connection's context object, so the connection ends when the prompt is
    // destroyed and the lambda cannot touch it afterwards.
    QObject::connect(&keychain, &PasswordKeychain::writeFinished, &prompt, [&] {
        prompt.show();
        prompt.activateWindow();
        prompt.setFocus();
    });
    QLineEdit* field = sheet.ui().passwordField;
    field->setFocus();
    // With the old password selected, the first key replaces it instead of adding to it.
    field->selectAll();
    // Each key goes to whatever has the focus then, as a keyboard's would.
    for (QChar key : kAnnPassword) {
        // Asked anew for each key, because a prompt that opened in between would have taken the
        // focus. With no focus at all, the key goes to the field.
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : field;
        QTest::keyClicks(focused, QString(key));
        // Gives a write set off by this key the chance to finish and open the prompt before the
        // next key. Without it every key could land in the field even if typing did write.
        QCoreApplication::processEvents();
    }
    // Leaves time for a delayed write to show before the counts below are read.
    spinEventLoop(50);
    EXPECT_EQ(field->text().toStdString(), kAnnPassword.toStdString())
        << "every key reached the password field";
    EXPECT_EQ(prompt.text().toStdString(), "");
    EXPECT_EQ(keychain.writes, 0);
    EXPECT_EQ(keychain.entries.value(RememberedPassword::kName), QStringLiteral("old-pw"));

    QTest::mouseClick(sheet.ui().connectButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return client->session().document() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return client->rememberedPassword().isSettled(); }));
    // The stored password differed from the typed one, so pressing Connect causes exactly one
    // write.
    EXPECT_EQ(keychain.writes, 1);
    EXPECT_EQ(keychain.entries.value(RememberedPassword::kName), kAnnPassword);

    // Disconnect and connect again with the password as it stands: nothing more to store.
    client->connection().showConnectSheet();
    // The first call, made while connected, ends the session; this one brings the sheet back, with
    // the password still in its field.
    client->connection().showConnectSheet();
    QTest::mouseClick(sheet.ui().connectButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return client->session().document() != nullptr; }));
    // A needless second write would come through the event loop, so it gets time to happen before
    // the count is checked.
    spinEventLoop(50);
    EXPECT_EQ(keychain.writes, 1);
}

TEST_F(ClientStartupTest, WithoutAKeychainTheLoginWorksAndSaysSoOnce)
{
    keychain.available = false;
    auto client = makeClient();
    client->applicationDidFinishLaunching();
    // Waits until the attempt to read the password is over, so that reading and storing have both
    // met the missing keychain by the time the alerts are counted.
    ASSERT_TRUE(waitUntil([&] { return client->rememberedPassword().isLoaded(); }));
    typeLogin(*client, kAnnEmail, kAnnPassword);
    ASSERT_TRUE(waitUntil([&] { return client->session().document() != nullptr; }));
    // Time for a second alert to turn up. The list is compared as a whole, so a repeated notice
    // fails the test too.
    spinEventLoop(100);
    EXPECT_EQ(alerts.titles(), QStringList{QStringLiteral("No keychain")});
    EXPECT_TRUE(keychain.entries.isEmpty());
    // With nowhere to keep it, the password must not end up in the settings file instead.
    QFile file(clientSettings->filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(kAnnPassword.toUtf8()));
}

TEST_F(ClientStartupTest, ConnectSheetButtonsFollowTheFields)
{
    auto client = makeClient();
    client->connection().showConnectSheet();
    Ui::ConnectSheet& ui = client->connection().connectSheet().ui();
    QTest::keyClicks(ui.serverAdressField, QStringLiteral("10.0.0.2"));
    QTest::keyClicks(ui.serverPortField, QStringLiteral("6000"));
    // Address and port together are enough for the server setup button but not for Connect.
    EXPECT_TRUE(ui.setupServerConnectButton->isEnabled());
    // isHidden reads the button's own state, whereas isVisible would also depend on whether the
    // windows around it are shown.
    EXPECT_TRUE(ui.selectServerButton->isHidden());
    EXPECT_FALSE(ui.connectButton->isEnabled());
    // Four Backspaces empty the port field of its four digits. Without a port the two server
    // buttons change places: selecting is offered again and setup is disabled.
    QTest::keyClick(ui.serverPortField, Qt::Key_Backspace);
    QTest::keyClick(ui.serverPortField, Qt::Key_Backspace);
    QTest::keyClick(ui.serverPortField, Qt::Key_Backspace);
    QTest::keyClick(ui.serverPortField, Qt::Key_Backspace);
    EXPECT_FALSE(ui.selectServerButton->isHidden());
    EXPECT_FALSE(ui.setupServerConnectButton->isEnabled());
}

TEST_F(ClientStartupTest, OnlyTheTaskPaneFollowsTheWindowsWidth)
{
    auto client = makeClient();
    client->applicationDidFinishLaunching();
    ClientMainWindow& window = client->window();
    Ui::ClientMainWindow& ui = window.ui();
    window.resize(1100, 700);
    // Lets the layout take up the new size; widths read before that could still be the old ones.
    QApplication::processEvents();
    const int sidebar = ui.sourceListSplitSubView->width();
    const int inspector = ui.inspectorContainerView->width();
    const int tasks = ui.taskSplitSubView->width();
    window.resize(1400, 700);
    QApplication::processEvents();
    EXPECT_EQ(ui.sourceListSplitSubView->width(), sidebar);
    EXPECT_EQ(ui.inspectorContainerView->width(), inspector);
    EXPECT_EQ(inspector, 460);
    // The window grows from 1100 to 1400, and all 300 go to the task pane.
    EXPECT_EQ(ui.taskSplitSubView->width(), tasks + 300);

    // Dividers: the sidebar between 185 and 345, the inspector's does not move.
    const int rest = ui.mainSplitView->width() - 50;
    // 50 and rest add up to the splitter's width, so nothing but the pane's lower limit can turn
    // the 50 into 185.
    ui.mainSplitView->setSizes({50, rest});
    QApplication::processEvents();
    EXPECT_EQ(ui.sourceListSplitSubView->width(), 185);
    // 600 is more than the sidebar may take, so it stops at its upper limit of 345.
    ui.mainSplitView->setSizes({600, rest});
    QApplication::processEvents();
    EXPECT_EQ(ui.sourceListSplitSubView->width(), 345);
    // Asks for a very different division, but the inspector's width is fixed at 460.
    ui.secondSplitView->setSizes({200, 1000});
    QApplication::processEvents();
    EXPECT_EQ(ui.inspectorContainerView->width(), 460);
}

TEST_F(ClientStartupTest, TheSwitchShowsTheCalendarsWeekOrTheList)
{
    auto client = makeClient();
    client->applicationDidFinishLaunching();
    QTest::mouseClick(&client->window().calendarSegment(), Qt::LeftButton);
    EXPECT_TRUE(client->isCalendarShown());
    EXPECT_TRUE(client->window().ui().showCalendarAction->isChecked());
    // Goes back by the action after coming by the segment, so the checks show that each control
    // follows the other.
    client->window().ui().showListAction->trigger();
    EXPECT_FALSE(client->isCalendarShown());
    EXPECT_TRUE(client->window().listSegment().isChecked());
    EXPECT_TRUE(client->taskSelectionIndexSet().isEmpty());
}

// The switch's segments through an assistive tool's Toggle do what a click does.
TEST_F(ClientStartupTest, TheSwitchsAccessibleToggleShowsTheCalendarOrTheList)
{
    auto client = makeClient();
    client->applicationDidFinishLaunching();
    ASSERT_TRUE(AccessibleActions::toggle(&client->window().calendarSegment()));
    EXPECT_TRUE(client->isCalendarShown());
    EXPECT_TRUE(client->window().calendarSegment().isChecked());
    EXPECT_TRUE(client->window().ui().showCalendarAction->isChecked());
    ASSERT_TRUE(AccessibleActions::toggle(&client->window().listSegment()));
    EXPECT_FALSE(client->isCalendarShown());
    EXPECT_TRUE(client->window().ui().showListAction->isChecked());
}

TEST_F(ClientStartupTest, ClosingTheWindowQuits)
{
    auto client = makeClient();
    client->applicationDidFinishLaunching();
    // Queued so that the window closes once exec() is running; a quit asked for before the loop
    // starts would not end it.
    QTimer::singleShot(0, &client->window(), [&] { client->window().close(); });
    // Bounded: a window that does not quit ends the loop with another code.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    // After ten seconds the loop ends with 99 instead of 0, so the test fails rather than hangs.
    stuck.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

// Every control can be found and named by assistive tools, every field is labelled, every
// window has a title, and menus can be reached from the keyboard.
TEST_F(ClientStartupTest, EveryControlHasANameAndEveryFieldALabel)
{
    auto client = makeClient();
    client->applicationDidFinishLaunching();
    ConnectionController& connection = client->connection();
    const QList<QWidget*> windows{&client->window(), &connection.connectSheet(),
                                  &connection.adminPasswordWindow(),
                                  &connection.bonjourServerList()};
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_FALSE(window->windowTitle().isEmpty());
        // Made anew for each window: two windows may use the same name, but one window may not use
        // it twice.
        std::set<QString> names;
        QList<QWidget*> widgets;
        // findChildren also goes down into dialogs that are children of the window. Comparing
        // window() leaves those out, so their controls are judged under their own window and not
        // mixed in with this one's names.
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->window() == window)
                widgets.append(widget);
        // The toolbar's own widgets are held by their items.
        if (window == &client->window()) {
            for (QAction* action : client->window().ui().mainToolBar->actions()) {
                // A widget may already be in the list from the search above; adding it again would
                // report its own name as a duplicate.
                QWidget* item = client->window().ui().mainToolBar->widgetForAction(action);
                if (item && !widgets.contains(item))
                    widgets.append(item);
            }
        }
        for (QWidget* widget : widgets) {
            // inherits also accepts subclasses, so lists, tables and trees all count as controls.
            const bool control = qobject_cast<QAbstractButton*>(widget) ||
                                 qobject_cast<QLineEdit*>(widget) ||
                                 widget->inherits("QAbstractItemView");
            // Names beginning with qt_ or _q_ belong to helper widgets that Qt makes itself, which
            // the program does not name.
            if (!control || widget->objectName().startsWith(QLatin1String("qt_")) ||
                widget->objectName().startsWith(QLatin1String("_q_")))
                continue;
            // A toolbar button is named by its action.
            const auto* button = qobject_cast<QToolButton*>(widget);
            const QAction* action = button ? button->defaultAction() : nullptr;
            // The widget's own name comes first. A toolbar button without one takes the name of
            // its default action, and further down its text in place of an accessible name.
            const QString name = !widget->objectName().isEmpty() ? widget->objectName()
                                 : action                        ? action->objectName()
                                                                 : QString();
            // Tested again because the name may now be the action's and not the widget's, which
            // was tested above.
            if (name.startsWith(QLatin1String("_q_")))
                continue;
            EXPECT_FALSE(name.isEmpty()) << widget->metaObject()->className();
            const QString accessible = !widget->accessibleName().isEmpty()
                                           ? widget->accessibleName()
                                       : action ? action->text()
                                                : QString();
            EXPECT_FALSE(accessible.isEmpty()) << name.toStdString();
            // A nameless control has already failed above; putting its empty name into the set
            // would report the next one as a duplicate as well.
            if (!name.isEmpty()) {
                EXPECT_TRUE(names.insert(name).second) << "twice: " << name.toStdString();
            }
        }
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // A text that ends in a colon is taken as the caption of a field and needs a buddy,
            // which ties the two together for assistive tools. Other labels are plain text and
            // pass.
            if (label->text().endsWith(u':')) {
                EXPECT_NE(label->buddy(), nullptr) << label->objectName().toStdString();
            }
        }
    }
    for (QAction* action : client->window().findChildren<QAction*>()) {
        // Separators have no text, and unnamed or _q_ actions are passed over as not being the
        // program's own commands.
        if (action->isSeparator() || action->objectName().isEmpty() ||
            action->objectName().startsWith(QLatin1String("_q_")))
            continue;
        EXPECT_FALSE(action->text().isEmpty()) << action->objectName().toStdString();
    }
    // The ampersand marks the letter that opens the menu together with Alt.
    for (QAction* entry : client->window().menuBar()->actions())
        EXPECT_TRUE(entry->text().contains(u'&')) << entry->text().toStdString();
    Ui::ClientMainWindow& ui = client->window().ui();
    for (QAction* action : {ui.connectMenuItem, ui.specialMenuAddTask, ui.editTaskMenuItem,
                            ui.quitAction, ui.printAction})
        EXPECT_FALSE(action->shortcut().isEmpty()) << action->objectName().toStdString();
}

// Copies the program alone into an empty directory and starts it there, so nothing that belongs to
// an installation lies beside it.
TEST(ClientLaunchCheckTest, ProgramStartedElsewhereSaysSoAndEndsWithStatusZero)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("ZeltoClient"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELTO_CLIENT_PROGRAM), copy));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The process starts without needing a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Sends configuration and data into the temporary directory. The user's own files stay
    // untouched, and the last check can tell whether the program got as far as writing any.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    program.setProcessEnvironment(environment);
    program.start(copy);
    ASSERT_TRUE(program.waitForFinished(30000));
    // Checked apart from the code, because after a crash the exit code means nothing.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains("ZeltoClient is not installed"));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("config"))).exists()) << "nothing else ran";
}

} // namespace
