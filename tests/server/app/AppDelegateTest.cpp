// The server window program with the offscreen platform: the launch sequence, start and stop,
// the port, the confirmations and the log.

#include "ZeltoServerAppDelegate.h"

#include "AlertPresenter.h"
#include "AutostartEntry.h"
#include "DocumentUploader.h"
#include "EventLoopWait.h"
#include "FileChooser.h"
#include "FreePort.h"
#include "PropertyListCoder.h"
#include "ReadableFieldFrames.h"
#include "ServerLog.h"
#include "ServerMainWindow.h"
#include "ServerProgram.h"
#include "ServerSettings.h"
#include "TestClient.h"
#include "TextContrastAudit.h"
#include "ui_ServerMainWindow.h"
#include "ui_ZDAutoUpdater.h"
#include "User.h"
#include "UserManager.h"
#include "WindowLogReceiver.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers at once instead of opening a dialog, which nobody could close during a test run.
// Questions and notices go into one list in the order they come, so asked.size() counts both. An
// import that asks and then fails leaves its question at index 0 and its error at index 1.
class RecordingAlerts : public AlertPresenter
{
public:
    bool confirm(const QString& title, const QString& text, const QString& defaultButton,
                 const QString& otherButton) override
    {
        asked.append({title, text, defaultButton, otherButton});
        return answer;
    }
    // Stores two strings where confirm() stores four, and drops the button text. A test that
    // compares a whole entry with a QStringList has to use the matching length.
    void inform(const QString& title, const QString& text, const QString&) override
    {
        asked.append({title, text});
    }

    // False stands for the second button, so a test that sets nothing declines whatever it is
    // asked. The value holds for all later questions until a test changes it.
    bool answer = false;
    QList<QStringList> asked;
};

// Replaces the file panels with paths set by the test. A path left empty plays the part of a
// cancelled panel, which is how the import test gets its cancelled round.
class ScriptedFiles : public FileChooser
{
public:
    QString chooseFileToSave(const QString& proposedName) override
    {
        proposed = proposedName;
        return saveAs;
    }
    QString chooseFileToOpen() override
    {
        // Counted because an empty result alone can't tell a panel that was cancelled from one
        // that was never opened.
        ++opened;
        return open;
    }

    QString saveAs, open, proposed;
    int opened = 0;
};

quint16 freePort()
{
    return portForALaterServer();
}

// Builds a delegate over a temporary folder but leaves the launch to each test, so that settings
// can still be changed before applicationDidFinishLaunching() runs. The environment holds plain
// pointers and lambdas that capture this fixture, so the delegate must not outlive the other
// members.
class AppDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = std::make_unique<ServerSettings>(dir.filePath(QStringLiteral("settings.ini")));
        accounts = std::make_unique<UserManager>(dir.filePath(QStringLiteral("users.xml")),
                                                 dir.filePath(QStringLiteral("none")),
                                                 PasswordHasher::Limits::minimum());
        // One stored account lets the reset and import tests tell kept accounts from erased ones
        // through isEmpty().
        User ann;
        ann.setName(QStringLiteral("Ann"));
        ann.setEmail(QStringLiteral("ann@example.com"));
        ann.setPassword(QStringLiteral("ann-pw"));
        ann.attributes().insert(kUserAttributesIsAdmin, true);
        accounts->addUser(ann.toDictionnaryWithPassword(true));
        // Set before the delegate is built, so that the window and the server work on a port
        // picked for this test and not on a default that may be taken on the machine.
        settings->setServerPort(freePort());
        // Launch at login writes into the autostart folder of this test only.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());

        environment.settings = settings.get();
        environment.uploader = &uploader;
        environment.alerts = &alerts;
        // The lambda reads settings.get() and accounts.get() when it is called, not here. A test
        // that replaces the accounts therefore gets a setup with the new ones.
        environment.serverSetup = [this] {
            DocumentServerSetup setup;
            setup.settings = settings.get();
            setup.accounts = accounts.get();
            setup.uploader = &uploader;
            setup.documentFilePath = dir.filePath(QStringLiteral("document.xml"));
            // Only clients on this machine can reach the test's server.
            setup.listenAddress = QHostAddress::LocalHost;
            return setup;
        };
        // A fixed address keeps the check of the address field independent of the machine's
        // network.
        environment.ipv4Text = [] {
            return QStringLiteral("10.0.0.7");
        };
        environment.openUrl = [this](const QUrl& url) {
            openedUrls.append(url);
        };
        environment.programPath = dir.filePath(QStringLiteral("bin/ZeltoServer"));
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        QFile program(environment.programPath);
        // Opening for writing creates the empty file, and the permissions can be set only once it
        // exists. The result is an existing, executable path for programPath.
        program.open(QIODevice::WriteOnly);
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        environment.accounts = accounts.get();
        environment.documentPath = dir.filePath(QStringLiteral("document.xml"));
        environment.usersPath = dir.filePath(QStringLiteral("users.xml"));
        environment.files = &files;
        // An update server nobody listens on: the check ends without a word.
        environment.updater.value = [this](const QString& key) {
            // The updater's values live in a map of the fixture, where a test can look for the
            // stored check date without reading a settings file.
            return updaterSettings.value(key);
        };
        environment.updater.setValue = [this](const QString& key, const QVariant& value) {
            updaterSettings.insert(key, value);
        };
        environment.updater.alerts = &alerts;
        environment.updater.name = QStringLiteral("ZeltoServer");
        environment.updater.runningVersion = QStringLiteral("5.1");
        environment.updater.baseUrl = QStringLiteral("https://127.0.0.1:%1/").arg(freePort());
        delegate = std::make_unique<ZeltoServerAppDelegate>(environment);
    }

    void TearDown() override
    {
        // The delegate goes while everything its environment points to is still alive and the
        // config folder variable is still set.
        delegate.reset();
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The reference belongs to the current delegate's window. Don't keep it across
    // delegate.reset(), as some tests build a second delegate.
    Ui::ServerMainWindow& ui() { return delegate->window().ui(); }

    // True only if the connection opens within three seconds and the server also answers a
    // request. A port that merely accepts connections does not pass.
    bool clientCanConnect(quint16 port)
    {
        TestClient client(port);
        return client.open(3000) && client.request(kZDProtocolSetupServerRequest).has_value();
    }

    // Declared first and so destroyed last: the folder is removed after the members that work with
    // files in it.
    QTemporaryDir dir;
    ZeltoServerAppDelegate::Environment environment;
    std::unique_ptr<ServerSettings> settings;
    std::unique_ptr<UserManager> accounts;
    DocumentUploader uploader{HostedStorageAccount{}};
    RecordingAlerts alerts;
    ScriptedFiles files;
    QVariantMap updaterSettings;
    QList<QUrl> openedUrls;
    std::unique_ptr<ZeltoServerAppDelegate> delegate;
};

TEST_F(AppDelegateTest, LaunchShowsAStoppedServer)
{
    delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(delegate->window().isVisible());
    EXPECT_EQ(ui().startButton->text(), QStringLiteral("Start Server"));
    EXPECT_FALSE(ui().adminMenu->menuAction()->isVisible());
    EXPECT_EQ(ui().ipAddressField->text(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(ui().portField->text().toInt(), settings->serverPort());
    // SetUp stores neither key itself, yet both have to be present once the launch is done.
    EXPECT_TRUE(settings->contains(QStringLiteral("smtpInfo")));
    EXPECT_TRUE(settings->contains(QStringLiteral("ftpInfo")));
    EXPECT_FALSE(delegate->documentServer());
    EXPECT_FALSE(clientCanConnect(quint16(settings->serverPort())));
    EXPECT_TRUE(alerts.asked.isEmpty());
}

TEST_F(AppDelegateTest, HelpItemsShowOnlyTheirConfiguredPages)
{
    delegate->applicationDidFinishLaunching();
    EXPECT_FALSE(ui().helpMenu->menuAction()->isVisible()) << "no help pages ship";

    const QUrl community(QStringLiteral("https://community.example.com/"));
    settings->setValue(QStringLiteral("helpCommunityURL"), community.toString());
    // The first launch has already hidden the menu. A new delegate over the same settings goes
    // through the launch again and meets the added address there.
    delegate.reset();
    delegate = std::make_unique<ZeltoServerAppDelegate>(environment);
    delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(ui().helpMenu->menuAction()->isVisible());
    // The comparison works both ways: a hidden community item fails, and so does any other item
    // that shows although no page is set for it.
    for (QAction* item : ui().helpMenu->actions())
        EXPECT_EQ(item->isVisible(), item == ui().communityAction)
            << item->objectName().toStdString();
    ui().communityAction->trigger();
    EXPECT_EQ(openedUrls, QList<QUrl>{community});
}

TEST_F(AppDelegateTest, AFileInPlaceOfTheDataFolderIsShownInAnAlert)
{
    const QString blocker = dir.filePath(QStringLiteral("data"));
    {
        // The inner scope closes the file, so the blocker is complete on disk before the accounts
        // are pointed at a path beneath it.
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }
    // The old delegate holds a pointer to the old accounts, so it has to go before they are
    // replaced.
    delegate.reset();
    accounts = std::make_unique<UserManager>(blocker + QStringLiteral("/users.xml"),
                                             blocker + QStringLiteral("/Zelto.storedata"),
                                             PasswordHasher::Limits::minimum());
    // This is a plain pointer copied in SetUp and would dangle after the replacement above. The
    // serverSetup lambda needs no such update.
    environment.accounts = accounts.get();
    delegate = std::make_unique<ZeltoServerAppDelegate>(environment);
    delegate->applicationDidFinishLaunching();
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(alerts.asked[0][1],
              QStringLiteral("Expected a folder to store application data, found a file (%1).")
                  .arg(blocker));
    EXPECT_TRUE(delegate->window().isVisible()) << "the window comes first, then the alert";
}

// What the port field does with what is typed into it, the server stopped or running.
TEST_F(AppDelegateTest, PortFieldStartsOnReturnAndRefusesWhatIsNoPort)
{
    delegate->applicationDidFinishLaunching();
    const int port = settings->serverPort();
    QLineEdit* field = ui().portField;

    // Return on the port as it stands starts a stopped server.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&delegate->window()));
    // Focus takes effect only in an active window, hence the wait before this. The cases below
    // that leave the field depend on a real loss of focus.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(delegate->documentServer());
    EXPECT_EQ(delegate->documentServer()->port(), port);

    // An edit can end in two ways, by Return or by the focus moving on to the log view, and a
    // refusal has to work for both.
    struct Case
    {
        const char* text;
        bool pressReturn;
    };
    // The edges matter here: 65536 is one more than the largest 16-bit port, 0 is no port to
    // connect to, and "12ab" would pass as 12 if only its leading digits were read.
    const Case refused[] = {
        {"abc", true},   {"abc", false}, {"", true},     {"0", true},
        {"65536", true}, {"-5", false},  {"12ab", true}, {"70000", false},
    };
    for (const Case& entry : refused) {
        SCOPED_TRACE(std::string(entry.text) + (entry.pressReturn ? " Return" : " left"));
        bool restarted = false;
        // Goes before restarted does, taking the connection along: the server that a later
        // stop destroys must not write to this iteration's flag.
        QObject watch;
        // A server stopped and started again on the same port would look unchanged to the port
        // checks below. Only the end of the old object gives the restart away.
        QObject::connect(delegate->documentServer(), &QObject::destroyed, &watch,
                         [&restarted] { restarted = true; });
        field->setFocus();
        field->selectAll();
        // Needed for the empty case: typing "" sends no key at all, so without the deletion the
        // field would still show the old port.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(entry.text));
        if (entry.pressReturn)
            QTest::keyClick(field, Qt::Key_Return);
        else
            ui().logView->setFocus();
        EXPECT_EQ(field->text(), QString::number(port)) << "the port in use again";
        EXPECT_EQ(settings->serverPort(), port);
        EXPECT_FALSE(restarted);
        ASSERT_TRUE(delegate->documentServer());
    }
    // Refused text is not taken by the start button either.
    delegate->stopServer();
    // setText() does not emit editingFinished, and click() does not move the focus. The refused
    // text is thus still in the field when the start runs, and the start itself has to deal with
    // it.
    field->setText(QStringLiteral("99999"));
    ui().startButton->click();
    ASSERT_TRUE(delegate->documentServer());
    EXPECT_EQ(delegate->documentServer()->port(), port);
    EXPECT_EQ(field->text(), QString::number(port));
    EXPECT_TRUE(clientCanConnect(quint16(port)));
}

// Typing a port and then clicking the button: the click decides, once. Leaving the field for the
// button must not start the server that the click then stops again.
TEST_F(AppDelegateTest, APortTypedAndThenTheButtonClickedStartsOnTheTypedPort)
{
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&delegate->window()));
    ASSERT_FALSE(delegate->documentServer());
    QLineEdit* field = ui().portField;
    const quint16 typed = freePort();
    field->setFocus();
    // With everything selected the typed digits replace the old port. Otherwise they would be
    // added to it.
    field->selectAll();
    QTest::keyClicks(field, QString::number(typed));
    // A simulated mouse press goes through Qt's focus handling, which startButton->click() would
    // skip. The field can thus lose the focus before the button reacts, and that is the order
    // under test.
    QTest::mouseClick(ui().startButton, Qt::LeftButton);
    ASSERT_TRUE(delegate->documentServer());
    EXPECT_EQ(delegate->documentServer()->port(), typed);
    EXPECT_EQ(settings->serverPort(), typed);
    EXPECT_EQ(ui().startButton->text(), QStringLiteral("Stop Server"));

    // And while running: the click stops the server, with the typed port kept for the next start.
    const quint16 next = freePort();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::number(next));
    QTest::mouseClick(ui().startButton, Qt::LeftButton);
    // If leaving the field restarted the server on the new port and the click then acted on that,
    // the end state could differ. What counts is one stop, with the new port already saved.
    EXPECT_FALSE(delegate->documentServer());
    EXPECT_EQ(settings->serverPort(), next);
}

TEST_F(AppDelegateTest, StartStopAndPortChangeReachARealClient)
{
    // Stored before the launch, since the launch is where the server gets started because of it.
    settings->setStartAfterLaunch(true);
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(delegate->documentServer());
    EXPECT_EQ(ui().startButton->text(), QStringLiteral("Stop Server"));
    EXPECT_TRUE(ui().adminMenu->menuAction()->isVisible());
    const quint16 first = quint16(settings->serverPort());
    EXPECT_TRUE(clientCanConnect(first));

    const quint16 second = freePort();
    ui().portField->setText(QString::number(second));
    // Text set by the program does not count as an edit, so the test emits the signal that a user
    // would cause by leaving the field.
    emit ui().portField->editingFinished();
    EXPECT_EQ(settings->serverPort(), second);
    ASSERT_TRUE(delegate->documentServer());
    // documentServer() is asked again after each change and not kept in a variable, because a port
    // change may replace the server object.
    EXPECT_EQ(delegate->documentServer()->port(), second);
    EXPECT_TRUE(clientCanConnect(second));

    ui().startButton->click();
    EXPECT_FALSE(delegate->documentServer());
    EXPECT_EQ(ui().startButton->text(), QStringLiteral("Start Server"));
    // A failed connection shows that the port itself was given up, not just that the delegate
    // dropped its pointer.
    EXPECT_FALSE(clientCanConnect(second));

    // A port change while stopped starts the server on the new port.
    const quint16 third = freePort();
    ui().portField->setText(QString::number(third));
    emit ui().portField->editingFinished();
    ASSERT_TRUE(delegate->documentServer());
    EXPECT_TRUE(clientCanConnect(third));
}

TEST_F(AppDelegateTest, ResetAsksFirst)
{
    // The argument launches with the server running, although nothing in the settings asks for
    // that. The last check of this test depends on it.
    delegate->applicationDidFinishLaunching(true);
    alerts.answer = false;
    ui().resetAction->trigger();
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(alerts.asked[0],
              (QStringList{"Server Reset",
                           "Are you sure to reset the server? the content and all settings "
                           "(users, parameters) will be erased.",
                           "OK", "Cancel"}));
    // Ann from SetUp is still there, so declining has erased nothing.
    EXPECT_FALSE(accounts->isEmpty());

    alerts.answer = true;
    ui().resetAction->trigger();
    EXPECT_TRUE(accounts->isEmpty());
    EXPECT_TRUE(delegate->documentServer()) << "a reset keeps the server running";
}

TEST_F(AppDelegateTest, CheckForUpdatesRunsTheDelegatesOwnUpdater)
{
    delegate->applicationDidFinishLaunching();
    // The updater does not exist until the first check is asked for. The second check further down
    // must then reuse that object.
    EXPECT_FALSE(delegate->autoUpdater());
    EXPECT_TRUE(ui().serverMenu->actions().contains(ui().checkForUpdateItem));
    ui().checkForUpdateItem->trigger();
    ZDAutoUpdater* updater = delegate->autoUpdater();
    ASSERT_TRUE(updater);
    // The check goes on after trigger() has returned, so its end has to be awaited in the event
    // loop.
    EXPECT_TRUE(updater->checkInProgress());
    EXPECT_TRUE(updaterSettings.contains(QStringLiteral("ZDAutoUpdater_LastCheckDate")));
    ASSERT_TRUE(waitUntil([&] { return !updater->checkInProgress(); }, 30000));
    // Triggered only after the first check has ended, so this is a new check and not a click
    // during a running one.
    ui().checkForUpdateItem->trigger();
    EXPECT_EQ(delegate->autoUpdater(), updater);
    ASSERT_TRUE(waitUntil([&] { return !updater->checkInProgress(); }, 30000));
    EXPECT_TRUE(alerts.asked.isEmpty());
}

TEST_F(AppDelegateTest, QuitAsksOnlyWhenConfirmationIsOn)
{
    delegate->applicationDidFinishLaunching();
    alerts.answer = false;
    // No test code has switched the confirmation on, so a question here also shows that it is on
    // by default.
    EXPECT_FALSE(delegate->quit());
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(
        alerts.asked[0],
        (QStringList{"Quit ZeltoServer?", "Do you really want to quit ZeltoServer?", "Yes", "No"}));
    settings->setEnableQuitConfirmation(false);
    // alerts.answer is still false. Quitting succeeds anyway because nobody is asked, and the
    // count below stays at one.
    EXPECT_TRUE(delegate->quit());
    EXPECT_EQ(alerts.asked.size(), 1);
}

TEST_F(AppDelegateTest, DebugLinesOnlyWithTheSetting)
{
    delegate->applicationDidFinishLaunching(true);
    const quint16 port = quint16(settings->serverPort());
    ASSERT_TRUE(clientCanConnect(port));
    // Log lines reach the window through the event loop. Without this pause the check that a line
    // is missing could pass simply because nothing had arrived yet.
    spinEventLoop(50);
    EXPECT_FALSE(ui().logView->toPlainText().contains(QStringLiteral("New client connection")));
    EXPECT_TRUE(ui().logView->toPlainText().contains(
        QStringLiteral(" : Server is listening on port %1...").arg(port)));

    // Changed while the server is running: the next connection must be logged without a restart.
    settings->setEnableDebugLog(true);
    ASSERT_TRUE(clientCanConnect(port));
    ASSERT_TRUE(waitUntil([&] {
        return ui().logView->toPlainText().contains(QStringLiteral("New client connection"));
    }));
}

TEST_F(AppDelegateTest, EachMessageIsOneLine)
{
    delegate->applicationDidFinishLaunching();
    ServerLog::printLog(QStringLiteral("User Ann has logged in\n"));
    ServerLog::printLog(QStringLiteral("Server is stopped\n"));
    ASSERT_TRUE(waitUntil(
        [&] { return ui().logView->toPlainText().contains(QStringLiteral("Server is stopped")); }));
    // Both messages end in a line break of their own. If it were kept, the view would hold empty
    // lines as well, and the split would give more than two parts.
    const QStringList lines = ui().logView->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << ui().logView->toPlainText().toStdString();
    // Only the end is compared, so whatever the log puts in front of " : " is left open.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" : User Ann has logged in")));
}

TEST_F(AppDelegateTest, FieldsAreNamedByTheirLabels)
{
    // No launch is needed here, as the labels and names are in place once the window has been
    // built.
    EXPECT_EQ(ui().ipAddressLabel->buddy(), ui().ipAddressField);
    EXPECT_EQ(ui().portLabel->buddy(), ui().portField);
    // The casts give the braced list a single element type. A range-based for can't deduce one
    // from pointers to three different widget classes.
    for (QWidget* field :
         {static_cast<QWidget*>(ui().ipAddressField), static_cast<QWidget*>(ui().portField),
          static_cast<QWidget*>(ui().logView)})
        EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
}

TEST_F(AppDelegateTest, QuitAsksOnceAndThenTheWindowCloses)
{
    delegate->applicationDidFinishLaunching();
    alerts.answer = true;
    ui().quitAction->trigger();
    EXPECT_EQ(alerts.asked.size(), 1);
    // Quitting closes the window, which then asks nothing more.
    EXPECT_TRUE(delegate->window().close());
    // The one question was answered when the quit action ran. A second entry would mean that
    // closing the window had asked again.
    EXPECT_EQ(alerts.asked.size(), 1);
}

TEST_F(AppDelegateTest, FailedExportAndAnImportWithoutAccountsSayWhy)
{
    {
        QFile document(dir.filePath(QStringLiteral("document.xml")));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        // The file breaks off inside a key and can't be parsed, so the export has nothing valid to
        // write. The alert has to name this file, and no output file may be left behind.
        document.write("<?xml version=\"1.0\"?><plist><dict><key>tasks");
    }
    delegate->applicationDidFinishLaunching();
    files.saveAs = dir.filePath(QStringLiteral("out.xml"));
    ui().exportAction->trigger();
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(alerts.asked[0][0], QStringLiteral("Export error"));
    EXPECT_TRUE(alerts.asked[0][1].contains(QStringLiteral("document.xml")));
    EXPECT_FALSE(QFile::exists(files.saveAs));

    files.open = dir.filePath(QStringLiteral("empty team.xml"));
    {
        QFile data(files.open);
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        // The version is the accepted one and the file parses, so the empty user list is what is
        // left for the import to refuse.
        data.write(PropertyListCoder::serializeToXMLData(
                       {{"version", "5.0"}, {"users", QVariantList()}, {"document", QVariantMap()}})
                       .value());
    }
    ui().importAction->trigger();
    // The server was never started, so no question about stopping it comes in between. The second
    // entry is the import error itself.
    ASSERT_EQ(alerts.asked.size(), 2);
    EXPECT_EQ(alerts.asked[1][0], QStringLiteral("Import error"));
    EXPECT_TRUE(alerts.asked[1][1].contains(QStringLiteral("empty team.xml")));
    // The refused import must leave the existing accounts alone. Ann is still there.
    EXPECT_FALSE(accounts->isEmpty());
}

TEST(ServerProgramTest, TheProgramsEnvironmentLeavesNothingUnset)
{
    QTemporaryDir dir;
    // Both variables are set before the environment is built, so that settings and data paths
    // resolved from them fall into the temporary folder and not into the user's own.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    RecordingAlerts alerts;
    ScriptedFiles files;
    const ZeltoServerAppDelegate::Environment environment =
        ServerProgram::environment(alerts, files);
    EXPECT_EQ(ServerProgram::unset(environment), QStringList());
    // Guards the check above: if unset() never reported anything, that one would pass for nothing.
    // A blank environment has to give all 12 entries.
    EXPECT_EQ(ServerProgram::unset(ZeltoServerAppDelegate::Environment()).size(), 12);
    {
        ZeltoServerAppDelegate delegate(environment);
        // This window is never shown, so isVisible() would be false in any case. isHidden() tells
        // whether the box itself was hidden.
        EXPECT_FALSE(delegate.window().ui().launchAtLoginBox->isHidden());
    }
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(AppDelegateTest, LogKeepsTheLatestLinesAndPlainText)
{
    delegate->applicationDidFinishLaunching();
    for (int n = 0; n < WindowLogReceiver::kMaximumLines + 50; ++n)
        ServerLog::printLog(QStringLiteral("line %1").arg(n));
    ServerLog::printLog(QStringLiteral("<b>Bob</b> has logged in"));
    spinEventLoop(100);
    QPlainTextEdit* view = ui().logView;
    EXPECT_LE(view->blockCount(), WindowLogReceiver::kMaximumLines);
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral(" : line 0\n")));
    // The tags must appear as typed. A view that read the message as rich text would show only a
    // bold name.
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("<b>Bob</b> has logged in")));
}

TEST_F(AppDelegateTest, ImportStopsARunningServerAndStartsItAgain)
{
    delegate->applicationDidFinishLaunching(true);
    // Exported while Ann exists. The last part of this test imports the same file to bring her
    // back.
    files.saveAs = dir.filePath(QStringLiteral("zeltoServer5_data.xml"));
    ui().exportAction->trigger();
    EXPECT_EQ(files.proposed, QStringLiteral("zeltoServer5_data.xml"));
    ASSERT_TRUE(QFile::exists(files.saveAs));

    // "Cancel" in the first alert: still running, no panel.
    alerts.answer = false;
    ui().importAction->trigger();
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(alerts.asked[0],
              (QStringList{"Import data",
                           "In order to import document data, the server has to be stopped. Do "
                           "you want to continue?",
                           "Continue", "Cancel"}));
    // The question comes before the panel, so declining it must not open one.
    EXPECT_EQ(files.opened, 0);
    EXPECT_TRUE(delegate->documentServer());

    // "Continue", then the panel cancelled: running again.
    alerts.answer = true;
    // files.open has not been set yet, so the panel returns an empty path. By then the server has
    // been stopped for the import and has to be started again.
    ui().importAction->trigger();
    EXPECT_EQ(files.opened, 1);
    EXPECT_TRUE(delegate->documentServer());

    // A file of another version: the error names it, nothing changes.
    const QString other = dir.filePath(QStringLiteral("old data.xml"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PropertyListCoder::serializeToXMLData({{"version", "4.0"}}).value());
    }
    files.open = other;
    alerts.asked.clear();
    ui().importAction->trigger();
    // Two entries, as the server is running: first the question about stopping, which is answered
    // with yes, then the error.
    ASSERT_EQ(alerts.asked.size(), 2);
    EXPECT_EQ(alerts.asked[1],
              (QStringList{"Import error", "The file old data.xml does not contains a valid "
                                           "version of ZeltoServer data."}));
    EXPECT_TRUE(delegate->documentServer());

    // Stopped: the import keeps it stopped, and the accounts are there at once.
    delegate->stopServer();
    // With all accounts gone, finding Ann at the end proves that the import loaded her. Otherwise
    // she might never have left.
    accounts->clearAllUsers();
    files.open = files.saveAs;
    alerts.asked.clear();
    ui().importAction->trigger();
    // With no server to stop there is nothing to ask, so a successful import raises no alert at
    // all.
    EXPECT_TRUE(alerts.asked.isEmpty());
    EXPECT_FALSE(delegate->documentServer());
    EXPECT_TRUE(accounts->userForEmail(QStringLiteral("ann@example.com")));
}

TEST_F(AppDelegateTest, LaunchAtLoginFollowsTheAutostartEntry)
{
    delegate->applicationDidFinishLaunching();
    QCheckBox* box = ui().launchAtLoginBox;
    EXPECT_FALSE(box->isChecked());

    // Turned on elsewhere (a session settings tool): the box follows.
    AutostartEntry elsewhere(QStringLiteral("ZeltoServer"), QStringLiteral("ZeltoServer"),
                             dir.filePath(QStringLiteral("bin/ZeltoServer")));
    // A second entry object with the same name and program path works on the same file in the
    // test's config folder. The box can learn of this change only from outside the window, hence
    // the wait.
    ASSERT_TRUE(elsewhere.setEnabled(true));
    ASSERT_TRUE(waitUntil([&] { return box->isChecked(); }));

    box->click();
    EXPECT_FALSE(box->isChecked());
    // Clearing the box removes the file altogether.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath()));
    box->click();
    EXPECT_TRUE(elsewhere.isEnabled());
}

// ZeltoServer's windows as it shows them, stopped and serving, with the about window, an
// alert and the update window: every text reads on what it is drawn on.
//
// | window        | states                              |
// |---------------|-------------------------------------|
// | server window | stopped; running, with log lines    |
// | about window  | as it opens                         |
// | an alert      | a message box as alerts show        |
// | update window | a download halfway                  |
TEST_F(AppDelegateTest, EveryWindowReads)
{
    // The look ZeltoServer's start-up gives its windows.
    QApplication::setStyle(new ReadableFieldFrames);
    delegate->applicationDidFinishLaunching();
    // Built by hand, because the fixture's alerts only record what they are given and never put a
    // window on the screen.
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Can't start the server"),
                      QStringLiteral("The port is taken by another program."),
                      QMessageBox::NoButton, &delegate->window());
    alert.setTextFormat(Qt::PlainText);
    alert.setDefaultButton(alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    // Only the form is used, without an updater behind it. The texts and the progress value are
    // filled in by hand so that the audit has something to read.
    QDialog update(&delegate->window());
    Ui::ZDAutoUpdater updateUi;
    updateUi.setupUi(&update);
    updateUi.downloadProgressIndicator->setRange(0, 100);
    updateUi.downloadProgressIndicator->setValue(40);
    updateUi.downloadInfoField->setText(QStringLiteral("3.1 MB of 7.8 MB, 1 minute left"));

    // Each entry brings a window into its state and returns it, or null if the state was not
    // reached. The entries share one delegate and run in order: "stopped" has to come before
    // "running", which starts the server for good.
    const struct
    {
        const char* name;
        std::function<QWidget*()> show;
    } states[] = {
        {"stopped",
         [&]() -> QWidget* {
             return &delegate->window();
         }},
        {"running",
         [&]() -> QWidget* {
             delegate->startServer();
             // The log view counts as covered only if it holds text, so the state is not ready
             // before a line has arrived.
             if (!waitUntil([&] { return !ui().logView->toPlainText().isEmpty(); }))
                 return nullptr;
             return &delegate->window();
         }},
        {"the about window",
         [&]() -> QWidget* {
             delegate->about();
             // Looked up by object name among the window's children. If about() has not created
             // it, the null result ends the test below.
             return delegate->window().findChild<QDialog*>(QStringLiteral("AboutWindow"));
         }},
        {"an alert",
         [&]() -> QWidget* {
             return &alert;
         }},
        {"the update window",
         [&]() -> QWidget* {
             return &update;
         }},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        QWidget* window = state.show();
        ASSERT_NE(window, nullptr);
        // show() returns at once, while exec() would block on the two dialogs.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Handles events still waiting after the window is exposed, such as layout and painting,
        // so that the audit sees the finished window.
        QApplication::processEvents();
        QStringList findings;
        // All findings of a state are gathered first, so one failure lists every text that can't
        // be read and not just the first.
        for (const TextContrastAudit::Finding& finding : TextContrastAudit::check(*window))
            findings.append(finding.toString());
        EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
    }
}

} // namespace
