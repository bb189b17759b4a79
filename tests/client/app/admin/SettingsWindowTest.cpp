/*
 * Tests the server settings window against a running server with an administrator logged in. SetUp
 * logs Ann in through a real ClientService and hands the window the accounts and mail settings
 * from the login reply. Tests then edit through the window and look at two sides: what the window
 * shows at once, and what the server holds a little later. The server side is read through new
 * logins or a second connected client, mostly by polling, because changes travel through the event
 * loop.
 */
#include "ClientService.h"
#include "DocumentUploader.h"
#include "EventLoopWait.h"
#include "MailSettingsFields.h"
#include "RecordingAccountSheet.h"
#include "RecordingServiceDelegate.h"
#include "ServerFixture.h"
#include "ServerSettingsWindowController.h"
#include "SheetWindow.h"
#include "StorageSettingsFields.h"
#include "ui_MailSettingsFields.h"
#include "ui_ServerSettingsWindowController.h"
#include "ui_StorageSettingsFields.h"
#include "UserInspectorViewController.h"
#include "UserSheetAccountEditor.h"

#include <QPushButton>
#include <QTest>

namespace {

// The fixture's server runs in the same test, so every client here connects over the loopback
// address.
const QString kHost = QStringLiteral("127.0.0.1");

// A logged-in client: its service, delegate and storage settings.
struct LoggedInClient
{
    // The delegate holds a pointer to the uploader, and the service is given both. Declared in
    // this order, the service is destroyed first and never outlives what it was given.
    DocumentUploader uploader{HostedStorageAccount{}};
    RecordingServiceDelegate delegate{&uploader};
    std::unique_ptr<ClientService> service;
};

} // namespace

class SettingsWindowTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // Accounts and document are stored before the server starts, and the login further down
        // relies on Ann being among them.
        addTeam();
        seedDocument(0);
        startServer();
        ann = logInClient(kAnnEmail, "ann-pw");
        // Stops SetUp when the login failed, before the lines below use the service and the login
        // reply.
        ASSERT_TRUE(ann->service->user());
        window = std::make_unique<ServerSettingsWindowController>(ann->uploader, sheet);
        // What the connection side gives the window at an administrator's login.
        QMap<QString, User> accounts;
        for (const QVariant& entry : ann->delegate.loginInfo.value("users").toList()) {
            const User user = User::initFromDictionnary(entry.toMap());
            // The administrator's own account is left out, as it is edited through a button of its
            // own. Of Ann and Bob only Bob remains, which is the one row the tests start from.
            if (!user.isAdmin())
                accounts.insert(user.email(), user);
        }
        window->setUserManagerList(accounts);
        window->setSmtpSettingsInfo(ann->delegate.loginInfo.value("smtpInfo").toMap());
        // Comes after the accounts and mail settings are set, so the window opens with its data in
        // place.
        window->showForService(*ann->service);
    }
    void TearDown() override
    {
        // The window works on Ann's uploader and service, so it has to be destroyed before them.
        window.reset();
        ann.reset();
        ServerFixture::TearDown();
    }

    std::unique_ptr<LoggedInClient> logInClient(const QString& email, const QString& password)
    {
        // Held by pointer so that the uploader and the delegate keep their addresses when the
        // client is returned; the service was given both.
        auto client = std::make_unique<LoggedInClient>();
        client->service = std::make_unique<ClientService>(kHost, server().port(), client->uploader);
        // Delegate, e-mail and password must be set before start(), or the connection would begin
        // without them.
        client->service->setDelegate(&client->delegate);
        client->service->setEmail(email);
        client->service->setPassword(password);
        client->service->start();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a timeout value(0) gives an empty string, so the next check fails without reading
        // past the end.
        EXPECT_TRUE(waitUntil([&] { return !client->delegate.events.isEmpty(); }));
        EXPECT_EQ(client->delegate.events.value(0), QStringLiteral("connected"));
        return client;
    }

    // What a second administrator login is told.
    std::optional<QVariantMap> adminLogin(const QString& email = kAnnEmail,
                                          const QString& password = QStringLiteral("ann-pw"))
    {
        // Every call opens a new connection, so the reply shows what the server holds now and not
        // what an earlier login was told.
        std::unique_ptr<TestClient> client = connectClient();
        return client->logIn(email, password);
    }
    static QStringList accountEmails(const std::optional<QVariantMap>& reply)
    {
        // A login without a reply gives an empty list.
        QStringList emails;
        if (reply)
            for (const QVariant& user : reply->value("users").toList())
                emails.append(user.toMap().value("email").toString());
        return emails;
    }
    // Waits until a second administrator login sees `condition` in the accounts.
    bool waitForAccounts(const std::function<bool(const QStringList&)>& condition)
    {
        // Each round is a complete new login. It ends with true as soon as the condition holds, or
        // with false when waitUntil() gives up.
        return waitUntil([&] { return condition(accountEmails(adminLogin())); });
    }
    bool canLogIn(const QString& email, const QString& password)
    {
        // Both a missing reply and a reply carrying an error count as a refused login.
        const std::optional<QVariantMap> reply = connectClient()->logIn(email, password);
        return reply && reply->value("error") == kZDProtocolNoError;
    }

    Ui::ServerSettingsWindowController& ui() { return window->ui(); }
    // The row in the table, or -1 when no account has this e-mail.
    int rowOf(const QString& email) const { return window->userManagerList().indexOf(email); }

    RecordingAccountSheet sheet;
    std::unique_ptr<LoggedInClient> ann;
    std::unique_ptr<ServerSettingsWindowController> window;
};

TEST_F(SettingsWindowTest, AddRenameAndDeleteReachTheServer)
{
    EXPECT_EQ(window->shownPane(), ui().userSettingsView);
    ASSERT_EQ(window->userManagerList().count(), 1);

    QTest::mouseClick(ui().userManagerAddButton, Qt::LeftButton);
    ASSERT_TRUE(sheet.request);
    EXPECT_TRUE(sheet.request->isNew);
    EXPECT_TRUE(sheet.request->showRights);
    // Taken already, or the administrator's own: refused; another case is another e-mail.
    EXPECT_FALSE(sheet.confirm(makeAccount("B", kBobEmail, "x")));
    // Ann is not in the list, so the check has to compare with the logged-in administrator as well
    // as with the rows.
    EXPECT_FALSE(sheet.confirm(makeAccount("A", kAnnEmail, "x")));
    EXPECT_TRUE(sheet.confirm(makeAccount("Carl", QStringLiteral("Carl@example.com"), "carl-pw")));
    // The table grows at once, while the server learns of the account later; hence the wait that
    // follows.
    EXPECT_EQ(ui().userManagerTableView->model()->rowCount(), 2);
    ASSERT_TRUE(waitForAccounts(
        [](const QStringList& emails) { return emails.contains("Carl@example.com"); }));
    EXPECT_TRUE(canLogIn("Carl@example.com", "carl-pw"));

    // Renaming Bob: the server finds him under his old e-mail and keeps his password.
    window->userEditRow(rowOf(kBobEmail));
    ASSERT_TRUE(sheet.request);
    EXPECT_FALSE(sheet.request->isNew);
    // An existing account opens with an empty password, and leaving it empty means no change. That
    // is why Bob can still log in with "bob-pw" after the rename.
    EXPECT_TRUE(sheet.request->user.password().isEmpty());
    User renamed = sheet.request->user;
    renamed.setEmail(QStringLiteral("robert@example.com"));
    ASSERT_TRUE(sheet.confirm(renamed));
    // The old e-mail must disappear as the new one appears; the count of 2 is Carl and the renamed
    // Bob.
    EXPECT_EQ(rowOf(kBobEmail), -1);
    EXPECT_GE(rowOf("robert@example.com"), 0);
    EXPECT_EQ(window->userManagerList().count(), 2);
    ASSERT_TRUE(waitForAccounts([](const QStringList& emails) {
        return emails.contains("robert@example.com") && !emails.contains(kBobEmail);
    }));
    EXPECT_TRUE(canLogIn("robert@example.com", "bob-pw"));

    EXPECT_FALSE(ui().userManagerDeleteButton->isEnabled());
    // The row is looked up by e-mail because adding and renaming accounts can change the order of
    // the rows.
    ui().userManagerTableView->selectRow(rowOf("Carl@example.com"));
    EXPECT_TRUE(ui().userManagerDeleteButton->isEnabled());
    QTest::mouseClick(ui().userManagerDeleteButton, Qt::LeftButton);
    EXPECT_EQ(rowOf("Carl@example.com"), -1);
    ASSERT_TRUE(waitForAccounts(
        [](const QStringList& emails) { return !emails.contains("Carl@example.com"); }));
    // Gone from the list is not enough: the deleted account must not be able to log in either.
    EXPECT_FALSE(canLogIn("Carl@example.com", "carl-pw"));
}

TEST_F(SettingsWindowTest, TheOwnAccountEditChangesTheLoggedInAccount)
{
    QTest::mouseClick(ui().editAdminButton, Qt::LeftButton);
    ASSERT_TRUE(sheet.request);
    EXPECT_FALSE(sheet.request->isNew);
    // An administrator's own account is edited without the rights, so they cannot be taken away
    // here.
    EXPECT_FALSE(sheet.request->showRights);
    EXPECT_EQ(sheet.request->user.email(), kAnnEmail);
    EXPECT_TRUE(sheet.request->user.password().isEmpty());
    User own = sheet.request->user;
    own.setName(QStringLiteral("Annie"));
    own.setEmail(QStringLiteral("annie@example.com"));
    ASSERT_TRUE(sheet.confirm(own));
    // The logged-in user changes as soon as the sheet is confirmed; there is no wait before these
    // checks.
    EXPECT_EQ(ann->service->user()->email(), QStringLiteral("annie@example.com"));
    EXPECT_EQ(ann->service->user()->name(), QStringLiteral("Annie"));
    // The edit carries only a name and an e-mail, and must not cost the account its administrator
    // right.
    EXPECT_TRUE(ann->service->user()->isAdmin());
    EXPECT_EQ(window->userManagerList().count(), 1);
    // The new e-mail goes with the old password, since the password was left empty in the edit.
    ASSERT_TRUE(waitUntil([&] { return canLogIn("annie@example.com", "ann-pw"); }));
}

TEST_F(SettingsWindowTest, StorageSettingsChangeOnlyWhenTheServerPushesThem)
{
    // A second connected client, there to show that the server passes new storage settings on to
    // others.
    std::unique_ptr<LoggedInClient> bob = logInClient(kBobEmail, "bob-pw");
    // Taken before any edit, to prove later that sending alone leaves Ann's uploader as it was.
    const QVariantMap before = ann->uploader.info();

    QTest::mouseClick(ui().toolbar->widgetForAction(ui().documentsToolbarItem), Qt::LeftButton);
    ASSERT_EQ(window->shownPane(), ui().documentSettingsView);
    Ui::StorageSettingsFields& storage = ui().storageFields->ui();
    // The box starts as the server's settings have it, and a click on a checked one would turn
    // documents off.
    if (!storage.useDocumentButton->isChecked())
        clickBox(storage.useDocumentButton);
    clickBox(storage.ownServerButton);
    EXPECT_TRUE(window->ftpSettingsChanged());
    storage.ftpServerAddressField->clear();
    QTest::keyClicks(storage.ftpServerAddressField, QStringLiteral("files.example.com"));
    storage.ftpServerPortField->clear();
    QTest::keyClicks(storage.ftpServerPortField, QStringLiteral("2222"));
    // Index 1 is SFTP, as the protocol that reaches Bob's uploader confirms below.
    storage.ftpServerProtocolButton->setCurrentIndex(1);
    QTest::mouseClick(ui().sendFTPButton, Qt::LeftButton);
    // Sending clears the changed mark without waiting for the server.
    EXPECT_FALSE(window->ftpSettingsChanged());
    const QVariantMap sent = ui().storageFields->form().toFtpInfo();
    // The form already holds the new values, but the uploader takes them only when the server
    // pushes them back, to the sender just as to everybody else.
    EXPECT_EQ(ann->uploader.info(), before);

    ASSERT_TRUE(waitUntil([&] { return bob->uploader.info() == sent; }));
    EXPECT_EQ(bob->uploader.server(), QStringLiteral("files.example.com"));
    EXPECT_EQ(bob->uploader.protocol(), QStringLiteral("sftp"));
    ASSERT_TRUE(waitUntil([&] { return ann->uploader.info() == sent; }));
}

TEST_F(SettingsWindowTest, MailSettingsGoToTheServer)
{
    window->showSMTPSettings();
    Ui::MailSettingsFields& mail = ui().mailFields->ui();
    // Assumes that mail is off to begin with: the click has to turn it on for the address, port
    // and password to count.
    clickBox(mail.useSMTPServer);
    EXPECT_TRUE(window->smtpSettingsChanged());
    mail.smtpServerAddressField->setText(QStringLiteral("mail.example.com"));
    mail.smtpServerPortField->setText(QStringLiteral("587"));
    mail.smtpServerPasswordField->setText(QStringLiteral("mail-pw"));
    EXPECT_EQ(mail.smtpServerPasswordField->echoMode(), QLineEdit::Password);
    QTest::mouseClick(ui().sendSMTPButton, Qt::LeftButton);
    const QVariantMap sent = ui().mailFields->form().toSmtpInfo();
    // Unlike the storage settings, the mail settings are taken over by the window as soon as they
    // are sent.
    EXPECT_EQ(window->smtpSettingsInfo(), sent);
    // Polls with new logins, as no second client is listening for a push here.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QVariantMap> reply = adminLogin();
        return reply && reply->value("smtpInfo").toMap().value("smtpServerAddress") ==
                            QVariant("mail.example.com");
    }));
}

TEST_F(SettingsWindowTest, PanesFillFromTheSettingsAndFollowTheirSwitches)
{
    struct Case
    {
        QVariantMap ftpInfo;
        bool matrix;
        bool fields;
        QString port;
    };
    // The three states of the two switches: documents off, the hosted server, and an own server.
    // The port is shown even while documents are off, as "21", but with the hosted server the
    // field stays empty although the settings say 22.
    const Case cases[] = {
        {{{"enableDocumentFiles", false}, {"useVUZOFtpServer", false}, {"ftpServerPort", 21}},
         false,
         false,
         "21"},
        {{{"enableDocumentFiles", true}, {"useVUZOFtpServer", true}, {"ftpServerPort", 22}},
         true,
         false,
         ""},
        {{{"enableDocumentFiles", true}, {"useVUZOFtpServer", false}, {"ftpServerPort", 21}},
         true,
         true,
         "21"},
    };
    Ui::StorageSettingsFields& storage = ui().storageFields->ui();
    for (const Case& c : cases) {
        // Opening the pane is what fills it from the uploader, so the new settings have to be in
        // place before showDocumentSettings().
        ann->uploader.setInfo(c.ftpInfo);
        window->showDocumentSettings();
        EXPECT_EQ(storage.ftpServerMatrix->isEnabled(), c.matrix);
        // The casts give all entries one type; a braced list of different widget classes could not
        // be looped over.
        for (QWidget* field : {static_cast<QWidget*>(storage.ftpServerAddressField),
                               static_cast<QWidget*>(storage.ftpServerPortField),
                               static_cast<QWidget*>(storage.ftpServerLoginField),
                               static_cast<QWidget*>(storage.ftpServerPasswordField),
                               static_cast<QWidget*>(storage.ftpServerRemoteDirectoryField),
                               static_cast<QWidget*>(storage.ftpServerProtocolButton)})
            EXPECT_EQ(field->isEnabled(), c.fields) << qPrintable(field->objectName());
        EXPECT_EQ(storage.ftpServerPortField->text(), c.port);
        // Filling the fields from code must not count as an edit by the user.
        EXPECT_FALSE(window->ftpSettingsChanged());
    }

    window->setSmtpSettingsInfo({{"useEmailService", false}, {"smtpServerPort", 25}});
    window->showSMTPSettings();
    Ui::MailSettingsFields& mail = ui().mailFields->ui();
    EXPECT_FALSE(mail.smtpServerAddressField->isEnabled());
    EXPECT_FALSE(mail.smtpServerUseTLSButton->isEnabled());
    // The sender field is the exception among the disabled ones: with mail off it stays enabled,
    // but it is read-only and empty.
    EXPECT_TRUE(mail.smtpServerFromField->isEnabled());
    EXPECT_TRUE(mail.smtpServerFromField->isReadOnly());
    EXPECT_TRUE(mail.smtpServerFromField->text().isEmpty());
}

TEST_F(SettingsWindowTest, EachPaneSetsTheWindowHeightBelowAFixedTop)
{
    // The upper edge is the fixed point: a pane of another height must move only the lower edge of
    // the window.
    const int top = window->geometry().top();
    window->showDocumentSettings();
    const int storageHeight = window->height();
    EXPECT_EQ(window->geometry().top(), top);
    window->showSMTPSettings();
    EXPECT_EQ(window->geometry().top(), top);
    // The two panes need different heights, otherwise the unchanged top would prove nothing.
    EXPECT_NE(window->height(), storageHeight);
    // Measured on the central widget, so the toolbar and the window's other parts do not count
    // towards the height of the pane.
    EXPECT_EQ(window->centralWidget()->height(), ui().smtpSettingsView->sizeHint().height());

    // Coming back to the window shows the accounts again.
    window->windowDidBecomeKey();
    // The mail pane was showing before, so both the pane and the checked toolbar item have to
    // change back.
    EXPECT_EQ(window->shownPane(), ui().userSettingsView);
    EXPECT_TRUE(ui().usersToolbarItem->isChecked());
}

TEST_F(SettingsWindowTest, TheOwnAccountThroughTheUserSheetKeepsThePassword)
{
    // Here the real user sheet takes the place of the recording one. Inspector, editor and window
    // are each built on the one before, and as locals they are destroyed in the opposite order.
    UserInspectorViewController inspector;
    UserSheetAccountEditor editor(&inspector);
    ServerSettingsWindowController own(ann->uploader, editor);
    own.showForService(*ann->service);
    QTest::mouseClick(own.ui().editAdminButton, Qt::LeftButton);
    // The sheet gets its container window only when it is opened, so the pointer is tested before
    // it is used.
    ASSERT_TRUE(inspector.containerWindow() && inspector.containerWindow()->isVisible());
    EXPECT_FALSE(inspector.showRights());
    // Fields are found by the object names in the form; renaming one there makes this lookup give
    // null.
    auto* password = inspector.findChild<QLineEdit*>(QStringLiteral("userPasswordField"));
    ASSERT_TRUE(password);
    EXPECT_TRUE(password->text().isEmpty());
    auto* name = inspector.findChild<QLineEdit*>(QStringLiteral("userNameField"));
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Annie"));
    // Confirmed with the password field left empty, which must keep the old password.
    QTest::mouseClick(inspector.findChild<QPushButton*>(QStringLiteral("okButton")),
                      Qt::LeftButton);
    EXPECT_EQ(ann->service->user()->name(), QStringLiteral("Annie"));
    // adminLogin() uses Ann's old password, so a reply with the new name proves both that the
    // change arrived and that the password survived it.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QVariantMap> reply = adminLogin();
        return reply && reply->value("user").toMap().value("name") == QVariant("Annie");
    }));
}
