/*
 * Runs the first-time setup of a server from the client's side, with a fake assistant and recorded
 * alerts in place of windows. On a server without accounts the service shows the assistant, waits
 * until the test reports its upload step, sends the assistant's setup data and tells it how that
 * ended. If the server is already configured or can't be reached, the user gets one alert and the
 * assistant is never shown. The answers arrive through the event loop, so the tests wait on the
 * recorded lists before they check them.
 */
#include "AccountCreationService.h"

#include "ClientService.h"
#include "EventLoopWait.h"
#include "MessageListener.h"
#include "RecordingServiceDelegate.h"
#include "ServerFixture.h"
#include "ServerSetupAssistant.h"
#include "SetupAlertPresenter.h"

namespace {

const QString kHost = QStringLiteral("127.0.0.1");

// Stands in for the assistant window: shows nothing and reaches its upload step on demand.
class FakeAssistant : public ServerSetupAssistant
{
public:
    void setDelegate(ServerSetupAssistantDelegate* delegate) override { m_delegate = delegate; }
    void show() override { events.append(QStringLiteral("show")); }
    // These are the values the first test looks for afterwards: the account logs in as an
    // administrator, and the mail address must turn up in the server's settings.
    QVariantMap setupInformations() const override
    {
        return {
            {QStringLiteral("userList"),
             QVariantList{accountInfo("Zed", QStringLiteral("zed@example.com"), "zed-pw", true)}},
            {QStringLiteral("ftpInfo"), QVariantMap{{"enableDocumentFiles", false}}},
            {QStringLiteral("smtpInfo"), QVariantMap{{"smtpServerAddress", "mail.test"}}}};
    }
    void finishWithSuccess() override { events.append(QStringLiteral("success")); }
    void finishWithError(const QString& error) override
    {
        events.append(QStringLiteral("error:") + error);
    }

    // Plays the user's part. Without a delegate the test fails here instead of calling through a
    // null pointer.
    void reachUploadStep()
    {
        ASSERT_TRUE(m_delegate);
        m_delegate->assistantIsReady(*this);
    }

    // What the service asked for, in order: "show", "success", or "error:" followed by the text.
    QStringList events;

private:
    ServerSetupAssistantDelegate* m_delegate = nullptr;
};

class RecordingAlerts : public SetupAlertPresenter
{
public:
    void showAlert(const QString& title, const QString& informativeText) override
    {
        alerts.append({title, informativeText});
    }
    QList<QPair<QString, QString>> alerts;
};

} // namespace

class AccountCreationServiceTest : public ServerFixture
{
protected:
    // The service gets both by reference. They belong to the fixture, so they outlive the service
    // that a test creates as a local variable.
    FakeAssistant m_assistant;
    RecordingAlerts m_alerts;
};

TEST_F(AccountCreationServiceTest, FreshServerIsSetUpAndTheAdministratorLogsIn)
{
    // No account is added before the start, in contrast to the next test; that makes this server
    // count as fresh.
    startServer();
    AccountCreationService service(kHost, server().port(), m_assistant, m_alerts);
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !m_assistant.events.isEmpty(); }));
    EXPECT_EQ(m_assistant.events, QStringList{QStringLiteral("show")});

    m_assistant.reachUploadStep();
    // Two events in all, the earlier "show" and the outcome.
    ASSERT_TRUE(waitUntil([&] { return m_assistant.events.size() == 2; }));
    EXPECT_EQ(m_assistant.events.last(), QStringLiteral("success"));
    EXPECT_TRUE(m_alerts.alerts.isEmpty());
    EXPECT_EQ(settings().smtpInfo().value(QStringLiteral("smtpServerAddress")),
              QStringLiteral("mail.test"));

    // The proof that the setup took effect is an ordinary login with the new account, over a
    // connection of its own and with an uploader without storage settings.
    DocumentUploader uploader{HostedStorageAccount{}};
    ClientService admin(kHost, server().port(), uploader);
    RecordingServiceDelegate delegate;
    admin.setDelegate(&delegate);
    admin.setEmail(QStringLiteral("zed@example.com"));
    admin.setPassword(QStringLiteral("zed-pw"));
    admin.start();
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    EXPECT_EQ(delegate.events, QStringList{QStringLiteral("connected")});
    ASSERT_TRUE(admin.user());
    EXPECT_TRUE(admin.user()->isAdmin());
}

TEST_F(AccountCreationServiceTest, RefusalsBecomeAlerts)
{
    struct Case
    {
        const char* label;
        bool serverRunning;
        QString title;
        QString textStart;
    };
    const QList<Case> cases = {
        {"configured server", true, QStringLiteral("Can't create admin account"),
         QStringLiteral("This server is already configured and ready to be used.")},
        {"no server", false, QStringLiteral("Communication error"),
         QStringLiteral("An error occured: ")},
    };
    // Having accounts is what makes the server a configured one.
    addTeam();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        quint16 port = 0;
        MessageListener placeholder;
        if (c.serverRunning) {
            startServer();
            port = server().port();
        } else {
            // The case before this one left the server running.
            stopServer();
            // A port nobody listens on once the placeholder lets it go.
            ASSERT_TRUE(placeholder.open(0, QHostAddress::LocalHost));
            // Port 0 lets the system pick a free port, so the number is known only after opening
            // and has to be read before closing.
            port = placeholder.port();
            placeholder.close();
        }
        FakeAssistant assistant;
        RecordingAlerts alerts;
        AccountCreationService service(kHost, port, assistant, alerts);
        service.start();
        ASSERT_TRUE(waitUntil([&] { return !alerts.alerts.isEmpty(); }));
        // Gives a second alert or a late call to the assistant time to arrive; the checks below
        // would otherwise pass too early.
        spinEventLoop(100);
        ASSERT_EQ(alerts.alerts.size(), 1);
        EXPECT_EQ(alerts.alerts.first().first, c.title);
        EXPECT_TRUE(alerts.alerts.first().second.startsWith(c.textStart))
            << alerts.alerts.first().second.toStdString();
        EXPECT_TRUE(assistant.events.isEmpty());
    }
}
