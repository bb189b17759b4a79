// User commands through the real server over loopback TCP: how long one UpdateTask takes to
// reach fifty logged-in clients, and how many durable updates a second five busy clients get
// through, beside what no command can avoid, measured in the same run: a loopback round trip
// and the durable write of the document's bytes, done as the server does it (the old file
// held until the timing ends, the folder flushed). The server's own save is shown beside
// them.

#include "BenchTiming.h"
#include "ClientThread.h"
#include "CommandOutbox.h"
#include "CommandsBenchLogging.h"
#include "DataFile.h"
#include "DocumentGenerator.h"
#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "DurableWrite.h"
#include "EchoServer.h"
#include "EchoWatch.h"
#include "MemberAccount.h"
#include "PasswordHasher.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "RetiredFile.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ServerThread.h"
#include "SilentLog.h"
#include "TaskCounts.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace BenchTiming;

namespace {

constexpr int kClients = 50;
// Enough that each thread's share of the decoding stays far below the server's work.
constexpr int kClientThreads = 5;
constexpr int kLoginGroup = 5;    // divides the clients of a thread
constexpr int kStreamWindow = 32; // unanswered updates per streaming client
constexpr int kStreamMs = 3000;
constexpr int kSaveRuns = 5;
constexpr int kRoundTrips = 2000;
constexpr int kTimeoutMs = 30000;
const QString kPassword = QStringLiteral("correct horse battery");

// ---- The document and its members ----------------------------------------------------------

// Who logs in, and the task each one retitles.
struct Seats
{
    QStringList emails;
    QList<QVariantMap> tasks;
};

// The first `count` members, made when the document has fewer, each assigned a task no other
// seat has: only a task's members (or its creator) may update it.
Seats seatMembers(ZeltoDocument& document, int count)
{
    Seats seats;
    const size_t stride = std::max<size_t>(1, document.tasks().size() / size_t(count));
    for (int i = 0; i < count; ++i) {
        ZeltoUser* member = nullptr;
        if (size_t(i) < document.users().size()) {
            member = document.users()[size_t(i)].get();
        } else {
            auto user = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
            user->setName(QStringLiteral("Bench Member %1").arg(i));
            user->setEmail(QStringLiteral("bench.member.%1@example.com").arg(i));
            member = document.addUser(std::move(user));
        }
        ZeltoTask* task = document.tasks()[size_t(i) * stride].get();
        if (!task->users().contains(member->ID()))
            document.assignTaskToUser(task, member);
        seats.emails.append(member->email());
        seats.tasks.append(task->toDictionnary());
    }
    return seats;
}

// ---- Measures ------------------------------------------------------------------------------

struct Stream
{
    int commands = 0;     // sent, and all echoed
    int echoedInTime = 0; // to their senders before the streams' end
    quint64 saves = 0;
};

struct Case
{
    int tasks = 0;
    qsizetype documentBytes = 0;
    std::vector<double> fanOutMs;
    quint64 fanOutSaves = 0;
    // The durable write of the file's bytes, in turn with the fan-out rounds.
    std::vector<double> writeMs;
    Stream stream;
    double saveMs = 0; // coding a changed task, writing and flushing the file
    int failures = 0;
};

quint64 saveCount(ServerThread& server)
{
    quint64 count = 0;
    server.onServer([&count](DocumentServer& s) { count = s.outbox().saveCount(); });
    return count;
}

// The thread and the index on it of a client.
struct Placement
{
    ClientThread* thread;
    size_t client;
};

Placement place(const std::vector<std::unique_ptr<ClientThread>>& threads, int client)
{
    const size_t perThread = threads.front()->clientCount();
    return {threads[size_t(client) / perThread].get(), size_t(client) % perThread};
}

// Sends the title from the client and waits until every client has its echo: the
// milliseconds from the send to the last echo in, or none.
std::optional<double> fanOut(const std::vector<std::unique_ptr<ClientThread>>& threads,
                             EchoWatch& watch, int client, const QString& title)
{
    watch.expect(title, kClients);
    const Placement sender = place(threads, client);
    sender.thread->sendTitle(sender.client, title);
    return watch.waitMillis(kTimeoutMs);
}

// The durable write of the file the server wrote last, done as the server does it.
bool timeDurableWrite(const QString& folder, const QString& documentPath, Case& c)
{
    QFile file(documentPath);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    RetiredFile replaced;
    QElapsedTimer clock;
    clock.start();
    const bool written = !bytes.isEmpty() && DurableWrite::replace(folder, bytes, replaced);
    c.writeMs.push_back(millisSince(clock));
    return written;
}

// One update at a time, each from the next client; after each, the reference.
bool measureFanOut(const std::vector<std::unique_ptr<ClientThread>>& threads, EchoWatch& watch,
                   ServerThread& server, int rounds, const QString& folder,
                   const QString& documentPath, Case& c)
{
    // The first round, untimed, also waits out the login notices still going out.
    if (!fanOut(threads, watch, kClients - 1, QStringLiteral("Fan-out warm-up"))) {
        qCWarning(lcCommandsBench) << "the first update did not reach every client";
        return false;
    }
    const quint64 savesBefore = saveCount(server);
    for (int round = 0; round < rounds; ++round) {
        const std::optional<double> ms =
            fanOut(threads, watch, round % kClients, QStringLiteral("Fan-out round %1").arg(round));
        if (!ms) {
            qCWarning(lcCommandsBench) << "round" << round << "did not reach every client";
            return false;
        }
        c.fanOutMs.push_back(*ms);
        // The server finishes its turn (letting go of the replaced file) first, so that they
        // never share the machine.
        server.onServer([](DocumentServer&) {});
        if (!timeDurableWrite(folder, documentPath, c)) {
            qCWarning(lcCommandsBench) << "the reference write failed";
            return false;
        }
    }
    c.fanOutSaves = saveCount(server) - savesBefore;
    return true;
}

// One streaming client on each thread; the others only take the frames in.
bool measureStream(const std::vector<std::unique_ptr<ClientThread>>& threads, EchoWatch& watch,
                   ServerThread& server, Stream& stream)
{
    for (const std::unique_ptr<ClientThread>& thread : threads)
        thread->setWatching(false);
    const quint64 savesBefore = saveCount(server);
    for (const std::unique_ptr<ClientThread>& thread : threads)
        thread->stream(0, kStreamWindow, kStreamMs);
    const std::vector<StreamOutcome> outcomes =
        watch.waitForStreams(threads.size(), kStreamMs + kTimeoutMs);
    stream.saves = saveCount(server) - savesBefore;
    bool ok = outcomes.size() == threads.size();
    for (const StreamOutcome& outcome : outcomes) {
        stream.commands += outcome.sent;
        stream.echoedInTime += outcome.echoedInTime;
        ok = ok && outcome.echoed == outcome.sent && outcome.outOfOrder == 0;
    }
    if (!ok)
        qCWarning(lcCommandsBench) << "a stream's echoes did not all come back in order";
    return ok;
}

// On the server's thread, between its events, as a command's flush does it.
// On the server's thread, between its events, as a command's flush does it: one task changed,
// the document coded and written (and the replaced file freed at once, as no one waits here).
void measureSave(ServerThread& server, Case& c)
{
    std::vector<double> save;
    bool saved = true;
    server.onServer([&](DocumentServer& s) {
        const quint64 task = s.document().tasks().front()->ID();
        for (int run = 0; run < kSaveRuns; ++run) {
            QElapsedTimer clock;
            clock.start();
            s.taskChanged(task);
            s.documentChanged();
            saved = s.save() && saved;
            save.push_back(millisSince(clock));
        }
    });
    c.saveMs = percentile(save, 0.5);
    if (!saved) {
        qCWarning(lcCommandsBench) << "the server did not save its document";
        ++c.failures;
    }
}

struct Environment
{
    QString folder;
    ServerSettings* settings = nullptr;
    DocumentUploader* uploader = nullptr;
};

Case measureCase(int taskCount, int fanOutRounds, const Environment& environment)
{
    Case c;
    c.tasks = taskCount;
    std::unique_ptr<ZeltoDocument> document =
        DocumentGenerator().generate(taskCount, DocumentGenerator::TaskShape::light());
    const Seats seats = seatMembers(*document, kClients);
    const QByteArray bytes =
        PropertyListCoder::serializeToXMLData(document->toDictionnary()).value_or(QByteArray());
    c.documentBytes = bytes.size();
    const QString documentPath = environment.folder + QStringLiteral("/document.xml");
    if (bytes.isEmpty() || DataFile::writeAtomically(documentPath, bytes, false)) {
        qCWarning(lcCommandsBench) << "cannot write" << documentPath;
        c.failures = 1;
        return c;
    }

    // Logins are not measured here: the least cost keeps them short.
    UserManager accounts(environment.folder + QStringLiteral("/users-%1.xml").arg(taskCount),
                         environment.folder + QStringLiteral("/none.storedata"),
                         PasswordHasher::Limits::minimum());
    for (int i = 0; i < kClients; ++i)
        accounts.addUser(MemberAccount::of(*document->userForEmail(seats.emails[i]), kPassword));
    // The server reads its own from the file.
    document.reset();

    DocumentServerSetup setup;
    setup.settings = environment.settings;
    setup.uploader = environment.uploader;
    setup.accounts = &accounts;
    setup.documentFilePath = documentPath;
    setup.listenAddress = QHostAddress::LocalHost;
    ServerThread server(setup);
    const quint16 port = server.startServer();
    if (port == 0) {
        qCWarning(lcCommandsBench) << "the server does not listen";
        ++c.failures;
        return c;
    }

    EchoWatch watch;
    {
        std::vector<std::unique_ptr<ClientThread>> threads;
        for (int t = 0; t < kClientThreads; ++t)
            threads.push_back(std::make_unique<ClientThread>(watch));
        // A few at a time: each login answer carries the whole document, and is decoded to be
        // checked.
        const int perThread = kClients / kClientThreads;
        for (int first = 0; first < kClients; first += kLoginGroup)
            c.failures += threads[size_t(first / perThread)]->logIn(
                port, seats.emails.mid(first, kLoginGroup), seats.tasks.mid(first, kLoginGroup),
                kPassword, taskCount, kTimeoutMs);
        if (c.failures == 0 && !measureFanOut(threads, watch, server, fanOutRounds,
                                              environment.folder, documentPath, c))
            ++c.failures;
        if (c.failures == 0)
            measureSave(server, c);
        if (c.failures == 0 && !measureStream(threads, watch, server, c.stream))
            ++c.failures;
    }
    c.failures += watch.failures();
    if (!server.waitUntilIdle(kTimeoutMs)) {
        qCWarning(lcCommandsBench) << "the server kept connections after the clients went";
        ++c.failures;
    }
    return c;
}

// ---- Report --------------------------------------------------------------------------------

double perSecond(const Stream& stream)
{
    return stream.echoedInTime / (kStreamMs / 1000.0);
}

void printCase(const Case& c, double roundTripMs)
{
    std::printf("%d tasks: document.xml %.2f MiB\n", c.tasks, mebibytes(c.documentBytes));
    if (c.fanOutMs.empty() || c.stream.saves == 0) {
        std::printf("  not measured: see the warnings above\n\n");
        return;
    }
    const double median = percentile(c.fanOutMs, 0.5);
    const double writeMs = percentile(c.writeMs, 0.5);
    const int window = kClientThreads * kStreamWindow;
    const double perSave = double(c.stream.commands) / double(c.stream.saves);
    // A save's echoes go out after it, and the updates they release arrive during the next
    // one: at best half the window is in each save.
    const double bound = window / 2 * 1000.0 / c.saveMs;
    std::printf("  fan-out, one UpdateTask until all %d clients have it: median %.2f ms, p99 "
                "%.2f ms, min %.2f ms (%zu rounds, %llu saves)\n",
                kClients, median, percentile(c.fanOutMs, 0.99), percentile(c.fanOutMs, 0),
                c.fanOutMs.size(), static_cast<unsigned long long>(c.fanOutSaves));
    std::printf("  durable stream, %d clients with up to %d updates unanswered each: %.0f "
                "commands/s (%d echoed to their senders in %.1f s); %d commands in %llu saves, "
                "%.1f a save\n",
                kClientThreads, kStreamWindow, perSecond(c.stream), c.stream.echoedInTime,
                kStreamMs / 1000.0, c.stream.commands,
                static_cast<unsigned long long>(c.stream.saves), perSave);
    std::printf("  reference: the file's bytes written durably as the server writes them "
                "(old file held, folder flushed) %8.2f ms\n",
                writeMs);
    std::printf("  reference: loopback round trip of a command (compressed)  %8.3f ms\n",
                roundTripMs);
    std::printf("  beside: the server's own save of one changed task (code, write, flush, free "
                "the old file) %8.2f ms\n",
                c.saveMs);
    std::printf("  fan-out median / (durable write + round trip)            x%.2f\n",
                median / (writeMs + roundTripMs));
    std::printf("  commands a save / half the %d unanswered                x%.2f\n", window,
                perSave / (window / 2));
    std::printf("  commands/s / half the window in every save (%.0f/s)      x%.2f\n\n", bound,
                perSecond(c.stream) / bound);
}

void printGoal(const QString& what, bool met, const QString& figure)
{
    std::printf("goal: %s: %s %s\n", qPrintable(what), qPrintable(figure), met ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QElapsedTimer runClock;
    runClock.start();
    // The store notes every account it adds; only warnings matter here.
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.*.debug=false"));
    SilentLog silent;
    ServerLog::setReceiver(&silent);

    QTemporaryDir folder;
    if (!folder.isValid()) {
        qCWarning(lcCommandsBench) << "no temporary folder";
        return 1;
    }
    ServerSettings settings(folder.filePath(QStringLiteral("settings.ini")));
    settings.setServerPort(0);
    DocumentUploader uploader(HostedStorageAccount{});
    const Environment environment{folder.path(), &settings, &uploader};

    std::printf("zelto_bench_commands: user commands through the real server over loopback TCP "
                "(%s build)\n",
                ZELTO_BENCH_BUILD_TYPE);
    std::printf("%d logged-in clients on %d threads besides the server's; in the fan-out every "
                "client decodes every echo, in the stream only the senders do\n",
                kClients, kClientThreads);
    std::printf("files in %s (%s)\n\n", qPrintable(folder.path()),
                QStorageInfo(folder.path()).fileSystemType().constData());

    // A command's body, compressed as the clients send it, answered with a short reply.
    const QByteArray commandBody =
        PropertyListCoder::serializeToXMLData(
            makeUserCommand(kZDZeltoProtocol_UpdateTask,
                            DocumentGenerator()
                                .generate(1, DocumentGenerator::TaskShape::light())
                                ->tasks()
                                .front()
                                ->toDictionnary()))
            .value_or(QByteArray());
    const double roundTripMs =
        percentile(EchoServer::roundTrips(commandBody, true, 64, kRoundTrips), 0.5) / 1000.0;

    std::vector<Case> cases;
    int failures = 0;
    for (const int tasks : TaskCounts::fromArguments({1000, 10000, 50000})) {
        // A round waits for a save, a quarter of a second at the most: fewer keep the run short.
        const int rounds = tasks <= 1000 ? 100 : tasks <= 10000 ? 50 : 20;
        cases.push_back(measureCase(tasks, rounds, environment));
        failures += cases.back().failures;
        printCase(cases.back(), roundTripMs);
    }

    for (const Case& c : cases) {
        if (c.tasks < 10000 || c.fanOutMs.empty())
            continue;
        const double ratio =
            percentile(c.fanOutMs, 0.5) / (percentile(c.writeMs, 0.5) + roundTripMs);
        printGoal(QStringLiteral("%1-task fan-out median within 1.5x of durable write + round "
                                 "trip")
                      .arg(c.tasks),
                  ratio <= 1.5, QStringLiteral("x%1").arg(ratio, 0, 'f', 2));
    }
    for (const Case& c : cases)
        printGoal(QStringLiteral("at least 500 durable commands/s, %1 tasks").arg(c.tasks),
                  perSecond(c.stream) >= 500,
                  QStringLiteral("%1/s").arg(perSecond(c.stream), 0, 'f', 0));
    std::printf("run time %.1f s\n", millisSince(runClock) / 1000.0);
    if (failures > 0) {
        std::printf("FAILED: %d logins, commands or saves did not complete\n", failures);
        return 1;
    }
    return 0;
}
