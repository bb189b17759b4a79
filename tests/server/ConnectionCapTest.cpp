// A peer that holds as many idle connections as it can open cannot exhaust the server's
// descriptors: the server, in a process of its own with a small descriptor limit, accepts up to
// its cap, does not spin, closes the idle ones when their time to log in is up, and a real
// login gets through.

#include "EventLoopWait.h"
#include "PeakMemory.h"
#include "ProtocolConstants.h"
#include "RawPeer.h"
#include "ServerFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <vector>

namespace {

constexpr int kTimeoutMs = 60000;
constexpr rlim_t kServerDescriptors = 256;
constexpr int kIdlePeers = 600;

// The process's user and system time in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which ends with the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

int openDescriptors(qint64 pid)
{
    return int(
        QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::Files | QDir::System).size());
}

class ConnectionCapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test itself holds every idle peer's socket.
        rlimit own{};
        getrlimit(RLIMIT_NOFILE, &own);
        if (own.rlim_cur < rlim_t(kIdlePeers + 256)) {
            own.rlim_cur = std::min<rlim_t>(own.rlim_max, kIdlePeers + 256);
            setrlimit(RLIMIT_NOFILE, &own);
        }
        if (own.rlim_cur < rlim_t(kIdlePeers + 256))
            GTEST_SKIP() << "the test may not open enough descriptors";

        UserManager accounts(dir.filePath(QStringLiteral("users.xml")),
                             dir.filePath(QStringLiteral("none.storedata")),
                             PasswordHasher::Limits::minimum());
        accounts.addUser(
            accountInfo(QStringLiteral("Ann"), kAnnEmail, QStringLiteral("ann-pw"), true));
        QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("serverLoginTimeoutSeconds"), 2);
        settings.sync();

        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setChildProcessModifier([] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const rlimit limit{kServerDescriptors, kServerDescriptors};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        process.start(QStringLiteral(ZELTO_TEST_SERVER), {dir.path()});
        ASSERT_TRUE(waitUntil(
            [this] { return process.canReadLine() || process.state() == QProcess::NotRunning; },
            kTimeoutMs));
        port = process.readLine().trimmed().toUShort();
        ASSERT_NE(port, 0);
    }

    void TearDown() override
    {
        process.kill();
        process.waitForFinished(kTimeoutMs);
    }

    QTemporaryDir dir;
    QProcess process;
    quint16 port = 0;
};

TEST_F(ConnectionCapTest, IdleConnectionsCannotExhaustTheServer)
{
    const qint64 pid = process.processId();
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int n = 0; n < kIdlePeers; ++n) {
        idle.push_back(std::make_unique<RawPeer>());
        idle.back()->startConnecting(port, QStringLiteral("127.0.0.2"));
    }
    // The system completes handshakes for the cap and the listen backlog; the rest wait.
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::count_if(idle.begin(), idle.end(),
                                 [](const auto& peer) { return peer->isConnected(); }) >= 150;
        },
        kTimeoutMs));

    // Held like that, the server keeps its descriptors below the limit and does not spin.
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const qint64 ticksBefore = cpuTicks(pid);
    spinEventLoop(1000);
    const qint64 ticks = cpuTicks(pid) - ticksBefore;
    EXPECT_LT(ticks, ticksPerSecond / 2) << "the server used " << ticks << " ticks in a second";
    EXPECT_LT(openDescriptors(pid), int(kServerDescriptors) - 64);
    EXPECT_EQ(process.state(), QProcess::Running);

    // A real login gets through once the idle connections' time is up, and needs a thread
    // for its password check. It waits in the listen queue behind every idle peer, each round
    // of them closed after its two seconds: some ten seconds, more on a busy machine.
    TestClient ann(port);
    ASSERT_TRUE(ann.open(kTimeoutMs));
    const std::shared_ptr<TestClient::Reply> reply = ann.start(
        kZDProtocolConnectionRequest, {{QStringLiteral("email"), kAnnEmail},
                                       {QStringLiteral("password"), QStringLiteral("ann-pw")}});
    ASSERT_TRUE(waitUntil([&] { return reply->done; }, kTimeoutMs));
    ASSERT_TRUE(reply->body);
    EXPECT_EQ(reply->body->value(QStringLiteral("error")), kZDProtocolNoError);
    EXPECT_EQ(process.state(), QProcess::Running);
    if (PeakMemory::kMeaningful) {
        EXPECT_LT(PeakMemory::peakKiB(QString::number(pid)), 256 * 1024);
    }
}

} // namespace
