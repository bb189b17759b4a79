// Logins to the real server over loopback TCP, from open() to the reply decoded, for one
// client and for twenty at once, beside what no login can avoid, measured in the same run:
// coding the reply, sending those bytes on a plain socket, and checking the passwords.

#include "BenchTiming.h"
#include "DocumentGenerator.h"
#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "LoginBenchLogging.h"
#include "LoginRound.h"
#include "LoginVerifier.h"
#include "MemberAccount.h"
#include "PasswordHasher.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ServerThread.h"
#include "SilentLog.h"
#include "User.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <vector>

using namespace BenchTiming;

namespace {

constexpr int kCrowd = 20;
constexpr int kSingleRuns = 5;
constexpr int kCrowdRuns = 3;
// The minimum-cost rounds only show the server's own share; one keeps the run short.
constexpr int kMinimumCrowdRuns = 1;
// Bounds each wait on its own, not the whole bench.
constexpr int kTimeoutMs = 30000;
const QString kPassword = QStringLiteral("correct horse battery");

// ---- Logins --------------------------------------------------------------------------------

struct LoginFigures
{
    // The first three are medians: received and decoded of the single logins, crowd of the rounds
    // up to the last reply. The size is that of the last single login, and the failures add up
    // over all rounds, the untimed first one included.
    double receivedMs = 0;
    double decodedMs = 0;
    double crowdMs = 0;
    qsizetype replyBytes = 0;
    int failures = 0;
};

// One login after another, then rounds of the crowd, on a server of its own.
LoginFigures measureLogins(const DocumentServerSetup& setup, const QStringList& emails,
                           int taskCount, int crowdRuns)
{
    LoginFigures figures;
    // The server lives as long as this call, so the next measurement can write another document to
    // the same path and start afresh.
    ServerThread server(setup);
    const quint16 port = server.startServer();
    if (port == 0) {
        qCWarning(lcLoginBench) << "the server does not listen";
        // The times stay 0 here; the failure counted makes main() return 1.
        figures.failures = 1;
        return figures;
    }
    // Runs one round and adds its failures to the figures. A server that does not become idle
    // counts as one more, since its leftover connections would weigh on the next round.
    const auto round = [&](const QStringList& accounts, bool decodeOnArrival) {
        const LoginRound done =
            LoginRound::run(port, accounts, kPassword, taskCount, decodeOnArrival, kTimeoutMs);
        figures.failures += done.failures;
        // Each round starts on a server that has taken the last one's goodbyes.
        if (!server.waitUntilIdle(kTimeoutMs)) {
            qCWarning(lcLoginBench) << "the server kept connections after a round";
            ++figures.failures;
        }
        return done;
    };

    // The first login warms the caches and the verifier's threads; it is checked, not timed.
    round({emails.front()}, true);
    std::vector<double> received;
    std::vector<double> decoded;
    for (int run = 0; run < kSingleRuns; ++run) {
        // Takes the accounts in turn: five runs over twenty accounts use the first five, and a
        // shorter list would start again from its beginning. The list must not be empty.
        const LoginRound one = round({emails[run % emails.size()]}, true);
        received.push_back(one.receivedMs);
        decoded.push_back(one.decodedMs);
        figures.replyBytes = one.replyBytes;
    }
    // Crowd rounds do not decode on arrival, as just their reception time is used.
    std::vector<double> crowd;
    for (int run = 0; run < crowdRuns; ++run)
        crowd.push_back(round(emails, false).receivedMs);
    figures.receivedMs = median(received);
    figures.decodedMs = median(decoded);
    figures.crowdMs = median(crowd);
    return figures;
}

// ---- References ----------------------------------------------------------------------------

// The reply that the server gives a login of that account (not an administrator).
QVariantMap loginReplyOf(const ZeltoDocument& document, const User& account,
                         const QVariantMap& ftpInfo)
{
    // Builds the whole tree anew at each call, the document's part included, so that timing a call
    // covers this work as well as the coding.
    QVariantMap reply = makeErrorReply(kZDProtocolNoError);
    reply.insert(QStringLiteral("user"), account.toDictionnaryWithPassword(false));
    reply.insert(QStringLiteral("userID"),
                 QStringLiteral("%1_%2").arg(
                     account.email(), QString::number(DocumentServer::generateNewClientID())));
    reply.insert(QStringLiteral("document"), document.toDictionnary());
    reply.insert(QStringLiteral("ftpInfo"), ftpInfo);
    return reply;
}

// Writes the same bytes to every connection it accepts, from a thread of its own like the
// server.
class RawSender : public QThread
{
public:
    explicit RawSender(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    ~RawSender() override
    {
        // run() stays in exec() until quit() ends it, and a QThread must not be destroyed while
        // its thread still runs.
        quit();
        wait();
    }

    quint16 startSending()
    {
        // Blocks until run() has set the port, so the socket is already listening when this
        // returns; 0 means that it could not. To be called once per object, since a promise gives
        // out its future a single time.
        start();
        return m_port.get_future().get();
    }

protected:
    void run() override
    {
        // Made inside run() so that it belongs to this thread, whose event loop then serves it and
        // its sockets.
        QTcpServer server;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            // One signal may stand for several waiting connections, as when twenty clients connect
            // at once, so the queue is emptied each time.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // Turns off the delay that gathers small writes, which would otherwise show up in
                // the reference time.
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                // The server owns its sockets and would keep them until it ends; this frees each
                // one when its client leaves.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // write() queues the bytes and returns; the event loop sends them, so the sockets
                // of a crowd are served side by side.
                socket->write(m_bytes);
            }
        });
        m_port.set_value(server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0);
        exec();
    }

private:
    QByteArray m_bytes;
    // Carries the port, or 0, from run() to the thread that called startSending().
    std::promise<quint16> m_port;
};

// From connectToHost() to the last of `bytes` read on each of `count` sockets at once;
// negative when they did not all come in time.
double rawReceive(quint16 port, qsizetype bytes, int count)
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::vector<qsizetype> received(count, 0);
    // One buffer of 1 MiB serves all sockets: their handlers run in turn on this thread, and the
    // bytes are counted, not kept.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    QEventLoop loop;
    int outstanding = count;
    double lastMs = -1;
    QElapsedTimer clock;
    // Started before the first connect, so a crowd's time includes the connecting of all its
    // sockets.
    clock.start();
    for (int i = 0; i < count; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket* socket = sockets.back().get();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, i, socket] {
            // Noted before reading, so that a socket is counted down once. With 5,000,000 bytes
            // expected, the read that goes from 4,900,000 to 5,000,000 counts, and a later signal
            // finds it complete.
            const bool complete = received[i] >= bytes;
            for (qint64 n; (n = socket->read(buffer.data(), buffer.size())) > 0;)
                received[i] += n;
            if (!complete && received[i] >= bytes) {
                // Each socket that completes overwrites the time, so the slowest one's remains.
                lastMs = millisSince(clock);
                if (--outstanding == 0)
                    loop.quit();
            }
        });
        socket->connectToHost(QHostAddress::LocalHost, port);
    }
    // If this ends the loop first, some sockets are still outstanding and the result is -1. The
    // timer is tied to the loop object, so it cannot fire after the return.
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return outstanding == 0 ? lastMs : -1;
}

struct References
{
    // Medians of the work that a login cannot avoid: coding the reply, sending it to one socket
    // and to the crowd, and decoding it.
    double codeMs = 0;
    double sendMs = 0;
    double crowdSendMs = 0;
    double decodeMs = 0;
    qsizetype replyBytes = 0;
    bool ok = true;
};

References measureReferences(const ZeltoDocument& document, const User& account,
                             const QVariantMap& ftpInfo)
{
    References references;
    // Declared outside the timed work so that the last run's bytes are left for the decoding and
    // sending below.
    QByteArray bytes;
    // Freeing the reply's tree is timed too: the server does it before it goes on.
    references.codeMs = medianMillis(kSingleRuns, [&] {
        bytes = PropertyListCoder::serializeToXMLData(loginReplyOf(document, account, ftpInfo))
                    .value_or(QByteArray());
    });
    references.replyBytes = bytes.size();
    // Freeing the decoded tree is not: a login's time ends when its reply is decoded.
    std::vector<double> decodes;
    for (int run = 0; run < kSingleRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<QVariantMap> decoded = PropertyListCoder::dictionnaryFromXMLData(bytes);
        decodes.push_back(millisSince(clock));
    }
    references.decodeMs = median(decodes);

    RawSender sender(bytes);
    const quint16 port = sender.startSending();
    std::vector<double> single;
    std::vector<double> crowd;
    rawReceive(port, bytes.size(), 1); // warm-up
    for (int run = 0; run < kSingleRuns; ++run)
        single.push_back(rawReceive(port, bytes.size(), 1));
    for (int run = 0; run < kCrowdRuns; ++run)
        crowd.push_back(rawReceive(port, bytes.size(), kCrowd));
    const auto failed = [](double ms) {
        return ms < 0;
    };
    // The single runs are checked rather than the medians: one -1 among five sorts to the front
    // and the median would hide it.
    references.ok = !bytes.isEmpty() && port != 0 && std::ranges::none_of(single, failed) &&
                    std::ranges::none_of(crowd, failed);
    references.sendMs = median(single);
    references.crowdSendMs = median(crowd);
    return references;
}

// The crowd's password checks alone, handed to the server's verifier at once: however the
// replies are made, the crowd's logins cannot end before these do. Negative on a failure.
double crowdPasswordChecks(const UserManager& accounts, const QStringList& emails)
{
    // A verifier of its own, so that the checks do not share its queue with a running server.
    LoginVerifier verifier(accounts);
    QObject context;
    QEventLoop loop;
    qsizetype outstanding = emails.size();
    bool accepted = true;
    QElapsedTimer clock;
    clock.start();
    for (const QString& email : emails)
        verifier.verify(email, kPassword, QString(), &context, [&](std::shared_ptr<User> user) {
            // One account without a user is enough to make the result negative, but the loop still
            // waits for the others.
            accepted = accepted && user;
            if (--outstanding == 0)
                loop.quit();
        });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Both conditions are needed: after a time-out `accepted` may still be true because the
    // missing checks have not reported.
    return accepted && outstanding == 0 ? millisSince(clock) : -1;
}

// ---- Setup and report ----------------------------------------------------------------------

struct Accounts
{
    // Both stores hold the same accounts and differ in the cost of their password hashes. The
    // server setups keep plain pointers to them, so this object must outlive the servers.
    QStringList emails;
    std::unique_ptr<UserManager> interactive;
    std::unique_ptr<UserManager> minimum; // the least cost, to show the server's own share
};

// The first members of the document get a login. The generator names its first members alike
// for every task count, so the same accounts serve both documents.
Accounts makeAccounts(const QString& folder, const ZeltoDocument& document)
{
    Accounts accounts;
    accounts.interactive = std::make_unique<UserManager>(folder + QStringLiteral("/users.xml"),
                                                         folder + QStringLiteral("/none.storedata"),
                                                         PasswordHasher::Limits::interactive());
    // A users file of its own keeps the two stores from writing over each other's hashes.
    accounts.minimum = std::make_unique<UserManager>(folder + QStringLiteral("/users-minimum.xml"),
                                                     folder + QStringLiteral("/none.storedata"),
                                                     PasswordHasher::Limits::minimum());
    // A document with fewer members gives fewer emails; main() checks that the full crowd is
    // there.
    for (int i = 0; i < kCrowd && i < int(document.users().size()); ++i) {
        const ZeltoUser& member = *document.users()[i];
        const QVariantMap info = MemberAccount::of(member, kPassword);
        accounts.interactive->addUser(info);
        accounts.minimum->addUser(info);
        accounts.emails.append(member.email());
    }
    return accounts;
}

// False when the coding, the opening or a part of the writing fails; the size is set just on
// success. The file closes on return, before a server is started on it.
bool writeDocument(const QString& path, const ZeltoDocument& document, qsizetype* size)
{
    const std::optional<QByteArray> bytes =
        PropertyListCoder::serializeToXMLData(document.toDictionnary());
    QFile file(path);
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        return false;
    *size = bytes->size();
    return true;
}

// What one document size came to: the same logins at both password costs, and the references for
// its reply.
struct Case
{
    int tasks = 0;
    qsizetype documentBytes = 0;
    LoginFigures interactive;
    LoginFigures minimum;
    References references;
};

// Password checks do not depend on the document, so these are measured once and used in the report
// of each case.
struct PasswordFigures
{
    double oneMs = 0;
    double crowdMs = 0; // the crowd's checks through the server's verifier
    double minimumMs = 0;
};

void printCase(const Case& c, const PasswordFigures& passwords)
{
    const LoginFigures& login = c.interactive;
    const References& r = c.references;
    // The least a login can take on the server's side without its password check. With 30 ms to
    // code and 10 ms to send it is 40, and a login decoded after 120 ms shows x3.00. Adding a
    // check of 60 ms gives x1.20, and a decoding of 20 ms as well gives x1.00.
    const double floor = r.codeMs + r.sendMs;
    std::printf("%d tasks: document.xml %.2f MiB, login reply %.2f MiB (reference coded %.2f "
                "MiB)\n",
                c.tasks, mebibytes(c.documentBytes), mebibytes(login.replyBytes),
                mebibytes(r.replyBytes));
    std::printf("  one login, open() to reply received           %8.1f ms\n", login.receivedMs);
    std::printf("  one login, open() to reply decoded            %8.1f ms\n", login.decodedMs);
    std::printf("  %d at once, open() to the last reply received %8.1f ms\n", kCrowd,
                login.crowdMs);
    std::printf("  minimum-cost passwords: one %.1f ms received, %.1f ms decoded; %d at once "
                "%.1f ms (one round)\n",
                c.minimum.receivedMs, c.minimum.decodedMs, kCrowd, c.minimum.crowdMs);
    std::printf("  reference: code the reply (toDictionnary + serialize) %7.1f ms\n", r.codeMs);
    std::printf("  reference: its bytes on a plain QTcpSocket            %7.1f ms\n", r.sendMs);
    std::printf("  reference: the same to %d sockets at once             %7.1f ms\n", kCrowd,
                r.crowdSendMs);
    std::printf("  reference: decode the reply                           %7.1f ms\n", r.decodeMs);
    std::printf("  login decoded / (code + send + password check + decode) x%.2f\n",
                login.decodedMs / (floor + passwords.oneMs + r.decodeMs));
    std::printf("  login decoded / (code + send + password check)          x%.2f\n",
                login.decodedMs / (floor + passwords.oneMs));
    std::printf("  login decoded / (code + send)                           x%.2f\n",
                login.decodedMs / floor);
    std::printf("  login received / (code + send)                          x%.2f\n",
                login.receivedMs / floor);
    std::printf("  %d at once / one, received                              x%.2f\n", kCrowd,
                login.crowdMs / login.receivedMs);
    // Shows how much the crowd costs where the server's own work plays a smaller part or none. If
    // plain sockets or password checks slow down as much as the logins do, the growth above comes
    // from them.
    std::printf("    beside: minimum-cost passwords x%.2f, password checks alone x%.2f, plain "
                "sockets x%.2f\n\n",
                c.minimum.crowdMs / c.minimum.receivedMs, passwords.crowdMs / passwords.oneMs,
                r.crowdSendMs / r.sendMs);
}

// A ratio equal to the goal counts as met. The outcome is printed and does not affect the exit
// code.
void printGoal(const QString& what, double ratio, double goal)
{
    std::printf("goal: %s within %.0fx: x%.2f %s\n", qPrintable(what), goal, ratio,
                ratio <= goal ? "met" : "NOT met");
}

} // namespace

// Times the password checks first, then for each document the references and the logins at both
// costs, and last compares with the goals. Failed rounds and references are counted and reported
// at the end, while a setup that cannot work returns 1 at once.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The store notes every account it adds; only warnings matter here.
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.*.debug=false"));
    SilentLog silent;
    ServerLog::setReceiver(&silent);

    QTemporaryDir folder;
    if (!folder.isValid()) {
        qCWarning(lcLoginBench) << "no temporary folder";
        return 1;
    }
    const QString documentPath = folder.filePath(QStringLiteral("document.xml"));
    ServerSettings settings(folder.filePath(QStringLiteral("settings.ini")));
    // Port 0 asks for any free port, so each server started from these settings can get another
    // one.
    settings.setServerPort(0);
    DocumentUploader uploader(HostedStorageAccount{});
    // The same map goes into the reference reply, to keep it close to the one the server sends.
    const QVariantMap ftpInfo = settings.ftpInfo();

    std::vector<std::unique_ptr<ZeltoDocument>> documents;
    // Smallest first: the accounts come from the first document and the goal for a single login is
    // read from the last.
    for (int tasks : {1000, 10000})
        documents.push_back(
            DocumentGenerator().generate(tasks, DocumentGenerator::TaskShape::light()));
    const Accounts accounts = makeAccounts(folder.path(), *documents.front());
    const QString& email = accounts.emails.front();
    const std::shared_ptr<User> account = accounts.interactive->userForEmail(email);
    // Checks once that the password is accepted, so the timed calls below can ignore their result.
    // A full crowd is required because the report speaks of twenty at once.
    if (accounts.emails.size() != kCrowd || !account ||
        !accounts.interactive->acceptLogin(email, kPassword)) {
        qCWarning(lcLoginBench) << "the accounts were not made";
        return 1;
    }

    PasswordFigures passwords;
    passwords.oneMs =
        medianMillis(kSingleRuns, [&] { accounts.interactive->acceptLogin(email, kPassword); });
    passwords.minimumMs =
        medianMillis(kSingleRuns, [&] { accounts.minimum->acceptLogin(email, kPassword); });
    // Negative when a check failed or timed out, which counts as one failure below.
    passwords.crowdMs = crowdPasswordChecks(*accounts.interactive, accounts.emails);
    int failures = passwords.crowdMs < 0 ? 1 : 0;

    std::printf("zelto_bench_login: logins to the real server over loopback TCP (%s build; "
                "medians of %d logins and of %d rounds of %d at once)\n",
                ZELTO_BENCH_BUILD_TYPE, kSingleRuns, kCrowdRuns, kCrowd);
    std::printf("password check alone (acceptLogin), Argon2id interactive: %.1f ms; %d through "
                "LoginVerifier (%d at once): %.1f ms; minimum cost: %.2f ms\n\n",
                passwords.oneMs, kCrowd, LoginVerifier::defaultConcurrency(), passwords.crowdMs,
                passwords.minimumMs);

    std::vector<Case> cases;
    for (const std::unique_ptr<ZeltoDocument>& document : documents) {
        Case c;
        c.tasks = int(document->tasks().size());
        // Each case overwrites the same file. The servers of the case before have ended by then,
        // as they are local to measureLogins().
        if (!writeDocument(documentPath, *document, &c.documentBytes)) {
            qCWarning(lcLoginBench) << "cannot write" << documentPath;
            return 1;
        }
        // Measured before this case's servers start, so that they do not compete for the
        // processor.
        c.references = measureReferences(*document, *account, ftpInfo);
        if (!c.references.ok) {
            qCWarning(lcLoginBench) << "the plain-socket reference did not complete";
            ++failures;
        }
        DocumentServerSetup setup;
        setup.settings = &settings;
        setup.uploader = &uploader;
        setup.documentFilePath = documentPath;
        setup.listenAddress = QHostAddress::LocalHost;
        setup.accounts = accounts.interactive.get();
        c.interactive = measureLogins(setup, accounts.emails, c.tasks, kCrowdRuns);
        // The account store is the one thing changed between the two measurements, so their
        // difference comes from the cost of the password hashes.
        setup.accounts = accounts.minimum.get();
        c.minimum = measureLogins(setup, accounts.emails, c.tasks, kMinimumCrowdRuns);
        failures += c.interactive.failures + c.minimum.failures;
        printCase(c, passwords);
        cases.push_back(c);
    }

    const Case& large = cases.back();
    // The goal is on the reply fully received; its decoding is the client's work.
    printGoal(QStringLiteral("%1-task login, received, of code + plain send").arg(large.tasks),
              large.interactive.receivedMs / (large.references.codeMs + large.references.sendMs),
              2.0);
    // Checked for both sizes with the interactive cost: a crowd done in 400 ms against 150 ms for
    // one login gives x2.67, which meets the goal of 3.
    for (const Case& c : cases)
        printGoal(QStringLiteral("%1 logins at once of one, %2 tasks").arg(kCrowd).arg(c.tasks),
                  c.interactive.crowdMs / c.interactive.receivedMs, 3.0);
    // Comes after the report, so the figures are printed even when something failed.
    if (failures > 0) {
        std::printf("FAILED: %d logins or references did not complete\n", failures);
        return 1;
    }
    return 0;
}
