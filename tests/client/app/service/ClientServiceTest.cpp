/*
 * Drives the client's connection to the server through login, account and settings requests, reset
 * and stop, mostly against a running server and in some tests against a peer that refuses, stays
 * silent or answers slowly. A recording delegate turns each callback into a short text such as
 * "connected", "failed:" with a reason, or "closed", and the tests compare these lists, so the
 * order and number of callbacks are checked too. Nothing arrives until the event loop runs: tests
 * start the service, wait for a condition, and then often spin a little longer to catch callbacks
 * that should not come.
 */
#include "ClientService.h"

#include "EventLoopWait.h"
#include "LogCapture.h"
#include "MessageConnection.h"
#include "OtherVersionPeer.h"
#include "PropertyListCoder.h"
#include "RecordingServiceDelegate.h"
#include "RefusingPort.h"
#include "ServerFixture.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTimeZone>

#include <memory>

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
// Long enough for a stray callback to show up; the checks never depend on it being short.
constexpr int kQuietMs = 150;

const QString kWrongLogin = QStringLiteral("failed:") + kZDProtocolWrongLoginError;
const QString kConnected = QStringLiteral("connected");
const QString kClosed = QStringLiteral("closed");

// The text the recording delegate keeps for a received command, for use with waitForEvent.
QString commandEvent(const QString& name)
{
    return QStringLiteral("command:") + name;
}

} // namespace

class ClientServiceTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then accounts and document, and the server last, so that
        // it starts with all of them in place.
        ServerFixture::SetUp();
        addTeam();
        // Commands count only from members of the document.
        seedDocument(0);
        startServer();
    }

    // Returns the service ready but not started, so a test can still connect signals or set
    // limits. Port 0 stands for the fixture's own server. Declare the delegate before the service:
    // locals are destroyed in reverse, and the service has been given its address.
    std::unique_ptr<ClientService> makeService(RecordingServiceDelegate& delegate,
                                               const QString& email, const QString& password,
                                               quint16 port = 0)
    {
        auto service =
            std::make_unique<ClientService>(kHost, port ? port : server().port(), m_clientUploader);
        service->setDelegate(&delegate);
        service->setEmail(email);
        service->setPassword(password);
        return service;
    }

    // Logs in and waits for the answer.
    std::unique_ptr<ClientService> loggedIn(RecordingServiceDelegate& delegate,
                                            const QString& email, const QString& password)
    {
        std::unique_ptr<ClientService> service = makeService(delegate, email, password);
        service->start();
        EXPECT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
        EXPECT_EQ(delegate.events, QStringList{kConnected});
        // Forgets the "connected" entry, so a test that waits for the list to become non-empty
        // waits for something that happened after the login.
        delegate.events.clear();
        return service;
    }

    // Asks only whether the event is among those recorded; tests that care about the order or
    // about extra events compare the whole list.
    static bool waitForEvent(const RecordingServiceDelegate& delegate, const QString& event)
    {
        return waitUntil([&] { return delegate.events.contains(event); });
    }

    // The client's storage settings, kept apart from the server's, so that a test can tell when a
    // push has changed them.
    DocumentUploader m_clientUploader{HostedStorageAccount{}};
};

// Each case waits for the expected number of events and then stays on for a while, so an outcome
// reported twice makes the list too long. A refused login ends with "closed"; an accepted one
// stays open. Carl is not in the team, and his refusal reads the same as that for a wrong
// password.
TEST_F(ClientServiceTest, LoginOutcomesArriveOnceAndInOrder)
{
    struct Case
    {
        const char* label;
        QString email;
        QString password;
        QStringList events;
    };
    const QList<Case> cases = {
        {"accepted", kAnnEmail, QStringLiteral("ann-pw"), {kConnected}},
        {"wrong password", kAnnEmail, QStringLiteral("nope"), {kWrongLogin, kClosed}},
        {"unknown account", kCarlEmail, QStringLiteral("carl-pw"), {kWrongLogin, kClosed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingServiceDelegate delegate;
        std::unique_ptr<ClientService> service = makeService(delegate, c.email, c.password);
        service->start();
        ASSERT_TRUE(waitUntil([&] { return delegate.events.size() >= c.events.size(); }));
        spinEventLoop(kQuietMs);
        EXPECT_EQ(delegate.events, c.events);
        EXPECT_EQ(service->user().has_value(), c.events.first() == kConnected);
    }
}

TEST_F(ClientServiceTest, AcceptedLoginKeepsTheAccountAndIdentifier)
{
    RecordingServiceDelegate delegate;
    std::unique_ptr<ClientService> service = makeService(delegate, kAnnEmail, "ann-pw");
    int userChanges = 0;
    // Connected before the start, so that the signal for the login itself is counted; one login
    // must give exactly one.
    QObject::connect(service.get(), &ClientService::userChanged, [&] { ++userChanges; });
    service->start();
    ASSERT_TRUE(waitForEvent(delegate, kConnected));
    ASSERT_TRUE(service->user());
    EXPECT_EQ(service->user()->name(), QStringLiteral("Ann"));
    EXPECT_TRUE(service->user()->isAdmin());
    // The identifier is the email, an underscore and a further part that is not checked here. The
    // next check makes sure that the client uses the one the server sent.
    EXPECT_TRUE(service->userID().startsWith(kAnnEmail + QStringLiteral("_")));
    EXPECT_EQ(delegate.loginInfo.value(QStringLiteral("userID")).toString(), service->userID());
    EXPECT_TRUE(delegate.loginInfo.contains(QStringLiteral("document")));
    EXPECT_TRUE(delegate.loginInfo.contains(QStringLiteral("users")));
    EXPECT_EQ(userChanges, 1);
}

TEST_F(ClientServiceTest, TheLoggedInAccountChangesOnlyAfterTheLogin)
{
    RecordingServiceDelegate delegate;
    std::unique_ptr<ClientService> service = makeService(delegate, kAnnEmail, "ann-pw");
    int userChanges = 0;
    QObject::connect(service.get(), &ClientService::userChanged, [&] { ++userChanges; });
    User stranger;
    stranger.setEmail(QStringLiteral("stranger@example.com"));
    // Without a login there is no account to replace, so the call has no effect and gives no
    // signal.
    service->setUser(stranger);
    EXPECT_FALSE(service->user()) << "no account before the login";
    EXPECT_EQ(userChanges, 0);

    service->start();
    ASSERT_TRUE(waitForEvent(delegate, kConnected));
    // A copy: the changes below reach the service only when setUser hands the account back.
    User changed = *service->user();
    const QDateTime read(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    changed.commentFlags().insert(42, read);
    changed.setName(QStringLiteral("Ann B."));
    service->setUser(changed);
    // One signal for the login and one for setUser; the ignored call before the login added none.
    EXPECT_EQ(userChanges, 2);
    EXPECT_EQ(service->user()->name(), QStringLiteral("Ann B."));
    EXPECT_EQ(service->user()->commentFlags().value(42), read);
}

// Callers can rely on the service having finished with the answer, account included, before the
// delegate hears of the login. A delegate called from within that handling could act on a
// half-updated service.
TEST_F(ClientServiceTest, LoginOutcomeWaitsForTheCurrentEventToFinish)
{
    RecordingServiceDelegate delegate;
    std::unique_ptr<ClientService> service = makeService(delegate, kAnnEmail, "ann-pw");
    // userChanged fires while the answer is handled; the delegate must not have heard yet.
    bool heardDuringAnswer = true;
    QObject::connect(service.get(), &ClientService::userChanged,
                     [&] { heardDuringAnswer = !delegate.events.isEmpty(); });
    service->start();
    ASSERT_TRUE(waitForEvent(delegate, kConnected));
    EXPECT_FALSE(heardDuringAnswer);
}

// The refusal gives the version error and then "closed", the same pair of steps as a wrong
// password.
TEST_F(ClientServiceTest, ServerOfAnotherVersionRefusesTheLogin)
{
    OtherVersionPeer peer;
    ASSERT_TRUE(peer.isOpen());
    RecordingServiceDelegate delegate;
    std::unique_ptr<ClientService> service =
        makeService(delegate, kAnnEmail, "ann-pw", peer.port());
    service->start();
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() >= 2; }));
    spinEventLoop(kQuietMs);
    EXPECT_EQ(delegate.events,
              (QStringList{QStringLiteral("failed:") + kZDProtocolVersionError, kClosed}));
}

TEST_F(ClientServiceTest, AServerThatNeverAnswersTheLoginFailsItAfterTheSilence)
{
    // Takes the connection and then says nothing, as a program of another kind on that port.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    RecordingServiceDelegate delegate;
    std::unique_ptr<ClientService> service =
        makeService(delegate, kAnnEmail, "ann-pw", silent.serverPort());
    // Shortened so that the failure comes quickly. The wait below allows 5 seconds, far more than
    // the 200 ms limit, so a slow machine does not fail the test.
    service->setLoginSilenceLimit(200);
    service->start();
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() >= 2; }, 5000));
    spinEventLoop(kQuietMs);
    EXPECT_EQ(delegate.events,
              (QStringList{QStringLiteral("failed:Can't connect to server : The server did not "
                                          "answer."),
                           kClosed}));
}

// The limit applies to the silence between pieces, not to the login as a whole. With a piece every
// 100 ms and a limit of 150 ms each gap stays below the limit, while the first and the third piece
// are already about 200 ms apart. A limit on the total time would fail this login.
TEST_F(ClientServiceTest, ALoginAnswerThatKeepsComingIsWaitedFor)
{
    // A relay passes the server's answer on 256 bytes every 100 ms: slower in all than the
    // silence limit, but never silent for that long.
    QTcpServer relay;
    ASSERT_TRUE(relay.listen(QHostAddress::LocalHost, 0));
    QTcpSocket upstream;
    // Null until the client connects. The socket belongs to the relay, since nextPendingConnection
    // returns a child of the server.
    QTcpSocket* downstream = nullptr;
    // Bytes of the server's answer not yet passed on. Only this direction is slowed; what the
    // client sends goes upstream at once.
    QByteArray held;
    QObject::connect(&relay, &QTcpServer::newConnection, [&] {
        downstream = relay.nextPendingConnection();
        upstream.connectToHost(QHostAddress::LocalHost, server().port());
        QObject::connect(downstream, &QTcpSocket::readyRead,
                         [&] { upstream.write(downstream->readAll()); });
        QObject::connect(&upstream, &QTcpSocket::readyRead, [&] { held += upstream.readAll(); });
    });
    QTimer trickle;
    int pieces = 0;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        // The timer already runs before the client connects and goes on when nothing is waiting;
        // such ticks send nothing and are not counted as pieces.
        if (!downstream || held.isEmpty())
            return;
        // Both calls accept fewer than 256 bytes, so the rest goes out as a short last piece: 600
        // bytes leave as 256, 256 and 88.
        downstream->write(held.left(256));
        held.remove(0, 256);
        ++pieces;
    });
    trickle.start(100);
    RecordingServiceDelegate delegate;
    std::unique_ptr<ClientService> service =
        makeService(delegate, kAnnEmail, "ann-pw", relay.serverPort());
    service->setLoginSilenceLimit(150);
    service->start();
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }, 20000));
    EXPECT_EQ(delegate.events, QStringList{kConnected});
    // Guards the test itself: an answer that fitted into one or two pieces would not outlast the
    // limit and would prove nothing.
    EXPECT_GE(pieces, 3) << "the answer took several silence limits";
}

TEST_F(ClientServiceTest, NoServerListeningGivesTheConnectText)
{
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    RecordingServiceDelegate delegate;
    std::unique_ptr<ClientService> service =
        makeService(delegate, kAnnEmail, "ann-pw", refusing.port());
    service->start();
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    spinEventLoop(kQuietMs);
    // Exactly one event: a connection that never opened is not reported as closed, unlike a
    // refused login.
    ASSERT_EQ(delegate.events.size(), 1) << delegate.events.join(u'|').toStdString();
    EXPECT_TRUE(
        delegate.events.first().startsWith(QStringLiteral("failed:Can't connect to server : ")));
    // The system's reason follows the fixed prefix. Its wording varies, so only its presence is
    // checked.
    EXPECT_GT(delegate.events.first().size(),
              QStringLiteral("failed:Can't connect to server : ").size());
}

// Each step waits for the command that comes back before it looks into the server's account store.
// Looking right after the request would be too early, since the request has not been handled by
// then.
TEST_F(ClientServiceTest, AccountRequestsReachTheServer)
{
    RecordingServiceDelegate delegate;
    std::unique_ptr<ClientService> service = loggedIn(delegate, kAnnEmail, "ann-pw");

    User carl = User::initFromDictionnary(accountInfo("Carl", kCarlEmail, "carl-pw"));
    carl.setPassword(QStringLiteral("carl-pw"));
    service->addUser(carl);
    ASSERT_TRUE(waitForEvent(delegate, commandEvent(kZDZeltoProtocol_AddUser)));
    ASSERT_TRUE(accounts().acceptLogin(kCarlEmail, QStringLiteral("carl-pw")));

    // An empty password keeps the stored one.
    carl.setName(QStringLiteral("Carla"));
    carl.setPassword(QString());
    // The second argument names the account to change, apart from the new data, which carries an
    // email of its own.
    service->updateUser(carl, kCarlEmail);
    ASSERT_TRUE(waitForEvent(delegate, commandEvent(kZDZeltoProtocol_UpdateUser)));
    ASSERT_TRUE(accounts().userForEmail(kCarlEmail));
    EXPECT_EQ(accounts().userForEmail(kCarlEmail)->name(), QStringLiteral("Carla"));
    // The old password still logs in, although the update carried an empty one.
    EXPECT_TRUE(accounts().acceptLogin(kCarlEmail, QStringLiteral("carl-pw")));

    service->deleteUser(kCarlEmail);
    ASSERT_TRUE(waitForEvent(delegate, commandEvent(kZDZeltoProtocol_DeleteUser)));
    EXPECT_FALSE(accounts().userForEmail(kCarlEmail));
}

TEST_F(ClientServiceTest, UserCommandComesBackAsReceivedCommand)
{
    RecordingServiceDelegate delegate;
    std::unique_ptr<ClientService> service = loggedIn(delegate, kBobEmail, "bob-pw");
    // The server names the new category from the title it is sent.
    service->sendUserCommand(
        makeUserCommand(kZDZeltoProtocol_AddCategory, QStringLiteral("Errands")));
    ASSERT_TRUE(waitForEvent(delegate, commandEvent(kZDZeltoProtocol_AddCategory)));
    // The new category lies two levels down in the command, under "object" and then "category". A
    // missing level gives an empty map, so the title check fails without a crash.
    const QVariantMap category = delegate.commands.constLast()
                                     .value(QStringLiteral("object"))
                                     .toMap()
                                     .value(QStringLiteral("category"))
                                     .toMap();
    EXPECT_EQ(category.value(QStringLiteral("title")).toString(), QStringLiteral("Errands"));
}

// A change of the storage settings takes effect in the client by way of the server: the request
// alone leaves the uploader empty, and the server's push then fills it. When the delegate hears of
// the push, the address is already there.
TEST_F(ClientServiceTest, StoragePushReachesTheUploaderBeforeTheDelegate)
{
    RecordingServiceDelegate delegate(&m_clientUploader);
    std::unique_ptr<ClientService> service = loggedIn(delegate, kAnnEmail, "ann-pw");
    const QVariantMap ftpInfo{{QStringLiteral("enableDocumentFiles"), true},
                              {QStringLiteral("useVUZOFtpServer"), false},
                              {QStringLiteral("ftpServerAddress"), QStringLiteral("files.test")},
                              {QStringLiteral("ftpServerPort"), 21},
                              {QStringLiteral("ftpServerProtocol"), QStringLiteral("ftp")}};
    service->updateFtpSettings(ftpInfo);
    // Only the server's push changes the client's settings.
    EXPECT_TRUE(m_clientUploader.server().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    EXPECT_EQ(delegate.events, QStringList{QStringLiteral("ftp:files.test")});
    // The whole map is compared, so the push must carry every setting unchanged, not just the
    // address.
    EXPECT_EQ(m_clientUploader.info(), ftpInfo);
}

TEST_F(ClientServiceTest, MailSettingsPushChangesNothingInTheClient)
{
    RecordingServiceDelegate delegate(&m_clientUploader);
    std::unique_ptr<ClientService> service = loggedIn(delegate, kAnnEmail, "ann-pw");
    const QVariantMap smtpInfo{{QStringLiteral("smtpServerAddress"), QStringLiteral("mail.test")}};
    service->updateSMTPSettings(smtpInfo);
    // The client gives no event for this push, so the wait watches the server's settings instead.
    // The pause after it leaves time for the push to reach the client.
    ASSERT_TRUE(waitUntil([&] {
        return settings().smtpInfo().value(QStringLiteral("smtpServerAddress")) ==
               QStringLiteral("mail.test");
    }));
    spinEventLoop(kQuietMs);
    EXPECT_TRUE(delegate.events.isEmpty());
    EXPECT_TRUE(m_clientUploader.info().isEmpty());
}

TEST_F(ClientServiceTest, ResetAnswerThenClose)
{
    struct Case
    {
        const char* label;
        QString email;
        QString password;
        QStringList events;
    };
    // The administrator's reset succeeds and is followed by the end of the connection. Bob is only
    // told that he lacks the privilege, and the missing "closed" in his list means that his
    // connection stays up.
    const QList<Case> cases = {
        {"administrator",
         kAnnEmail,
         QStringLiteral("ann-pw"),
         {QStringLiteral("reset:") + kZDProtocolNoError, kClosed}},
        {"member",
         kBobEmail,
         QStringLiteral("bob-pw"),
         {QStringLiteral("reset:") + kZDProtocolWrongPrivilege}},
    };
    // The member goes first: the administrator's reset empties the account store.
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
        SCOPED_TRACE(it->label);
        RecordingServiceDelegate delegate;
        std::unique_ptr<ClientService> service = loggedIn(delegate, it->email, it->password);
        service->resetServer();
        ASSERT_TRUE(waitUntil([&] { return delegate.events.size() >= it->events.size(); }));
        spinEventLoop(kQuietMs);
        EXPECT_EQ(delegate.events, it->events);
    }
}

TEST_F(ClientServiceTest, StoppedOrReplacedServiceReportsNothingMore)
{
    RecordingServiceDelegate stoppedDelegate;
    std::unique_ptr<ClientService> stopped = loggedIn(stoppedDelegate, kAnnEmail, "ann-pw");
    // The login entry was already cleared, so the list must stay empty: a stop that the client
    // asks for is not reported as "closed" either.
    stopped->stop();

    // Replaced before its login answer came: only the new delegate hears of it.
    RecordingServiceDelegate oldDelegate;
    RecordingServiceDelegate newDelegate;
    std::unique_ptr<ClientService> replaced = makeService(oldDelegate, kBobEmail, "bob-pw");
    replaced->start();
    // The event loop has not run since start, so no answer can have been delivered yet and the old
    // delegate's list has to stay empty.
    replaced->setDelegate(&newDelegate);
    ASSERT_TRUE(waitForEvent(newDelegate, kConnected));

    // Stopped before it even opened.
    RecordingServiceDelegate earlyDelegate;
    std::unique_ptr<ClientService> early = makeService(earlyDelegate, kAnnEmail, "ann-pw");
    early->start();
    early->stop();

    // One pause serves all three services, and it runs before the checks because a callback could
    // only arrive while the event loop spins.
    spinEventLoop(kQuietMs * 2);
    EXPECT_TRUE(stoppedDelegate.events.isEmpty())
        << stoppedDelegate.events.join(u'|').toStdString();
    EXPECT_TRUE(oldDelegate.events.isEmpty()) << oldDelegate.events.join(u'|').toStdString();
    EXPECT_EQ(newDelegate.events, QStringList{kConnected});
    EXPECT_TRUE(earlyDelegate.events.isEmpty()) << earlyDelegate.events.join(u'|').toStdString();
}

TEST_F(ClientServiceTest, PasswordNeverAppearsInTheLog)
{
    // Distinctive enough not to turn up in a log line by chance.
    const QString secret = QStringLiteral("s3cret-Passw0rd");
    addAccount(QStringLiteral("Dora"), QStringLiteral("dora@example.com"), secret);
    LogCapture capture("zelto.client");
    // One login is accepted and one refused, since the two may log different things. The wrong
    // password contains the right one, so a single search finds either.
    for (const QString& password : {secret, secret + QStringLiteral("x")}) {
        RecordingServiceDelegate delegate;
        std::unique_ptr<ClientService> service =
            makeService(delegate, QStringLiteral("dora@example.com"), password);
        service->start();
        ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    }
    // Without any captured line the next check would pass for nothing.
    EXPECT_GT(capture.lines().size(), 0);
    EXPECT_EQ(capture.count(secret), 0);
    // The fixture's log is searched as well, debug lines included, as the password also travels to
    // the server.
    for (const QString& line : log().lines() + log().debugLines())
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}
