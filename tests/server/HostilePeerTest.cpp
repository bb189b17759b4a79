// The server against a hostile peer or member, end to end: each attack goes through the real
// server over TCP, and afterwards an administrator logs in and reads the whole document, a
// member who stayed logged in was served meanwhile, and the server's memory rose by less than
// a stated bound.

#include "DictionaryValues.h"
#include "EventLoopWait.h"
#include "LogCapture.h"
#include "PeakMemory.h"
#include "PropertyListCoder.h"
#include "RawPeer.h"
#include "ServerFixture.h"
#include "SmtpMailSender.h"
#include "StoredValueBounds.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>

#include <memory>
#include <vector>

namespace {

// A string inside `arrays` arrays.
QVariant nested(int arrays)
{
    // The string is the innermost value and each pass wraps it in one more list: nested(0) is the
    // plain string, nested(2) is [["deep"]].
    QVariant value = QStringLiteral("deep");
    for (int n = 0; n < arrays; ++n)
        value = QVariantList{value};
    return value;
}

// The ID 0 leaves the choice to the server: a test below finds its added task under the next ID of
// the server's counter.
QVariantMap newTask(const QString& title, const QVariantMap& attributes = {})
{
    return {{QStringLiteral("ID"), quint64(0)},
            {QStringLiteral("title"), title},
            {QStringLiteral("attributes"), attributes}};
}

// SetUp only prepares accounts and document, and start() runs the server. A test that needs other
// limits calls setSetupAdjustment() between the two, since the setup is read when the server
// starts.
class HostilePeerTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        addTeam();
        // Carl is the third account beside Ann and Bob. Later checks of the number of accounts
        // count on three.
        addAccount(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw"));
        tasks = seedDocument(3, false, kBobEmail);
    }

    // Bob, the attacking member, and Carl, who only watches, are logged in.
    void start()
    {
        startServer();
        bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
        carl = logIn(kCarlEmail, QStringLiteral("carl-pw"));
        // Taken after the logins, so that their cost is not counted as growth caused by the test.
        memoryBaseline();
    }

    // The peak is reset first and the present use read next, so that the later peak minus this
    // baseline is the growth since now.
    void memoryBaseline()
    {
        ASSERT_TRUE(PeakMemory::reset());
        baselineKiB = PeakMemory::residentKiB();
    }

    // Waits until the server has handled what the client sent before.
    static void roundTrip(TestClient& client)
    {
        // The answer serves as a mark: requests of one connection are handled in order, so
        // whatever this client sent earlier is done when it arrives. It says nothing about the
        // requests of other clients.
        ASSERT_TRUE(client.request(kZDProtocolSetupServerRequest));
    }

    // What must hold after every attack.
    void expectTheTeamStillServed(qint64 maxPeakGrowthMiB)
    {
        // Read before the requests below, whose own cost is therefore left out. The bound is given
        // in MiB and compared in KiB: 64 becomes 65536.
        const qint64 growthKiB = PeakMemory::peakKiB() - baselineKiB;
        if (PeakMemory::kMeaningful) {
            EXPECT_LT(growthKiB, maxPeakGrowthMiB * 1024)
                << "peak memory rose by " << growthKiB << " KiB";
        }
        // Carl must have been connected all along. A test that restarts the server has to log him
        // in again first, because his old connection ended with the old server.
        ASSERT_TRUE(carl && !carl->isClosed());
        const std::optional<QVariantMap> served = carl->request(kZDProtocolSetupServerRequest);
        ASSERT_TRUE(served);
        EXPECT_EQ(served->value(QStringLiteral("error")), kZDProtocolNoError);

        const std::unique_ptr<TestClient> ann = connectClient();
        const std::optional<QVariantMap> reply = ann->logIn(kAnnEmail, QStringLiteral("ann-pw"));
        ASSERT_TRUE(reply) << "the administrator's login answer could not be read";
        EXPECT_EQ(reply->value(QStringLiteral("error")), kZDProtocolNoError);
        const QVariantMap document = reply->value(QStringLiteral("document")).toMap();
        // Compares what Ann was sent with what the server holds, so a document cut short on its
        // way would show.
        EXPECT_EQ(document.value(QStringLiteral("tasks")).toList().size(),
                  qsizetype(server().document().tasks().size()));
        EXPECT_EQ(reply->value(QStringLiteral("users")).toList().size(),
                  accounts().allUsers().size());
    }

    QList<quint64> tasks;
    std::unique_ptr<TestClient> bob;
    std::unique_ptr<TestClient> carl;
    qint64 baselineKiB = 0;
};

// Values nested 251 arrays deep are refused in a task, in an account and in a plain request, while
// 10 arrays pass. The restart then shows that the saved files can still be read.
TEST_F(HostilePeerTest, DeepValuesAreRefusedAndTheTeamStillLogsIn)
{
    start();
    const size_t before = server().document().tasks().size();
    bob->sendCommand(
        kZDZeltoProtocol_AddTasks,
        QVariantList{newTask(QStringLiteral("lockout"), {{QStringLiteral("x"), nested(251)}})});
    bob->sendCommand(
        kZDZeltoProtocol_AddTasks,
        QVariantList{newTask(QStringLiteral("fine"), {{QStringLiteral("x"), nested(10)}})});
    roundTrip(*bob);
    // One more task, not two: the deep one is dropped as a whole and the connection goes on to
    // serve the next command.
    ASSERT_EQ(server().document().tasks().size(), before + 1);
    EXPECT_EQ(server().document().tasks().back()->title(), QStringLiteral("fine"));
    ASSERT_TRUE(
        waitUntil([&] { return carl->commandNames().contains(kZDZeltoProtocol_AddTasks); }));
    // The wait above ends with the first AddTasks. This round trip lets a second one arrive too,
    // if there were any, before they are counted.
    roundTrip(*carl);
    EXPECT_EQ(carl->commandNames().count(kZDZeltoProtocol_AddTasks), 1);

    // An administrator's account with such attributes would make "users.xml" unreadable; an
    // answered request with such a body is refused like a request its sender may not send.
    const std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    QVariantMap eve = accountInfo(QStringLiteral("Eve"), QStringLiteral("eve@example.com"),
                                  QStringLiteral("eve-pw"));
    eve.insert(QStringLiteral("attributes"), QVariantMap{{QStringLiteral("x"), nested(251)}});
    ann->send(kZDProtocolAddUserList, eve);
    // Sent on the connection that just asked for the account. Its answer shows that the account
    // was dealt with, so the count of three below is final.
    const std::optional<QVariantMap> refused =
        ann->request(kZDProtocolRequestUserList, {{QStringLiteral("x"), nested(251)}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->value(QStringLiteral("error")), kZDProtocolWrongPrivilege);
    EXPECT_FALSE(ann->isClosed());
    EXPECT_EQ(accounts().allUsers().size(), 3);
    // The three refusals are Bob's task, Ann's new account and her request for the list.
    EXPECT_GE(log().count(QStringLiteral("nests deeper than")), 3);

    // What was saved reads back.
    restartServer();
    bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    carl = logIn(kCarlEmail, QStringLiteral("carl-pw"));
    EXPECT_EQ(server().document().tasks().size(), before + 1);
    expectTheTeamStillServed(64);
}

// Eight tasks of 150 KiB each make 1200 KiB, more than the bound of 1024 KiB. Some are stored and
// the rest refused, and the limit holds for the files on disk, not just for a single request.
TEST_F(HostilePeerTest, StoredDataStaysWithinItsBoundAcrossManyCommands)
{
    constexpr qint64 kBound = 1024 * 1024;
    // Must come before start(), which makes the server with these values.
    setSetupAdjustment([](DocumentServerSetup& setup) { setup.maxStoredBytes = kBound; });
    start();
    const size_t before = server().document().tasks().size();
    // Each one well within what a request may carry; together past the bound.
    for (int n = 0; n < 8; ++n) {
        QVariantMap task = newTask(QStringLiteral("big %1").arg(n));
        task.insert(QStringLiteral("description"), QString(150 * 1024, QLatin1Char('d')));
        bob->sendCommand(kZDZeltoProtocol_AddTasks, QVariantList{task});
        // Waits after each task, so that every one is measured against what the earlier ones left
        // stored.
        roundTrip(*bob);
    }
    const size_t added = server().document().tasks().size() - before;
    EXPECT_GE(added, 1u);
    // At least one task fits and at least one does not. The exact number is left open, because the
    // rest of the document and the accounts take up room as well.
    EXPECT_LT(added, 8u);
    // The bound covers both files together, not each of them.
    EXPECT_LE(QFileInfo(documentPath()).size() + QFileInfo(usersPath()).size(), kBound);
    EXPECT_GE(log().count(QStringLiteral("could grow past its bound")), 1);

    restartServer();
    bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    carl = logIn(kCarlEmail, QStringLiteral("carl-pw"));
    EXPECT_EQ(server().document().tasks().size(), before + added);
    // The restart must read the document as it is, without setting it aside under such a name.
    EXPECT_TRUE(QDir(dataFolder())
                    .entryList({QStringLiteral("document.xml.unreadable-*")}, QDir::Files)
                    .isEmpty());
    // Deleting makes room again.
    bob->sendCommand(kZDZeltoProtocol_DeleteTask, server().document().tasks().back()->ID());
    roundTrip(*bob);
    // A document close to its bound must still accept commands that make it smaller, or nobody
    // could make room again.
    EXPECT_EQ(server().document().tasks().size(), before + added - 1);
    expectTheTeamStillServed(64);
}

// Two peers fail their login and then send far more than a connection may before it has logged in:
// one by size, one by number. Each is cut off by a limit of its own, which the two log lines tell
// apart.
TEST_F(HostilePeerTest, APeerWithoutAccountGetsASmallBudget)
{
    start();
    LogCapture transport("zelto.transport");
    // A wrong login, then requests that each inflate to 4 MiB: the first is past what a
    // connection may inflate before its login.
    RawPeer inflating;
    // The peers use different loopback addresses, so that what one of them does is not counted
    // against the other or against the team's clients.
    ASSERT_TRUE(inflating.connectTo(server().port(), QStringLiteral("127.0.0.2")));
    QList<RawPeer::Request> big{
        {kZDProtocolConnectionRequest,
         RawPeer::bodyOf({{QStringLiteral("email"), kBobEmail},
                          {QStringLiteral("password"), QStringLiteral("no")}})}};
    const QByteArray padded = RawPeer::paddedBody(4 * 1024 * 1024);
    // Inflated in full, these would take 60 times 4 MiB, or 240 MiB. The test allows a rise of 48
    // MiB, so it would notice if more than a few of them were unpacked.
    for (int n = 0; n < 60; ++n)
        big.append({kZDProtocolSetupServerRequest, padded});
    inflating.send(big);

    // A wrong login, then many small requests at once: more than may wait for the check.
    RawPeer crowding;
    ASSERT_TRUE(crowding.connectTo(server().port(), QStringLiteral("127.0.0.3")));
    // The same wrong login as the other peer's. The 60 requests after it are empty, so it is their
    // number that passes the limit of 4, not their size.
    QList<RawPeer::Request> small{big.front()};
    for (int n = 0; n < 60; ++n)
        small.append({kZDProtocolSetupServerRequest, QByteArray()});
    crowding.send(small);

    EXPECT_TRUE(inflating.waitClosed());
    EXPECT_TRUE(crowding.waitClosed());
    // A single line, because the first large body already ends the connection: 4194304 bytes
    // against the 1048576 allowed.
    EXPECT_EQ(transport.count(QStringLiteral("inflates past 1048576 bytes")), 1);
    EXPECT_EQ(log().count(QStringLiteral("more than 4 requests or 1048576 bytes waiting")), 1);
    // Nothing held was answered.
    EXPECT_LE(crowding.replies().size(), 1);
    // The one reply there may be is the answer to the wrong login. Whether it gets out before the
    // connection closes is left open.
    EXPECT_LE(inflating.replies().size(), 1);
    expectTheTeamStillServed(48);
}

// The limit of one second holds for each connection, but only until its login. The peer that sends
// nothing is closed, and Bob and Carl stay.
TEST_F(HostilePeerTest, AConnectionThatNeverLogsInIsClosed)
{
    setSetupAdjustment([](DocumentServerSetup& setup) { setup.budget.loginTimeoutSeconds = 1; });
    start();
    RawPeer idle;
    ASSERT_TRUE(idle.connectTo(server().port(), QStringLiteral("127.0.0.2")));
    EXPECT_TRUE(idle.waitClosed());
    // Exactly one line, so neither Bob nor Carl was closed for this reason.
    EXPECT_EQ(log().count(QStringLiteral("no login within 1 seconds")), 1);
    // Those that logged in long before stay.
    EXPECT_FALSE(bob->isClosed());
    expectTheTeamStillServed(32);
}

TEST_F(HostilePeerTest, AMemberCannotLockATaskBeforeItExists)
{
    start();
    const std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    // A fixed clock and a known counter make the next ID predictable, which lets Bob name a task
    // that does not exist yet.
    ZeltoDocument::setObjectIDClock([] { return qint64(1700000000); });
    ZeltoDocument::resetObjectIDCounter(90000);
    // The counter fills the upper 32 bits and the time the lower ones. Here that gives
    // 386548756640000, and 1700000000 is below 2^32, so the two parts do not overlap.
    const quint64 next = (quint64(90000) << 32) | 1700000000u;

    // Relayed as ever, but no lock: the task does not exist yet.
    bob->sendCommand(kZDZeltoProtocol_StartTaskEditing, next);
    roundTrip(*bob);
    EXPECT_TRUE(
        waitUntil([&] { return ann->commandNames().contains(kZDZeltoProtocol_StartTaskEditing); }));

    QVariantMap task = newTask(QStringLiteral("Ann's"));
    // The task is assigned to Ann alone, so Bob has no claim to it except the editing he announced
    // beforehand.
    task.insert(QStringLiteral("users"), DictionaryValues::fromUInt64List(
                                             {server().document().userForEmail(kAnnEmail)->ID()}));
    ann->sendCommand(kZDZeltoProtocol_AddTasks, QVariantList{task});
    roundTrip(*ann);
    // The clock is static and would outlast this test, so it is put back as soon as the task has
    // its ID. No ASSERT of this test stands in between that could skip the line.
    ZeltoDocument::setObjectIDClock({});
    ZeltoTask* created = server().document().taskForID(next);
    // A task under exactly this ID shows that the prediction was right. Otherwise the rest of the
    // test would prove nothing about the early lock.
    ASSERT_NE(created, nullptr);

    QVariantMap takeover = created->toDictionnary();
    takeover.insert(QStringLiteral("title"), QStringLiteral("Bob's now"));
    bob->sendCommand(kZDZeltoProtocol_UpdateTask, takeover);
    roundTrip(*bob);
    // The form was complete and differed only in its title, so an accepted update would show here.
    EXPECT_EQ(created->title(), QStringLiteral("Ann's"));
    EXPECT_FALSE(carl->commandNames().contains(kZDZeltoProtocol_UpdateTask));
    expectTheTeamStillServed(32);
}

// Puts 60000 tags on a task, takes them off again, then adds and deletes a second task with as
// many. The document's list of tags must follow each step, and Carl must get his answers
// meanwhile.
TEST_F(HostilePeerTest, AnUpdateOfManyTagsIsHandledAndUndone)
{
    start();
    QVariantMap form = server().document().taskForID(tasks[0])->toDictionnary();
    QStringList tags;
    for (int n = 0; n < 60000; ++n)
        tags.append(QStringLiteral("tag-%1").arg(n));
    form.insert(QStringLiteral("tags"), tags);
    bob->sendCommand(kZDZeltoProtocol_UpdateTask, form);
    // Carl asks first, possibly while Bob's update is still being handled. Bob's own round trip
    // then makes sure that it is done before the document is looked at.
    roundTrip(*carl);
    roundTrip(*bob);
    EXPECT_EQ(server().document().taskForID(tasks[0])->tags().size(), 60000);
    EXPECT_EQ(server().document().tags().size(), 60000u);

    form.insert(QStringLiteral("tags"), QStringList{QStringLiteral("tag-7")});
    bob->sendCommand(kZDZeltoProtocol_UpdateTask, form);
    roundTrip(*bob);
    EXPECT_EQ(server().document().taskForID(tasks[0])->tags(), QStringList{"tag-7"});
    // The other 59999 tags lose their only task and must leave the document with it. The one that
    // stays must list its task once.
    EXPECT_EQ(server().document().tags().size(), 1u);
    EXPECT_EQ(server().document().tagByName(QStringLiteral("tag-7"))->tasks(),
              QList<quint64>{tasks[0]});

    // A new task of as many tags, then its deletion.
    QVariantMap task = newTask(QStringLiteral("tagged"));
    task.insert(QStringLiteral("tags"), tags);
    bob->sendCommand(kZDZeltoProtocol_AddTasks, QVariantList{task});
    roundTrip(*bob);
    // Still 60000 and not 60001: the new task's "tag-7" is the one the first task already has.
    EXPECT_EQ(server().document().tags().size(), 60000u);
    bob->sendCommand(kZDZeltoProtocol_DeleteTask, server().document().tasks().back()->ID());
    roundTrip(*carl);
    roundTrip(*bob);
    // The deleted task takes its tags along except "tag-7", which the first task still uses.
    EXPECT_EQ(server().document().tags().size(), 1u);
    expectTheTeamStillServed(256);
}

// The name contains a line break, followed by text that looks like a log line of its own. Logged
// as it is, it would read as a login of Ann's that never happened.
TEST_F(HostilePeerTest, AccountLinesAreEscapedDebugLines)
{
    start();
    const std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    ann->send(kZDProtocolAddUserList,
              accountInfo(QStringLiteral("Eve\nUser Ann has logged in"),
                          QStringLiteral("eve@example.com"), QStringLiteral("eve-pw")));
    // The account is added some time after the command, so the test waits for the fourth one,
    // after Ann, Bob and Carl.
    ASSERT_TRUE(waitUntil([&] { return accounts().allUsers().size() == 4; }));
    // The line break within the name must appear as a backslash and an "n". The real one at the
    // end is the log's own.
    EXPECT_TRUE(log().debugLines().contains(
        QStringLiteral("Added new user : Eve\\nUser Ann has logged in\n")));
    // The account line belongs to the debug lines alone, so the ordinary log must not have it in
    // any form.
    for (const QString& line : log().lines())
        EXPECT_FALSE(line.contains(QStringLiteral("Added new user"))) << line.toStdString();
    expectTheTeamStillServed(32);
}

TEST_F(HostilePeerTest, AFullMailQueueDropsMailAndSaysSo)
{
    // A relay that takes the connection and never answers holds the one worker.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    SmtpMailSender::Limits limits;
    limits.workers = 1;
    limits.maxQueued = 2;
    // Declared after the silent relay and so destroyed before it: the relay stays open as long as
    // the sender may be using it.
    SmtpMailSender sender({}, limits);
    SmtpSettings relay;
    relay.enabled = true;
    relay.host = QStringLiteral("127.0.0.1");
    relay.port = silent.serverPort();
    SmtpMessage message;
    message.from = QStringLiteral("zelto@example.com");
    message.to = kBobEmail;
    message.subject = QStringLiteral("s");
    message.body = QStringLiteral("b");
    for (int n = 0; n < 5; ++n)
        sender.send(relay, message);
    // Five mails less the two that may be kept leaves three. The mail the worker is busy with
    // counts as one of the two, not as an extra.
    EXPECT_EQ(sender.droppedCount(), 3);
    // Three mails are dropped but one line is logged, so a long outage of the relay does not flood
    // the log.
    EXPECT_EQ(log().count(QStringLiteral("The mail queue is full (2 mails)")), 1);
}

// Bogus logins from one address wait their turn; a real login from another is served after
// at most one check of each address ahead of it.
class LoginCrowdTest : public HostilePeerTest
{
protected:
    // Calls the set-up of ServerFixture and not of HostilePeerTest, which would add the accounts
    // at once. The password limits have to be set first, because the accounts' passwords are
    // hashed with them.
    void SetUp() override
    {
        ServerFixture::SetUp();
        // Checks that take real time, one at a time.
        setPasswordLimits(PasswordHasher::Limits::interactive());
        addTeam();
        addAccount(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw"));
        tasks = seedDocument(1, false, kBobEmail);
        setSetupAdjustment([](DocumentServerSetup& setup) {
            setup.maxConcurrentLoginChecks = 1;
            // Nine places in all but eight for one address, so a single crowded address always
            // leaves a place for a login from elsewhere.
            setup.budget.maxPendingLoginChecks = 9;
            setup.budget.maxPendingLoginChecksPerAddress = 8;
        });
    }
};

TEST_F(LoginCrowdTest, BogusLoginsQueueWhileARealOneIsServed)
{
    start();
    std::vector<std::unique_ptr<RawPeer>> bogus;
    // Twelve peers from one address, of which eight may wait. All are connected before the first
    // login is sent, so the logins arrive close together.
    for (int n = 0; n < 12; ++n) {
        bogus.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(bogus.back()->connectTo(server().port(), QStringLiteral("127.0.0.2")));
    }
    for (const auto& peer : bogus)
        peer->send({{kZDProtocolConnectionRequest,
                     RawPeer::bodyOf({{QStringLiteral("email"), kBobEmail},
                                      {QStringLiteral("password"), QStringLiteral("guess")}})}});
    // The ones past the address's bound are closed unanswered.
    ASSERT_TRUE(waitUntil([&] {
        // At least four and not exactly four: a peer whose login was checked and found wrong is
        // closed as well, and that may already have happened.
        return std::count_if(bogus.begin(), bogus.end(),
                             [](const auto& peer) { return peer->isClosed(); }) >= 4;
    }));

    const std::unique_ptr<TestClient> ann = connectClient();
    // A mark in the common count of events, taken before Ann's login is sent. Replies with a
    // higher number came after it.
    const qint64 sent = TestClient::nextOrder();
    const std::shared_ptr<TestClient::Reply> login = ann->start(
        kZDProtocolConnectionRequest, {{QStringLiteral("email"), kAnnEmail},
                                       {QStringLiteral("password"), QStringLiteral("ann-pw")}});
    // The checks take real time here, hence the longer wait of 30 seconds.
    ASSERT_TRUE(waitUntil([&] { return login->done; }, 30000));
    ASSERT_TRUE(login->body);
    EXPECT_EQ(login->body->value(QStringLiteral("error")), kZDProtocolNoError);

    for (const auto& peer : bogus)
        EXPECT_TRUE(peer->waitClosed(30000));
    int answeredMeanwhile = 0;
    int unanswered = 0;
    for (const auto& peer : bogus) {
        // Sorts the peers in two groups: those closed without an answer, and those answered
        // between Ann's request and her reply. The ones answered before she asked, or after she
        // was served, belong to neither.
        if (peer->replies().isEmpty())
            ++unanswered;
        else if (peer->firstReplyOrder() > sent && peer->firstReplyOrder() < login->order)
            ++answeredMeanwhile;
    }
    // Twelve logins less the eight that may wait for one address.
    EXPECT_EQ(unanswered, 4);
    // Up to eight bogus checks were queued ahead of it; it waited for the one running and one
    // more (and one answer that was on its way when it was sent).
    EXPECT_LE(answeredMeanwhile, 3);
    expectTheTeamStillServed(3 * 64);
}

} // namespace

namespace {

// Passwords at their real cost: a setup of many accounts takes a while to hash.
class SetupHashingTest : public ServerFixture
{
protected:
    // Leaves the server running without any account, ready for a first set-up. The password limits
    // are set before the start, so that set-up hashes at the real cost.
    void SetUp() override
    {
        ServerFixture::SetUp();
        setPasswordLimits(PasswordHasher::Limits::interactive());
        startServer();
    }
};

// While six passwords are being hashed, a second client gets an answer to its question and a
// refusal of its own set-up. The replies' order numbers show that neither had to wait for the
// first set-up to finish.
TEST_F(SetupHashingTest, AFirstSetupIsHashedWhileOthersAreServed)
{
    QVariantList team;
    // Only the last of the six, number 5, is an administrator.
    for (int n = 0; n < 6; ++n)
        team.append(accountInfo(QStringLiteral("Member %1").arg(n),
                                QStringLiteral("member%1@example.com").arg(n),
                                QStringLiteral("pw-%1").arg(n), n == 5));
    const std::unique_ptr<TestClient> assistant = connectClient();
    const std::shared_ptr<TestClient::Reply> setup = assistant->start(
        kZDProtocolUpdateServerConfigurationRequest, {{QStringLiteral("userList"), team},
                                                      {QStringLiteral("ftpInfo"), QVariantMap()},
                                                      {QStringLiteral("smtpInfo"), QVariantMap()}});
    // Another assistant meanwhile: answered at once, and refused a second setup.
    const std::unique_ptr<TestClient> other = connectClient();
    // Sent without waiting, just ahead of the second set-up on the same connection.
    const std::shared_ptr<TestClient::Reply> question = other->start(kZDProtocolSetupServerRequest);
    const std::optional<QVariantMap> second = other->request(
        kZDProtocolUpdateServerConfigurationRequest,
        {{QStringLiteral("userList"),
          QVariantList{accountInfo(QStringLiteral("Eve"), QStringLiteral("eve@example.com"),
                                   QStringLiteral("eve-pw"), true)}}});
    ASSERT_TRUE(second);
    // Refused although no account may be stored yet: a set-up still being hashed already rules out
    // another.
    EXPECT_EQ(second->value(QStringLiteral("error")), kZDProtocolWrongPrivilege);
    ASSERT_TRUE(waitUntil([&] { return setup->done; }, 30000));
    ASSERT_TRUE(setup->body);
    EXPECT_EQ(setup->body->value(QStringLiteral("error")), kZDProtocolNoError);
    ASSERT_TRUE(question->done);
    EXPECT_LT(question->order, setup->order);

    // Six accounts and not seven, so nothing of the refused set-up was stored.
    EXPECT_EQ(accounts().allUsers().size(), 6);
    EXPECT_EQ(server().document().users().size(), 6u);
    for (const std::shared_ptr<User>& account : accounts().allUsers())
        EXPECT_TRUE(PasswordHasher::isHash(account->password()));
    // The stored password is a hash, so logging in with the plain one shows that it was made from
    // the right text. This member is not the administrator.
    const std::unique_ptr<TestClient> member =
        logIn(QStringLiteral("member2@example.com"), QStringLiteral("pw-2"));
    EXPECT_FALSE(member->isClosed());
}

TEST_F(SetupHashingTest, AnAccountChangeIsHashedWhileOthersAreServed)
{
    // SetUp has already started a server without accounts. It is stopped so that the team and the
    // document are in place when the next one starts.
    stopServer();
    addTeam();
    seedDocument(1, false, kBobEmail);
    startServer();
    const std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    const std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    ann->send(kZDProtocolAddUserList,
              accountInfo(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw")));
    // Held behind the hashing, so the administrator's changes keep their order.
    QVariantMap renamed = accountInfo(QStringLiteral("Carl B."), kCarlEmail, QString());
    ann->send(kZDProtocolUpdateUserList, renamed, {{QStringLiteral("email"), kCarlEmail}});
    // Ann's third request in a row on one connection. It must wait behind her two changes, so its
    // answer has to include Carl.
    const std::shared_ptr<TestClient::Reply> list = ann->start(kZDProtocolRequestUserList);
    const std::shared_ptr<TestClient::Reply> served = bob->start(kZDProtocolSetupServerRequest);
    ASSERT_TRUE(waitUntil([&] { return list->done && served->done; }, 30000));
    // Bob asked after Ann and is answered before her: the hashing holds up her connection, not
    // his.
    EXPECT_LT(served->order, list->order);
    ASSERT_TRUE(list->body);
    EXPECT_EQ(list->body->value(QStringLiteral("list")).toList().size(), 3);
    EXPECT_EQ(accounts().userForEmail(kCarlEmail)->name(), QStringLiteral("Carl B."));
    EXPECT_TRUE(PasswordHasher::isHash(accounts().userForEmail(kCarlEmail)->password()));
    // The rename was sent with an empty password. Carl can still log in with his old one, so an
    // empty password leaves the stored one as it was.
    logIn(kCarlEmail, QStringLiteral("carl-pw"));
}

} // namespace
