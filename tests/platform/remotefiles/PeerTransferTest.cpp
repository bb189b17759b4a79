#include "RecordingDelegate.h"
#include "RemoteFileManager.h"
#include "SshPeer.h"
#include "TransferProbe.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Uploads, deletions, connection tests and logins against a real server of each scheme.

namespace {

class PeerTransfer : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        peer = TestPeer::forScheme(GetParam());
        if (const auto reason = peer->start())
            GTEST_SKIP() << qPrintable(*reason);
        ASSERT_TRUE(dir.isValid());
        options.knownHostsPath = dir.filePath(QStringLiteral("known_hosts"));
        options.connectTimeoutMs = 10000;
        options.caBundlePath = peer->caPath();
        if (auto* ssh = dynamic_cast<SshPeer*>(peer.get())) {
            // Known already, so these tests are about logins, not host keys.
            QFile knownHosts(options.knownHostsPath);
            knownHosts.open(QIODevice::WriteOnly);
            knownHosts.write(QStringLiteral("[127.0.0.1]:%1 %2\n")
                                 .arg(ssh->port())
                                 .arg(ssh->publicKeyLine())
                                 .toUtf8());
        }
    }

    QUrl url(const QString& relativePath) const
    {
        return RemoteFileManager::urlWithPath(
            peer->scratchFolder() + QLatin1Char('/') + relativePath, peer->serverUrl());
    }
    QString disk(const QString& relativePath) const
    {
        return peer->diskPath(peer->scratchFolder() + QLatin1Char('/') + relativePath);
    }

    QByteArray writeLocalFile(qsizetype size)
    {
        QByteArray content(size, Qt::Uninitialized);
        for (char& c : content)
            c = char(QRandomGenerator::global()->generate());
        QFile file(dir.filePath(QStringLiteral("upload.bin")));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return content;
    }
    QString localPath() const { return dir.filePath(QStringLiteral("upload.bin")); }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TestPeer> peer;
    QTemporaryDir dir;
    RemoteFileOptions options;
};

} // namespace

TEST_P(PeerTransfer, UploadMakesTheFoldersDeliversTheFileAndRemoveDeletesIt)
{
    RecordingDelegate delegate(RecordingDelegate::answering(peer->credential()));
    RemoteFileManager manager(options);
    manager.setDelegate(&delegate);
    const QByteArray content = writeLocalFile(700 * 1024 + 17);
    const QString name = QStringLiteral("new folder/inner/file #1.bin");

    TransferProbe upload;
    manager.uploadFile(localPath(), url(name), true, upload.progress(), upload.completion());
    ASSERT_TRUE(upload.wait());
    ASSERT_FALSE(upload.error()) << qPrintable(upload.error()->description)
                                 << delegate.transcriptText();
    EXPECT_EQ(readFile(disk(name)), content);
    EXPECT_EQ(upload.lastWritten(), content.size());
    EXPECT_EQ(upload.progressSum(), content.size());
    EXPECT_EQ(upload.expected(), content.size());

    TransferProbe test;
    manager.testConnection(url(QStringLiteral("new folder")), test.completion());
    ASSERT_TRUE(test.wait());
    EXPECT_FALSE(test.error()) << qPrintable(test.error()->description)
                               << delegate.transcriptText();

    TransferProbe remove;
    manager.removeItem(url(name), remove.completion());
    ASSERT_TRUE(remove.wait());
    ASSERT_FALSE(remove.error()) << qPrintable(remove.error()->description)
                                 << delegate.transcriptText();
    EXPECT_FALSE(QFileInfo::exists(disk(name)));
    EXPECT_TRUE(QFileInfo::exists(disk(QStringLiteral("new folder/inner")))) << "only the file";
}

TEST_P(PeerTransfer, FailuresOfTheServerAreReportedAsFailed)
{
    RecordingDelegate delegate(RecordingDelegate::answering(peer->credential()));
    RemoteFileManager manager(options);
    manager.setDelegate(&delegate);
    writeLocalFile(100);
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<RemoteTransfer>(TransferProbe&)> start;
    };
    const Case cases[] = {
        {"upload into a missing folder without making it",
         [&](TransferProbe& p) {
             return manager.uploadFile(localPath(), url(QStringLiteral("missing/x.bin")), false,
                                       p.progress(), p.completion());
         }},
        {"removing a missing file",
         [&](TransferProbe& p) {
             return manager.removeItem(url(QStringLiteral("absent.bin")), p.completion());
         }},
        {"testing a missing folder",
         [&](TransferProbe& p) {
             return manager.testConnection(url(QStringLiteral("absent")), p.completion());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferProbe probe;
        c.start(probe);
        ASSERT_TRUE(probe.wait());
        EXPECT_EQ(probe.kind(), TransferError::Kind::Failed);
    }
    EXPECT_FALSE(QFileInfo::exists(disk(QStringLiteral("missing"))));
}

TEST_P(PeerTransfer, AWrongPasswordIsAskedForOnceMoreThenRefused)
{
    Credential wrong = peer->credential();
    wrong.password += QStringLiteral("-wrong");
    RecordingDelegate delegate([wrong](const std::shared_ptr<AuthenticationChallenge>& c) {
        if (c->previousFailureCount() == 0)
            c->useCredential(wrong);
        else
            c->continueWithoutCredential();
    });
    RemoteFileManager manager(options);
    manager.setDelegate(&delegate);
    writeLocalFile(1000);

    TransferProbe probe;
    manager.uploadFile(localPath(), url(QStringLiteral("x.bin")), false, probe.progress(),
                       probe.completion());
    ASSERT_TRUE(probe.wait());
    EXPECT_EQ(probe.kind(), TransferError::Kind::LoginRefused);
    const auto challenges = delegate.challenges();
    ASSERT_EQ(challenges.size(), 2);
    EXPECT_EQ(challenges[0]->previousFailureCount(), 0);
    EXPECT_EQ(challenges[1]->previousFailureCount(), 1);
    ASSERT_TRUE(challenges[1]->proposedCredential());
    EXPECT_EQ(challenges[1]->proposedCredential()->user, wrong.user);
    ASSERT_TRUE(challenges[1]->previousError());
    EXPECT_EQ(challenges[1]->previousError()->kind, TransferError::Kind::LoginRefused);
    EXPECT_EQ(challenges[1]->protectionSpace().host, QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(QFileInfo::exists(disk(QStringLiteral("x.bin"))));
}

TEST_P(PeerTransfer, TheTranscriptNeverShowsThePassword)
{
    RecordingDelegate delegate(RecordingDelegate::answering(peer->credential()));
    RemoteFileManager manager(options);
    manager.setDelegate(&delegate);
    writeLocalFile(5000);
    TransferProbe probe;
    manager.uploadFile(localPath(), url(QStringLiteral("t.bin")), false, probe.progress(),
                       probe.completion());
    ASSERT_TRUE(probe.wait());
    ASSERT_FALSE(probe.error()) << qPrintable(probe.error()->description);

    const auto transcript = delegate.transcript();
    ASSERT_FALSE(transcript.isEmpty());
    bool sawMaskedLogin = false;
    bool sawReply = false;
    for (const auto& [line, type] : transcript) {
        EXPECT_FALSE(line.contains(peer->credential().password)) << qPrintable(line);
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')));
        if (type == TranscriptType::Sent &&
            (line == QStringLiteral("PASS ####") || line == QStringLiteral("Authorization: ####")))
            sawMaskedLogin = true;
        sawReply = sawReply || type == TranscriptType::Received;
    }
    if (GetParam() != "sftp") { // SSH's login is no line of text
        EXPECT_TRUE(sawMaskedLogin);
        EXPECT_TRUE(sawReply);
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, PeerTransfer,
                         ::testing::Values("ftp", "ftpes", "ftps", "sftp", "webdav", "webdavs"),
                         [](const auto& info) { return info.param; });
