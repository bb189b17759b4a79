/*
 * Runs real download operations on local files, and on an FTP address that stops at its login
 * question. The fixture's download() starts one operation, waits for its probe and returns the
 * error, after checking that completion came once and off the main thread. The tests then look at
 * the destination and wait for the temporary folders to vanish, since that clean-up may finish
 * after the completion. Tests that cancel start the operation themselves, because they need its
 * handle while it runs.
 */
#include "DownloadProbe.h"
#include "DownloadProtocolRegistry.h"
#include "FileDownloadOperation.h"
#include "LocalFileDownloadProtocol.h"
#include "PeerFileName.h"
#include "RecordingDelegate.h"
#include "ScopedTemporaryFolder.h"

#include "EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// The download operation without a server: which handler a URL gets, local copies, how the
// file is put in place, cancelling, and where the temporary file lives.

namespace {

// FTP asks for the login before it connects, so a download can be held at its challenge
// without a server (nothing listens on port 9).
const QUrl kHeldAtLogin(QStringLiteral("ftp://zelto@127.0.0.1:9/folder/held.bin"));

QByteArray randomBytes(qsizetype size)
{
    // The bytes start uninitialised, and the loop writes each of them. A size of 0 gives an empty
    // array.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->generate());
    return bytes;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // ASSERT leaves just this helper, not the calling test, so a failure is recorded while the
    // test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when it goes out of scope, so the content is complete once
    // the helper returns.
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which matters for the
    // copy of size 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

mode_t currentUmask()
{
    // The mask can be read only by setting it, so it is put back at once. It belongs to the whole
    // process and is 0 in between, so call this when no download is creating files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Gives each test its own folder for sources and targets, a watched place for temporary files and
// a file manager without a delegate.
class DownloadOperationTest : public ::testing::Test
{
protected:
    // An empty result means success. A permissions value of 0 asks for the default mode, and
    // `intermediate` allows missing parent folders to be made.
    std::optional<TransferError> download(const QUrl& url, const QString& destination,
                                          bool intermediate = true, int permissions = 0,
                                          DownloadProbe* given = nullptr)
    {
        DownloadProbe local;
        DownloadProbe& probe = given ? *given : local;
        FileDownloadOperation::downloadContentsFromURL(manager, url, destination, intermediate,
                                                       permissions, probe.progress(),
                                                       probe.completion());
        // The wait must come first: the count, the thread and the error are settled once the
        // completion has run.
        EXPECT_TRUE(probe.wait());
        EXPECT_EQ(probe.completions(), 1);
        EXPECT_FALSE(probe.cameOnMainThread());
        return probe.error();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Members are destroyed in reverse order, so the manager goes before the folders that its
    // downloads use.
    ScopedTemporaryFolder temporary;
    QTemporaryDir dir;
    RemoteFileManager manager{RemoteFileOptions()};
};

} // namespace

TEST(DownloadRegistry, TakesEachSchemeInAnyCaseInItsOrder)
{
    // Mixed case in the table shows that the scheme is matched without regard to case. Several
    // schemes share a handler, and a relative name such as a.txt has no scheme and therefore none.
    const struct
    {
        const char* url;
        const char* handler; // nullptr: none
    } cases[] = {
        {"file:///tmp/a.txt", "LocalFileDownloadProtocol"},
        {"FILE:///tmp/a.txt", "LocalFileDownloadProtocol"},
        {"sftp://h/~/a", "SftpDownloadProtocol"},
        {"SFTP://h/~/a", "SftpDownloadProtocol"},
        {"ScP://h/~/a", "SftpDownloadProtocol"},
        {"ftp://h/a", "FtpDownloadProtocol"},
        {"FTPS://h/a", "FtpDownloadProtocol"},
        {"ftpES://h/a", "FtpDownloadProtocol"},
        {"http://h/a", "WebDavDownloadProtocol"},
        {"HTTPS://h/a", "WebDavDownloadProtocol"},
        {"gopher://h/a", nullptr},
        {"afp://h/a", nullptr},
        {"mailto:a@h", nullptr},
        {"a.txt", nullptr},
    };
    QStringList order;
    for (const DownloadProtocolClass& c : DownloadProtocolRegistry::classes())
        order << QString::fromLatin1(c.name);
    // The order of registration is part of what is checked, not just the set of handlers.
    EXPECT_EQ(order, QStringList({"LocalFileDownloadProtocol", "SftpDownloadProtocol",
                                  "FtpDownloadProtocol", "WebDavDownloadProtocol"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const DownloadProtocolClass* found = DownloadProtocolRegistry::classForURL(QUrl(c.url));
        // A handler missing where one is expected is compared as "none", which gives a readable
        // failure instead of a null dereference.
        if (!c.handler)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_STREQ(found ? found->name : "none", c.handler);
    }
}

TEST_F(DownloadOperationTest, AUrlNoHandlerTakesFailsWithTheUrlAndWritesNothing)
{
    // An empty URL is a fault of its own, BadUrl, and is not reported as an unsupported scheme.
    const struct
    {
        QUrl url;
        TransferError::Kind kind;
    } cases[] = {
        {QUrl(QStringLiteral("gopher://127.0.0.1/x")), TransferError::Kind::UnsupportedScheme},
        {QUrl(QStringLiteral("afp://127.0.0.1/x")), TransferError::Kind::UnsupportedScheme},
        // What the storage settings give for a stored name that is not one path component.
        {QUrl(), TransferError::Kind::BadUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const auto error = download(c.url, path(QStringLiteral("never.bin")));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, c.kind);
        // The error carries the URL it was asked for, also when that is empty.
        EXPECT_EQ(error->url, c.url);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("never.bin"))));
    }
    EXPECT_TRUE(waitUntil([&] { return temporary.downloadFolders().isEmpty(); }));
}

TEST_F(DownloadOperationTest, ALocalCopyGivesTheSameBytesWithItsPermissions)
{
    // The sizes cover an empty file, a single byte, a power of two, one byte more, and a file of
    // over a megabyte with an odd length.
    const struct
    {
        qsizetype size;
        int permissions; // 0: the default, 0744
    } cases[] = {
        {0, 0}, {1, 0}, {4096, 0}, {4097, 0600}, {1024 * 1024 + 3, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray content = randomBytes(c.size);
        const QString source = path(QStringLiteral("source.bin"));
        writeFile(source, content);
        const QString target = path(QStringLiteral("copy.bin"));
        // The previous round's copy is removed, so each round creates the target anew and its mode
        // cannot be left over.
        QFile::remove(target);
        const auto error = download(QUrl::fromLocalFile(source), target, true, c.permissions);
        ASSERT_FALSE(error) << qPrintable(error->description);
        EXPECT_EQ(readFile(target), content);
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        // The process's umask applies to both the default and a given mode: with a mask of 077,
        // 0744 becomes 0700.
        const mode_t expected = mode_t(c.permissions ? c.permissions : 0744) & ~currentUmask();
        // 07777 drops the file type bits from st_mode and keeps the permission, set-id and sticky
        // bits.
        EXPECT_EQ(info.st_mode & 07777, expected);
    }
    EXPECT_TRUE(waitUntil([&] { return temporary.downloadFolders().isEmpty(); }))
        << "each temporary folder is removed";
}

TEST_F(DownloadOperationTest, ALocalFileThatCannotBeReadFailsWithItsError)
{
    const QString folder = path(QStringLiteral("a folder"));
    QDir().mkpath(folder);
    // The folder exists, so it is a LocalFile error with EISDIR and not NotFound. Both cases keep
    // the system's error number.
    const struct
    {
        const char* name;
        QString source;
        TransferError::Kind kind;
        int systemError;
    } cases[] = {
        {"missing", path(QStringLiteral("missing.bin")), TransferError::Kind::NotFound, ENOENT},
        {"a folder", folder, TransferError::Kind::LocalFile, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = download(QUrl::fromLocalFile(c.source), path(QStringLiteral("t.bin")));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, c.kind) << qPrintable(error->description);
        EXPECT_EQ(error->systemError, c.systemError);
        // A failed read leaves nothing at the destination, not even an empty file.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("t.bin"))));
    }
    EXPECT_TRUE(waitUntil([&] { return temporary.downloadFolders().isEmpty(); }))
        << "the partial file goes";
}

TEST(LocalFileErrors, MapTheSystemErrorsTheUserCanActOn)
{
    // EACCES means NoPermission in both directions. EIO has no kind of its own and falls under
    // LocalFile, while a full disk on writing is CouldNotWrite.
    const struct
    {
        int systemError;
        bool reading;
        TransferError::Kind kind;
    } cases[] = {
        {ENOENT, true, TransferError::Kind::NotFound},
        {EACCES, true, TransferError::Kind::NoPermission},
        {EACCES, false, TransferError::Kind::NoPermission},
        {EIO, true, TransferError::Kind::LocalFile},
        {ENOSPC, false, TransferError::Kind::CouldNotWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemError);
        const TransferError error =
            LocalFileDownloadProtocol::errorForSystemError(c.systemError, c.reading, "/x");
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.systemError, c.systemError);
        // The path has to appear in the text, so the message names the file concerned.
        EXPECT_TRUE(error.description.contains(QStringLiteral("/x")));
    }
}

TEST_F(DownloadOperationTest, OnlyARegularFileAtTheDestinationIsReplaced)
{
    const QByteArray content = randomBytes(5000);
    const QString source = path(QStringLiteral("source.bin"));
    writeFile(source, content);
    const QString outside = path(QStringLiteral("outside.txt"));

    // One situation at the destination: `prepare` builds it before the download, and `check` looks
    // at what is left afterwards. `check` may be empty and is tested before it is called.
    struct Case
    {
        const char* name;
        QString destination;
        std::function<void(const QString&)> prepare;
        bool intermediate;
        bool succeeds;
        std::function<void(const QString&)> check;
    };
    const Case cases[] = {
        {"a file is replaced",
         path(QStringLiteral("old.bin")),
         [](const QString& at) { writeFile(at, "old content"); },
         true,
         true,
         {}},
        {"missing folders are made when asked",
         path(QStringLiteral("new/deeper/file.bin")),
         [](const QString&) {},
         true,
         true,
         {}},
        {"missing folders without being asked", path(QStringLiteral("absent/file.bin")),
         [](const QString&) {}, false, false,
         [this](const QString&) {
             // The parent folder must not appear as a side effect of the failed attempt.
             EXPECT_FALSE(QFileInfo::exists(path("absent")));
         }},
        {"a folder is left alone", path(QStringLiteral("folder.bin")),
         [](const QString& at) { QDir().mkpath(at + QStringLiteral("/inner")); }, true, false,
         [](const QString& at) {
             // The inner folder shows that the contents survive too; an emptied or recreated
             // folder would fail here.
             EXPECT_TRUE(QFileInfo(at + QStringLiteral("/inner")).isDir());
         }},
        {"a link is not followed", path(QStringLiteral("link.bin")),
         [outside](const QString& at) {
             // The link points at a file with known content, so writing through the link would
             // show in that file.
             writeFile(outside, "not yours");
             QFile::link(outside, at);
         },
         true, false,
         [outside](const QString& at) {
             // Both halves are needed: the target keeps its content, and the link itself has not
             // been replaced by a regular file.
             EXPECT_EQ(readFile(outside), QByteArray("not yours"));
             EXPECT_TRUE(QFileInfo(at).isSymLink());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(c.destination);
        const auto error = download(QUrl::fromLocalFile(source), c.destination, c.intermediate);
        // An empty error is success, so its negation is compared with the expected outcome.
        EXPECT_EQ(!error, c.succeeds) << (error ? qPrintable(error->description) : "");
        if (c.succeeds)
            EXPECT_EQ(readFile(c.destination), content);
        else
            EXPECT_EQ(error->kind, TransferError::Kind::CouldNotWrite);
        if (c.check)
            c.check(c.destination);
    }
    EXPECT_TRUE(waitUntil([&] { return temporary.downloadFolders().isEmpty(); }));
}

TEST_F(DownloadOperationTest, TheTemporaryFileLivesInAPrivateFolderOfItsOwn)
{
    RecordingDelegate delegate; // holds the login question
    // Set before the downloads start, so their login questions reach this delegate. It gives no
    // answer here, which keeps both downloads, and with them their folders, alive.
    manager.setDelegate(&delegate);
    DownloadProbe first;
    DownloadProbe second;
    auto a = FileDownloadOperation::downloadContentsFromURL(manager, kHeldAtLogin,
                                                            path(QStringLiteral("a.bin")), true, 0,
                                                            first.progress(), first.completion());
    // The same name in the same second: each download still has its own folder.
    auto b = FileDownloadOperation::downloadContentsFromURL(manager, kHeldAtLogin,
                                                            path(QStringLiteral("b.bin")), true, 0,
                                                            second.progress(), second.completion());
    // Two folders at the same time show that the downloads do not share one, though URL and file
    // name are equal.
    ASSERT_TRUE(waitUntil([&] { return temporary.downloadFolders().size() == 2; }));
    for (const QString& folder : temporary.downloadFolders()) {
        struct stat info = {};
        // lstat does not follow links, so a link to a folder would fail the S_ISDIR test below.
        ASSERT_EQ(::lstat(QFile::encodeName(temporary.path() + '/' + folder).constData(), &info),
                  0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mode must be exactly 0700: the owner has full access, group and others have none,
        // and no special bits are set.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << qPrintable(folder);
    }
    a->cancel();
    b->cancel();
    // The probes are locals that the callbacks use, so both completions must have come before the
    // test returns.
    ASSERT_TRUE(first.wait());
    ASSERT_TRUE(second.wait());
    EXPECT_TRUE(waitUntil([&] { return temporary.downloadFolders().isEmpty(); }));
}

TEST_F(DownloadOperationTest, ACancelEndsTheDownloadOnceAndMovesNothing)
{
    RecordingDelegate delegate;
    manager.setDelegate(&delegate);
    DownloadProbe probe;
    auto operation = FileDownloadOperation::downloadContentsFromURL(
        manager, kHeldAtLogin, path(QStringLiteral("c.bin")), true, 0, probe.progress(),
        probe.completion());
    // Waiting for the challenge makes sure the cancel meets an operation that is already running
    // and stuck at its login.
    ASSERT_TRUE(waitUntil([&] { return !delegate.challenges().isEmpty(); }));
    operation->cancel();
    // The second cancel must have no effect; the completion count below would show a second
    // ending.
    operation->cancel();
    ASSERT_TRUE(probe.wait());
    EXPECT_EQ(probe.kind(), TransferError::Kind::Cancelled);
    EXPECT_TRUE(operation->isCancelled());
    // Once ended, the operation no longer gives access to its manager.
    EXPECT_EQ(operation->fileManager(), nullptr);
    // The login answered after the end changes nothing.
    delegate.challenges().first()->useCredential({QStringLiteral("u"), QStringLiteral("p")});
    EXPECT_TRUE(waitUntil([&] { return temporary.downloadFolders().isEmpty(); }));
    // Counted only after the folder is gone, which leaves time for a wrongly repeated completion
    // to show up.
    EXPECT_EQ(probe.completions(), 1);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("c.bin"))));
    EXPECT_FALSE(probe.cameOnMainThread());
}

TEST_F(DownloadOperationTest, AStoredNameWithPathPartsNeverLeavesTheDownloadFolder)
{
    const QString source = path(QStringLiteral("source.bin"));
    writeFile(source, "document");
    const QString folder = path(QStringLiteral("Downloads"));
    QDir().mkpath(folder);
    // The names try parent folders, an absolute path, a backslash as separator, a bare "..", and a
    // subfolder followed by two steps up.
    const char* const storedNames[] = {
        "0A1B_../../escaped.bin",     "0A1B_/tmp/escaped.bin", "0A1B_..\\escaped.bin", "0A1B_..",
        "0A1B_sub/../../escaped.bin",
    };
    for (const char* stored : storedNames) {
        SCOPED_TRACE(stored);
        // What the documents panel and the editor propose in the folder the user chose.
        const QString destination =
            folder + QLatin1Char('/') + PeerFileName::displayName(QString::fromUtf8(stored));
        // The destination is built from the display name, so this covers the name's clean-up and
        // the download together.
        const auto error = download(QUrl::fromLocalFile(source), destination);
        ASSERT_FALSE(error) << qPrintable(error->description);
        EXPECT_EQ(QFileInfo(destination).absolutePath(), folder);
    }
    // Five downloads leave two files: the names ending in escaped.bin all map to that one name,
    // each replacing the copy before, and the bare ".." becomes Document. Hidden entries are
    // listed as well, so a name starting with a dot would be seen.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"Document", "escaped.bin"}));
    // The folder above holds just what the test put there, so no name climbed out by one level.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"Downloads", "source.bin"}));
}
