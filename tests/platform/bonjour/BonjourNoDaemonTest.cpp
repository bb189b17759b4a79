/*
 * Runs the advertiser, the browser and the BonjourClient with D-Bus pointed at a socket that does
 * not exist, so connecting fails every time. The tests pin down that an outage is logged once and
 * then retried in silence, that bad input and passed deadlines still arrive as signals from the
 * event loop, and that stop() or destruction drops whatever was queued. The captured log is part
 * of the fixture.
 */
#include "BonjourAdvertiser.h"
#include "BonjourBrowser.h"
#include "BonjourClient.h"
#include "LogCapture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr int kWaitMs = 2000;
const QString kType = QStringLiteral("_zeltoserver5._tcp");
const QString kMissing = QStringLiteral("avahi-daemon is not running");

// Every test here runs with no system bus at all, so no avahi-daemon can be reached.
class BonjourWithoutDaemon : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // libdbus takes the address of the system bus from this variable, so it has to be set
        // before a test makes its first connection.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS",
                "unix:path=/nonexistent/zelto-bonjour/system_bus_socket");
    }
    // Delivers whatever is queued: a queued signal that was going to come has come after this.
    static void drain() { QCoreApplication::processEvents(); }

    // gtest builds a new fixture for each test, so the counts start at zero.
    LogCapture log{"zelto.bonjour"};
};

} // namespace

TEST_F(BonjourWithoutDaemon, AdvertiseLogsOneLineAndWaitsWithoutBlocking)
{
    BonjourAdvertiser advertiser;
    QSignalSpy registered(&advertiser, &BonjourAdvertiser::registered);
    QSignalSpy failed(&advertiser, &BonjourAdvertiser::failed);

    advertiser.advertise(kType, QStringLiteral("Zelto Test"), 4711);
    // While it waits for a daemon, the advertiser answers with the name it was asked for.
    EXPECT_EQ(advertiser.advertisedName(), QStringLiteral("Zelto Test"));
    // Keeps the event loop running, so that a repeated line or a stray signal would have time to
    // appear.
    QTest::qWait(100);
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(log.count(kMissing), 1);
    EXPECT_TRUE(registered.isEmpty());
    EXPECT_TRUE(failed.isEmpty());

    // Advertising again after stop() reports the outage anew, still as one line.
    advertiser.stop();
    EXPECT_TRUE(advertiser.advertisedName().isEmpty());
    advertiser.advertise(kType, QStringLiteral("Zelto Test"), 4711);
    // Checked without running the loop: the line is logged during the call itself. The log was not
    // cleared, so 2 is one line for each advertise().
    EXPECT_EQ(log.count(kMissing), 2);
}

TEST_F(BonjourWithoutDaemon, ClientRetriesSilentlyUntilStopped)
{
    int states = 0;
    // A retry delay of 5 ms fits many attempts into the wait.
    BonjourClient client([&](AvahiClientState) { ++states; }, std::chrono::milliseconds(5));
    client.start();
    client.start(); // already started: no second client
    // The first attempt is made inside start(), before the loop runs.
    EXPECT_EQ(client.connectAttempts(), 1);
    // Four attempts are the first one and three retries, which must all share the single log line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.connectAttempts() >= 4; }, kWaitMs));
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
    // No client ever came into being, so there was no state to report, and client() stays null.
    EXPECT_EQ(states, 0);
    EXPECT_FALSE(client.isRunning());
    EXPECT_EQ(client.client(), nullptr);

    client.stop();
    const int attempts = client.connectAttempts();
    // Six retry periods of 5 ms, enough for a timer left running to show.
    QTest::qWait(30);
    EXPECT_EQ(client.connectAttempts(), attempts) << "a stopped client kept retrying";
}

struct InvalidAdvert
{
    const char* name;
    QString type;
    QString serviceName;
    // Text that the error message must contain; it tells a rejected type from a rejected name.
    QString errorPart;
};

void PrintTo(const InvalidAdvert& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time, next to the one from the fixture.
class BonjourInvalidAdvert : public BonjourWithoutDaemon,
                             public ::testing::WithParamInterface<InvalidAdvert>
{
};

TEST_P(BonjourInvalidAdvert, FailsAsAValueWithoutADaemon)
{
    const InvalidAdvert& c = GetParam();
    BonjourAdvertiser advertiser;
    QSignalSpy failed(&advertiser, &BonjourAdvertiser::failed);
    advertiser.advertise(c.type, c.serviceName, 4711);
    EXPECT_TRUE(failed.isEmpty()) << "signals come from the event loop, not from the call";
    // Relies on the check before it: the signal has not come yet, so waiting for a new one cannot
    // miss it.
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_TRUE(failed.first().first().toString().contains(c.errorPart))
        << failed.first().first().toString().toStdString();
    EXPECT_TRUE(advertiser.advertisedName().isEmpty());
    EXPECT_EQ(log.count(kMissing), 0) << "nothing was sent to the daemon";
}

// The last case uses 64 one-byte letters, one more than the 63 bytes that a DNS label can hold.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BonjourInvalidAdvert,
    ::testing::Values(InvalidAdvert{"TypeWithoutProtocol", QStringLiteral("_zeltoserver5"),
                                    QStringLiteral("Zelto"), QStringLiteral("service type")},
                      InvalidAdvert{"TypeWithoutUnderscore", QStringLiteral("zeltoserver5._tcp"),
                                    QStringLiteral("Zelto"), QStringLiteral("service type")},
                      InvalidAdvert{"EmptyName", kType, QString(), QStringLiteral("service name")},
                      InvalidAdvert{"NameOver63Bytes", kType, QString(64, u'n'),
                                    QStringLiteral("service name")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BonjourWithoutDaemon, BrowserFindsNothingAndResolveFailsAtItsDeadline)
{
    BonjourBrowser browser;
    QSignalSpy added(&browser, &BonjourBrowser::serviceAdded);
    QSignalSpy resolved(&browser, &BonjourBrowser::resolved);
    QSignalSpy failed(&browser, &BonjourBrowser::resolveFailed);

    browser.browse(kType);
    const BonjourService service{QStringLiteral("Zelto"), kType, QStringLiteral("local"), -1,
                                 BonjourService::Protocol::IPv4};
    // browse() and resolve() both meet the missing daemon, yet the browser logs a single line for
    // the two.
    browser.resolve(service, 20);
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_EQ(failed.first().at(0).value<BonjourService>(), service);
    // The error names the missing daemon as the reason and not just the elapsed time.
    EXPECT_TRUE(failed.first().at(1).toString().contains(kMissing));
    EXPECT_TRUE(added.isEmpty());
    EXPECT_TRUE(resolved.isEmpty());
    EXPECT_TRUE(browser.services().isEmpty());
    EXPECT_EQ(log.count(kMissing), 1);
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
}

TEST_F(BonjourWithoutDaemon, StopDropsWhatWasQueued)
{
    BonjourAdvertiser advertiser;
    QSignalSpy failed(&advertiser, &BonjourAdvertiser::failed);
    // "bad" is no valid service type, so a failure is queued, and stop() comes before the loop
    // could deliver it.
    advertiser.advertise(QStringLiteral("bad"), QStringLiteral("Zelto"), 1);
    advertiser.stop();

    BonjourBrowser browser;
    QSignalSpy resolveFailed(&browser, &BonjourBrowser::resolveFailed);
    // A zero deadline is due on the first pass of the loop, but not within the call.
    browser.resolve(BonjourService{QStringLiteral("Zelto"), kType, {}, -1, {}}, 0);
    browser.stop();

    QTest::qWait(30); // past the zero deadline
    drain();
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(resolveFailed.isEmpty());
}

TEST_F(BonjourWithoutDaemon, DestroyingFromInsideItsOwnSignalIsSafe)
{
    QPointer<BonjourAdvertiser> advertiser = new BonjourAdvertiser;
    QObject::connect(advertiser, &BonjourAdvertiser::failed, advertiser,
                     [&] { delete advertiser.data(); });
    advertiser->advertise(QStringLiteral("bad"), QStringLiteral("Zelto"), 1);

    QPointer<BonjourBrowser> browser = new BonjourBrowser;
    int outcomes = 0;
    // With the browser as context object the connection ends when the browser is deleted.
    QObject::connect(browser, &BonjourBrowser::resolveFailed, browser, [&] {
        ++outcomes;
        delete browser.data();
    });
    // Two resolutions due together: the second must not reach a deleted browser.
    browser->resolve(BonjourService{QStringLiteral("A"), kType, {}, -1, {}}, 0);
    browser->resolve(BonjourService{QStringLiteral("B"), kType, {}, -1, {}}, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return advertiser.isNull() && browser.isNull(); }, kWaitMs));
    QTest::qWait(30);
    drain();
    // The first failure deletes the browser, so the second one has nobody left to report it.
    EXPECT_EQ(outcomes, 1);
}

TEST_F(BonjourWithoutDaemon, DestroyingWithWorkQueuedDeliversNothing)
{
    // Declared outside the scope, so a slot called after the destruction could still count.
    int delivered = 0;
    {
        BonjourAdvertiser advertiser;
        // No context object is given here: only the end of the sender breaks the connection, so a
        // signal emitted during destruction would be counted as well.
        QObject::connect(&advertiser, &BonjourAdvertiser::failed, [&] { ++delivered; });
        advertiser.advertise(QStringLiteral("bad"), QStringLiteral("Zelto"), 1);
        BonjourBrowser browser;
        QObject::connect(&browser, &BonjourBrowser::resolveFailed, [&] { ++delivered; });
        browser.browse(kType);
        browser.resolve(BonjourService{QStringLiteral("A"), kType, {}, -1, {}}, 0);
    }
    QTest::qWait(30);
    drain();
    EXPECT_EQ(delivered, 0);
}
