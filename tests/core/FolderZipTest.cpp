/*
 * Drives zipFolder() and unzipBundle() on real files in a temporary directory that each test gets
 * for itself. Archives are read back with minizip directly, and hostile or damaged ones are built
 * with it, so the two functions are not checked only against each other. Unzipping takes the
 * entries whose first path component has the wanted extension; a name that is refused adds to
 * skippedEntries and leaves the result ok, while a damaged archive or an exceeded limit makes it
 * fail. Comparing whole file trees also brings stray files to light.
 */
#include "FolderZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <sys/stat.h>

namespace {

// Bit 11 of a zip entry's general purpose flags says that its name is UTF-8; without it a reader
// may assume another encoding.
constexpr uLong kUtf8NameFlag = 1u << 11;

// An entry for archive() to write. Method 0 stores the content as it is, which is why a test can
// find that text in the archive's bytes; Z_DEFLATED compresses it.
struct RawEntry
{
    QByteArray name;
    QByteArray content;
    int method = 0;
};

struct ReadEntry
{
    QByteArray name;
    uLong method = 0;
    uLong flag = 0;
    QByteArray content;
};

// The helpers take paths relative to tmp, whose directory is deleted with the fixture. Helpers
// that return a value check with EXPECT, because a failed ASSERT returns without a value and
// compiles only in a void function.
class FolderZipTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    QString path(const QString& relative) const { return tmp.filePath(relative); }

    // Creates the parent folders as needed and truncates, so a test can write the same path again
    // with shorter content, as happens with bad.zip.
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString file = path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    // An unreadable file gives a marker instead of empty bytes, so a missing file cannot pass for
    // an empty one.
    QByteArray read(const QString& relative) const
    {
        QFile in(path(relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
    }

    // The target is used as given and not placed below tmp: a relative target counts from the
    // folder that holds the link.
    void link(const QString& target, const QString& relative)
    {
        ASSERT_TRUE(QFile::link(target, path(relative))) << relative.toStdString();
    }

    // An archive with exactly these names, which the zipping side would never write.
    QString archive(const QString& relative, const QList<RawEntry>& entries)
    {
        const QString file = path(relative);
        zipFile zip = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
        EXPECT_NE(zip, nullptr);
        for (const RawEntry& entry : entries) {
            const zip_fileinfo info{};
            EXPECT_EQ(zipOpenNewFileInZip(zip, entry.name.constData(), &info, nullptr, 0, nullptr,
                                          0, nullptr, entry.method, entry.method ? 6 : 0),
                      ZIP_OK);
            EXPECT_EQ(
                zipWriteInFileInZip(zip, entry.content.constData(), unsigned(entry.content.size())),
                ZIP_OK);
            EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        }
        EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
        return file;
    }

    // One deflated entry whose header claims the given size and checksum.
    QString deflatedArchive(const QString& relative, const char* name, const QByteArray& content,
                            uLong claimedSize, uLong claimedCrc)
    {
        QByteArray deflated(qsizetype(compressBound(uLong(content.size()))), Qt::Uninitialized);
        z_stream stream{};
        // Negative window bits give a raw deflate stream without zlib's header and trailer, which
        // is the form a zip entry holds.
        EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
        stream.avail_in = uInt(content.size());
        stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
        stream.avail_out = uInt(deflated.size());
        EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
        deflated.resize(qsizetype(stream.total_out));
        deflateEnd(&stream);

        const QString file = path(relative);
        zipFile zip = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
        const zip_fileinfo info{};
        // The last argument opens the entry in raw mode: minizip stores the bytes unchanged and
        // leaves size and checksum to the caller, who gives them on closing. That is what lets the
        // header disagree with the stream.
        EXPECT_EQ(zipOpenNewFileInZip2(zip, name, &info, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, 9, 1),
                  ZIP_OK);
        EXPECT_EQ(zipWriteInFileInZip(zip, deflated.constData(), unsigned(deflated.size())),
                  ZIP_OK);
        EXPECT_EQ(zipCloseFileInZipRaw(zip, claimedSize, claimedCrc), ZIP_OK);
        EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
        return file;
    }

    // Lists the entries in archive order. An archive that cannot be opened gives an empty list,
    // just as one without entries does, so callers compare against the names or the count they
    // expect.
    QList<ReadEntry> entries(const QString& archivePath) const
    {
        QList<ReadEntry> found;
        unzFile unz = unzOpen64(QFile::encodeName(archivePath).constData());
        if (!unz)
            return found;
        for (int status = unzGoToFirstFile(unz); status == UNZ_OK; status = unzGoToNextFile(unz)) {
            unz_file_info64 info{};
            char name[1024];
            unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0);
            ReadEntry entry{QByteArray(name, qsizetype(info.size_filename)),
                            info.compression_method,
                            info.flag,
                            {}};
            unzOpenCurrentFile(unz);
            char chunk[4096];
            // Ends at 0, the end of the entry, and also at a negative error code; whatever was
            // read until then is kept.
            for (int got; (got = unzReadCurrentFile(unz, chunk, sizeof chunk)) > 0;)
                entry.content.append(chunk, got);
            unzCloseCurrentFile(unz);
            found.append(entry);
        }
        unzClose(unz);
        return found;
    }

    static QList<QByteArray> names(const QList<ReadEntry>& list)
    {
        QList<QByteArray> result;
        for (const ReadEntry& entry : list)
            result.append(entry.name);
        return result;
    }

    // Everything below a folder, links not followed: "dir/", "file", "link@".
    QStringList tree(const QString& relative = QString()) const
    {
        const QDir root(relative.isEmpty() ? tmp.path() : path(relative));
        QStringList found;
        // Hidden brings in dot files, and System brings in dangling links and pipes, which would
        // be left out otherwise.
        QDirIterator it(root.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString name = root.relativeFilePath(info.filePath());
            // The link test has to come first, because isDir() follows links and would report a
            // link to a folder as a folder.
            found.append(info.isSymLink() ? name + QLatin1Char('@')
                         : info.isDir()   ? name + QLatin1Char('/')
                                          : name);
        }
        found.sort();
        return found;
    }

    QTemporaryDir tmp;
};

} // namespace

TEST_F(FolderZipTest, ZipsFilesOnlyAsStoredUtf8EntriesUnderTheFolderName)
{
    write(QStringLiteral("src/P/a"), "alpha");
    // An empty folder, which leaves no trace in the archive: entries are made for files only.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("src/P/e"))));
    write(QStringLiteral("src/P/s/b"), "beta");

    // The trailing slash must not cost the folder its name, as the entries still have to begin
    // with "P/".
    const FolderZip::Result result =
        FolderZip::zipFolder(path(QStringLiteral("src/P/")), path(QStringLiteral("P.zip")));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();

    const QList<ReadEntry> got = entries(path(QStringLiteral("P.zip")));
    ASSERT_EQ(names(got), (QList<QByteArray>{"P/a", "P/s/b"}));
    for (const ReadEntry& entry : got) {
        EXPECT_EQ(entry.method, 0u) << entry.name.constData();
        EXPECT_TRUE(entry.flag & kUtf8NameFlag) << entry.name.constData();
    }
    EXPECT_EQ(got[0].content, "alpha");
    EXPECT_EQ(got[1].content, "beta");
}

TEST_F(FolderZipTest, UnzipRecreatesTheTreeOnlyForTheEmptyExtension)
{
    write(QStringLiteral("src/P/a"), "alpha");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("src/P/e"))));
    write(QStringLiteral("src/P/s/b"), "beta");
    ASSERT_TRUE(
        FolderZip::zipFolder(path(QStringLiteral("src/P")), path(QStringLiteral("P.zip"))).ok());

    const FolderZip::Result result = FolderZip::unzipBundle(path(QStringLiteral("P.zip")),
                                                            path(QStringLiteral("out")), QString());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.skippedEntries, 0);
    // No "P/e/" here: the empty folder was not in the archive, so unzipping cannot bring it back.
    EXPECT_EQ(tree(QStringLiteral("out")), (QStringList{"P/", "P/a", "P/s/", "P/s/b"}));
    EXPECT_EQ(read(QStringLiteral("out/P/a")), "alpha");
    EXPECT_EQ(read(QStringLiteral("out/P/s/b")), "beta");

    // The first component is "P", which has no dot and so an empty extension. None of these match,
    // not even "P" itself or the file name "a", and entries passed over for their extension do not
    // count as skipped.
    for (const char* extension : {"zip", "P", "a", "."}) {
        const QString out = QStringLiteral("other-%1").arg(QLatin1String(extension));
        const FolderZip::Result other = FolderZip::unzipBundle(path(QStringLiteral("P.zip")),
                                                               path(out), QLatin1String(extension));
        EXPECT_TRUE(other.ok()) << extension;
        EXPECT_EQ(other.skippedEntries, 0) << extension;
        EXPECT_EQ(tree(out), QStringList()) << extension;
    }
}

TEST_F(FolderZipTest, AnEmptyFolderGivesAnArchiveWithoutEntries)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("src/P/e"))));
    ASSERT_TRUE(
        FolderZip::zipFolder(path(QStringLiteral("src/P")), path(QStringLiteral("P.zip"))).ok());
    const FolderZip::Result result = FolderZip::unzipBundle(path(QStringLiteral("P.zip")),
                                                            path(QStringLiteral("out")), QString());
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(tree(QStringLiteral("out")), QStringList());
}

// The extension is that of the first component, after its last dot, compared exactly.
TEST_F(FolderZipTest, TakesEntriesWhoseFirstComponentHasExactlyTheExtension)
{
    // "Dot." has nothing after its last dot and so counts as having no extension. "x.tar.gz" has
    // "gz" and not "tar.gz", and "Plain/in.pages/f" goes by "Plain", whatever the folders below
    // are called.
    const QString zip = archive(QStringLiteral("mixed.zip"), {{"Doc.pages/a", "1"},
                                                              {"Doc.Pages/b", "2"},
                                                              {"Plain/c", "3"},
                                                              {"Dot./d", "4"},
                                                              {"x.tar.gz/e", "5"},
                                                              {"top.pages", "6"},
                                                              {"Plain/in.pages/f", "7"}});
    struct Case
    {
        const char* extension;
        QStringList files;
    };
    const QList<Case> cases{
        {"pages", {"Doc.pages/a", "top.pages"}},
        {"Pages", {"Doc.Pages/b"}},
        {"", {"Dot./d", "Plain/c", "Plain/in.pages/f"}},
        {"gz", {"x.tar.gz/e"}},
        {"tar.gz", {}},
        {"PAGES", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString out = QStringLiteral("out-%1").arg(QLatin1String(c.extension));
        ASSERT_TRUE(FolderZip::unzipBundle(zip, path(out), QLatin1String(c.extension)).ok());
        QStringList files;
        for (const QString& item : tree(out))
            if (!item.endsWith(QLatin1Char('/')))
                files.append(item);
        EXPECT_EQ(files, c.files);
    }
}

// An entry naming a folder comes first in archives from other zippers: it is a file until a
// file inside it needs the folder.
TEST_F(FolderZipTest, AnEarlierEntryGivesWayToTheFolderItsFilesNeed)
{
    // "P" and "Q/" are empty files at first and become folders when "P/a" and "Q/s/b" arrive.
    // Nothing is stored inside "R/" or "S/t/", so these stay empty files; "S" is a folder because
    // "t" needs it, and the repeated "S/t/" changes nothing.
    const QString zip = archive(QStringLiteral("dirs.zip"), {{"P", ""},
                                                             {"P/a", "alpha"},
                                                             {"Q/", ""},
                                                             {"Q/s/b", "beta"},
                                                             {"R/", ""},
                                                             {"S/t/", ""},
                                                             {"S/t/", ""}});
    const FolderZip::Result result = FolderZip::unzipBundle(zip, path(QStringLiteral("out")), {});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(tree(QStringLiteral("out")),
              (QStringList{"P/", "P/a", "Q/", "Q/s/", "Q/s/b", "R", "S/", "S/t"}));
    EXPECT_EQ(read(QStringLiteral("out/P/a")), "alpha");
    EXPECT_EQ(read(QStringLiteral("out/R")), "");
}

TEST_F(FolderZipTest, ReplacesFilesAlreadyThereButNeverAFolder)
{
    // The old content is longer than "new", so a file overwritten without being truncated would
    // show leftover bytes.
    write(QStringLiteral("out/P/a"), "an older and longer content");
    write(QStringLiteral("out/P/s/kept"), "kept");
    const QString zip =
        archive(QStringLiteral("p.zip"), {{"P/a", "new"}, {"P/s", "would hide a folder"}});

    const FolderZip::Result result = FolderZip::unzipBundle(zip, path(QStringLiteral("out")), {});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Only "P/s" is skipped: a folder with a file in it stands in its place. The skip does not
    // undo "P/a" or make the call fail.
    EXPECT_EQ(result.skippedEntries, 1);
    EXPECT_EQ(read(QStringLiteral("out/P/a")), "new");
    EXPECT_EQ(tree(QStringLiteral("out")), (QStringList{"P/", "P/a", "P/s/", "P/s/kept"}));
}

// Each name would write outside the destination, or could be read so by some unzipper. The
// extension given matches the name's first component, so the name rule is what refuses it.
TEST_F(FolderZipTest, RefusesNamesThatLeadOutOfTheDestination)
{
    // Lies inside tmp, so a file written there would appear in tree() and be removed with the
    // rest.
    const QByteArray absolute = QFile::encodeName(path(QStringLiteral("abs-evil")));
    struct Case
    {
        QByteArray name;
        const char* extension;
    };
    // The extension is what follows the last dot, and "..\evil" has no "/", so it is one component
    // with the extension "\evil". With "" the entry would merely be passed over, and
    // skippedEntries would stay 0.
    const QList<Case> cases{
        {"../evil", ""},    {"P/../../evil", ""},   {"P/..", ""},
        {absolute, ""},     {"..\\evil", "\\evil"}, {"P\\..\\..\\evil", "\\evil"},
        {"P//evil", ""},    {"P/./evil", ""},       {"./evil", ""},
        {"P/\xff\xfe", ""}, {"P/\xc0\xaf..", ""}, // an overlong "/"
    };
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString zip = archive(QStringLiteral("evil.zip"), {{c.name, "evil"}});
        const FolderZip::Result result =
            FolderZip::unzipBundle(zip, path(QStringLiteral("out")), QLatin1String(c.extension));
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.skippedEntries, 1);
        EXPECT_EQ(tree(), (QStringList{"evil.zip", "out/"}));
    }
}

// A link the destination already holds, as a folder on the way or as the file itself, is not
// written through.
TEST_F(FolderZipTest, DoesNotFollowALinkAlreadyInTheDestination)
{
    write(QStringLiteral("outside/victim"), "untouched");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out/P"))));
    link(path(QStringLiteral("outside")), QStringLiteral("out/L"));
    link(path(QStringLiteral("outside/victim")), QStringLiteral("out/P/victim"));
    link(path(QStringLiteral("outside/missing")), QStringLiteral("out/P/dangling"));
    // Covers the outside folder as well, and the "@" marks show whether a link was replaced by a
    // file.
    const QStringList before = tree();

    // "L/" passes through a link to a folder, with an existing and a new file behind it. Opening
    // "P/dangling" for writing would create outside/missing, and "P/victim/x" needs a folder where
    // a link to a file stands.
    for (const char* name : {"L/victim", "L/new", "P/victim", "P/dangling", "P/victim/x"}) {
        SCOPED_TRACE(name);
        const QString zip = archive(QStringLiteral("slip.zip"), {{name, "evil"}});
        const FolderZip::Result result =
            FolderZip::unzipBundle(zip, path(QStringLiteral("out")), {});
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.skippedEntries, 1);
        EXPECT_EQ(read(QStringLiteral("outside/victim")), "untouched");
        QStringList after = tree();
        after.removeAll(QStringLiteral("slip.zip"));
        EXPECT_EQ(after, before);
    }
}

TEST_F(FolderZipTest, ReportsADamagedArchiveAndWritesNothingFromIt)
{
    const QString good = archive(QStringLiteral("good.zip"), {{"P/a", "a checksummed content"}});
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const qsizetype content = bytes.indexOf("checksummed");
    ASSERT_GT(content, 0);
    // The content is stored uncompressed, so changing one letter leaves a well-formed archive in
    // which only the checksum is wrong.
    QByteArray flipped = bytes;
    flipped[content] = 'C';
    QByteArray badList = bytes;
    // PK\x01\x02 starts a record in the central directory, the list at the archive's end. Changing
    // its last byte to 9 spoils the list and leaves the entry's own data intact.
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    badList[central + 3] = '\x09';
    // The checksum is right for what the stream holds, which is less than the header says.
    const QByteArray ten("0123456789");
    QFile shortFile(deflatedArchive(QStringLiteral("short.zip"), "P/a", ten, 20,
                                    crc32(0, reinterpret_cast<const Bytef*>(ten.constData()), 10)));
    ASSERT_TRUE(shortFile.open(QIODevice::ReadOnly));
    const QByteArray shortStream = shortFile.readAll();

    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Cutting the archive in half removes the directory at its end, so the entries cannot be
    // listed, whereas a wrong checksum shows only once the content has been read.
    const QList<Case> cases{
        {"checksum fails", flipped},
        {"truncated", bytes.left(bytes.size() / 2)},
        {"entry list damaged", badList},
        {"stream shorter than its header", shortStream},
        {"not a zip", QByteArray("this is plain text, not an archive")},
        {"empty file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("bad.zip"), c.bytes);
        const QString out = QStringLiteral("out-%1").arg(QLatin1String(c.name));
        const FolderZip::Result result =
            FolderZip::unzipBundle(path(QStringLiteral("bad.zip")), path(out), {});
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path(out + QStringLiteral("/P/a"))));
    }
}

// A deflated entry whose header claims ten bytes and whose stream holds a megabyte.
TEST_F(FolderZipTest, AnEntryOverTheLimitIsNotWrittenWhateverItsHeaderSays)
{
    const QByteArray zeros(1 << 20, '\0');
    const QString lying =
        deflatedArchive(QStringLiteral("lying.zip"), "P/bomb", zeros, 10, crc32(0, nullptr, 0));
    const QString honest = archive(QStringLiteral("honest.zip"), {{"P/bomb", zeros, Z_DEFLATED}});
    FolderZip::Limits limits;
    limits.maxEntryBytes = 64 * 1024;
    // The lying header stays under the limit, so the limit has to be applied to the bytes actually
    // unpacked; the honest one announces 1048576 bytes against 65536. Both use the same
    // destination, where the first must leave nothing, not even the folder P.
    for (const QString& zipPath : {lying, honest}) {
        SCOPED_TRACE(zipPath.toStdString());
        const FolderZip::Result result =
            FolderZip::unzipBundle(zipPath, path(QStringLiteral("out")), {}, limits);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.contains(QStringLiteral("P/bomb"))) << result.error.toStdString();
        EXPECT_EQ(tree(QStringLiteral("out")), QStringList());
    }
}

TEST_F(FolderZipTest, StopsAtTheLimitForAllEntriesTogether)
{
    // One part is 40960 bytes and fits in 65536; the second would bring the total to 81920.
    // Extraction stops there, and "P/1" stays on disk: files already written are not rolled back.
    const QByteArray part(40 * 1024, 'x');
    const QString zip = archive(QStringLiteral("parts.zip"), {{"P/1", part}, {"P/2", part}});
    FolderZip::Limits limits;
    limits.maxTotalBytes = 64 * 1024;
    const FolderZip::Result result =
        FolderZip::unzipBundle(zip, path(QStringLiteral("out")), {}, limits);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(QStringLiteral("P/2"))) << result.error.toStdString();
    EXPECT_EQ(tree(QStringLiteral("out")), (QStringList{"P/", "P/1"}));
}

// Links are followed, including one to a folder outside; loops back up are cut where they
// meet a folder already being walked.
TEST_F(FolderZipTest, FollowsLinksButEndsLinkLoops)
{
    write(QStringLiteral("src/P/a"), "alpha");
    write(QStringLiteral("other/c"), "gamma");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("src/P/s"))));
    link(path(QStringLiteral("src/P")), QStringLiteral("src/P/loop"));
    // Leads from src/P/s up to src, whose only item is P, already being walked. That makes one of
    // the two skipped entries; the other is "loop", which points straight at P.
    link(QStringLiteral("../.."), QStringLiteral("src/P/s/up"));
    link(path(QStringLiteral("other")), QStringLiteral("src/P/t"));
    link(path(QStringLiteral("other/c")), QStringLiteral("src/P/u"));

    const FolderZip::Result result =
        FolderZip::zipFolder(path(QStringLiteral("src/P")), path(QStringLiteral("P.zip")));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.skippedEntries, 2);
    const QList<ReadEntry> got = entries(path(QStringLiteral("P.zip")));
    // other/c is stored twice, through the folder link "t" and the file link "u", since neither is
    // a loop. Names follow the path walked, not the link's target.
    EXPECT_EQ(names(got), (QList<QByteArray>{"P/a", "P/t/c", "P/u"}));
}

TEST_F(FolderZipTest, LeavesOutFoldersBeyondTheDepthBound)
{
    QString deep = QStringLiteral("src/P");
    // Builds 300 nested folders, with one file at level 10 and one at the bottom. The bound must
    // fall between them; the exact level is not fixed here.
    for (int level = 1; level <= 300; ++level) {
        deep += QStringLiteral("/d");
        if (level == 10)
            write(deep + QStringLiteral("/shallow"), "s");
    }
    write(deep + QStringLiteral("/bottom"), "b");

    const FolderZip::Result result =
        FolderZip::zipFolder(path(QStringLiteral("src/P")), path(QStringLiteral("P.zip")));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // The place where the walk stops counts once, however many folders and files lie below it.
    EXPECT_EQ(result.skippedEntries, 1);
    const QList<ReadEntry> got = entries(path(QStringLiteral("P.zip")));
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].name.endsWith("/d/shallow"));
}

// A pipe would block a reader and a dangling link has nothing to read: both are listed by
// the folder, so both are entries, empty ones.
TEST_F(FolderZipTest, WhatCannotBeReadGivesAnEmptyEntry)
{
    write(QStringLiteral("src/P/a"), "alpha");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("src/P/pipe"))).constData(), 0600), 0);
    link(path(QStringLiteral("nowhere")), QStringLiteral("src/P/dangling"));

    // Nothing writes to the pipe, so opening it for reading would make this call hang rather than
    // fail.
    ASSERT_TRUE(
        FolderZip::zipFolder(path(QStringLiteral("src/P")), path(QStringLiteral("P.zip"))).ok());
    const QList<ReadEntry> got = entries(path(QStringLiteral("P.zip")));
    ASSERT_EQ(names(got), (QList<QByteArray>{"P/a", "P/dangling", "P/pipe"}));
    EXPECT_EQ(got[1].content, "");
    EXPECT_EQ(got[2].content, "");
}

TEST_F(FolderZipTest, Utf8AndHiddenNamesRoundTrip)
{
    const QString folder = QStringLiteral("Dossier \u00e9t\u00e9 \u20ac");
    const QString file = QStringLiteral("\u65e5\u672c\u8a9e.txt");
    write(QStringLiteral("src/") + folder + QLatin1Char('/') + file, "utf-8");
    write(QStringLiteral("src/") + folder + QStringLiteral("/.hidden"), "hidden");

    ASSERT_TRUE(
        FolderZip::zipFolder(path(QStringLiteral("src/") + folder), path(QStringLiteral("u.zip")))
            .ok());
    const QList<ReadEntry> got = entries(path(QStringLiteral("u.zip")));
    // The dot sorts before the first byte of the Japanese name, so ".hidden" comes first. Names
    // are compared as UTF-8 bytes, as stored.
    ASSERT_EQ(names(got), (QList<QByteArray>{(folder + QStringLiteral("/.hidden")).toUtf8(),
                                             (folder + QLatin1Char('/') + file).toUtf8()}));

    const FolderZip::Result result =
        FolderZip::unzipBundle(path(QStringLiteral("u.zip")), path(QStringLiteral("out")), {});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(read(QStringLiteral("out/") + folder + QLatin1Char('/') + file), "utf-8");
    EXPECT_EQ(read(QStringLiteral("out/") + folder + QStringLiteral("/.hidden")), "hidden");
}

TEST_F(FolderZipTest, ReplacesAnExistingArchiveAndKeepsItWhenZippingFails)
{
    write(QStringLiteral("src/P/a"), "alpha");
    // Not a zip at all, so the new archive has to replace this file and cannot be an update of it.
    write(QStringLiteral("zips/P.zip"), "an old archive");

    const FolderZip::Result missing =
        FolderZip::zipFolder(path(QStringLiteral("src/none")), path(QStringLiteral("zips/P.zip")));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(read(QStringLiteral("zips/P.zip")), "an old archive");

    ASSERT_TRUE(
        FolderZip::zipFolder(path(QStringLiteral("src/P")), path(QStringLiteral("zips/P.zip")))
            .ok());
    EXPECT_EQ(names(entries(path(QStringLiteral("zips/P.zip")))), (QList<QByteArray>{"P/a"}));
    EXPECT_EQ(tree(QStringLiteral("zips")), (QStringList{"P.zip"})) << "no temporary file left";
}

// The archive being written inside the folder it holds is not added to itself.
TEST_F(FolderZipTest, AnArchiveWrittenInsideTheFolderLeavesItselfOut)
{
    write(QStringLiteral("P/a"), "alpha");
    // The target is below the source, so the walk can meet the archive or a partly written form of
    // it.
    ASSERT_TRUE(
        FolderZip::zipFolder(path(QStringLiteral("P")), path(QStringLiteral("P/P.zip"))).ok());
    EXPECT_EQ(names(entries(path(QStringLiteral("P/P.zip")))), (QList<QByteArray>{"P/a"}));
}
