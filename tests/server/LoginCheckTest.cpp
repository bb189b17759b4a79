// The password check of a login runs off the main thread: other connections are served
// meanwhile, the connection's later requests wait for it, and an outcome whose connection or
// account went away is dropped.

#include "Client.h"
#include "EventLoopWait.h"
#include "ServerFixture.h"
#include "ZeltoDocument.h"

namespace {

class LoginCheckTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A real check takes tens of milliseconds: long enough to see what happens meanwhile.
        setPasswordLimits(PasswordHasher::Limits::interactive());
        addTeam();
        seedDocument(1);
        startServer();
    }

    std::shared_ptr<TestClient::Reply> startLogin(TestClient& client, const QString& email,
                                                  const QString& password)
    {
        return client.start(kZDProtocolConnectionRequest, {{QStringLiteral("email"), email},
                                                           {QStringLiteral("password"), password}});
    }
};

TEST_F(LoginCheckTest, OtherConnectionsAreServedDuringACheck)
{
    std::unique_ptr<TestClient> bob = connectClient();
    std::unique_ptr<TestClient> other = connectClient();
    const auto login = startLogin(*bob, kBobEmail, QStringLiteral("bob-pw"));
    const auto setup = other->start(kZDProtocolSetupServerRequest);
    ASSERT_TRUE(waitUntil([&] { return login->done && setup->done; }));
    ASSERT_TRUE(login->body && setup->body);
    EXPECT_EQ(login->body->value(QStringLiteral("error")), kZDProtocolNoError);
    // The other connection's answer did not wait for the check.
    EXPECT_LT(setup->order, login->order);
}

TEST_F(LoginCheckTest, LaterRequestsOfTheConnectionWaitForTheLogin)
{
    std::unique_ptr<TestClient> bob = connectClient();
    const quint64 task = server().document().tasks()[0]->ID();
    const auto login = startLogin(*bob, kBobEmail, QStringLiteral("bob-pw"));
    // Sent before the login is answered: handled after it, as a logged-in connection's.
    bob->sendCommand(kZDZeltoProtocol_StartTaskEditing, task);
    const std::optional<QVariantMap> list = bob->request(kZDProtocolRequestUserList);
    ASSERT_TRUE(login->done && login->body);
    EXPECT_EQ(login->body->value(QStringLiteral("error")), kZDProtocolNoError);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->value(QStringLiteral("error")), kZDProtocolWrongPrivilege);
    ASSERT_EQ(server().clients().size(), 1u);
    EXPECT_EQ(server().clients()[0]->lockedTasks(), QList<quint64>{task});
}

TEST_F(LoginCheckTest, OutcomeOfAClosedConnectionIsDropped)
{
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> bob = connectClient();
    startLogin(*bob, kBobEmail, QStringLiteral("bob-pw"));
    bob->close();
    ASSERT_TRUE(waitUntil([&] { return server().clients().size() == 1; }));
    spinEventLoop(300);
    EXPECT_TRUE(ann->received().isEmpty());
    EXPECT_EQ(log().count(QStringLiteral("User Bob has logged in")), 0);

    // A stop while a check runs waits for it and drops its outcome.
    std::unique_ptr<TestClient> late = connectClient();
    startLogin(*late, kBobEmail, QStringLiteral("bob-pw"));
    spinEventLoop(10);
    stopServer();
    EXPECT_EQ(log().count(QStringLiteral("User Bob has logged in")), 0);
}

TEST_F(LoginCheckTest, AccountDeletedDuringTheCheckIsRefused)
{
    std::unique_ptr<TestClient> bob = connectClient();
    const auto login = startLogin(*bob, kBobEmail, QStringLiteral("bob-pw"));
    ASSERT_TRUE(waitUntil([&] { return !server().clients().empty(); }));
    spinEventLoop(5);
    accounts().deleteUser(kBobEmail);
    ASSERT_TRUE(waitUntil([&] { return login->done; }));
    ASSERT_TRUE(login->body);
    EXPECT_EQ(login->body->value(QStringLiteral("error")), kZDProtocolWrongLoginError);
    EXPECT_TRUE(bob->waitClosed());
}

} // namespace
