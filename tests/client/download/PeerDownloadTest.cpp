/*
 * Runs real transfers against test servers and compares files, errors, challenges and transcripts
 * with what each scheme should give. The fixtures start a peer for the scheme in the test
 * parameter and skip the test if it can't start; a test then puts a file on the server, downloads
 * it through FileDownloadOperation with a delegate that answers challenges, and blocks on a
 * DownloadProbe until the completion. Callbacks come on other threads, so what they share with the
 * test is guarded by a mutex, an atomic or a semaphore. The last two tests need no fixture and use
 * an FTP peer of their own.
 */
#include "DownloadProbe.h"
#include "DownloadProgress.h"
#include "FileDownloadOperation.h"
#include "FtpPeer.h"
#include "HostKeyPolicy.h"
#include "PeerFileName.h"
#include "RecordingDelegate.h"
#include "ScopedTemporaryFolder.h"
#include "SshPeer.h"
#include "StorageTransferDelegate.h"
#include "TransferProbe.h"

#include "EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <semaphore>
#include <sys/stat.h>

// Downloads from a real server of each scheme: what was uploaded comes back byte for byte,
// logins, transcripts, the failures the user sees, host keys, one transfer at a time.

namespace {

QByteArray randomBytes(qsizetype size)
{
    // Left uninitialized because the loop writes each byte; a size of 0 gives an empty array.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->generate());
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The marker keeps a missing file apart from an empty one; with an empty result, the download
    // of 0 bytes would pass without a file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces the whole file with one entry. The host is written as [address]:port, the form
// known_hosts uses for a port other than 22. An ASSERT here ends this function, not the test that
// called it.
void writeKnownHost(const QString& knownHosts, quint16 port, const QString& publicKeyLine)
{
    QDir().mkpath(QFileInfo(knownHosts).absolutePath());
    QFile file(knownHosts);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[127.0.0.1]:%1 %2\n").arg(port).arg(publicKeyLine).toUtf8());
}

// Records the challenges before the storage delegate answers them.
class CountingDelegate : public RemoteFileDelegate
{
public:
    // The lambda holds this, so a CountingDelegate must stay where it was built. The storage
    // delegate gets no context object.
    explicit CountingDelegate(StorageTransferDelegate::CredentialSource credential,
                              StorageTransferDelegate::HostKeyAsker asker = {})
        : m_inner(nullptr, std::move(credential), std::move(asker),
                  [this](const QString& line, TranscriptType type) {
                      m_recorder.fileManagerAppendStringToTranscript(nullptr, line, type);
                  })
    {}
    void fileManagerDidReceiveAuthenticationChallenge(
        RemoteFileManager* manager, std::shared_ptr<AuthenticationChallenge> challenge) override
    {
        m_recorder.fileManagerDidReceiveAuthenticationChallenge(manager, challenge);
        m_inner.fileManagerDidReceiveAuthenticationChallenge(manager, challenge);
    }
    void fileManagerAppendStringToTranscript(RemoteFileManager* manager, const QString& line,
                                             TranscriptType type) override
    {
        // Lines reach the recorder through the storage delegate's own transcript sink, so
        // recorded() shows what that delegate passes on and not the raw input.
        m_inner.fileManagerAppendStringToTranscript(manager, line, type);
    }
    const RecordingDelegate& recorded() const { return m_recorder; }

private:
    // Declared before m_inner, so it is built first and destroyed last; the sink inside m_inner
    // refers to it.
    RecordingDelegate m_recorder;
    StorageTransferDelegate m_inner;
};

// One server, one local folder and one set of options for each test and scheme. upload() and
// download() each make a manager of their own, so no connection state in a manager carries over
// from one to the other.
class PeerDownload : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        peer = TestPeer::forScheme(GetParam());
        // A skip in SetUp keeps the test body from running, so the tests can rely on a started
        // peer.
        if (const auto reason = peer->start())
            GTEST_SKIP() << qPrintable(*reason);
        ASSERT_TRUE(dir.isValid());
        options.knownHostsPath = dir.filePath(QStringLiteral("known_hosts"));
        options.connectTimeoutMs = 10000;
        options.caBundlePath = peer->caPath();
        // Makes the server's key known beforehand. Without the entry the key would be put to the
        // delegate, and a CountingDelegate built without an asker would cancel the transfer.
        if (auto* ssh = dynamic_cast<SshPeer*>(peer.get()))
            writeKnownHost(options.knownHostsPath, ssh->port(), ssh->publicKeyLine());
    }

    // Matches ftp, ftpes and ftps; "sftp" doesn't start with "ftp".
    bool isFtp() const { return GetParam().starts_with("ftp"); }
    bool isSsh() const { return GetParam() == "sftp" || GetParam() == "scp"; }

    // url() and disk() name the same file in the scratch folder, one as the client addresses it
    // and the other as it lies on the server's disk.
    QUrl url(const QString& name) const
    {
        return RemoteFileManager::urlWithPath(peer->scratchFolder() + QLatin1Char('/') + name,
                                              peer->serverUrl());
    }
    QString disk(const QString& name) const
    {
        return peer->diskPath(peer->scratchFolder() + QLatin1Char('/') + name);
    }

    // Puts the bytes on the server through the file manager's upload.
    void upload(const QByteArray& content, const QString& name)
    {
        const QString local = dir.filePath(QStringLiteral("upload.bin"));
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closed before the upload starts, so the buffered bytes are in the file when the manager
        // reads it.
        file.close();
        // Logs in through a delegate of its own, so a test's delegate records nothing of the
        // upload.
        RecordingDelegate delegate(RecordingDelegate::answering(peer->credential()));
        RemoteFileManager manager(options);
        manager.setDelegate(&delegate);
        TransferProbe probe;
        manager.uploadFile(local, url(name), true, {}, probe.completion());
        ASSERT_TRUE(probe.wait());
        // A failed ASSERT returns from upload() alone; the calling test goes on and then fails at
        // its download.
        ASSERT_FALSE(probe.error())
            << qPrintable(probe.error()->description) << delegate.transcriptText();
    }

    // Blocks until the completion and returns its error, or nothing on success. It also checks,
    // for each download made through it, that there was one completion and that no callback came
    // on the main thread.
    std::optional<TransferError> download(RemoteFileDelegate& delegate, const QUrl& from,
                                          const QString& to, DownloadProbe* given = nullptr)
    {
        RemoteFileManager manager(options);
        manager.setDelegate(&delegate);
        DownloadProbe local;
        // A caller that wants the progress reports passes its own probe; otherwise a local one is
        // enough.
        DownloadProbe& probe = given ? *given : local;
        FileDownloadOperation::downloadContentsFromURL(manager, from, to, true, 0, probe.progress(),
                                                       probe.completion());
        EXPECT_TRUE(probe.wait());
        EXPECT_EQ(probe.completions(), 1);
        EXPECT_FALSE(probe.cameOnMainThread());
        return probe.error();
    }

    StorageTransferDelegate::CredentialSource storedLogin() const
    {
        // The credential is copied into the closure, so a call from a transfer thread doesn't
        // touch the peer.
        return [credential = peer->credential()] {
            return credential;
        };
    }

    // The first member, so it is destroyed after the peer and the local folder.
    ScopedTemporaryFolder temporary;
    std::unique_ptr<TestPeer> peer;
    QTemporaryDir dir;
    RemoteFileOptions options;
};

} // namespace

TEST_P(PeerDownload, WhatWasUploadedComesBackByteForByte)
{
    // An empty file, a small one, and 1,048,593 bytes, which is no multiple of a usual block size,
    // so the last piece is a short one.
    for (const qsizetype size : {qsizetype(0), qsizetype(1000), qsizetype(1024 * 1024 + 17)}) {
        SCOPED_TRACE(size);
        const QByteArray content = randomBytes(size);
        // Gives for example "0A1B2C3D_file #1000.bin". The space and the # need encoding in the
        // URL; a bare # would start the fragment and cut the path short. The file is saved as
        // "file #1000.bin".
        const QString name =
            QStringLiteral("%1_file #%2.bin").arg(QStringLiteral("0A1B2C3D")).arg(size);
        upload(content, name);
        CountingDelegate delegate(storedLogin());
        DownloadProbe probe;
        // Nobody here creates "down", so the download has to make the folder itself.
        const QString target =
            dir.filePath(QStringLiteral("down/") + PeerFileName::displayName(name));
        const auto error = download(delegate, url(name), target, &probe);
        ASSERT_FALSE(error) << probe.describe() << delegate.recorded().transcriptText();
        EXPECT_EQ(readFile(target), content);

        // Each report holds the bytes of one piece and the running total, so the pieces must add
        // up to the size and the last total must equal it. For an empty file both stay 0 even if
        // no report came.
        qint64 sum = 0;
        qint64 last = 0;
        for (const auto& [piece, total, expected] : probe.reports()) {
            sum += piece;
            last = total;
            // FTP reports carry -1 as the expected total; the size comes from the transcript
            // instead, as the transcript test checks.
            if (isFtp())
                EXPECT_EQ(expected, -1);
            else
                EXPECT_EQ(expected, size);
        }
        if (isSsh()) {
            EXPECT_TRUE(probe.reports().empty()) << "SFTP and SCP report no progress";
        } else {
            EXPECT_EQ(sum, size);
            EXPECT_EQ(last, size);
        }
    }
    // The temporary folder may go a little after the completion, so this waits for it and doesn't
    // look just once.
    EXPECT_TRUE(waitUntil([&] { return temporary.downloadFolders().isEmpty(); }));
}

TEST_P(PeerDownload, AWrongStoredPasswordIsAskedAgainExactlyOnce)
{
    upload("content", QStringLiteral("locked.bin"));
    Credential wrong = peer->credential();
    wrong.password += QStringLiteral("-wrong");
    // Returns the same wrong login however often it is asked, so the end of the attempts can't
    // come from the source.
    CountingDelegate delegate([wrong] { return wrong; });
    const QString target = dir.filePath(QStringLiteral("locked.bin"));
    const auto error = download(delegate, url(QStringLiteral("locked.bin")), target);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, TransferError::Kind::LoginRefused) << qPrintable(error->description);
    const auto challenges = delegate.recorded().challenges(AuthenticationChallenge::Type::Login);
    // The first challenge, with no failures, is given the stored login. The second, with one
    // failure, is answered without a credential, which ends the attempt. A third would mean the
    // same password was tried again.
    ASSERT_EQ(challenges.size(), 2) << delegate.recorded().transcriptText();
    EXPECT_EQ(challenges[0]->previousFailureCount(), 0);
    EXPECT_EQ(challenges[1]->previousFailureCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_P(PeerDownload, TheTranscriptNeverShowsThePassword)
{
    const QByteArray content = randomBytes(20000);
    upload(content, QStringLiteral("t.bin"));
    CountingDelegate delegate(storedLogin());
    // Fed with the transcript after the download has ended, on this thread, so it needs no lock.
    DownloadProgress progress;
    const auto error =
        download(delegate, url(QStringLiteral("t.bin")), dir.filePath(QStringLiteral("t.bin")));
    ASSERT_FALSE(error) << qPrintable(error->description);
    const auto transcript = delegate.recorded().transcript();
    ASSERT_FALSE(transcript.isEmpty());
    // FTP sends the password in PASS and WebDAV in an Authorization header. Finding the masked
    // line shows that the login was logged and hidden; the absence of the password alone would
    // also hold if nothing had been logged.
    bool sawMaskedLogin = false;
    for (const auto& [line, type] : transcript) {
        EXPECT_FALSE(line.contains(peer->credential().password)) << qPrintable(line);
        sawMaskedLogin = sawMaskedLogin || line == QStringLiteral("PASS ####") ||
                         line == QStringLiteral("Authorization: ####");
        progress.readTranscriptLine(line);
    }
    // SSH schemes have no such line to mask; their transcript must open with a line that names the
    // file, the host and the path.
    if (isSsh()) {
        EXPECT_EQ(transcript.first().second, TranscriptType::Sent);
        EXPECT_EQ(transcript.first().first, QStringLiteral("Downloading t.bin from 127.0.0.1/%1\n")
                                                .arg(url(QStringLiteral("t.bin")).path()));
    } else {
        EXPECT_TRUE(sawMaskedLogin) << delegate.recorded().transcriptText();
    }
    // The 213 reply must announce the 20000 bytes that were uploaded.
    if (isFtp()) {
        EXPECT_EQ(progress.announcedSize(), content.size()) << "from the 213 reply";
    }
}

TEST_P(PeerDownload, AFileTheServerCannotGiveFailsAndLeavesTheDestinationAlone)
{
    upload("secret", QStringLiteral("closed.bin"));
    const bool webDav = GetParam().starts_with("webdav");
    if (webDav) { // the server runs as another account; root's private file is refused
        ASSERT_EQ(::chmod(QFile::encodeName(disk(QStringLiteral("closed.bin"))).constData(), 0), 0);
    }
    const struct
    {
        const char* name;
        const char* remote;
        TransferError::Kind kind;
        // False leaves the row out: the file without permissions is closed to the WebDAV server
        // alone, as the chmod above is done for no other scheme.
        bool applies;
    } cases[] = {
        {"missing", "absent.bin", TransferError::Kind::NotFound, true},
        {"forbidden", "closed.bin", TransferError::Kind::LoginRefused, webDav},
    };
    for (const auto& c : cases) {
        if (!c.applies)
            continue;
        SCOPED_TRACE(c.name);
        // Written anew for each case, so a download that emptied or replaced the destination would
        // show up in the comparison below.
        const QString target = dir.filePath(QStringLiteral("kept.bin"));
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("the user's own");
        old.close();
        CountingDelegate delegate(storedLogin());
        const auto error = download(delegate, url(QString::fromLatin1(c.remote)), target);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, c.kind)
            << qPrintable(error->description) << delegate.recorded().transcriptText();
        // Not even a failed download may touch what was there, so a file can replace the
        // destination only once it has arrived.
        EXPECT_EQ(readFile(target), QByteArray("the user's own"));
    }
    EXPECT_TRUE(waitUntil([&] { return temporary.downloadFolders().isEmpty(); }));
}

// The scheme doubles as the test's name suffix, which works because each is made of letters alone;
// a name with a dash would be rejected by GoogleTest.
INSTANTIATE_TEST_SUITE_P(Schemes, PeerDownload,
                         ::testing::Values("ftp", "ftpes", "ftps", "sftp", "scp", "webdav",
                                           "webdavs"),
                         [](const auto& info) { return info.param; });

// SFTP and SCP servers show a host key; known_hosts and the user decide.
class HostKeyDownload : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        peer = std::make_unique<SshPeer>(GetParam() == "scp" ? SshPeer::Scheme::Scp
                                                             : SshPeer::Scheme::Sftp);
        if (const auto reason = peer->start())
            GTEST_SKIP() << qPrintable(*reason);
        // SetUp writes no entry here, unlike in PeerDownload: each case decides what the file
        // holds.
        options.knownHostsPath = peer->clientFolder() + QStringLiteral("/ssh/known_hosts");
        options.connectTimeoutMs = 10000;
        remote = RemoteFileManager::urlWithPath(peer->scratchFolder() + QStringLiteral("/k.bin"),
                                                peer->serverUrl());
        // Put straight on the server's disk and not uploaded, so no connection has dealt with the
        // host key before the test does.
        QFile file(peer->diskPath(peer->scratchFolder() + QStringLiteral("/k.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("key test");
    }

    // The download's outcome and the questions asked, answering each with choice.
    std::pair<std::optional<TransferError::Kind>, QList<HostKey>>
    downloadAnswering(HostKeyPolicy::Choice choice)
    {
        QList<HostKey> asked;
        std::mutex mutex;
        StorageTransferDelegate delegate(
            nullptr, [credential = peer->credential()] { return credential; },
            [&](std::shared_ptr<AuthenticationChallenge> challenge) {
                {
                    // The lock covers the list alone and is released before the answer, which may
                    // let the transfer go on at once.
                    std::lock_guard lock(mutex);
                    asked << challenge->hostKey();
                }
                HostKeyPolicy::answer(*challenge, choice);
            });
        RemoteFileManager manager(options);
        manager.setDelegate(&delegate);
        DownloadProbe probe;
        // Removes what an earlier call left behind, so the checks below speak of this download.
        QFile::remove(target());
        FileDownloadOperation::downloadContentsFromURL(manager, remote, target(), true, 0, {},
                                                       probe.completion());
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(probe.wait());
        if (!probe.error())
            EXPECT_EQ(readFile(target()), QByteArray("key test"));
        else
            EXPECT_FALSE(QFileInfo::exists(target()));
        // The returned pair is copied before the lock is released, since locals are destroyed
        // after the return value is built.
        std::lock_guard lock(mutex);
        return {probe.kind(), asked};
    }
    QString target() const { return dir.filePath(QStringLiteral("k.bin")); }

    std::unique_ptr<SshPeer> peer;
    QTemporaryDir dir;
    RemoteFileOptions options;
    QUrl remote;
};

TEST_P(HostKeyDownload, TheUsersAnswerDecidesAndAChangedKeyNeverJoinsTheFile)
{
    using Choice = HostKeyPolicy::Choice;
    const QString serverKey = peer->publicKeyLine();
    const QString otherKey = peer->otherPublicKeyLine();
    // A public key line is the key type, a space, then the key in base64. The second field alone
    // is searched for in known_hosts, so the check doesn't depend on how the host is written
    // there.
    const QByteArray serverKeyBlob = serverKey.section(QLatin1Char(' '), 1, 1).toLatin1();
    const struct
    {
        const char* name;
        bool changed; // known_hosts holds another key for the server; else it is empty
        Choice choice;
        std::optional<TransferError::Kind> result;
        bool keyAdded;
    } cases[] = {
        {"unknown, refused", false, Choice::Refuse, TransferError::Kind::HostKeyRefused, false},
        {"unknown, trusted once", false, Choice::TrustOnce, std::nullopt, false},
        {"unknown, trusted for good", false, Choice::TrustForGood, std::nullopt, true},
        {"changed, refused", true, Choice::Refuse, TransferError::Kind::HostKeyRefused, false},
        {"changed, trusted once", true, Choice::TrustOnce, std::nullopt, false},
        {"changed, trusted for good", true, Choice::TrustForGood,
         TransferError::Kind::HostKeyRefused, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so a key added by the one before can't answer for this
        // one.
        QFile::remove(options.knownHostsPath);
        if (c.changed)
            writeKnownHost(options.knownHostsPath, peer->port(), otherKey);
        const auto [result, asked] = downloadAnswering(c.choice);
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(asked.size(), 1);
        // An empty known_hosts makes the key missing; another key for the same address and port
        // makes it a mismatch.
        EXPECT_EQ(asked[0].match, c.changed ? HostKey::Match::Mismatch : HostKey::Match::Missing);
        EXPECT_EQ(asked[0].keyType, QStringLiteral("ssh-ed25519"));
        EXPECT_EQ(asked[0].fingerprint, SshPeer::fingerprintOf(serverKey));
        QFile knownHosts(options.knownHostsPath);
        const QByteArray written =
            knownHosts.open(QIODevice::ReadOnly) ? knownHosts.readAll() : QByteArray();
        // For a changed key the file holds the other key, so finding the server's own would mean
        // that it had been added.
        EXPECT_EQ(written.contains(serverKeyBlob), c.keyAdded);
        if (c.keyAdded) {
            // Answered with Refuse on purpose: if the key were still asked about, this download
            // would fail. Success without a question shows that the stored entry was used.
            const auto [again, askedAgain] = downloadAnswering(Choice::Refuse);
            EXPECT_EQ(again, std::nullopt);
            EXPECT_TRUE(askedAgain.isEmpty()) << "a key trusted for good is not asked about";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ssh, HostKeyDownload, ::testing::Values("sftp", "scp"),
                         [](const auto& info) { return info.param; });

// Every download of the program, whatever its manager, has the storage to itself.
TEST(DownloadQueue, TwoDownloadsRunOneAfterTheOther)
{
    FtpPeer peer;
    if (const auto reason = peer.start())
        GTEST_SKIP() << qPrintable(*reason);
    QTemporaryDir dir;
    const QByteArray content = randomBytes(2 * 1024 * 1024);
    QFile file(peer.diskPath(QStringLiteral("scratch/queued.bin")));
    // The peer's scratch folder may not exist yet, and opening a file for writing doesn't create
    // its folder.
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const QUrl remote =
        RemoteFileManager::urlWithPath(QStringLiteral("scratch/queued.bin"), peer.serverUrl());

    std::mutex mutex;
    QStringList events;
    // Puts the events of both downloads in one list, in the order they happened. The callbacks
    // come from transfer threads, hence the lock.
    auto record = [&](const QString& event) {
        std::lock_guard lock(mutex);
        events << event;
    };
    // Events start with the download's letter, which is how they are told apart at the end. The
    // closures copy who, since the parameter is gone once this returns, and refer to record, which
    // lives as long as the test.
    auto delegateFor = [&](const QString& who) {
        return std::make_unique<StorageTransferDelegate>(
            nullptr,
            [&, who, credential = peer.credential()] {
                record(who + QStringLiteral(" login"));
                return credential;
            },
            StorageTransferDelegate::HostKeyAsker(),
            [&, who](const QString&, TranscriptType) { record(who + QStringLiteral(" line")); });
    };
    const auto delegateA = delegateFor(QStringLiteral("A"));
    const auto delegateB = delegateFor(QStringLiteral("B"));
    RemoteFileManager managerA{RemoteFileOptions()};
    RemoteFileManager managerB{RemoteFileOptions()};
    managerA.setDelegate(delegateA.get());
    managerB.setDelegate(delegateB.get());
    DownloadProbe a;
    DownloadProbe b;
    auto progressFor = [&](const QString& who) {
        return [&, who](qint64, qint64, qint64) {
            record(who + QStringLiteral(" data"));
        };
    };
    FileDownloadOperation::downloadContentsFromURL(managerA, remote, dir.filePath("a.bin"), true, 0,
                                                   progressFor(QStringLiteral("A")),
                                                   a.completion());
    // Started without waiting for A, and through a separate manager, so the order can't come from
    // one manager's own queue.
    FileDownloadOperation::downloadContentsFromURL(managerB, remote, dir.filePath("b.bin"), true, 0,
                                                   progressFor(QStringLiteral("B")),
                                                   b.completion());
    ASSERT_TRUE(a.wait());
    ASSERT_TRUE(b.wait());
    ASSERT_FALSE(a.error()) << a.describe();
    ASSERT_FALSE(b.error()) << b.describe();
    EXPECT_EQ(readFile(dir.filePath("a.bin")), content);
    EXPECT_EQ(readFile(dir.filePath("b.bin")), content);

    // Whichever came first, the other began only after it had ended.
    std::lock_guard lock(mutex);
    // Both must have moved data. If one had left no events, firstOfSecond would keep its start
    // value and the comparison below would pass without proving anything.
    EXPECT_TRUE(events.contains(QStringLiteral("A data")));
    EXPECT_TRUE(events.contains(QStringLiteral("B data")));
    ASSERT_FALSE(events.isEmpty());
    const QChar first = events.first().front();
    // Finds the last event of the download that began and the first event of the other. "A login,
    // A data, B login" gives 1 and 2 and passes; "A login, B login, A data" gives 2 and 1 and
    // fails.
    qsizetype lastOfFirst = -1;
    qsizetype firstOfSecond = events.size();
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (events[i].front() == first)
            lastOfFirst = i;
        else
            firstOfSecond = std::min(firstOfSecond, i);
    }
    EXPECT_LT(lastOfFirst, firstOfSecond)
        << "the downloads overlapped: " << qPrintable(events.join(QStringLiteral(", ")));
}

TEST(DownloadCancel, ARunningDownloadStopsAndLeavesNothing)
{
    FtpPeer peer;
    if (const auto reason = peer.start())
        GTEST_SKIP() << qPrintable(*reason);
    ScopedTemporaryFolder temporary;
    QTemporaryDir dir;
    QFile file(peer.diskPath(QStringLiteral("scratch/big.bin")));
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 32 MiB, large enough that the first progress report comes long before the end.
    file.write(QByteArray(32 * 1024 * 1024, 'z'));
    file.close();

    StorageTransferDelegate delegate(nullptr,
                                     [credential = peer.credential()] { return credential; });
    RemoteFileManager manager{RemoteFileOptions()};
    manager.setDelegate(&delegate);
    // The transfer holds in its first progress report until the test has cancelled.
    std::binary_semaphore started(0), cancelled(0);
    std::atomic_bool first = true;
    std::atomic<qint64> received = 0;
    DownloadProbe probe;
    const QString target = dir.filePath(QStringLiteral("big.bin"));
    auto operation = FileDownloadOperation::downloadContentsFromURL(
        manager,
        RemoteFileManager::urlWithPath(QStringLiteral("scratch/big.bin"), peer.serverUrl()), target,
        true, 0,
        [&](qint64, qint64 total, qint64) {
            received = total;
            // True for the first report alone. Later ones must not wait, as cancelled is released
            // just once and a second acquire would block for good.
            if (first.exchange(false)) {
                started.release();
                cancelled.acquire();
            }
        },
        probe.completion());
    ASSERT_TRUE(started.try_acquire_for(std::chrono::seconds(30)));
    // The transfer is held inside its callback here, so the cancel is sure to meet a running
    // download and not one that has finished.
    operation->cancel();
    cancelled.release();
    ASSERT_TRUE(probe.wait());
    EXPECT_EQ(probe.kind(), TransferError::Kind::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(waitUntil([&] { return temporary.downloadFolders().isEmpty(); }))
        << "the partial file goes with the handler";
    // A total below 33,554,432 bytes shows that the transfer stopped part way and wasn't merely
    // reported as cancelled after the last byte.
    EXPECT_LT(received.load(), 32 * 1024 * 1024);
    EXPECT_EQ(probe.completions(), 1);
}
