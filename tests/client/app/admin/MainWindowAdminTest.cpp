/*
 * Checks how the main window's program opens and closes the administration windows. Each test
 * starts a server, builds the client with placeholder panes and a recording account sheet, and
 * then uses the connect sheet's setup button or the administrator's menu. The windows belong to
 * the client, so the tests look them up among the application's top-level widgets.
 */
#include "ClientMainWindow.h"
#include "ClientWindowFixture.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "EventLoopWait.h"
#include "PlaceholderPanes.h"
#include "RecordingAccountSheet.h"
#include "ServerSettingsWindowController.h"
#include "ServerSetupAssistantWindowController.h"
#include "ui_ClientMainWindow.h"
#include "ui_ConnectSheet.h"
#include "ui_ServerSetupAssistantWindowController.h"

#include <QApplication>
#include <QTest>

// The administration windows as ZeltoClient's main window opens them, composed as in the program.
class MainWindowAdminTest : public ClientWindowFixture
{
protected:
    // The client gets a pointer to the fixture's sheet. Tests keep the client in a local variable,
    // so it is gone before the sheet is.
    std::unique_ptr<ZeltoClientAppDelegate> makeAdminClient()
    {
        // The program's administration windows; the other panes placeholders.
        return makeClient({.sidebar = PlaceholderPanes::sidebar,
                           .taskList = PlaceholderPanes::taskList,
                           .calendar = PlaceholderPanes::calendar,
                           .commands = PlaceholderPanes::commands,
                           .accountSheet = &sheet});
    }

    // Matches by object name and counts only visible windows, so a window that exists but is
    // hidden gives null. A visible match of another class gives null too, through qobject_cast.
    template <typename Window> static Window* shown(const char* objectName)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
                return qobject_cast<Window*>(widget);
        return nullptr;
    }

    RecordingAccountSheet sheet;
};

TEST_F(MainWindowAdminTest, TheSetupButtonOpensTheAssistantAndClosingItTheConnectSheet)
{
    startServer();
    std::unique_ptr<ZeltoClientAppDelegate> client = makeAdminClient();
    client->connection().showConnectSheet();
    Ui::ConnectSheet& sheetUi = client->connection().connectSheet().ui();
    // Cleared first, since typed keys would otherwise be added to whatever address the field
    // already holds.
    sheetUi.serverAdressField->clear();
    QTest::keyClicks(sheetUi.serverAdressField, QStringLiteral("127.0.0.1"));
    sheetUi.serverPortField->clear();
    QTest::keyClicks(sheetUi.serverPortField, QString::number(server().port()));
    QTest::mouseClick(sheetUi.setupServerConnectButton, Qt::LeftButton);

    ServerSetupAssistantWindowController* assistant = nullptr;
    // The assistant opens only after the server has answered, so the lookup is repeated; the
    // lambda leaves the window it found in assistant.
    ASSERT_TRUE(waitUntil([&] {
        assistant = shown<ServerSetupAssistantWindowController>("serverSetupAssistant");
        return assistant != nullptr;
    }));
    // Jumps to the last page, where Next closes the window, without filling in the pages before
    // it.
    assistant->finishWithSuccess();
    // Closed by hand so that its being visible at the end can only come from closing the
    // assistant.
    client->connection().connectSheet().close();
    QTest::mouseClick(assistant->ui().nextButton, Qt::LeftButton);
    EXPECT_FALSE(assistant->isVisible());
    EXPECT_TRUE(client->connection().connectSheet().isVisible());
}

TEST_F(MainWindowAdminTest, TheAdministratorsMenuOpensTheSettingsWithTheAccounts)
{
    addTeam();
    seedDocument(0);
    startServer();
    std::unique_ptr<ZeltoClientAppDelegate> client = makeAdminClient();
    ASSERT_TRUE(logIn(*client, kAnnEmail, "ann-pw"));
    client->window().ui().serverSettingsAction->trigger();
    auto* settings = shown<ServerSettingsWindowController>("serverSettingsWindow");
    ASSERT_TRUE(settings);
    // Ann is the administrator who logged in, and her own account is not listed, which leaves Bob
    // alone.
    ASSERT_EQ(settings->userManagerList().count(), 1);
    EXPECT_EQ(settings->userManagerList().at(0).email(), kBobEmail);

    // A disconnect closes it.
    client->connection().showConnectSheet();
    EXPECT_FALSE(settings->isVisible());
}
