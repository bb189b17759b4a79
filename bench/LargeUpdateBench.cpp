// One member's UpdateTask of 60,000 tags (about 1 MB) through the real server over loopback
// TCP: from the send to the sender's echo, and how long another client waits meanwhile for an
// answer. Beside it, in the same run, an UpdateTask of the same size whose bytes are one long
// description: the decoding, coding, saving and sending that no merge can avoid.

#include "BenchTiming.h"
#include "DocumentUploader.h"
#include "MessageConnection.h"
#include "PasswordHasher.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ServerThread.h"
#include "SilentLog.h"
#include "TaskCounts.h"
#include "User.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace BenchTiming;

namespace {

constexpr int kTags = 60000;
// Odd, so that each median is a measured run.
constexpr int kRuns = 5;
// Applies to each single wait, not to the run as a whole.
constexpr int kTimeoutMs = 60000;
// Compared with the slower of the two median echoes, for adding the tags and for dropping them.
constexpr double kGoalMs = 500;
const QString kPassword = QStringLiteral("correct horse battery");

// The form that addUser takes, with the password that Member::logIn sends later.
QVariantMap account(const QString& name, const QString& email)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    user.setPassword(kPassword);
    return user.toDictionnaryWithPassword(true);
}

// Runs the event loop until the condition holds; false after the time-out.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is looked at before the clock, so one that already holds succeeds without
    // running the loop. Callbacks run on this same thread inside the nested loop, which is why the
    // flags they set need no lock.
    while (!done()) {
        if (clock.elapsed() > kTimeoutMs)
            return false;
        // Each look lets the loop run for about 1 ms. A time read after waitFor returns, such as
        // the echo's, can therefore be late by about that much.
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// A logged-in client on the bench's thread that counts the commands it receives.
struct Member
{
    // The receiving callback captures this, so a Member must stay at the same address once logIn
    // has been called.
    std::unique_ptr<MessageConnection> connection;
    // Counts every request the server sends to this client, whatever it holds. measure compares it
    // with an earlier value to notice the echo.
    int commands = 0;

    bool logIn(quint16 port, const QString& email)
    {
        connection = std::make_unique<MessageConnection>(QStringLiteral("127.0.0.1"), port);
        bool opened = false;
        QObject::connect(connection.get(), &MessageConnection::opened, [&] { opened = true; });
        QObject::connect(connection.get(), &MessageConnection::receivedRequest,
                         [this](const ReceivedRequest&) { ++commands; });
        connection->open();
        // The login request is sent only once the connection reports that it is open.
        if (!waitFor([&] { return opened; }))
            return false;
        bool answered = false;
        bool accepted = false;
        const QByteArray body =
            PropertyListCoder::serializeToXMLData(
                {{QStringLiteral("email"), email}, {QStringLiteral("password"), kPassword}})
                .value_or(QByteArray());
        connection->sendRequest(
            makeRequestProperties(kZDProtocolConnectionRequest), body, true, true, nullptr,
            [&](const TransportReply& reply) {
                // Set for a refusal or an error too, so that a failed login returns at once
                // instead of waiting for the time-out.
                answered = true;
                // Two things must hold: the transport delivered a reply, and the reply itself
                // carries no protocol error.
                accepted = reply.error.isEmpty() &&
                           replyHasNoError(PropertyListCoder::dictionnaryFromXMLData(reply.body)
                                               .value_or(QVariantMap()));
            });
        // The wait must come first, since accepted has no meaning until the reply is in.
        return waitFor([&] { return answered; }) && accepted;
    }
};

// Both times count from the same start, just before the update is sent. A value of -1 means that
// nothing arrived, which Series::add takes as a failure.
struct Timing
{
    double echoMs = -1;  // send to the sender's echo
    double otherMs = -1; // the other client's question, sent right after, to its answer
};

// Bob sends the update; Carl asks the setup question right behind it.
Timing measure(Member& bob, Member& carl, const QVariantMap& task)
{
    // Encoded before the clock starts, so the bench's own coding of the request is not part of the
    // echo time.
    const QByteArray body =
        PropertyListCoder::serializeToXMLData(makeUserCommand(kZDZeltoProtocol_UpdateTask, task))
            .value_or(QByteArray());
    // Any command received after this point passes for the echo, so only one update may be
    // outstanding at a time.
    const int before = bob.commands;
    Timing timing;
    QElapsedTimer clock;
    clock.start();
    bob.connection->sendRequest(makeRequestProperties(kZDProtocolUserCommand), body, true, false);
    // Pushes the update out before the question is sent on the other connection, so that the
    // question finds the server busy with it.
    bob.connection->flushOutput();
    // The answer takes its time in the callback itself. It may arrive while the wait for the echo
    // is still running, and its figure does not depend on when that wait ends.
    carl.connection->sendRequest(makeRequestProperties(kZDProtocolSetupServerRequest), {}, true,
                                 true, nullptr, [&](const TransportReply& reply) {
                                     if (reply.error.isEmpty())
                                         timing.otherMs = millisSince(clock);
                                 });
    const bool echoed = waitFor([&] { return bob.commands > before; });
    timing.echoMs = echoed ? millisSince(clock) : -1;
    // The answer can come before or after the echo, so it has a wait of its own; when that runs
    // out, otherMs stays at -1.
    waitFor([&] { return timing.otherMs >= 0; });
    return timing;
}

// Collects the runs of one kind of update. Failed runs keep their -1 among the samples, so the
// printed medians only count when failed is false.
struct Series
{
    std::vector<double> echo;
    std::vector<double> other;
    bool failed = false;

    void add(const Timing& timing)
    {
        failed = failed || timing.echoMs < 0 || timing.otherMs < 0;
        echo.push_back(timing.echoMs);
        other.push_back(timing.otherMs);
    }
    void print(const char* name, qsizetype bytes) const
    {
        std::printf("  %-34s %8.1f KiB  echo %8.1f ms  other client %8.1f ms\n", name,
                    double(bytes) / 1024.0, median(echo), median(other));
    }
};

// The updates on a document of `taskCount` tasks; false when one failed.
bool runCase(int taskCount)
{
    // Each case has a folder, accounts, document and server of its own, so nothing carries over
    // from one task count to the next.
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;

    ServerSettings settings(folder.filePath(QStringLiteral("settings.ini")));
    settings.setServerPort(0);
    DocumentUploader uploader(HostedStorageAccount{});
    UserManager accounts(folder.filePath(QStringLiteral("users.xml")),
                         folder.filePath(QStringLiteral("none.storedata")),
                         PasswordHasher::Limits::minimum());
    const QString bobEmail = QStringLiteral("bob@example.com");
    const QString carlEmail = QStringLiteral("carl@example.com");
    accounts.addUser(account(QStringLiteral("Bob"), bobEmail));
    accounts.addUser(account(QStringLiteral("Carl"), carlEmail));

    // A team's document, every task Bob's.
    ZeltoDocument document;
    auto bobMember = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
    bobMember->setName(QStringLiteral("Bob"));
    bobMember->setEmail(bobEmail);
    ZeltoUser* bob = document.addUser(std::move(bobMember));
    auto carlMember = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
    carlMember->setName(QStringLiteral("Carl"));
    carlMember->setEmail(carlEmail);
    document.addUser(std::move(carlMember));
    // Titles and the assignment to Bob are all that these tasks get, so the document's size comes
    // mostly from the task count.
    for (int n = 0; n < taskCount; ++n) {
        auto task = std::make_unique<ZeltoTask>(ZeltoDocument::generateNewObjectID());
        task->setTitle(QStringLiteral("Task %1").arg(n));
        document.assignTaskToUser(document.addTask(std::move(task)), bob);
    }
    // Taken after the assignment, so it matches the task in the file written below. Every update
    // starts from this form and thus concerns the same task, which requires a taskCount of at
    // least 1.
    const QVariantMap plain = document.tasks().front()->toDictionnary();
    {
        QFile file(folder.filePath(QStringLiteral("document.xml")));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(PropertyListCoder::serializeToXMLData(document.toDictionnary()).value()) < 0)
            return false;
    }

    DocumentServerSetup setup;
    setup.settings = &settings;
    setup.accounts = &accounts;
    setup.uploader = &uploader;
    setup.documentFilePath = folder.filePath(QStringLiteral("document.xml"));
    setup.listenAddress = QHostAddress::LocalHost;
    // Declared after everything the setup points to and before the clients, so the clients are
    // destroyed first, then the server, then what it uses.
    ServerThread server(setup);
    const quint16 port = server.startServer();
    Member bobClient;
    Member carlClient;
    // The checks run in order, so no login is tried when the server has no port.
    if (port == 0 || !bobClient.logIn(port, bobEmail) || !carlClient.logIn(port, carlEmail)) {
        std::printf("FAILED: the server or a login\n");
        return false;
    }

    // A copy of the plain form plus the tags, so the two updates differ in nothing else.
    QVariantMap tagged = plain;
    // The tags run from "tag-0" to "tag-59999", all different, so none of them can be merged away
    // as a duplicate.
    QStringList tags;
    for (int n = 0; n < kTags; ++n)
        tags.append(QStringLiteral("tag-%1").arg(n));
    tagged.insert(QStringLiteral("tags"), tags);
    // Encodes the same command as measure does, so the sizes printed are those of the bodies sent.
    const auto bodyBytes = [](const QVariantMap& task) {
        return PropertyListCoder::serializeToXMLData(
                   makeUserCommand(kZDZeltoProtocol_UpdateTask, task))
            .value_or(QByteArray())
            .size();
    };
    const qsizetype taggedBytes = bodyBytes(tagged);
    // The update that drops the tags is the task without them.
    const qsizetype plainBytes = bodyBytes(plain);
    // The same size as the tags in one description.
    QVariantMap described = plain;
    // Each 'd' takes one byte in the XML, so the difference in size is the length needed: bodies
    // of 1,000,000 and 1,000 bytes would call for 999,000 characters.
    described.insert(QStringLiteral("description"),
                     QString(taggedBytes - plainBytes, QLatin1Char('d')));

    Series adding;
    Series dropping;
    Series reference;
    // The order matters. The tagged form adds all the tags to a plain task, the plain form then
    // drops them, and the described form again starts from a plain task. The last update is not
    // recorded; it removes the description so that the next run begins as this one did. Five runs
    // thus send 20 updates and record 15.
    for (int run = 0; run < kRuns; ++run) {
        adding.add(measure(bobClient, carlClient, tagged));
        dropping.add(measure(bobClient, carlClient, plain));
        reference.add(measure(bobClient, carlClient, described));
        measure(bobClient, carlClient, plain);
    }

    std::printf("zelto_bench_large_update: one UpdateTask of %d tags through the real server "
                "over loopback TCP (%s build), %d-task document, median of %d runs\n",
                kTags, ZELTO_BENCH_BUILD_TYPE, taskCount, kRuns);
    adding.print("60,000 tags added", taggedBytes);
    dropping.print("60,000 tags dropped", plainBytes);
    reference.print("reference: one long description", taggedBytes);
    // The goal has to hold both ways, so the slower of adding and dropping decides. With medians
    // of 300 ms and 420 ms, 420 ms is what is compared with the limit.
    const double worst = std::max(median(adding.echo), median(dropping.echo));
    const bool met = worst < kGoalMs;
    std::printf("goal: the 60,000-tag update under %.0f ms: %s (%.1f ms, x%.2f of the "
                "reference)\n",
                kGoalMs, met ? "met" : "NOT MET", worst, worst / median(reference.echo));
    // Only a missing echo or answer fails the case; a missed goal is printed and nothing more.
    if (adding.failed || dropping.failed || reference.failed) {
        std::printf("FAILED: an update or an answer did not arrive\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.*.debug=false"));
    SilentLog silent;
    ServerLog::setReceiver(&silent);
    bool ok = true;
    // runCase stands left of "&& ok", so a later task count is still measured after an earlier one
    // failed, while the exit status remembers the failure.
    for (const int taskCount : TaskCounts::fromArguments({1000}))
        ok = runCase(taskCount) && ok;
    return ok ? 0 : 1;
}
