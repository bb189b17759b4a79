// Zipping a folder and unzipping it again with FolderZip, beside Info-ZIP's zip and unzip
// on the very same tree in the same run (zip -0, stored entries like ours; skipped when the
// tools are missing). Two trees: a few large files, where copying bytes dominates, and many
// small ones, where the per-entry work does.

#include "FolderZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Gives the middle of the sorted times: for 5 runs the one at index 2, for an even count the upper
// of the two middle ones. The first failure ends the series with -1, which no real time can be.
// `runs` must be at least 1.
double medianMillis(int runs, const std::function<bool()>& work)
{
    std::vector<double> millis;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        millis.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(millis.begin(), millis.end());
    return millis[millis.size() / 2];
}

// Writes `files` files of `bytes` each into folders of 50; returns the total.
qint64 makeTree(const QString& root, int files, qint64 bytes)
{
    // The fixed seed makes the same tree each time the bench runs.
    QRandomGenerator random(7);
    QByteArray content(bytes, Qt::Uninitialized);
    for (char& c : content)
        c = char(random.generate());
    for (int i = 0; i < files; ++i) {
        // Integer division fills the folders in turn: files 0 to 49 go to part0, file 50 opens
        // part1, and the last of 4000 files lands in part79.
        const QString folder = root + QStringLiteral("/part%1").arg(i / 50);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/file%1.bin").arg(i));
        file.open(QIODevice::WriteOnly);
        // Changing one byte sets neighbouring files apart without generating new content; the
        // value wraps, so file 256 equals file 0 again.
        content[0] = char(i);
        file.write(content);
    }
    return qint64(files) * bytes;
}

// False when the tool does not start, runs longer than ten minutes or exits with a code other than
// 0.
bool runTool(const QString& tool, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(tool, arguments);
    return process.waitForFinished(600000) && process.exitCode() == 0;
}

void benchTree(const char* label, int files, qint64 bytes, const QString& zip, const QString& unzip)
{
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("Tree"));
    const qint64 total = makeTree(source, files, bytes);
    const QString archive = work.filePath(QStringLiteral("ours.zip"));
    const QString out = work.filePath(QStringLiteral("out"));
    const int runs = 5;

    const double ourZip =
        medianMillis(runs, [&] { return FolderZip::zipFolder(source, archive).ok(); });
    const double ourUnzip = medianMillis(runs, [&] {
        // Clearing the last run's output is part of the timed work, here and for unzip below, so
        // both sides carry the same extra cost.
        QDir(out).removeRecursively();
        return FolderZip::unzipBundle(archive, out, QString()).ok();
    });
    // Decimal megabytes: 16 files of 8 MiB are 134.2 MB, 4000 files of 4096 bytes are 16.4 MB. At
    // 134.2 MB, a time of 100 ms prints as 1342 MB/s.
    const double mb = total / 1e6;
    std::printf("%s: %d files, %.1f MB\n", label, files, mb);
    std::printf("  FolderZip  zip %8.1f ms (%6.0f MB/s)   unzip %8.1f ms (%6.0f MB/s)\n", ourZip,
                mb / (ourZip / 1e3), ourUnzip, mb / (ourUnzip / 1e3));

    if (zip.isEmpty() || unzip.isEmpty()) {
        std::printf("  Info-ZIP   not installed (Debian: zip, unzip)\n\n");
        return;
    }
    const QString theirs = work.filePath(QStringLiteral("theirs.zip"));
    const double toolZip = medianMillis(runs, [&] {
        // zip updates an archive that already exists, so without this the runs after the first
        // would do other work than the first.
        QFile::remove(theirs);
        // The tool runs inside the temporary folder and gets the tree by its relative name, so the
        // entries' names start at Tree.
        return runTool(zip,
                       {QStringLiteral("-0"), QStringLiteral("-r"), QStringLiteral("-q"), theirs,
                        QStringLiteral("Tree")},
                       work.path());
    });
    const double toolUnzip = medianMillis(runs, [&] {
        QDir(out).removeRecursively();
        // With -o unzip overwrites without asking; a question would hang the run, as nobody
        // answers it.
        return runTool(
            unzip, {QStringLiteral("-q"), QStringLiteral("-o"), theirs, QStringLiteral("-d"), out},
            work.path());
    });
    std::printf("  Info-ZIP   zip %8.1f ms (%6.0f MB/s)   unzip %8.1f ms (%6.0f MB/s)\n", toolZip,
                mb / (toolZip / 1e3), toolUnzip, mb / (toolUnzip / 1e3));
    std::printf("  ours/Info-ZIP time: zip %.2fx, unzip %.2fx\n\n", ourZip / toolZip,
                ourUnzip / toolUnzip);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    std::printf("zelto_bench_zip (medians of 5; both sides store without compression and "
                "read the archive they wrote; Info-ZIP's times include starting the tool)\n\n");
    benchTree("large files", 16, 8 << 20, zip, unzip);
    benchTree("small files", 4000, 4096, zip, unzip);
    return 0;
}
