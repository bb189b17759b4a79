/*
 * Connects to real local servers and checks which error, if any, the transfer manager reports. The
 * host key tests share a fixture that starts an SSH peer and points the options at a known_hosts
 * file of the test's own. The certificate tests run once per TLS scheme with three choices of CA.
 * The last test cancels an upload, with two semaphores fixing the moment. A test whose server
 * cannot run on this machine is skipped.
 */
#include "FtpPeer.h"
#include "RecordingDelegate.h"
#include "RemoteFileManager.h"
#include "SshPeer.h"
#include "TransferProbe.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <semaphore>

// Whether a server is trusted: SSH host keys against known_hosts, TLS certificates against
// the configured CA; and stopping a transfer that is under way.

namespace {

using Trust = AuthenticationChallenge::HostKeyTrust;

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened reads as empty, so a known_hosts that was never made simply
    // contains no key.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HostKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running, so the tests can rely on a
        // started peer.
        if (const auto reason = peer.start())
            GTEST_SKIP() << qPrintable(*reason);
        // The file is not made here: the tests start without it, and a key trusted for good has to
        // bring it into being.
        options.knownHostsPath = peer.clientFolder() + QStringLiteral("/ssh/known_hosts");
        options.connectTimeoutMs = 10000;
    }

    // Makes one connection with a fresh manager, so that nothing but the known_hosts file carries
    // over from one call to the next. Returns the kind of error, or nothing on success.
    std::optional<TransferError::Kind> testConnection(RecordingDelegate* delegate)
    {
        RemoteFileManager manager(options);
        manager.setDelegate(delegate);
        TransferProbe probe;
        manager.testConnection(
            RemoteFileManager::urlWithPath(peer.scratchFolder(), peer.serverUrl()),
            probe.completion());
        // Without this check a timeout would pass for success, as kind() is empty in both cases.
        EXPECT_TRUE(probe.wait());
        return probe.kind();
    }

    SshPeer peer;
    RemoteFileOptions options;
};

} // namespace

TEST_F(HostKeys, AnUnknownKeyIsAskedAboutAndTheAnswerDecides)
{
    struct Case
    {
        const char* name;
        std::optional<Trust> trust;
        // Empty means that the connection succeeds.
        std::optional<TransferError::Kind> result;
        bool added;
    };
    const Case cases[] = {
        {"refused", std::nullopt, TransferError::Kind::HostKeyRefused, false},
        {"trusted for this connection", Trust::ForThisConnection, std::nullopt, false},
        {"trusted for good", Trust::Permanently, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have stored the key; without the file each case meets an unknown
        // host again.
        QFile::remove(options.knownHostsPath);
        RecordingDelegate delegate(RecordingDelegate::answering(peer.credential(), c.trust));
        EXPECT_EQ(testConnection(&delegate), c.result);
        const auto asked = delegate.challenges(AuthenticationChallenge::Type::HostKey);
        // Ends the test when the count is wrong, because asked[0] is read next.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0]->hostKey().match, HostKey::Match::Missing);
        EXPECT_EQ(asked[0]->hostKey().keyType, QStringLiteral("ssh-ed25519"));
        EXPECT_EQ(asked[0]->hostKey().fingerprint, SshPeer::fingerprintOf(peer.publicKeyLine()));
        EXPECT_EQ(asked[0]->protectionSpace().protocol, QStringLiteral("ssh"));
        const QByteArray knownHosts = readFile(options.knownHostsPath);
        // A public key line reads "type key comment", with fields counted from 0, so field 1 is
        // the key itself. Searching for that alone leaves open how the host is written in the
        // file.
        const QByteArray key = peer.publicKeyLine().section(QLatin1Char(' '), 1, 1).toLatin1();
        EXPECT_EQ(knownHosts.contains(key), c.added);
        if (c.added) {
            // In Qt's permission flags 0x0070 is the group and 0x0007 everybody else, so a folder
            // with owner rights alone gives 0 here.
            EXPECT_EQ(QFileInfo(QFileInfo(options.knownHostsPath).absolutePath()).permissions() &
                          0x0077,
                      0)
                << "the folder made for known_hosts is the owner's only";
            // A second connection has to find the stored key and succeed without asking.
            RecordingDelegate again(RecordingDelegate::answering(peer.credential()));
            EXPECT_EQ(testConnection(&again), std::nullopt);
            EXPECT_TRUE(again.challenges(AuthenticationChallenge::Type::HostKey).isEmpty());
        }
    }
}

// The file names another key for this very host and port, so the peer's real key contradicts it.
// Trust for one connection still lets the connection through, but trust for good ends in a
// refusal, unlike with an unknown key.
TEST_F(HostKeys, AChangedKeyIsAMismatchNeverWrittenToTheFile)
{
    const struct
    {
        const char* name;
        std::optional<Trust> trust;
        std::optional<TransferError::Kind> result;
    } cases[] = {
        {"refused", std::nullopt, TransferError::Kind::HostKeyRefused},
        {"trusted for this connection", Trust::ForThisConnection, std::nullopt},
        {"trusted for good", Trust::Permanently, TransferError::Kind::HostKeyRefused},
    };
    // WriteOnly creates a file but not its folder, so the folder comes first.
    QDir().mkpath(QFileInfo(options.knownHostsPath).absolutePath());
    const QByteArray known = QStringLiteral("[127.0.0.1]:%1 %2\n")
                                 .arg(peer.port())
                                 .arg(peer.otherPublicKeyLine())
                                 .toUtf8();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile knownHosts(options.knownHostsPath);
        ASSERT_TRUE(knownHosts.open(QIODevice::WriteOnly | QIODevice::Truncate));
        knownHosts.write(known);
        // Closing flushes the entry to disk before the connection reads the file.
        knownHosts.close();
        RecordingDelegate delegate(RecordingDelegate::answering(peer.credential(), c.trust));
        EXPECT_EQ(testConnection(&delegate), c.result);
        const auto asked = delegate.challenges(AuthenticationChallenge::Type::HostKey);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0]->hostKey().match, HostKey::Match::Mismatch);
        // The fingerprint shown is that of the key the server presents, not of the one on file.
        EXPECT_EQ(asked[0]->hostKey().fingerprint, SshPeer::fingerprintOf(peer.publicKeyLine()));
        // Compared byte for byte: the old entry is neither replaced nor joined by a second one.
        EXPECT_EQ(readFile(options.knownHostsPath), known);
    }
}

TEST_F(HostKeys, WithoutADelegateAnUnknownKeyIsRefused)
{
    // With nobody to ask, the answer is no, and no file is left behind.
    EXPECT_EQ(testConnection(nullptr), TransferError::Kind::HostKeyRefused);
    EXPECT_FALSE(QFileInfo::exists(options.knownHostsPath));
}

// Over explicit (ftpes) and implicit (ftps) TLS, and https (webdavs).
class Certificates : public ::testing::TestWithParam<std::string>
{
};

TEST_P(Certificates, AServerTheConfiguredCaDidNotSignIsUntrusted)
{
    const auto peer = TestPeer::forScheme(GetParam());
    if (const auto reason = peer->start())
        GTEST_SKIP() << qPrintable(*reason);
    const struct
    {
        const char* name;
        QString caBundle;
        std::optional<TransferError::Kind> result;
    } cases[] = {
        {"another CA", peer->otherCaPath(), TransferError::Kind::CertificateUntrusted},
        {"the system's store", QString(), TransferError::Kind::CertificateUntrusted},
        // Past TLS the server refuses the wrong login: the certificate was taken.
        {"the signing CA", peer->caPath(), TransferError::Kind::LoginRefused},
    };
    // The wrong login tells the two stages apart: CertificateUntrusted means that TLS stopped the
    // connection, LoginRefused that it got as far as the password.
    Credential wrong = peer->credential();
    wrong.password += QStringLiteral("-wrong");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteFileOptions options;
        options.caBundlePath = c.caBundle;
        // Offers the wrong login once and then gives up, so that the attempts come to an end.
        RecordingDelegate delegate([wrong](const std::shared_ptr<AuthenticationChallenge>& ch) {
            if (ch->previousFailureCount() == 0)
                ch->useCredential(wrong);
            else
                ch->continueWithoutCredential();
        });
        RemoteFileManager manager(options);
        manager.setDelegate(&delegate);
        TransferProbe probe;
        manager.testConnection(
            RemoteFileManager::urlWithPath(peer->scratchFolder(), peer->serverUrl()),
            probe.completion());
        ASSERT_TRUE(probe.wait());
        EXPECT_EQ(probe.kind(), c.result) << delegate.transcriptText();
    }
}

// The scheme becomes the end of the test's name, which may hold only letters, digits and
// underscores and has to be unique.
INSTANTIATE_TEST_SUITE_P(Tls, Certificates, ::testing::Values("ftpes", "ftps", "webdavs"),
                         [](const auto& info) { return info.param; });

TEST(Cancel, ARunningUploadStopsAndReportsCancelled)
{
    FtpPeer peer;
    if (const auto reason = peer.start())
        GTEST_SKIP() << qPrintable(*reason);
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("big.bin"));
    {
        // The inner block closes the file, so all 32 MiB are on disk before the upload opens it.
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(32 * 1024 * 1024, 'z'));
    }
    RecordingDelegate delegate(RecordingDelegate::answering(peer.credential()));
    RemoteFileManager manager{RemoteFileOptions()};
    manager.setDelegate(&delegate);

    // The worker holds in its first progress report until the test has cancelled.
    std::binary_semaphore started(0), cancelled(0);
    bool first = true;
    TransferProbe probe;
    auto progress = probe.progress();
    auto transfer = manager.uploadFile(
        local, RemoteFileManager::urlWithPath(QStringLiteral("scratch/big.bin"), peer.serverUrl()),
        false,
        [&](qint64 delta, qint64 written, qint64 expected) {
            progress(delta, written, expected);
            // True for the first report only. A later one must not wait, as the semaphore is
            // released just once and the worker would hang.
            if (std::exchange(first, false)) {
                started.release();
                cancelled.acquire();
            }
        },
        probe.completion());
    ASSERT_TRUE(started.try_acquire_for(std::chrono::seconds(30)));
    // Cancelled while the worker stands inside its progress callback, and released only
    // afterwards. The other way round, the upload might finish before the cancellation arrives.
    transfer->cancel();
    cancelled.release();
    ASSERT_TRUE(probe.wait());
    EXPECT_EQ(probe.kind(), TransferError::Kind::Cancelled);
    // Fewer than 33554432 bytes written shows that the transfer stopped midway.
    EXPECT_LT(probe.lastWritten(), 32 * 1024 * 1024);
}
