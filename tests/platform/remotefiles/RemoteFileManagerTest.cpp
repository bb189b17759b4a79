#include "RemoteFileManager.h"
#include "RecordingDelegate.h"
#include "TransferProbe.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// What the manager decides before any server is reached, and how cancelling and destroying
// it end transfers. FTP asks for the login before it connects, so a challenge can be kept
// pending without a server (127.0.0.1:9, nothing listens there).

namespace {

const QUrl kUnreachable(QStringLiteral("ftp://zelto@127.0.0.1:9/folder/file.txt"));

RemoteFileOptions testOptions(const QTemporaryDir& dir)
{
    RemoteFileOptions options;
    options.knownHostsPath = dir.filePath(QStringLiteral("known_hosts"));
    options.connectTimeoutMs = 5000;
    options.maxParallelTransfers = 1;
    return options;
}

class ManagerTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString localFile()
    {
        const QString path = dir.filePath(QStringLiteral("local.txt"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("hello");
        return path;
    }
};

} // namespace

TEST_F(ManagerTest, RefusesWhatItCannotTransferWithoutAskingOrConnecting)
{
    struct Case
    {
        const char* name;
        int operation; // 0 upload, 1 remove, 2 test
        QString url;
        QString local; // for uploads; empty: a real file
        TransferError::Kind kind;
    };
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const Case cases[] = {
        {"file upload", 0, "file:///tmp/x", {}, TransferError::Kind::UnsupportedScheme},
        {"gopher remove", 1, "gopher://127.0.0.1:70/x", {}, TransferError::Kind::UnsupportedScheme},
        {"scp test", 2, "scp://127.0.0.1/x/", {}, TransferError::Kind::UnsupportedScheme},
        {"scp remove", 1, "scp://127.0.0.1/x", {}, TransferError::Kind::UnsupportedScheme},
        {"file remove", 1, "FILE:///tmp/x", {}, TransferError::Kind::UnsupportedScheme},
        {"no host", 1, "ftp:///folder/x", {}, TransferError::Kind::BadUrl},
        {"upload to a folder", 0, "ftp://127.0.0.1:9/folder/", {}, TransferError::Kind::BadUrl},
        {"line break in a name",
         1,
         "ftp://127.0.0.1:9/a%0D%0ADELE%20b",
         {},
         TransferError::Kind::BadUrl},
        {"missing local file", 0, "ftp://127.0.0.1:9/x", missing, TransferError::Kind::LocalFile},
        {"local folder", 0, "sftp://127.0.0.1:9/x", dir.path(), TransferError::Kind::LocalFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate(RecordingDelegate::answering({"u", "p"}));
        RemoteFileManager manager(testOptions(dir));
        manager.setDelegate(&delegate);
        TransferProbe probe;
        const QUrl url(c.url);
        if (c.operation == 0)
            manager.uploadFile(c.local.isEmpty() ? localFile() : c.local, url, true,
                               probe.progress(), probe.completion());
        else if (c.operation == 1)
            manager.removeItem(url, probe.completion());
        else
            manager.testConnection(url, probe.completion());
        ASSERT_TRUE(probe.wait());
        EXPECT_EQ(probe.kind(), c.kind);
        EXPECT_TRUE(delegate.challenges().isEmpty());
        EXPECT_TRUE(delegate.transcript().isEmpty()) << "no connection was made";
    }
}

TEST_F(ManagerTest, ErrorsNeverCarryThePassword)
{
    RemoteFileManager manager(testOptions(dir));
    TransferProbe probe;
    manager.removeItem(QUrl(QStringLiteral("gopher://u:secret@127.0.0.1/x")), probe.completion());
    ASSERT_TRUE(probe.wait());
    ASSERT_TRUE(probe.error());
    EXPECT_FALSE(probe.error()->url.toString().contains(QStringLiteral("secret")));
    EXPECT_FALSE(probe.error()->description.contains(QStringLiteral("secret")));
}

TEST_F(ManagerTest, CancellingAnswersThePendingChallenge)
{
    RecordingDelegate delegate; // never answers
    RemoteFileManager manager(testOptions(dir));
    manager.setDelegate(&delegate);
    TransferProbe probe;
    auto transfer = manager.removeItem(kUnreachable, probe.completion());
    ASSERT_TRUE(delegate.waitForChallenges(1));
    ASSERT_FALSE(probe.wait(100)) << "waits for the answer";
    ASSERT_EQ(delegate.challenges().size(), 1);
    const auto challenge = delegate.challenges().first();
    EXPECT_EQ(challenge->previousFailureCount(), 0);
    EXPECT_FALSE(challenge->proposedCredential());
    EXPECT_EQ(challenge->protectionSpace().protocol, QStringLiteral("ftp"));
    EXPECT_EQ(challenge->protectionSpace().port, 9);

    transfer->cancel();
    ASSERT_TRUE(probe.wait());
    EXPECT_EQ(probe.kind(), TransferError::Kind::Cancelled);
    EXPECT_EQ(challenge->answer(), AuthenticationChallenge::Answer::Cancel);
    EXPECT_FALSE(challenge->useCredential({"late", "answer"})) << "later answers are ignored";
}

TEST_F(ManagerTest, AQuestionNobodyAnswersEndsAsCancelled)
{
    RecordingDelegate delegate; // never answers
    RemoteFileOptions options = testOptions(dir);
    options.questionTimeoutMs = 50;
    RemoteFileManager manager(options);
    manager.setDelegate(&delegate);
    TransferProbe probe;
    manager.removeItem(kUnreachable, probe.completion());
    ASSERT_TRUE(probe.wait());
    EXPECT_EQ(probe.kind(), TransferError::Kind::Cancelled);
    ASSERT_EQ(delegate.challenges().size(), 1);
    EXPECT_EQ(delegate.challenges().first()->answer(), AuthenticationChallenge::Answer::Cancel);
}

TEST_F(ManagerTest, DestroyingWithAPendingChallengeCompletesEveryTransferFirst)
{
    RecordingDelegate delegate; // never answers
    TransferProbe pending;
    TransferProbe queued; // one worker only: this one has not started
    {
        RemoteFileManager manager(testOptions(dir));
        manager.setDelegate(&delegate);
        manager.uploadFile(localFile(), kUnreachable, false, pending.progress(),
                           pending.completion());
        manager.testConnection(kUnreachable, queued.completion());
        ASSERT_TRUE(delegate.waitForChallenges(1));
        ASSERT_FALSE(pending.wait(100));
        ASSERT_EQ(delegate.challenges().size(), 1);
    }
    EXPECT_EQ(pending.completions(), 1) << "before the destructor returned";
    EXPECT_EQ(queued.completions(), 1);
    EXPECT_EQ(pending.kind(), TransferError::Kind::Cancelled);
    EXPECT_EQ(queued.kind(), TransferError::Kind::Cancelled);
    EXPECT_EQ(delegate.challenges().size(), 1) << "the queued one asked nothing";
}

TEST_F(ManagerTest, DownloadsOfAllManagersTakeTurnsAndAQueuedOneEndsWithItsManager)
{
    RecordingDelegate holding; // never answers: the first download holds the queue
    RemoteFileManager first(testOptions(dir));
    first.setDelegate(&holding);
    TransferProbe held;
    auto transfer = first.downloadFile(kUnreachable, dir.filePath(QStringLiteral("a.bin")), 0, {},
                                       held.completion());
    TransferProbe queued;
    RecordingDelegate waiting;
    {
        RemoteFileManager second(testOptions(dir));
        second.setDelegate(&waiting);
        second.downloadFile(kUnreachable, dir.filePath(QStringLiteral("b.bin")), 0, {},
                            queued.completion());
        ASSERT_TRUE(holding.waitForChallenges(1));
        ASSERT_FALSE(held.wait(100));
        ASSERT_EQ(holding.challenges().size(), 1);
        EXPECT_TRUE(waiting.challenges().isEmpty()) << "the second waits for the first";
    }
    EXPECT_EQ(queued.completions(), 1) << "before its manager's destructor returned";
    EXPECT_EQ(queued.kind(), TransferError::Kind::Cancelled);
    EXPECT_TRUE(waiting.challenges().isEmpty());
    EXPECT_EQ(held.completions(), 0);
    transfer->cancel();
    ASSERT_TRUE(held.wait());
    EXPECT_EQ(held.kind(), TransferError::Kind::Cancelled);
}

TEST_F(ManagerTest, WithoutADelegateLoginsGoOnWithoutCredential)
{
    RemoteFileManager manager(testOptions(dir));
    TransferProbe probe;
    manager.testConnection(kUnreachable, probe.completion());
    ASSERT_TRUE(probe.wait());
    ASSERT_TRUE(probe.error());
    EXPECT_EQ(probe.kind(), TransferError::Kind::Failed) << "it tried to connect";
    EXPECT_NE(probe.error()->curlCode, 0);
}
