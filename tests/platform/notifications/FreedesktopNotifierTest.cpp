/*
 * Checks FreedesktopNotifier against a real notification daemon, against a bus where nobody offers
 * the service, and without a bus at all. The fixture starts a private D-Bus daemon and connects to
 * it; only the test that needs a bubble shown also starts a virtual display and the notification
 * daemon. The notifier is given that connection, so the desktop session of whoever runs the tests
 * is left alone. Each test hooks an Outcome to the notifier's signals before it delivers, then
 * checks whether an id or an error came back.
 */
#include "FreedesktopNotifier.h"

#include "EventLoopWait.h"
#include "NeededProgram.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kDaemon = QStringLiteral("/usr/lib/notification-daemon/notification-daemon");
const QString kService = QStringLiteral("org.freedesktop.Notifications");
// A bus that starts no service by itself, so only the daemon the test starts can answer.
const char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// A program started for the test and stopped with it.
std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& arguments,
                                       const QProcessEnvironment& environment = {})
{
    // Returns null when the program did not start, after recording the reason as a test failure.
    // Callers still have to check the pointer.
    auto process = std::make_unique<QProcess>();
    if (!environment.isEmpty())
        process->setProcessEnvironment(environment);
    // Keeps error output apart, so that a warning cannot be mistaken for the address or display
    // number that firstLine() reads.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(program, arguments);
    const ::testing::AssertionResult started = NeededProgram::started(*process);
    EXPECT_TRUE(started);
    return started ? std::move(process) : nullptr;
}

// The first line the program writes, which tells where it listens.
QString firstLine(QProcess& process)
{
    // Also ends when the program exits, so an early death does not use up the whole wait. The
    // result is then empty unless a line had been written, and callers check for that.
    waitUntil([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; });
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Asks the program to end, kills it if it is still there after five seconds, and leaves the
// pointer null. A null pointer is accepted, so TearDown() can call it for programs that were never
// started.
void stop(std::unique_ptr<QProcess>& process)
{
    if (!process)
        return;
    process->terminate();
    if (!process->waitForFinished(5000))
        process->kill();
    process->waitForFinished(5000);
    process.reset();
}

// A session bus of the test's own, and a display for the daemon, which draws its bubbles.
class PrivateSessionBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(kDaemon) ||
            QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "dbus-daemon, Xvfb or notification-daemon is not installed";
        ASSERT_TRUE(m_dir.isValid());
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Puts the bus socket into the temporary folder: for /tmp/abc the line reads
        // unix:dir=/tmp/abc.
        file.write(QString::fromLatin1(kBusConfig).arg(m_dir.path()).toUtf8());
        // Flushes the text to disk before dbus-daemon reads the file.
        file.close();
        // --nofork keeps the bus as the direct child that stop() can end, and --print-address=1
        // writes its address to standard output for firstLine().
        m_bus = startProgram(QStringLiteral("dbus-daemon"),
                             {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                              QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_bus);
        m_address = firstLine(*m_bus);
        ASSERT_FALSE(m_address.isEmpty());
        // A named connection to exactly this address. QDBusConnection::sessionBus() would lead to
        // the user's own session instead.
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_address, QStringLiteral("notifier-test")));
        ASSERT_TRUE(m_connection->isConnected());
    }

    // Also runs after a skip or a failed SetUp(), when some members are still null. Clients go
    // before what they depend on: the daemon before its display, and the bus last.
    void TearDown() override
    {
        stop(m_daemon);
        stop(m_display);
        // The handle is dropped first because a D-Bus connection closes only when no
        // QDBusConnection refers to it any more.
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("notifier-test"));
        stop(m_bus);
    }

    // Starts the display, then the daemon on it, and returns once the daemon can take calls. Tests
    // that want no service on the bus leave this out.
    void startDaemon()
    {
        // -displayfd 1: the server picks a free display and writes its number when ready.
        m_display = startProgram(QStringLiteral("Xvfb"),
                                 {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(m_display);
        const QString display = firstLine(*m_display);
        ASSERT_FALSE(display.isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Xvfb writes only the number, so 99 becomes the display name ":99".
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + display);
        // Leads the daemon to the private bus; the inherited variable could name the real session
        // bus.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_daemon = startProgram(kDaemon, {}, environment);
        ASSERT_TRUE(m_daemon);
        // A running process is not yet a ready one. Calls can reach the daemon only once it owns
        // the service name.
        ASSERT_TRUE(waitUntil(
            [&] { return m_connection->interface()->isServiceRegistered(kService).value(); }));
    }

    QDBusConnection& bus() { return *m_connection; }

private:
    // Declared first and so destroyed last, after the programs that use the folder.
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_display;
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
    std::unique_ptr<QDBusConnection> m_connection;
};

// What one delivery led to: an id from the daemon or an error text.
struct Outcome
{
    // 0 stands for "nothing shown", since the notification service never hands out 0 as an id.
    uint shown = 0;
    QString error;
    bool done() const { return shown != 0 || !error.isEmpty(); }
};

// Call before deliver(), which may already emit failed() before it returns. The handlers keep a
// reference to `outcome`, so it must exist for as long as signals can arrive.
void watch(FreedesktopNotifier& notifier, Outcome& outcome)
{
    QObject::connect(&notifier, &FreedesktopNotifier::shown, [&](uint id) { outcome.shown = id; });
    QObject::connect(&notifier, &FreedesktopNotifier::failed,
                     [&](const QString& error) { outcome.error = error; });
}

} // namespace

TEST_F(PrivateSessionBus, TheDaemonShowsTheNotification)
{
    startDaemon();
    FreedesktopNotifier notifier(QStringLiteral("Zelto"), bus());
    Outcome outcome;
    watch(notifier, outcome);
    notifier.deliver(QStringLiteral("Zelto"), QStringLiteral("Bob edtited a task"));
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    EXPECT_GT(outcome.shown, 0u) << outcome.error.toStdString();
}

// The bus works but cannot start a service on demand, so the call has no receiver. The notifier
// must report that as an error rather than stay silent.
TEST_F(PrivateSessionBus, WithoutAServiceNothingBreaks)
{
    FreedesktopNotifier notifier(QStringLiteral("Zelto"), bus());
    Outcome outcome;
    watch(notifier, outcome);
    notifier.deliver(QStringLiteral("Zelto"), QStringLiteral("Bob is connected"));
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.shown, 0u);
}

TEST(FreedesktopNotifier, WithoutABusNothingBreaks)
{
    // A QDBusConnection made from a name nobody has connected is a valid object that is simply not
    // connected.
    FreedesktopNotifier notifier(QStringLiteral("Zelto"),
                                 QDBusConnection(QStringLiteral("no such bus")));
    Outcome outcome;
    watch(notifier, outcome);
    notifier.deliver(QStringLiteral("Zelto"), QStringLiteral("Bob is connected"));
    // Checked without a wait: with no bus, the error must have been reported by the time deliver()
    // returns.
    EXPECT_FALSE(outcome.error.isEmpty());
}
