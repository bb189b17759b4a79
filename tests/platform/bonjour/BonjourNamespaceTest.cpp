/*
 * Runs the Bonjour advertiser and browser against a live avahi-daemon and checks what they report.
 * A test usually advertises a name, waits for the registered signal, browses for the same service
 * type until the name turns up, then resolves it to an address and port. Signal spies record the
 * outcomes, and bounded waits run the event loop so that the signals can arrive. The tests share
 * one daemon and one service type, so they tell their own services apart by name.
 */
#include "BonjourAdvertiser.h"
#include "BonjourBrowser.h"
#include "BonjourServiceAdvertisement.h"
#include "LogCapture.h"
#include "NeededProgram.h"
#include "MessageConnection.h"
#include "MessageListener.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// These tests talk to a real avahi-daemon, which run-in-namespace.sh starts on a private D-Bus
// system bus inside a network namespace of its own; its packets never leave that namespace.

namespace {

constexpr int kDaemonMs = 8000; // probing and announcing a name takes about two seconds
// Serves both as the deadline handed to resolve() and as the limit for connecting and for getting
// a reply.
constexpr int kResolveMs = 3000;
const QString kType = QStringLiteral("_zeltoserver5._tcp");
// Must match the text that the advertiser and the browser log, because the outage test counts the
// log lines containing it.
const QString kMissing = QStringLiteral("avahi-daemon is not running");

// Fixture with the helpers for names, waits and daemon control. It holds no state, so each test
// creates its own advertisers and browsers.
class BonjourInNamespace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running, so without the variable no test
        // touches the machine's own daemon.
        if (!qEnvironmentVariableIsSet("ZELTO_BONJOUR_NAMESPACE"))
            GTEST_SKIP() << "needs the private daemon of run-in-namespace.sh";
    }

    // Names carry the process id so that a cache entry of an earlier run cannot answer.
    static QString uniqueName(const char* role)
    {
        // With process id 4242 the role "Server" gives "Zelto Server 4242". Roles differ between
        // the tests, which keeps the names apart within one run too.
        return QStringLiteral("Zelto %1 %2")
            .arg(QLatin1String(role))
            .arg(QCoreApplication::applicationPid());
    }

    // Stops or starts the private avahi-daemon, waiting until it is gone or serves D-Bus.
    static bool daemon(const char* action)
    {
        QProcess control;
        control.setProcessChannelMode(QProcess::ForwardedChannels);
        control.start(QStringLiteral("bash"), {qEnvironmentVariable("ZELTO_BONJOUR_DAEMON_CTL"),
                                               QStringLiteral("--daemon"), QLatin1String(action)});
        // The expectation prints why the script failed, and the returned bool lets the caller stop
        // its test with ASSERT_TRUE.
        const ::testing::AssertionResult done = NeededProgram::ranToSuccess(control, 20000);
        EXPECT_TRUE(done);
        return bool(done);
    }

    // Waits until the spy holds at least `count` signals. The count runs from the creation of the
    // spy, so waiting for a second registration takes 2, not 1. Signals that came earlier satisfy
    // the wait at once.
    static bool waitFor(const QSignalSpy& spy, int count, int ms = kDaemonMs)
    {
        return QTest::qWaitFor([&] { return spy.count() >= count; }, ms);
    }

    // Returns a copy of the first service with this name. A service found on several interfaces
    // has several entries, and the caller gets whichever is listed first.
    static std::optional<BonjourService> find(const BonjourBrowser& browser, const QString& name)
    {
        for (const BonjourService& service : browser.services()) {
            if (service.name == name)
                return service;
        }
        return std::nullopt;
    }

    static std::optional<BonjourService> waitForService(const BonjourBrowser& browser,
                                                        const QString& name)
    {
        // The wait only tells that the name is there; the second lookup fetches the entry. No
        // events run between the two, so the list cannot change in the meantime.
        if (!QTest::qWaitFor([&] { return find(browser, name).has_value(); }, kDaemonMs))
            return std::nullopt;
        return find(browser, name);
    }

    static bool waitForRemoval(const BonjourBrowser& browser, const QString& name)
    {
        // True only when no entry of that name is left, on whichever interface it was found.
        return QTest::qWaitFor([&] { return !find(browser, name); }, kDaemonMs);
    }
};

} // namespace

// Takes one service through its whole life: registered, found, resolved, connected to and
// withdrawn.
TEST_F(BonjourInNamespace, AdvertisedServiceIsFoundResolvedAndReachable)
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which is why the server listens before its port is
    // advertised. It listens on all IPv4 addresses because the service is expected to resolve to
    // one that is not loopback.
    ASSERT_TRUE(server.listen(QHostAddress::AnyIPv4, 0));
    const QString name = uniqueName("Server");
    BonjourAdvertiser advertiser;
    QSignalSpy registered(&advertiser, &BonjourAdvertiser::registered);
    QSignalSpy advertFailed(&advertiser, &BonjourAdvertiser::failed);
    advertiser.advertise(kType, name, server.serverPort());
    ASSERT_TRUE(waitFor(registered, 1)) << "failed: " << advertFailed.count();
    EXPECT_EQ(registered.first().first().toString(), name);
    EXPECT_EQ(advertiser.advertisedName(), name);

    BonjourBrowser browser;
    QSignalSpy added(&browser, &BonjourBrowser::serviceAdded);
    QSignalSpy removed(&browser, &BonjourBrowser::serviceRemoved);
    browser.browse(kType);
    const std::optional<BonjourService> service = waitForService(browser, name);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->type, kType);
    EXPECT_EQ(service->domain, QStringLiteral("local"));
    EXPECT_EQ(service->protocol, BonjourService::Protocol::IPv4) << "the daemon runs IPv4 only";
    EXPECT_GT(service->interfaceIndex, 0);
    // The signals and the list must agree: one serviceAdded for each entry, with no duplicate and
    // no silent addition.
    EXPECT_EQ(added.count(), browser.services().size());

    QSignalSpy resolved(&browser, &BonjourBrowser::resolved);
    QSignalSpy resolveFailed(&browser, &BonjourBrowser::resolveFailed);
    browser.resolve(*service, kResolveMs);
    // Waits a second longer than the resolve deadline, 4000 ms against 3000, so that a failure at
    // the deadline is recorded in time to appear in the message.
    ASSERT_TRUE(waitFor(resolved, 1, kResolveMs + 1000))
        << (resolveFailed.isEmpty() ? std::string("no outcome")
                                    : resolveFailed.first().at(1).toString().toStdString());
    EXPECT_EQ(resolved.first().at(0).value<BonjourService>(), *service);
    const auto address = resolved.first().at(1).value<QHostAddress>();
    const auto port = resolved.first().at(2).value<quint16>();
    EXPECT_EQ(port, server.serverPort());
    EXPECT_FALSE(address.isLoopback());
    EXPECT_TRUE(QNetworkInterface::allAddresses().contains(address))
        << address.toString().toStdString() << " is not an address of this namespace";

    // What was resolved is really where the server listens.
    QTcpSocket socket;
    socket.connectToHost(address, port);
    ASSERT_TRUE(server.waitForNewConnection(kResolveMs));

    advertiser.stop();
    EXPECT_TRUE(waitForRemoval(browser, name));
    // At least one rather than exactly one, since each interface the service was found on can
    // bring its own removal.
    EXPECT_GE(removed.count(), 1);
    EXPECT_TRUE(advertFailed.isEmpty());
}

// Checks the same path one layer up, where the listener does the advertising itself, and ends with
// a request answered over the resolved address.
TEST_F(BonjourInNamespace, AnOpenListenerIsAdvertisedAndReachedThroughWhatResolves)
{
    const QString name = uniqueName("Listener");
    MessageListener listener;
    // The service type is set before open(), since the advertised port is known only once the
    // listener is open. The listener takes ownership of the advertisement object.
    listener.setServiceType(kType, name, std::make_unique<BonjourServiceAdvertisement>());
    QObject::connect(&listener, &MessageListener::accepted, [](MessageConnection* c) {
        // The connection is its own context object, so the handler goes away with it and never
        // uses a dangling `c`.
        QObject::connect(c, &MessageConnection::receivedRequest, c, [c](const ReceivedRequest& r) {
            c->respond(r.number, "pong", QStringLiteral("application/xml"));
        });
    });
    ASSERT_TRUE(listener.open(0));

    BonjourBrowser browser;
    browser.browse(kType);
    const std::optional<BonjourService> service = waitForService(browser, name);
    ASSERT_TRUE(service);
    QSignalSpy resolved(&browser, &BonjourBrowser::resolved);
    browser.resolve(*service, kResolveMs);
    ASSERT_TRUE(waitFor(resolved, 1, kResolveMs + 1000));
    const auto address = resolved.first().at(1).value<QHostAddress>();
    EXPECT_EQ(resolved.first().at(2).value<quint16>(), listener.port());

    // The address comes from the resolved service. The port is the listener's own, which the check
    // above has compared with the resolved one.
    MessageConnection connection(address.toString(), listener.port());
    QSignalSpy opened(&connection, &MessageConnection::opened);
    connection.open();
    ASSERT_TRUE(waitFor(opened, 1, kResolveMs));
    std::optional<TransportReply> reply;
    // A true result only means that the request was taken. The reply comes later through the
    // callback, which fills `reply` while the wait below runs the event loop.
    ASSERT_TRUE(connection.sendRequest({{"action", "ping"}}, "ping", true, true, nullptr,
                                       [&reply](const TransportReply& r) { reply = r; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, kResolveMs));
    EXPECT_EQ(reply->body, QByteArray("pong"));

    listener.close();
    EXPECT_TRUE(waitForRemoval(browser, name)) << "a closed listener is no longer advertised";
}

// Covers a name conflict: the later advertiser must end up under a different name and report that
// name, not the one it asked for.
TEST_F(BonjourInNamespace, SecondAdvertiserOfATakenNameGetsTheNextName)
{
    const QString name = uniqueName("Twin");
    BonjourAdvertiser first;
    BonjourAdvertiser second;
    QSignalSpy firstRegistered(&first, &BonjourAdvertiser::registered);
    QSignalSpy secondRegistered(&second, &BonjourAdvertiser::registered);
    first.advertise(kType, name, 1111);
    // The first registration must be complete before the second begins, otherwise it would be open
    // which of the two keeps the plain name.
    ASSERT_TRUE(waitFor(firstRegistered, 1));
    second.advertise(kType, name, 2222);
    ASSERT_TRUE(waitFor(secondRegistered, 1));

    // The daemon's scheme for alternative names: "Zelto Twin 4242" becomes "Zelto Twin 4242 #2".
    const QString renamed = name + QStringLiteral(" #2");
    EXPECT_EQ(firstRegistered.first().first().toString(), name);
    EXPECT_EQ(secondRegistered.first().first().toString(), renamed);
    EXPECT_EQ(second.advertisedName(), renamed);

    BonjourBrowser browser;
    browser.browse(kType);
    ASSERT_TRUE(waitForService(browser, name));
    const std::optional<BonjourService> twin = waitForService(browser, renamed);
    ASSERT_TRUE(twin);
    QSignalSpy resolved(&browser, &BonjourBrowser::resolved);
    browser.resolve(*twin, kResolveMs);
    ASSERT_TRUE(waitFor(resolved, 1, kResolveMs + 1000));
    // The port tells the twins apart. Getting 1111 here would mean that the new name leads to the
    // first advertiser.
    EXPECT_EQ(resolved.first().at(2).value<quint16>(), 2222);
}

// Resolves a service that nobody advertises and expects resolveFailed, carrying the requested
// service, instead of silence.
TEST_F(BonjourInNamespace, ResolvingAnAbsentServiceFailsAtTheDeadline)
{
    BonjourBrowser browser;
    QSignalSpy resolved(&browser, &BonjourBrowser::resolved);
    QSignalSpy failed(&browser, &BonjourBrowser::resolveFailed);
    const BonjourService nobody{uniqueName("Nobody"), kType, QStringLiteral("local"), -1,
                                BonjourService::Protocol::IPv4};
    browser.resolve(nobody, 300);
    // The limit is far above the 300 ms deadline, so a slow machine does not fail the test.
    ASSERT_TRUE(waitFor(failed, 1, 5000));
    EXPECT_EQ(failed.first().at(0).value<BonjourService>(), nobody);
    EXPECT_TRUE(resolved.isEmpty());
}

TEST_F(BonjourInNamespace, DestroyingFromInsideSignalsOfALiveDaemonIsSafe)
{
    const QString name = uniqueName("Brief");
    // The QPointers turn null when the objects are deleted, which is how the wait at the end sees
    // that both handlers ran.
    QPointer<BonjourAdvertiser> advertiser = new BonjourAdvertiser;
    QPointer<BonjourBrowser> browser = new BonjourBrowser;
    // The handler deletes the sender while its signal is still being emitted, so the advertiser
    // must not touch its members after emitting. The browser gets the same treatment below.
    QObject::connect(advertiser, &BonjourAdvertiser::registered, advertiser,
                     [&] { delete advertiser.data(); });
    QObject::connect(browser, &BonjourBrowser::serviceAdded, browser,
                     [&] { delete browser.data(); });
    advertiser->advertise(kType, name, 3333);
    browser->browse(kType);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return advertiser.isNull() && browser.isNull(); }, kDaemonMs));
}

TEST_F(BonjourInNamespace, StopInsideASignalEndsAllReports)
{
    // Published on both veth ends, the service is found twice; neither the second find nor the
    // removals may be reported after stop().
    const QString name = uniqueName("Hush");
    BonjourAdvertiser advertiser;
    QSignalSpy registered(&advertiser, &BonjourAdvertiser::registered);
    advertiser.advertise(kType, name, 6666);
    ASSERT_TRUE(waitFor(registered, 1));

    // The witness browses for the same type and is never stopped. It shows when the find and the
    // removal have really gone out, so the test need not guess how long to wait for signals that
    // must not come.
    BonjourBrowser witness;
    witness.browse(kType);
    BonjourBrowser browser;
    QSignalSpy added(&browser, &BonjourBrowser::serviceAdded);
    QSignalSpy removed(&browser, &BonjourBrowser::serviceRemoved);
    // Connected after the spy, and slots run in the order of connection, so the spy has counted
    // the signal before stop() is called.
    QObject::connect(&browser, &BonjourBrowser::serviceAdded, &browser, [&] { browser.stop(); });
    browser.browse(kType);
    ASSERT_TRUE(waitFor(added, 1));
    // What the witness hears, the stopped browser would have heard: found, then removed.
    ASSERT_TRUE(waitForService(witness, name));
    advertiser.stop();
    ASSERT_TRUE(waitForRemoval(witness, name));
    EXPECT_EQ(added.count(), 1);
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_TRUE(browser.services().isEmpty());
}

// Stops and restarts the daemon under live objects. They must drop what they had, log the outage
// once each and recover without another call from the test.
TEST_F(BonjourInNamespace, FollowsTheDaemonAwayAndBack)
{
    const QString name = uniqueName("Phoenix");
    BonjourAdvertiser advertiser;
    QSignalSpy registered(&advertiser, &BonjourAdvertiser::registered);
    advertiser.advertise(kType, name, 4444);
    ASSERT_TRUE(waitFor(registered, 1));
    BonjourBrowser browser;
    browser.browse(kType);
    ASSERT_TRUE(waitForService(browser, name));

    // Created after the first registration and before the stop, so it counts only the lines of
    // this outage.
    LogCapture log{"zelto.bonjour"};
    ASSERT_TRUE(daemon("stop"));
    ASSERT_TRUE(waitForRemoval(browser, name)) << "services of a gone daemon are removed";

    // One that starts while there is no daemon waits for it.
    const QString lateName = uniqueName("Late");
    BonjourAdvertiser late;
    QSignalSpy lateRegistered(&late, &BonjourAdvertiser::registered);
    late.advertise(kType, lateName, 5555);
    // One line per object and outage: the advertiser, the browser and the late advertiser.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(kMissing) >= 3; }, kDaemonMs))
        << log.lines().join(u'\n').toStdString();
    // The wait accepts three or more lines; this check catches a fourth, such as one logged on
    // every retry.
    EXPECT_EQ(log.count(kMissing), 3) << log.lines().join(u'\n').toStdString();

    ASSERT_TRUE(daemon("start"));
    // The spy still holds the registration from before the outage, so the new one is the second.
    ASSERT_TRUE(waitFor(registered, 2)) << "re-registered once the daemon was back";
    ASSERT_TRUE(waitFor(lateRegistered, 1));
    EXPECT_EQ(lateRegistered.first().first().toString(), lateName);
    EXPECT_TRUE(waitForService(browser, name));
    EXPECT_TRUE(waitForService(browser, lateName));
    // The return of the daemon must not add another line about it missing.
    EXPECT_EQ(log.count(kMissing), 3);
}
