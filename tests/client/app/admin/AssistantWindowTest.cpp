/*
 * Drives the setup assistant with clicks, typed keys and direct page calls. In the server tests an
 * AccountCreationService connects to the fixture's server and then either shows the assistant or
 * reports a refusal through the recording alerts. The full run walks the pages, uploads the
 * result, and logs in with separate clients to read back what the server stored. The remaining
 * tests show the window themselves and need no service. Alerts, account edits and requests for the
 * connect sheet are recorded in the fixture, so no dialog has to be answered.
 */
#include "AccessibleActions.h"
#include "AccountCreationService.h"
#include "DocumentUploader.h"
#include "EventLoopWait.h"
#include "LogCapture.h"
#include "MailSettingsFields.h"
#include "RecordingAccountSheet.h"
#include "ServerFixture.h"
#include "ServerSetupAssistantWindowController.h"
#include "SetupAlertPresenter.h"
#include "StorageSettingsFields.h"
#include "ui_MailSettingsFields.h"
#include "ui_ServerSetupAssistantWindowController.h"
#include "ui_StorageSettingsFields.h"
#include "WhiteSpinningProgressIndicator.h"

#include <QTest>

using namespace AssistantPages;

namespace {

// Keeps alerts in a list in place of a dialog, so a test can wait for one to arrive and compare
// its words.
class RecordingSetupAlerts : public SetupAlertPresenter
{
public:
    void showAlert(const QString& title, const QString& text) override
    {
        // One call adds one entry of two strings, title first, so shown.first() can be compared
        // with a two-element list.
        shown.append({title, text});
    }
    QList<QStringList> shown;
};

} // namespace

class AssistantWindowTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // The assistant is built on the fixture's uploader and sheet, and both callbacks are in
        // place before a test shows it. They capture the fixture, which outlives the assistant
        // because TearDown destroys the window first.
        assistant = std::make_unique<ServerSetupAssistantWindowController>(uploader, sheet);
        assistant->setAlert([this](const QString& text) { alerts.append(text); });
        assistant->setConnectSheetOpener([this] { ++connectSheetsOpened; });
    }
    void TearDown() override
    {
        // The service was built on *assistant, so it has to go before the window does. The base
        // fixture is taken down last.
        setupService.reset();
        assistant.reset();
        ServerFixture::TearDown();
    }

    Ui::ServerSetupAssistantWindowController& ui() { return assistant->ui(); }
    void clickNext() { QTest::mouseClick(ui().nextButton, Qt::LeftButton); }
    void startSetup()
    {
        // Needs startServer() first, since the port is read here. The outcome arrives later
        // through the event loop, so callers follow this with waitUntil().
        setupService = std::make_unique<AccountCreationService>(
            QStringLiteral("127.0.0.1"), server().port(), *assistant, setupAlerts);
        setupService->start();
    }

    // Declared ahead of the assistant that is built on them: members are destroyed in reverse
    // order, so the uploader and the sheet outlast it even without TearDown.
    DocumentUploader uploader{HostedStorageAccount{}};
    RecordingAccountSheet sheet;
    RecordingSetupAlerts setupAlerts;
    std::unique_ptr<ServerSetupAssistantWindowController> assistant;
    std::unique_ptr<AccountCreationService> setupService;
    QStringList alerts;
    int connectSheetsOpened = 0;
};

TEST_F(AssistantWindowTest, SetsUpAFreshServerThroughItsPages)
{
    // Starts before the server and the service, so that the password check near the end covers
    // everything logged during the setup.
    LogCapture log("zelto.client");
    startServer();
    startSetup();
    // Nothing in the test shows the window: it becomes visible once the service has found a server
    // that still needs its setup.
    ASSERT_TRUE(waitUntil([&] { return assistant->isVisible(); }));
    EXPECT_EQ(assistant->currentPage(), About);
    EXPECT_FALSE(ui().previousButton->isEnabled());
    EXPECT_TRUE(ui().nextButton->isEnabled());
    EXPECT_FALSE(ui().infoTextView->toPlainText().isEmpty());

    clickNext();
    ASSERT_EQ(assistant->currentPage(), Admin);
    EXPECT_TRUE(ui().previousButton->isEnabled());
    // Next stays off until the page is complete. Typing the name, e-mail and password is not
    // enough; only the matching confirmation turns it on.
    EXPECT_FALSE(ui().nextButton->isEnabled());
    QTest::keyClicks(ui().nameField, QStringLiteral("Zed"));
    QTest::keyClicks(ui().emailField, QStringLiteral("zed@example.com"));
    QTest::keyClicks(ui().passwordField, QStringLiteral("zed-pw"));
    EXPECT_FALSE(ui().nextButton->isEnabled());
    EXPECT_EQ(ui().passwordField->echoMode(), QLineEdit::Password);
    QTest::keyClicks(ui().confirmPasswordField, QStringLiteral("zed-pw"));
    EXPECT_TRUE(ui().nextButton->isEnabled());
    clickNext();
    ASSERT_EQ(assistant->currentPage(), Users);

    QTest::mouseClick(ui().userAddButton, Qt::LeftButton);
    ASSERT_TRUE(sheet.request);
    EXPECT_TRUE(sheet.request->isNew);
    EXPECT_TRUE(sheet.request->showRights);
    // Refused because the administrator entered on the page before already has this e-mail. The
    // request stays open, so the next confirm() answers the same one.
    EXPECT_FALSE(sheet.confirm(makeAccount("Zed again", "zed@example.com", "x")));
    EXPECT_TRUE(sheet.confirm(makeAccount("Yan", "yan@example.com", "yan-pw")));
    EXPECT_EQ(ui().userTableView->model()->rowCount(), 1);
    clickNext();
    ASSERT_EQ(assistant->currentPage(), AssistantPages::Setup);

    Ui::StorageSettingsFields& storage = ui().storageFields->ui();
    clickBox(storage.useDocumentButton);
    // The switches work in two stages: turning documents on enables the choice of server, and only
    // choosing an own server enables the address fields.
    EXPECT_TRUE(storage.ftpServerMatrix->isEnabled());
    EXPECT_FALSE(storage.ftpServerAddressField->isEnabled());
    clickBox(storage.ownServerButton);
    EXPECT_TRUE(storage.ftpServerAddressField->isEnabled());
    QTest::keyClicks(storage.ftpServerAddressField, QStringLiteral("files.example.com"));
    // The protocol is left alone, so the "ftp" expected in the server's reply below is what the
    // form holds by default.
    QTest::keyClicks(storage.ftpServerPortField, QStringLiteral("2121"));
    QTest::keyClicks(storage.ftpServerLoginField, QStringLiteral("team"));
    QTest::keyClicks(storage.ftpServerPasswordField, QStringLiteral("store-pw"));
    QTest::keyClicks(storage.ftpServerRemoteDirectoryField, QStringLiteral("Docs"));
    clickNext();
    ASSERT_EQ(assistant->currentPage(), Smtp);

    Ui::MailSettingsFields& mail = ui().mailFields->ui();
    EXPECT_FALSE(mail.smtpServerAddressField->isEnabled());
    clickBox(mail.useSMTPServer);
    EXPECT_TRUE(mail.smtpServerAddressField->isEnabled());
    QTest::keyClicks(mail.smtpServerAddressField, QStringLiteral("mail.example.com"));
    QTest::keyClicks(mail.smtpServerPortField, QStringLiteral("25"));
    QTest::keyClicks(mail.smtpServerFromField, QStringLiteral("tasks@example.com"));
    WhiteSpinningProgressIndicator* spinner = ui().connectProgressIndicator;
    // The name comes from the meta-object: a widget class without its own Q_OBJECT would report
    // the name of its base class here.
    EXPECT_STREQ(spinner->metaObject()->className(), "WhiteSpinningProgressIndicator");
    EXPECT_FALSE(spinner->isAnimating());
    clickNext();
    // The upload: the spinner turns until the server answers.
    EXPECT_EQ(assistant->currentPage(), Connect);
    EXPECT_TRUE(spinner->isAnimating());

    // Finish is reached only after the upload has been answered, so this polls instead of checking
    // at once.
    ASSERT_TRUE(waitUntil([&] { return assistant->currentPage() == Finish; }));
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_EQ(ui().finishViewField->text(), QStringLiteral("The setup of the server is complete"));
    EXPECT_FALSE(ui().previousButton->isEnabled());
    EXPECT_EQ(ui().nextButton->text(), QStringLiteral("Close"));
    // What a screen reader reads: the step, the result, and the button as it shows.
    EXPECT_EQ(AccessibleActions::readText(ui().stepTextField), ui().stepTextField->text());
    EXPECT_FALSE(ui().stepTextField->text().isEmpty());
    EXPECT_EQ(AccessibleActions::readText(ui().finishViewField),
              QStringLiteral("The setup of the server is complete"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ui().nextButton)->text(QAccessible::Name),
              QStringLiteral("Close"));
    // On the last page the same button closes the window, and that closing asks once for the
    // connect sheet.
    clickNext();
    EXPECT_FALSE(assistant->isVisible());
    EXPECT_EQ(connectSheetsOpened, 1);
    EXPECT_TRUE(alerts.isEmpty());
    // None of the three typed passwords, for the administrator, the account and the storage, may
    // appear in the captured log.
    for (const char* password : {"zed-pw", "yan-pw", "store-pw"})
        EXPECT_EQ(log.count(QString::fromLatin1(password)), 0) << password;

    // A fresh connection, so the values compared below come from the server and not from what the
    // assistant still holds.
    std::unique_ptr<TestClient> admin = connectClient();
    const std::optional<QVariantMap> reply = admin->logIn("zed@example.com", "zed-pw");
    ASSERT_TRUE(reply);
    const QVariantMap ftpInfo = reply->value("ftpInfo").toMap();
    EXPECT_EQ(ftpInfo.value("enableDocumentFiles"), QVariant(true));
    EXPECT_EQ(ftpInfo.value("useVUZOFtpServer"), QVariant(false));
    EXPECT_EQ(ftpInfo.value("ftpServerAddress"), QVariant("files.example.com"));
    EXPECT_EQ(ftpInfo.value("ftpServerPort").toInt(), 2121);
    EXPECT_EQ(ftpInfo.value("ftpServerProtocol"), QVariant("ftp"));
    const QVariantMap smtpInfo = reply->value("smtpInfo").toMap();
    EXPECT_EQ(smtpInfo.value("useEmailService"), QVariant(true));
    EXPECT_EQ(smtpInfo.value("smtpServerAddress"), QVariant("mail.example.com"));
    EXPECT_EQ(smtpInfo.value("smtpServerFrom"), QVariant("tasks@example.com"));
    QStringList emails;
    for (const QVariant& user : reply->value("users").toList())
        emails.append(user.toMap().value("email").toString());
    EXPECT_TRUE(emails.contains("yan@example.com")) << qPrintable(emails.join(' '));
    // The list above shows that the account exists; this login shows that its password arrived as
    // well.
    EXPECT_TRUE(logIn(QStringLiteral("yan@example.com"), "yan-pw"));
}

TEST_F(AssistantWindowTest, AConfiguredServerIsRefusedWithItsText)
{
    // Accounts that exist before the server starts are what makes it count as configured.
    addTeam();
    startServer();
    startSetup();
    ASSERT_TRUE(waitUntil([&] { return !setupAlerts.shown.isEmpty(); }));
    // Compared word for word, title and text, so a change to the wording has to be made here too.
    EXPECT_EQ(setupAlerts.shown.first(),
              (QStringList{"Can't create admin account",
                           "This server is already configured and ready to be used. Just login "
                           "with your admin account to change settings. An admin menu will "
                           "appears."}));
    EXPECT_FALSE(assistant->isVisible());
}

TEST_F(AssistantWindowTest, TheAdministratorPageRefusesToGoOnWithItsTexts)
{
    // Shown directly, with no service or server: checking the fields is the window's own work.
    assistant->show();
    clickNext();
    ASSERT_EQ(assistant->currentPage(), Admin);
    struct Case
    {
        const char* email;
        const char* password;
        const char* confirmation;
        const char* alert;
    };
    // The order of the checks shows in the second row. Its empty password also differs from the
    // confirmation "pw", yet the alert asks for the password, so that check comes before the
    // comparison. The third row has both, but "pw" is not "pq".
    const Case cases[] = {
        {"", "pw", "pw", "You must enter an email address"},
        {"a@example.com", "", "pw", "You must enter a password"},
        {"a@example.com", "pw", "pq", "You need to confirm your password."},
    };
    for (const Case& c : cases) {
        ui().nameField->setText(QStringLiteral("A"));
        ui().emailField->setText(c.email);
        ui().passwordField->setText(c.password);
        ui().confirmPasswordField->setText(c.confirmation);
        // Emptied for each case, so the comparison below also proves that exactly one alert came.
        alerts.clear();
        // Calls selectPage() directly because Next is disabled while the page is incomplete, and a
        // click on it would never reach these checks.
        EXPECT_FALSE(assistant->selectPage(Users));
        EXPECT_EQ(alerts, QStringList{c.alert});
        EXPECT_EQ(assistant->currentPage(), Admin);
    }
    // Back to the introduction is always allowed.
    QTest::mouseClick(ui().previousButton, Qt::LeftButton);
    EXPECT_EQ(assistant->currentPage(), About);
}

TEST_F(AssistantWindowTest, EditingAnAccountsEmailKeepsOneRowAndShowingStartsAnew)
{
    assistant->show();
    assistant->selectPage(Admin);
    ui().nameField->setText("Zed");
    ui().emailField->setText("zed@example.com");
    ui().passwordField->setText("pw");
    ui().confirmPasswordField->setText("pw");
    ASSERT_TRUE(assistant->selectPage(Users));
    EXPECT_FALSE(ui().userDeleteButton->isEnabled());
    assistant->addUser();
    ASSERT_TRUE(sheet.confirm(makeAccount("Yan", "yan@example.com", "yan-pw")));
    assistant->userEditRow(0);
    ASSERT_TRUE(sheet.request);
    EXPECT_FALSE(sheet.request->isNew);
    // Saving with the e-mail unchanged must pass the duplicate check, so the account being edited
    // may not count as its own duplicate.
    EXPECT_TRUE(sheet.confirm(makeAccount("Yan", "yan@example.com", "yan-pw")));
    assistant->userEditRow(0);
    // With a new e-mail the row has to be replaced: adding the account under the new address would
    // leave two entries.
    EXPECT_TRUE(sheet.confirm(makeAccount("Yan", "yannick@example.com", "yan-pw")));
    ASSERT_EQ(assistant->userList().count(), 1);
    EXPECT_EQ(assistant->userList().at(0).email(), QStringLiteral("yannick@example.com"));

    ui().userTableView->selectRow(0);
    EXPECT_TRUE(ui().userDeleteButton->isEnabled());
    // Delete acts on the selected row, and the button is enabled only while there is a selection.
    QTest::mouseClick(ui().userDeleteButton, Qt::LeftButton);
    EXPECT_EQ(assistant->userList().count(), 0);

    assistant->addUser();
    ASSERT_TRUE(sheet.confirm(makeAccount("Xu", "xu@example.com", "xu-pw")));
    // The window is already visible at this point; calling show() again still returns to the first
    // page and empties the account list.
    assistant->show();
    EXPECT_EQ(assistant->currentPage(), About);
    EXPECT_EQ(assistant->userList().count(), 0);
    // The other pages keep what they hold.
    EXPECT_EQ(ui().emailField->text(), QStringLiteral("zed@example.com"));
}

TEST_F(AssistantWindowTest, AnErrorShowsInRed)
{
    assistant->show();
    assistant->finishWithError(QStringLiteral("Your account may not do this."));
    EXPECT_EQ(assistant->currentPage(), Finish);
    EXPECT_EQ(ui().finishViewField->text(), QStringLiteral("Your account may not do this."));
    // Red, light enough for the dark page (the contrast test measures it there).
    const QColor shown = ui().finishViewField->palette().color(QPalette::WindowText);
    // Hue is a circle of 360 degrees with red at 0, so both ends are accepted: 5 and 350 pass, 40
    // does not. Grey has hue -1 and would pass as well, but the next check rules it out: for 200,
    // 200, 200 it asks for 200 > 280.
    EXPECT_TRUE(shown.hue() < 15 || shown.hue() > 345) << shown.name().toStdString();
    EXPECT_GT(shown.red(), std::max(shown.green(), shown.blue()) + 80);
    EXPECT_FALSE(ui().previousButton->isEnabled());
}
