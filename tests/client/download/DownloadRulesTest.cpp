/*
 * Calls the download helpers directly, with no server behind them. Tables of inputs go through
 * static functions; for host keys and logins a test builds an AuthenticationChallenge by hand,
 * passes it to the policy or the delegate and reads the answer back from the challenge. The tests
 * share no state. The last one needs a QCoreApplication, because it compares the thread the login
 * was read on with the application's.
 */
#include "DownloadProgress.h"
#include "HostKeyPolicy.h"
#include "PeerFileName.h"
#include "StorageTransferDelegate.h"
#include "TemporaryDownloadFile.h"
#include "WebDavDownloadProtocol.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <thread>

// The rules of downloads that need no transfer: names from peers, progress, the answers to
// host keys and logins, and what WebDAV statuses mean.

TEST(PeerFileName, ANameFromAPeerBecomesOneComponentInsideTheFolder)
{
    // The part up to the first underscore goes, so "0A1B_two_parts.txt" keeps its second one. Of
    // the rest the last component counts, with both slash and backslash as separators. "0A1B_dir/"
    // leaves "dir/", whose last component is empty, so it becomes "Document", as ".." does.
    // Control characters such as \a are dropped.
    const struct
    {
        const char* stored;
        const char* display;
    } cases[] = {
        {"0A1B_report.pdf", "report.pdf"}, {"0A1B_two_parts.txt", "two_parts.txt"},
        {"plain.txt", "plain.txt"},        {"0A1B_../../.ssh/authorized_keys", "authorized_keys"},
        {"0A1B_/etc/passwd", "passwd"},    {"0A1B_..\\..\\evil.bat", "evil.bat"},
        {"0A1B_..", "Document"},           {"0A1B_", "Document"},
        {"0A1B_dir/", "Document"},         {"0A1B_bell\a.txt", "bell.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(PeerFileName::displayName(QString::fromUtf8(c.stored)),
                  QString::fromUtf8(c.display));
    }
}

TEST(TemporaryDownloadFile, IsNamedAfterTheSecondAndTheRemoteNamesLastComponent)
{
    // 100.9 seconds after the start of 2001 in UTC. The name carries 100, so the fraction is cut
    // off and not rounded up to 101.
    const QDateTime at(QDate(2001, 1, 1), QTime(0, 1, 40, 900), QTimeZone::utc());
    EXPECT_EQ(TemporaryDownloadFile::fileName(QStringLiteral("doc.pdf"), at),
              QStringLiteral("Zelto-100-doc.pdf"));
    EXPECT_EQ(TemporaryDownloadFile::fileName(QStringLiteral("../../etc/cron.d/x"), at),
              QStringLiteral("Zelto-100-x"));
    EXPECT_EQ(TemporaryDownloadFile::fileName(QStringLiteral(".."), at),
              QStringLiteral("Zelto-100-Document"));

    // The same rule on a real file: a remote name that climbs out still ends directly inside the
    // object's own folder.
    TemporaryDownloadFile file(QStringLiteral("../../escape.bin"));
    ASSERT_FALSE(file.error());
    EXPECT_EQ(QFileInfo(file.path()).absolutePath(), file.folder());
    const QString folder = file.folder();
    {
        // A second file alive at the same time gets another folder, so two downloads with the same
        // name can't collide.
        TemporaryDownloadFile gone(QStringLiteral("x"));
        EXPECT_NE(gone.folder(), folder);
        EXPECT_TRUE(QFileInfo(gone.folder()).isDir());
    }
}

TEST(DownloadProgress, ReadsTheAnnouncedSizeAndNeverDividesByZero)
{
    // A size is read when the line is 213, then spaces or a tab, then a whole number of zero or
    // more up to the end. Trailing text, a negative number or another reply code gives no size,
    // which differs from a size of 0.
    const struct
    {
        const char* line;
        std::optional<qint64> size;
    } lines[] = {
        {"213 10485760", 10485760},
        {"213\t0", 0},
        {"213  42", 42},
        {"213 12 x", std::nullopt},
        {"214 12", std::nullopt},
        {"213", std::nullopt},
        {"213 -5", std::nullopt},
        {"213 big", std::nullopt},
        {"SIZE 213", std::nullopt},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DownloadProgress::sizeFromTranscriptLine(QString::fromLatin1(c.line)), c.size);
    }

    // A total of zero or below means unknown and gives no fraction. More received than announced
    // is capped: 300 of 200 is 1.0, not 1.5.
    const struct
    {
        qint64 received;
        qint64 total;
        std::optional<double> fraction;
    } fractions[] = {
        {0, 0, std::nullopt}, {100, 0, std::nullopt}, {100, -1, std::nullopt},
        {50, 200, 0.25},      {300, 200, 1.0},        {0, 10, 0.0},
    };
    for (const auto& c : fractions) {
        SCOPED_TRACE(c.received);
        EXPECT_EQ(DownloadProgress::fraction(c.received, c.total), c.fraction);
    }

    DownloadProgress progress;
    EXPECT_EQ(progress.fractionFor(10, -1), std::nullopt) << "nothing announced yet";
    progress.readTranscriptLine(QStringLiteral("213 40"));
    // A line that is no size reply leaves the 40 in place, so 10 received is still 0.25 below.
    progress.readTranscriptLine(QStringLiteral("150 Opening data connection"));
    EXPECT_EQ(progress.fractionFor(10, -1), 0.25);
    // With a total of 20 in the report itself, 10 is 0.5; the announced 40 serves when the report
    // says -1.
    EXPECT_EQ(progress.fractionFor(10, 20), 0.5) << "the report's own total first";
}

TEST(HostKeyPolicy, AChangedKeyIsNeverTrustedForGood)
{
    using Choice = HostKeyPolicy::Choice;
    using Answer = AuthenticationChallenge::Answer;
    // The two matches differ in their last row: trusting for good is accepted for a missing key
    // but cancels for a changed one, which can be trusted for one connection at most.
    const struct
    {
        HostKey::Match match;
        Choice choice;
        Answer answer;
    } cases[] = {
        {HostKey::Match::Missing, Choice::Refuse, Answer::Cancel},
        {HostKey::Match::Missing, Choice::TrustOnce, Answer::TrustForThisConnection},
        {HostKey::Match::Missing, Choice::TrustForGood, Answer::TrustPermanently},
        {HostKey::Match::Mismatch, Choice::Refuse, Answer::Cancel},
        {HostKey::Match::Mismatch, Choice::TrustOnce, Answer::TrustForThisConnection},
        {HostKey::Match::Mismatch, Choice::TrustForGood, Answer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.choice));
        HostKey key;
        key.match = c.match;
        const auto challenge = AuthenticationChallenge::makeHostKey({}, key);
        HostKeyPolicy::answer(*challenge, c.choice);
        EXPECT_EQ(challenge->answer(), c.answer);
        // Refusing is itself a permitted choice although it cancels, so allows() is expected to be
        // false for just one pair: Mismatch with TrustForGood.
        EXPECT_EQ(HostKeyPolicy::allows(c.match, c.choice),
                  c.answer != Answer::Cancel || c.choice == Choice::Refuse);
    }
    const auto login = AuthenticationChallenge::makeLogin({}, 0, std::nullopt, std::nullopt);
    HostKeyPolicy::answer(*login, Choice::TrustForGood);
    EXPECT_EQ(login->answer(), Answer::Cancel) << "a login is no host key";
}

TEST(WebDavDownloadErrors, MapTheStatusesTheUserCanActOn)
{
    const struct
    {
        int status;
        TransferError::Kind kind;
    } cases[] = {
        {403, TransferError::Kind::LoginRefused},  {404, TransferError::Kind::NotFound},
        {405, TransferError::Kind::CouldNotWrite}, {500, TransferError::Kind::Failed},
        {409, TransferError::Kind::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Starts as Failed, so the 500 and 409 rows show that a status without a meaning of its
        // own keeps that kind.
        TransferError error = TransferError::make(TransferError::Kind::Failed,
                                                  QStringLiteral("The server answered it."),
                                                  QUrl(QStringLiteral("http://h/x")));
        error.responseCode = c.status;
        const TransferError mapped = WebDavDownloadProtocol::errorForStatus(error);
        EXPECT_EQ(mapped.kind, c.kind);
        EXPECT_EQ(mapped.responseCode, c.status) << "the server's answer stays underneath";
        EXPECT_EQ(mapped.description, error.description);
    }
}

TEST(StorageTransferDelegate, GivesTheStoredLoginOnceAndHostKeysToTheUser)
{
    const Credential stored{QStringLiteral("ann"), QStringLiteral("secret")};
    // Counts calls of the host key asker; the two login challenges below must not add to it.
    int asked = 0;
    StorageTransferDelegate delegate(
        nullptr, [stored] { return stored; },
        [&asked](std::shared_ptr<AuthenticationChallenge> challenge) {
            ++asked;
            HostKeyPolicy::answer(*challenge, HostKeyPolicy::Choice::TrustOnce);
        });
    const auto first = AuthenticationChallenge::makeLogin({}, 0, std::nullopt, std::nullopt);
    delegate.fileManagerDidReceiveAuthenticationChallenge(nullptr, first);
    EXPECT_EQ(first->answer(), AuthenticationChallenge::Answer::UseCredential);
    EXPECT_EQ(first->takeCredential().password, stored.password);

    // One earlier failure, with the stored login as the one proposed: sending it again would fail
    // the same way, so the delegate goes on without a credential.
    const auto again = AuthenticationChallenge::makeLogin({}, 1, stored, std::nullopt);
    delegate.fileManagerDidReceiveAuthenticationChallenge(nullptr, again);
    EXPECT_EQ(again->answer(), AuthenticationChallenge::Answer::ContinueWithoutCredential);

    const auto key = AuthenticationChallenge::makeHostKey({}, HostKey());
    delegate.fileManagerDidReceiveAuthenticationChallenge(nullptr, key);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(key->answer(), AuthenticationChallenge::Answer::TrustForThisConnection);

    // With nobody to ask, an unknown host key is refused and not accepted silently.
    StorageTransferDelegate noAsker(nullptr, [stored] { return stored; });
    const auto refused = AuthenticationChallenge::makeHostKey({}, HostKey());
    noAsker.fileManagerDidReceiveAuthenticationChallenge(nullptr, refused);
    EXPECT_EQ(refused->answer(), AuthenticationChallenge::Answer::Cancel);
}

TEST(StorageTransferDelegate, ReadsTheLoginOnTheThreadOfItsContext)
{
    QObject context; // of the main thread, like a window
    // Atomic because the login source may run on a different thread from the one that reads this.
    std::atomic<QThread*> readOn{nullptr};
    StorageTransferDelegate delegate(&context, [&readOn] {
        readOn = QThread::currentThread();
        return Credential{QStringLiteral("ann"), QStringLiteral("secret")};
    });
    const auto challenge = AuthenticationChallenge::makeLogin({}, 0, std::nullopt, std::nullopt);
    std::thread worker(
        [&] { delegate.fileManagerDidReceiveAuthenticationChallenge(nullptr, challenge); });
    // The main thread is blocked here and runs no events, so the delegate's call must return
    // without waiting for the login, or the join would hang. The answer comes later, while
    // waitUntil waits.
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return challenge->isAnswered(); }));
    EXPECT_EQ(readOn.load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(challenge->answer(), AuthenticationChallenge::Answer::UseCredential);
}
