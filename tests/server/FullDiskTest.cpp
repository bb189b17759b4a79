// The server's data files on a real file system that fails: a small tmpfs of the test's own
// (root only; skipped otherwise). Every writer leaves the old file whole and says why it
// failed; and end to end, a change is heard of only once it is on disk, is held while the
// disk refuses it, and goes out when the disk is writable again.

#include "CommandOutbox.h"
#include "DataFile.h"
#include "EventLoopWait.h"
#include "MailNotifier.h"
#include "ServerDataFile.h"
#include "ServerFixture.h"
#include "SmallFileSystem.h"
#include "SystemLog.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>
#include <mutex>

namespace {

// The size of the file system that SetUp mounts anew for each test. The server's data folder lies
// in it through dataParent(), so a fault made there hits the server's own writes and not the
// machine's other disks.
constexpr qint64 kFileSystemBytes = 4 * 1024 * 1024;

// A file that can't be opened gives the same empty result as an empty one. A caller that compares
// contents must first check that there were some, or a missing file would pass as an unchanged
// one.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mails asked for, by task title.
class RecordingMail : public MailNotifier
{
public:
    // All three overrides append to the same list. A test that compares the whole list therefore
    // sees the order of the mails, and an unwanted mail of another kind shows up as an extra
    // title.
    void taskAdded(const ZeltoTask& task, const User&) override { titles.append(task.title()); }
    void taskUpdated(const ZeltoTask& task, const QList<quint64>&, const TaskUpdateOutcome&,
                     const User&) override
    {
        titles.append(task.title());
    }
    void taskCommented(const ZeltoTask& task, const User&) override { titles.append(task.title()); }

    QStringList titles;
};

// How the disk fails.
enum class Fault
{
    Full,
    ReadOnly,
    SizeLimit,
};

// The name goes into the failure trace and into the name of a parameterised test. GoogleTest takes
// only letters, digits and underscores there, and the names of one suite must differ.
const char* nameOf(Fault fault)
{
    switch (fault) {
    case Fault::Full:
        return "FullDisk";
    case Fault::ReadOnly:
        return "ReadOnlyFolder";
    case Fault::SizeLimit:
        return "FileSizeLimit";
    }
    return "";
}

class FullDiskTest : public ServerFixture
{
protected:
    // The file system comes before the base set-up, because dataParent() reads m_fileSystem and
    // the base class puts the data folder there.
    void SetUp() override
    {
        m_fileSystem = std::make_unique<SmallFileSystem>(kFileSystemBytes);
        // A skip returns from here, before the base set-up, but GoogleTest still calls TearDown.
        // By then m_fault is empty, so mend() does nothing, and ServerFixture::TearDown runs
        // without its SetUp.
        if (!m_fileSystem->isMounted())
            GTEST_SKIP() << "mounting a tmpfs needs root";
        ServerFixture::SetUp();
        SystemLog::setReceiver([this](const QString& line) {
            // The receiver may be called from a thread other than the one that counts the lines,
            // so both sides take this lock.
            const std::lock_guard<std::mutex> locked(m_systemLogLock);
            m_systemLog.append(line);
        });
    }
    // The order matters: the disk is writable again before the base class stops the server, which
    // may still have changes to save, and the receiver stays until then so that lines logged while
    // stopping still find it. It must go in the end, because it holds a pointer to this fixture.
    void TearDown() override
    {
        mend();
        ServerFixture::TearDown();
        SystemLog::setReceiver({});
    }
    QString dataParent() const override { return m_fileSystem->path(); }

    // Only one fault is remembered, so mend() has to come before the next breakDisk().
    void breakDisk(Fault fault)
    {
        // Set before the fault is made: if the ASSERT below fails halfway, mend() still knows what
        // to undo.
        m_fault = fault;
        switch (fault) {
        case Fault::Full:
            ASSERT_TRUE(m_fileSystem->fill());
            break;
        case Fault::ReadOnly:
            ASSERT_TRUE(m_fileSystem->setReadOnly(true));
            break;
        case Fault::SizeLimit:
            // Smaller than any data file of the test.
            m_sizeLimit = std::make_unique<FileSizeLimit>(64);
            break;
        }
    }
    // Does nothing when no fault is set, and clears the fault at the end. A test can thus mend the
    // disk itself and TearDown can call this again.
    void mend()
    {
        if (!m_fault)
            return;
        switch (*m_fault) {
        case Fault::Full:
            m_fileSystem->free();
            break;
        case Fault::ReadOnly:
            m_fileSystem->setReadOnly(false);
            break;
        case Fault::SizeLimit:
            // The limit lasts as long as its object, so destroying the object lifts it.
            m_sizeLimit.reset();
            break;
        }
        m_fault.reset();
    }

    // Waits until the server has tried to save this many more times, all failing.
    bool waitForFailedSaves(int count)
    {
        // Counted from now, not from the start of the fault: with 5 saves tried so far and a count
        // of 3, the wait ends at 8. The outbox must also still be holding at that moment, so a
        // save that got through does not end the wait.
        const quint64 target = server().outbox().saveCount() + quint64(count);
        return waitUntil([&] {
            return server().outbox().isHolding() && server().outbox().saveCount() >= target;
        });
    }

    // How many lines the server gave the system log with the text.
    qsizetype systemLogLinesWith(const QString& text)
    {
        const std::lock_guard<std::mutex> locked(m_systemLogLock);
        // Counts lines, not occurrences: a line that has the text twice counts once.
        return std::count_if(m_systemLog.cbegin(), m_systemLog.cend(),
                             [&](const QString& line) { return line.contains(text); });
    }

    // Outlives the servers, which stop in TearDown.
    RecordingMail mail;
    // Members go before the ServerFixture base does, so the file system is gone when the base
    // destructor runs. The server must have let go of its files by then, which is why it stops in
    // TearDown.
    std::unique_ptr<SmallFileSystem> m_fileSystem;
    std::unique_ptr<FileSizeLimit> m_sizeLimit;
    // Empty while the disk works; otherwise it tells mend() which fault to undo.
    std::optional<Fault> m_fault;
    std::mutex m_systemLogLock;
    QStringList m_systemLog;
};

// Each data file's writer, as the server runs it.
struct Writer
{
    // A name within the data folder. It also forms the pattern that finds temporary files left
    // beside the file.
    const char* file;
    // Returns nothing when the file was written, otherwise a text about the failure.
    std::function<std::optional<QString>()> write;
};

class FullDiskWriters : public FullDiskTest
{
};

// Three faults times three writers make nine rounds. Each round changes accounts and document,
// breaks the disk, writes once, mends the disk and then compares the file with the bytes it had
// before.
TEST_F(FullDiskWriters, EveryDataFileKeepsItsOldBytesAndReportsTheFailure)
{
    addTeam();
    seedDocument(3);
    startServer();
    // Exported once while the disk still works, because each round needs an old file whose bytes
    // can be compared.
    const QString exported = path(QStringLiteral("zeltoServer5_data.xml"));
    ASSERT_EQ(ServerDataFile::exportTo(exported, accounts(), documentPath()),
              ServerDataFile::ExportResult::Written);

    const Writer writers[] = {
        {"users.xml",
         [this] {
             return accounts().trySave();
         }},
        {"document.xml",
         [this]() -> std::optional<QString> {
             if (server().save())
                 return std::nullopt;
             // save() tells only whether it worked, so a fixed text stands for the failure and all
             // writers can be checked alike.
             return QStringLiteral("failed");
         }},
        {"zeltoServer5_data.xml",
         [this, &exported]() -> std::optional<QString> {
             QString error;
             if (ServerDataFile::exportTo(exported, accounts(), documentPath(), &error) ==
                 ServerDataFile::ExportResult::Written)
                 return std::nullopt;
             return error;
         }},
    };
    for (const Fault fault : {Fault::Full, Fault::ReadOnly, Fault::SizeLimit}) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(std::string(nameOf(fault)) + " " + writer.file);
            const QString target = path(QString::fromLatin1(writer.file));
            const QByteArray before = bytesOf(target);
            // Without this check, a file that never existed would count as unchanged, since
            // bytesOf() gives empty bytes both times.
            ASSERT_FALSE(before.isEmpty());
            // Every writer really writes: a change of the accounts and of the document.
            accounts().userForEmail(kBobEmail)->commentFlags().insert(
                7, QDateTime::currentDateTimeUtc());
            // The number of the fault makes the title differ from one fault to the next: "Changed
            // 0" for Full, "Changed 1" for ReadOnly, "Changed 2" for SizeLimit.
            server().document().tasks().front()->setTitle(
                QStringLiteral("Changed %1").arg(int(fault)));
            // The title was set directly on the task and not through a client's command, so the
            // server has to be told which task changed and that the document did.
            server().taskChanged(server().document().tasks().front()->ID());
            server().documentChanged();

            breakDisk(fault);
            const std::optional<QString> error = writer.write();
            // Mended before the checks, so the next round starts on a working disk whatever they
            // find.
            mend();
            EXPECT_TRUE(error.has_value()) << "the failure is reported";
            EXPECT_EQ(bytesOf(target), before) << "the old file is whole";
            // The pattern "users.xml.*" matches a temporary file such as "users.xml.abc" but not
            // "users.xml" itself. A failed write must take its temporary file away again, or each
            // failure would use up more of the disk.
            const QStringList left =
                QDir(dataFolder())
                    .entryList({QString::fromLatin1(writer.file) + QStringLiteral(".*")},
                               QDir::Files);
            EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST_F(FullDiskWriters, SmallWritesOntoAFullDiskFail)
{
    // Buffered writes of a few bytes reach the disk only when the file closes: a full disk
    // must still fail them.
    const QString target = path(QStringLiteral("small.xml"));
    // A result that tests as false means success. This first write must go through, because its
    // three bytes are what the failed writes have to leave in place.
    ASSERT_FALSE(DataFile::writeAtomically(target, QByteArray("old"), false));
    ASSERT_TRUE(m_fileSystem->fill());
    for (const qsizetype size : {qsizetype(1), qsizetype(100), qsizetype(16 * 1024)}) {
        // One byte is less than the three already stored, and must fail all the same: the old
        // file's space does not count as room for the new one.
        EXPECT_TRUE(DataFile::writeAtomically(target, QByteArray(size, 'n'), true)) << size;
        EXPECT_EQ(bytesOf(target), QByteArray("old")) << size;
    }
    m_fileSystem->free();
    // With room again the same target can be replaced. The content comes in two parts here, "n"
    // and "ew", which must end up joined in order.
    EXPECT_FALSE(DataFile::writeAtomically(target, {QByteArray("n"), QByteArray("ew")}, false));
    EXPECT_EQ(bytesOf(target), QByteArray("new"));
}

class DiskFaults : public FullDiskTest, public ::testing::WithParamInterface<Fault>
{
};

// Changes of three kinds are made while saves fail: to the document, to a user's comment marks and
// to an account. The test first checks that nobody hears of them, then mends the disk and checks
// what goes out and in which order, and at last reads everything back from the files.
TEST_P(DiskFaults, ChangesAreHeldUntilOnDiskAndSurviveARestart)
{
    addTeam();
    const QList<quint64> tasks = seedDocument(2, false, kBobEmail);
    setMail(&mail);
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    ASSERT_TRUE(ann->waitForReceived(1)) << "Bob's login notice";
    // Drops the login notice, so that the commands counted later are those sent after the fault
    // began.
    ann->clearReceived();

    // A failed ASSERT leaves only the function it stands in. The wrapper ends the test as well,
    // which would otherwise go on with a working disk.
    ASSERT_NO_FATAL_FAILURE(breakDisk(GetParam()));
    ann->sendCommand(kZDZeltoProtocol_AddCategory, QStringLiteral("Held"));
    QVariantMap task = server().document().taskForID(tasks[0])->toDictionnary();
    const QString title = QStringLiteral("Renamed while the disk failed");
    task.insert(QStringLiteral("title"), title);
    bob->sendCommand(kZDZeltoProtocol_UpdateTask, task);
    // This one is not among the commands the clients hear later. Its effect is checked at the very
    // end, as a mark in the accounts read back from disk.
    bob->sendCommand(kZDZeltoProtocol_UserReadTaskComment, tasks[1]);
    // An account change: Ann renames herself.
    // (Her own: an update replaces the comment-read marks, and Bob's come on another connection.)
    ann->send(kZDProtocolUpdateUserList,
              accountInfo(QStringLiteral("Annie"), kAnnEmail, QString(), true),
              {{QStringLiteral("email"), kAnnEmail}});
    ASSERT_TRUE(waitForFailedSaves(3));

    // Nothing of it was heard, not even through a new login.
    auto carlLogin = std::make_unique<TestClient>(server().port());
    ASSERT_TRUE(carlLogin->open());
    // A second connection with Ann's account, not Carl's. start() returns without waiting for the
    // answer, which cannot come while the disk fails.
    const std::shared_ptr<TestClient::Reply> answer = carlLogin->start(
        kZDProtocolConnectionRequest, {{QStringLiteral("email"), kAnnEmail},
                                       {QStringLiteral("password"), QStringLiteral("ann-pw")}});
    // Two more failed saves give the server time to handle the login. An answer still missing
    // after that is being held, not just late.
    ASSERT_TRUE(waitForFailedSaves(2));
    EXPECT_TRUE(ann->commands().isEmpty());
    EXPECT_TRUE(bob->commands().isEmpty());
    EXPECT_FALSE(answer->done) << "a login answer would show what is not on disk";
    EXPECT_TRUE(mail.titles.isEmpty()) << "mail announces only what is on disk";
    // At least five saves have failed by now, yet there is a single line: retries must not fill
    // the log.
    EXPECT_EQ(log().count(QStringLiteral("Saving failed")), 1) << "the outage is logged once";
    EXPECT_EQ(systemLogLinesWith(QStringLiteral("Saving failed")), 1);
    EXPECT_EQ(systemLogLinesWith(QStringLiteral("Saving works again")), 0);

    mend();
    // Then everything goes out, in the order it happened: the same on every connection.
    ASSERT_TRUE(waitUntil([&] { return answer->done; }));
    // Four commands for each client: the three changes and the notice of the new login. The wait
    // accepts more than four, so that a surplus command fails the exact count below and not this
    // wait.
    ASSERT_TRUE(
        waitUntil([&] { return bob->commands().size() >= 4 && ann->commands().size() >= 4; }));
    const QStringList heard = bob->commandNames();
    EXPECT_EQ(ann->commandNames(), heard);
    // The login notice came last; the three changes came from two connections in any order.
    ASSERT_EQ(heard.size(), 4);
    EXPECT_EQ(heard.last(), kZDZeltoProtocol_UserLoggedIn);
    QStringList changes = heard.mid(0, 3);
    changes.sort();
    // Only the heard names are sorted. The expected ones are compared as written, so they must
    // stand in the sorted order of their values.
    EXPECT_EQ(changes.join(QLatin1Char(' ')).toStdString(),
              (QStringList{kZDZeltoProtocol_AddCategory, kZDZeltoProtocol_UpdateTask,
                           kZDZeltoProtocol_UpdateUser})
                  .join(QLatin1Char(' '))
                  .toStdString());
    EXPECT_EQ(log().count(QStringLiteral("Saving works again")), 1);
    EXPECT_EQ(log().count(QStringLiteral("Saving failed")), 1);
    EXPECT_EQ(systemLogLinesWith(QStringLiteral("Saving works again")), 1);
    EXPECT_EQ(systemLogLinesWith(QStringLiteral("Saving failed")), 1);
    // Exactly one mail, for the renamed task: the category, the comment mark and the account
    // change ask for none.
    EXPECT_EQ(mail.titles, QStringList{title});

    restartServer();
    // Taken after the restart, because the document of the stopped server is gone with it.
    const ZeltoDocument& document = server().document();
    EXPECT_EQ(document.taskForID(tasks[0])->title(), title);
    bool held = false;
    for (const auto& category : document.categories())
        held = held || category->title() == QStringLiteral("Held");
    EXPECT_TRUE(held);
    // A UserManager of its own reads the file afresh, so the checks below see what is on disk and
    // not what the fixture's accounts hold in memory.
    UserManager reread(usersPath(), path(QStringLiteral("none.storedata")),
                       PasswordHasher::Limits::minimum());
    ASSERT_TRUE(reread.userForEmail(kBobEmail));
    ASSERT_TRUE(reread.userForEmail(kAnnEmail));
    EXPECT_EQ(reread.userForEmail(kAnnEmail)->name(), QStringLiteral("Annie"));
    EXPECT_TRUE(reread.userForEmail(kBobEmail)->commentFlags().contains(tasks[1]));
}

// Runs the test once for each fault, with a readable ending such as
// "ChangesAreHeldUntilOnDiskAndSurviveARestart/FullDisk".
INSTANTIATE_TEST_SUITE_P(Faults, DiskFaults,
                         ::testing::Values(Fault::Full, Fault::ReadOnly, Fault::SizeLimit),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(nameOf(info.param));
                         });

// There is no account yet, so the client connects without a login. The answer to its set-up is
// held through three failed saves and comes once the disk is mended.
TEST_F(FullDiskTest, FirstSetupAnswersOnlyOnceItIsOnDisk)
{
    startServer();
    std::unique_ptr<TestClient> assistant = connectClient();
    ASSERT_NO_FATAL_FAILURE(breakDisk(Fault::Full));
    const std::shared_ptr<TestClient::Reply> reply = assistant->start(
        kZDProtocolUpdateServerConfigurationRequest,
        {{QStringLiteral("userList"), QVariantList{accountInfo(QStringLiteral("Ann"), kAnnEmail,
                                                               QStringLiteral("ann-pw"), true)}},
         {QStringLiteral("ftpInfo"), QVariantMap()},
         {QStringLiteral("smtpInfo"), QVariantMap()}});
    ASSERT_TRUE(waitForFailedSaves(3));
    EXPECT_FALSE(reply->done);

    mend();
    ASSERT_TRUE(waitUntil([&] { return reply->done; }));
    ASSERT_TRUE(reply->body);
    EXPECT_EQ(reply->body->value(QStringLiteral("error")), kZDProtocolNoError);
    // The restarted server knows only what was stored, so the login that follows shows that the
    // account and its password reached the disk.
    restartServer();
    logIn(kAnnEmail, QStringLiteral("ann-pw"));
}

// A reset is the exception to holding answers: its reply must arrive although the disk still
// refuses every save, and the changes held so far are dropped instead of sent.
TEST_F(FullDiskTest, ResetIsAnsweredFirstWhileSavesFail)
{
    addTeam();
    const QList<quint64> tasks = seedDocument(1, false, kBobEmail);
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> bob = logIn(kBobEmail, QStringLiteral("bob-pw"));
    ASSERT_TRUE(ann->waitForReceived(1)) << "Bob's login notice";

    ASSERT_NO_FATAL_FAILURE(breakDisk(Fault::Full));
    QVariantMap task = server().document().taskForID(tasks[0])->toDictionnary();
    task.insert(QStringLiteral("title"), QStringLiteral("Held, then reset away"));
    bob->sendCommand(kZDZeltoProtocol_UpdateTask, task);
    ASSERT_TRUE(waitForFailedSaves(1));

    const std::shared_ptr<TestClient::Reply> reply = ann->start(kZDProtocolResetServer);
    ASSERT_TRUE(ann->waitClosed());
    // Not waited for: the connection is already closed, so an answer that has not come by now will
    // not come.
    ASSERT_TRUE(reply->done) << "the administrator hears of the reset";
    ASSERT_TRUE(reply->body);
    EXPECT_EQ(reply->body->value(QStringLiteral("error")), kZDProtocolNoError);
    EXPECT_LT(reply->order, ann->closedOrder());
    ASSERT_TRUE(bob->waitClosed());
    EXPECT_FALSE(bob->commandNames().contains(kZDZeltoProtocol_UpdateTask))
        << "a change the reset threw away is never heard of";

    // Once the disk takes it, the empty server is what is stored, and it can be set up again.
    mend();
    // The emptied files appear with a later retry, so both are polled. The users must read back as
    // an empty list, which is not the same as no value at all.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QVariantMap> document = documentOnDisk();
        return document && ZeltoDocument::initFromDictionnary(*document)->tasks().empty() &&
               usersOnDisk() == QVariant(QVariantList());
    }));
    std::unique_ptr<TestClient> next = connectClient();
    const std::optional<QVariantMap> setup = next->request(kZDProtocolSetupServerRequest);
    ASSERT_TRUE(setup);
    EXPECT_TRUE(setup->value(QStringLiteral("accept")).toBool());
}

// Two rounds with opposite ends. In the first the disk still fails when the server stops, so
// "Lost" is given up and the log says so; in the second the disk is mended just before the stop,
// and "Kept" must be stored.
TEST_F(FullDiskTest, StopSavesWhatIsHeldOrSaysItCannot)
{
    addTeam();
    seedDocument(1);
    startServer();
    std::unique_ptr<TestClient> ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    ASSERT_NO_FATAL_FAILURE(breakDisk(Fault::ReadOnly));
    ann->sendCommand(kZDZeltoProtocol_AddCategory, QStringLiteral("Lost"));
    ASSERT_TRUE(waitForFailedSaves(1));
    stopServer();
    EXPECT_EQ(log().count(QStringLiteral("Stopping with changes that could not be saved")), 1);

    mend();
    startServer();
    // The earlier client was connected to the server that has stopped, so Ann needs a new
    // connection.
    ann = logIn(kAnnEmail, QStringLiteral("ann-pw"));
    ASSERT_NO_FATAL_FAILURE(breakDisk(Fault::Full));
    ann->sendCommand(kZDZeltoProtocol_AddCategory, QStringLiteral("Kept"));
    ASSERT_TRUE(waitForFailedSaves(1));
    mend();
    // Stopped before the next retry: the stop itself saves.
    stopServer();
    // The document of a server just started comes from disk, so it tells which of the two
    // categories was saved.
    const ZeltoDocument& document = startServer().document();
    QStringList titles;
    for (const auto& category : document.categories())
        titles.append(category->title());
    EXPECT_TRUE(titles.contains(QStringLiteral("Kept")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Lost")));
}

} // namespace
