// One durable UpdateTask after another through the real server over loopback TCP: from the
// send to its echo, which leaves only once "document.xml" is on disk. Beside it, in the same
// run, what no save can avoid, done as the server does it: the very bytes of that file
// written, flushed to disk and renamed over the previous copy, which stays held until the
// timing ends, then the folder flushed; and the property-list encode of the 10000-task
// benchmark document, ours beside libplist's.

#include "BenchTiming.h"
#include "ClientThread.h"
#include "CommandsBenchLogging.h"
#include "DocumentGenerator.h"
#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "DurableWrite.h"
#include "EchoWatch.h"
#include "MemberAccount.h"
#include "PasswordHasher.h"
#include "PropertyListCoder.h"
#include "RetiredFile.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ServerThread.h"
#include "SilentLog.h"
#include "TaskCounts.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#if ZELTO_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

#include <cstdio>
#include <cstdlib>

using namespace BenchTiming;

namespace {

// Bounds the login, each wait for an echo and the final wait for an idle server. A wait that runs
// out ends the case's rounds and counts as a failure.
constexpr int kTimeoutMs = 30000;
// Odd, so that the median is the time of an actual run.
constexpr int kEncodeRuns = 7;
const QString kPassword = QStringLiteral("correct horse battery");

// Gives an empty array when the file cannot be opened, which timeFloor counts as a failure.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The samples of one document size. updateMs and floorMs grow together, one entry each per
// recorded round, so their medians come from equally many samples taken in turn.
struct Case
{
    int tasks = 0;
    // Read anew for every reference write, so it ends up as the size at the last recorded round.
    qsizetype fileBytes = 0;
    std::vector<double> updateMs;
    std::vector<double> floorMs;
    int failures = 0;
};

// Prepares a document file and one account, starts a server on them and alternates one update with
// one reference write. Setup failures return early with no samples and one failure, which main
// reports as not measured. The settings and the uploader are shared by all cases, while the
// document and account files carry the task count in their names.
Case measureCase(int taskCount, int rounds, const QString& folder, ServerSettings& settings,
                 DocumentUploader& uploader)
{
    Case c;
    c.tasks = taskCount;
    std::unique_ptr<ZeltoDocument> document =
        DocumentGenerator().generate(taskCount, DocumentGenerator::TaskShape::light());
    ZeltoUser* member = document->users().front().get();
    ZeltoTask* task = document->tasks().front().get();
    // The light shape gives a task one member, who need not be the first user, so the user who
    // will log in is assigned here if missing.
    if (!task->users().contains(member->ID()))
        document->assignTaskToUser(task, member);
    // A value taken before the document is released below. The client builds its updates from this
    // form, so it must describe the task as the server will load it, assignment included.
    const QVariantMap taskForm = task->toDictionnary();
    const QString documentPath = folder + QStringLiteral("/document-%1.xml").arg(taskCount);
    {
        QFile file(documentPath);
        if (!file.open(QIODevice::WriteOnly) ||
            !file.write(PropertyListCoder::serializeToXMLData(document->toDictionnary()).value()))
            return {taskCount, 0, {}, {}, 1};
    }
    // The minimum limits do no harm to the figures, since the login lies outside every timed
    // stretch.
    UserManager accounts(folder + QStringLiteral("/users-%1.xml").arg(taskCount),
                         folder + QStringLiteral("/none.storedata"),
                         PasswordHasher::Limits::minimum());
    accounts.addUser(MemberAccount::of(*member, kPassword));
    // Copied out while the document lives: member and task point into it and dangle after the
    // reset.
    const QString email = member->email();
    // Releases the bench's own copy, so that a large document is not held twice in memory during
    // the timing.
    document.reset();

    // The setup takes plain addresses of the settings, uploader and accounts. The server is
    // declared after them all, so it is destroyed before them.
    DocumentServerSetup setup;
    setup.settings = &settings;
    setup.uploader = &uploader;
    setup.accounts = &accounts;
    setup.documentFilePath = documentPath;
    setup.listenAddress = QHostAddress::LocalHost;
    ServerThread server(setup);
    const quint16 port = server.startServer();
    if (port == 0) {
        qCWarning(lcCommandsBench) << "the server does not listen";
        c.failures = 1;
        return c;
    }
    // The reference writes the bytes of the file the server wrote, in turn with the updates,
    // so that both see the same load of the machine.
    RetiredFile replaced;
    // Reading the file back stays outside the clock, and so does letting go of the replaced copy.
    // Only the write, the flushes and the rename are timed.
    const auto timeFloor = [&] {
        const QByteArray bytes = readFile(documentPath);
        c.fileBytes = bytes.size();
        QElapsedTimer clock;
        clock.start();
        if (bytes.isEmpty() || !DurableWrite::replace(folder, bytes, replaced))
            ++c.failures;
        c.floorMs.push_back(millisSince(clock));
        replaced.release();
    };
    // Declared before the client, which reports to it from its own thread, so that it outlives the
    // client.
    EchoWatch watch;
    {
        ClientThread client(watch);
        c.failures += client.logIn(port, {email}, {taskForm}, kPassword, taskCount, kTimeoutMs);
        // Starts at -2 for the warm-up: with 60 rounds, 62 updates are sent and 60 recorded. A
        // failed login or reference write ends the loop through the same condition.
        for (int round = -2; round < rounds && c.failures == 0; ++round) {
            const QString title = QStringLiteral("Durable round %1").arg(round);
            // The watch must be set before the send, or a fast echo could arrive with nobody
            // expecting it. The round number makes each title different, so a late echo of an
            // earlier round cannot pass for this one.
            watch.expect(title, 1);
            client.sendTitle(0, title);
            const std::optional<double> ms = watch.waitMillis(kTimeoutMs);
            if (!ms) {
                ++c.failures;
                break;
            }
            // The server finishes its turn (letting go of the file the save replaced, after the
            // echo went out) before the reference is timed, so they never share the machine.
            server.onServer([](DocumentServer&) {});
            // The first two warm the caches up.
            if (round < 0)
                continue;
            c.updateMs.push_back(*ms);
            timeFloor();
        }
    }
    // The client is gone by now, so this adds whatever it reported up to its end.
    c.failures += watch.failures();
    server.waitUntilIdle(kTimeoutMs);
    return c;
}

struct Encode
{
    qsizetype bytes = 0;
    double oursMs = 0;
    double libplistMs = 0; // 0: not measured
};

// Times the encoder alone on the default, busy shape of task, which is heavier than the light one
// used for the saves.
Encode measureEncode()
{
    Encode e;
    const std::unique_ptr<ZeltoDocument> document = DocumentGenerator().generate(10000);
    const QVariantMap dictionary = document->toDictionnary();
    const QByteArray xml = PropertyListCoder::serializeToXMLData(dictionary).value_or(QByteArray());
    e.bytes = xml.size();
    // The dictionary is built once beforehand, so the runs time the XML encoding and not the walk
    // through the document. A failing encode aborts the bench, as its time would mean nothing.
    e.oursMs = medianMillis(kEncodeRuns, [&] {
        if (!PropertyListCoder::serializeToXMLData(dictionary))
            std::abort();
    });
#if ZELTO_HAVE_LIBPLIST
    // libplist parses our own XML, untimed, so that both encoders write the same content. If no
    // tree comes of it, libplistMs stays 0 and main leaves the comparison out.
    plist_t tree = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &tree);
    if (tree) {
        std::vector<double> runs;
        for (int run = 0; run < kEncodeRuns; ++run) {
            char* out = nullptr;
            uint32_t length = 0;
            QElapsedTimer clock;
            clock.start();
            plist_to_xml(tree, &out, &length);
            runs.push_back(millisSince(clock));
            std::free(out);
        }
        e.libplistMs = median(runs);
        plist_free(tree);
    }
#endif
    return e;
}

// The caller decides whether the goal is met, because one goal is an upper bound on its ratio and
// the other a lower bound. The verdict is only printed and does not touch the exit status.
void printGoal(const QString& what, bool met, double ratio)
{
    std::printf("goal: %s: x%.2f %s\n", qPrintable(what), ratio, met ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Line buffering shows each result as soon as it is known, even when the output goes to a pipe
    // or file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.*.debug=false"));
    SilentLog silent;
    ServerLog::setReceiver(&silent);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    ServerSettings settings(folder.filePath(QStringLiteral("settings.ini")));
    // Port 0 lets the system choose a free one; startServer returns the port actually in use.
    settings.setServerPort(0);
    DocumentUploader uploader(HostedStorageAccount{});

    std::printf("zelto_bench_durable_save: one UpdateTask after another, each echoed once "
                "document.xml is on disk (%s build)\n",
                ZELTO_BENCH_BUILD_TYPE);
    std::printf("files in %s (%s)\n\n", qPrintable(folder.path()),
                QStorageInfo(folder.path()).fileSystemType().constData());

    int failures = 0;
    std::vector<Case> cases;
    for (const int tasks : TaskCounts::fromArguments({1000, 10000, 50000})) {
        // A 50000-task save writes some 80 MB: fewer rounds keep the run short.
        const int rounds = tasks <= 1000 ? 60 : tasks <= 10000 ? 30 : 15;
        cases.push_back(measureCase(tasks, rounds, folder.path(), settings, uploader));
        const Case& c = cases.back();
        failures += c.failures;
        // A case that failed before its first recorded round has no samples to take a median of.
        // The remaining sizes still run, and its failure is already counted.
        if (c.updateMs.empty() || c.floorMs.empty()) {
            std::printf("%d tasks: not measured, see the warnings above\n\n", tasks);
            continue;
        }
        std::printf("%d tasks: document.xml %.2f MiB\n", c.tasks, mebibytes(c.fileBytes));
        std::printf("  sequential durable UpdateTask, send to echo: median %8.2f ms, p90 %.2f "
                    "ms (%zu rounds)\n",
                    median(c.updateMs), percentile(c.updateMs, 0.9), c.updateMs.size());
        std::printf("  reference: its bytes written, fdatasync, renamed over the held old copy, "
                    "folder fsync: median %8.2f ms, p90 %.2f ms\n",
                    median(c.floorMs), percentile(c.floorMs, 0.9));
        std::printf("  update / reference                                 x%.2f\n\n",
                    median(c.updateMs) / median(c.floorMs));
    }

    const Encode encode = measureEncode();
    std::printf("property-list encode of the 10000-task benchmark document (%.2f MiB): ours "
                "%.2f ms",
                mebibytes(encode.bytes), encode.oursMs);
    if (encode.libplistMs > 0)
        std::printf(", libplist %.2f ms, libplist / ours x%.2f\n\n", encode.libplistMs,
                    encode.libplistMs / encode.oursMs);
    else
        std::printf(" (libplist not built in)\n\n");

    // The goals come after all the measurements, and cases without samples are skipped again. For
    // example, a median update of 75 ms over a median reference of 50 ms gives x1.50, which just
    // meets the goal.
    for (const Case& c : cases) {
        if (c.updateMs.empty() || c.floorMs.empty())
            continue;
        const double ratio = median(c.updateMs) / median(c.floorMs);
        printGoal(QStringLiteral("%1-task durable UpdateTask within 1.5x of the durable write of "
                                 "its bytes")
                      .arg(c.tasks),
                  ratio <= 1.5, ratio);
    }
    // Here a larger ratio is better: 100 ms for libplist against 50 ms for ours gives x2.00, just
    // enough.
    if (encode.libplistMs > 0)
        printGoal(QStringLiteral("10000-task encode at least 2x libplist's speed"),
                  encode.libplistMs / encode.oursMs >= 2.0, encode.libplistMs / encode.oursMs);
    // Only incomplete work makes the run fail; a missed goal still exits with 0.
    if (failures > 0) {
        std::printf("FAILED: %d logins, updates or writes did not complete\n", failures);
        return 1;
    }
    return 0;
}
