// Unzips hostile archives into a fresh folder with small limits. Besides crashes and
// sanitizer reports it stops (abort) when anything was written beside that folder, when the
// folder holds a link, or when it holds more than the limits let through.

#include "FolderZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "unzip_fuzzer: %s\n", what);
    std::abort();
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Checks what one unzip left in its destination, links not followed.
void checkDestination(const QString& destination, const FolderZip::Limits& limits)
{
    qint64 total = 0;
    QDirIterator it(destination,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            fail("the destination holds a link");
        if (info.isDir())
            continue;
        if (!info.isFile())
            fail("the destination holds something that is no file");
        if (info.size() > limits.maxEntryBytes)
            fail("a file is larger than the entry limit");
        total += info.size();
    }
    if (total > limits.maxTotalBytes)
        fail("the files are larger than the total limit");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every run's folder lies in this one, so a write that climbs out of the run's folder
    // still lands where it can be seen.
    static QTemporaryDir root;
    if (!root.isValid())
        fail("no temporary folder");

    {
        QTemporaryDir run(root.filePath(QStringLiteral("run-XXXXXX")));
        if (!run.isValid())
            fail("no folder for the run");
        const QString archivePath = run.filePath(QStringLiteral("input.zip"));
        QFile archive(archivePath);
        if (!archive.open(QIODevice::WriteOnly) ||
            archive.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            fail("cannot write the input");
        archive.close();

        // Small limits so that the fuzzer reaches them with small inputs.
        FolderZip::Limits limits;
        limits.maxEntryBytes = 16 * 1024;
        limits.maxTotalBytes = 64 * 1024;
        // The empty extension takes the names without a dot, "pages" the bundles.
        const QStringList allowed{QStringLiteral("input.zip"), QStringLiteral("out"),
                                  QStringLiteral("pages")};
        for (const QString& extension : {QString(), QStringLiteral("pages")}) {
            const QString destination =
                run.filePath(extension.isEmpty() ? QStringLiteral("out") : extension);
            const FolderZip::Result result =
                FolderZip::unzipBundle(archivePath, destination, extension, limits);
            if (!result.ok() && result.error.isEmpty())
                fail("a failure without a text");
            if (result.skippedEntries < 0)
                fail("a negative count of skipped entries");
            if (QFileInfo::exists(destination))
                checkDestination(destination, limits);
        }
        for (const QString& name : entriesOf(run.path()))
            if (!allowed.contains(name))
                fail("something was written beside the destination");
    }
    if (!entriesOf(root.path()).isEmpty())
        fail("something was written beside the run's folder");
    return 0;
}
