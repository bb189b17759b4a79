// Logins to the real server, in a process of its own, over loopback TCP: one login from open()
// to the reply received and decoded, twenty at once, the server's memory during them, and how
// long another member's UpdateTask waits for its echo while ten members log in. Beside each,
// in the same run, what no login can avoid: sending the answer the server has cached for the
// document's version on a plain socket (and inflating it where it goes compressed), and the
// password checks on the server's checking threads.

#include "BareLogin.h"
#include "BenchTiming.h"
#include "ClientThread.h"
#include "DocumentCoder.h"
#include "DocumentGenerator.h"
#include "DocumentServer.h"
#include "EchoWatch.h"
#include "LoginAnswerCoding.h"
#include "LoginBenchLogging.h"
#include "LoginRound.h"
#include "LoginVerifier.h"
#include "MemberAccount.h"
#include "PasswordHasher.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerProcess.h"
#include "ServerSettings.h"
#include "TaskCounts.h"
#include "TransportLimits.h"
#include "User.h"
#include "UserManager.h"
#include "ZeltoDocument.h"
#include "ZlibStream.h"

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
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

using namespace BenchTiming;

namespace {

constexpr int kCrowd = 20;
constexpr int kEchoCrowd = 10;
constexpr int kSingleRuns = 5;
constexpr int kCrowdRuns = 3;
constexpr int kEchoRuns = 3;
constexpr int kEchoReferenceRuns = 15;
constexpr int kTimeoutMs = 120000;
constexpr int kGoalTasks = 50000;
const QString kPassword = QStringLiteral("correct horse battery");
const QString kInteractiveUsers = QStringLiteral("users.xml");
const QString kMinimumUsers = QStringLiteral("users-minimum.xml");

// ---- The cached answer and its plain send --------------------------------------------------

// The answer the server sends a member's login, as it goes on the wire: the shared coding of
// the document's version, made as the server makes it, with the member's own fields.
LoginAnswerCoding::Body cachedAnswer(ZeltoDocument& document, const User& account,
                                     const QVariantMap& ftpInfo)
{
    QVariantMap fields = makeErrorReply(kZDProtocolNoError);
    fields.insert(QStringLiteral("user"), account.toDictionnaryWithPassword(false));
    fields.insert(QStringLiteral("userID"),
                  QStringLiteral("%1_%2").arg(
                      account.email(), QString::number(DocumentServer::generateNewClientID())));
    fields.insert(QStringLiteral("ftpInfo"), ftpInfo);
    DocumentCoder coder;
    const std::shared_ptr<const LoginAnswerCoding> coding =
        LoginAnswerCoding::make(coder.codeLater(document, 1), TransportLimits().maxFrameBytes / 2);
    return coding->bodyFor(fields).value_or(LoginAnswerCoding::Body());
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

// From connectToHost() to the last of `bytes` read, and inflated when `inflate` as the
// client's transport does, on `count` sockets at once, each on a thread of its own like the
// logins; negative when they did not all come in time.
double rawReceive(quint16 port, qsizetype bytes, bool inflate, int count)
{
    std::latch ready(count + 1);
    std::vector<double> doneMs(static_cast<size_t>(count), -1);
    std::vector<std::unique_ptr<QThread>> threads;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            ready.arrive_and_wait();
            QTcpSocket socket;
            QByteArray received;
            received.reserve(bytes);
            QEventLoop loop;
            QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
                received.append(socket.readAll());
                if (received.size() >= bytes)
                    loop.quit();
            });
            QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
            socket.connectToHost(QHostAddress::LocalHost, port);
            loop.exec();
            if (received.size() < bytes)
                return;
            if (inflate && !ZlibStream::inflate(received, TransportLimits().maxInflatedBytes))
                return;
            doneMs[size_t(i)] = millisSince(clock);
        }));
        threads.back()->start();
    }
    clock.start();
    ready.arrive_and_wait();
    for (const std::unique_ptr<QThread>& thread : threads)
        thread->wait();
    if (std::ranges::any_of(doneMs, [](double ms) { return ms < 0; }))
        return -1;
    return *std::ranges::max_element(doneMs);
}

struct References
{
    qsizetype wireBytes = 0;
    bool compressed = false;
    double sendMs = 0;      // the cached answer to one socket, inflated where compressed
    double crowdSendMs = 0; // to twenty at once, to the last byte in
    double decodeMs = 0;    // the client's decoding of the answer
    bool ok = true;
};

References measureReferences(ZeltoDocument& document, const User& account,
                             const QVariantMap& ftpInfo)
{
    References references;
    const LoginAnswerCoding::Body body = cachedAnswer(document, account, ftpInfo);
    const QByteArray bytes = body.pieces.join();
    references.wireBytes = bytes.size();
    references.compressed = body.compressed;
    const QByteArray plain =
        body.compressed
            ? ZlibStream::inflate(bytes, TransportLimits().maxInflatedBytes).value_or("")
            : bytes;
    // Freeing the decoded tree is not timed: a login's time ends when its reply is decoded.
    std::vector<double> decodes;
    for (int run = 0; run < kSingleRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<QVariantMap> decoded = PropertyListCoder::dictionnaryFromXMLData(plain);
        decodes.push_back(millisSince(clock));
        references.ok = references.ok && decoded.has_value();
    }
    references.decodeMs = median(decodes);

    RawSender sender(bytes);
    const quint16 port = sender.startSending();
    std::vector<double> single;
    std::vector<double> crowd;
    rawReceive(port, bytes.size(), body.compressed, 1); // warm-up
    for (int run = 0; run < kSingleRuns; ++run)
        single.push_back(rawReceive(port, bytes.size(), body.compressed, 1));
    for (int run = 0; run < kCrowdRuns; ++run)
        crowd.push_back(rawReceive(port, bytes.size(), false, kCrowd));
    const auto failed = [](double ms) {
        return ms < 0;
    };
    references.ok = references.ok && !bytes.isEmpty() && port != 0 &&
                    std::ranges::none_of(single, failed) && std::ranges::none_of(crowd, failed);
    references.sendMs = median(single);
    references.crowdSendMs = median(crowd);
    return references;
}

// The checks of `emails` alone, handed to a verifier like the server's at once: however the
// answers are made, logins cannot end before these do. Negative on a failure.
double passwordChecks(const UserManager& accounts, const QStringList& emails)
{
    LoginVerifier verifier(accounts);
    QObject context;
    QEventLoop loop;
    qsizetype outstanding = emails.size();
    bool accepted = true;
    QElapsedTimer clock;
    clock.start();
    for (const QString& email : emails)
        verifier.verify(email, kPassword, QString(), &context, [&](std::shared_ptr<User> user) {
            accepted = accepted && user;
            if (--outstanding == 0)
                loop.quit();
        });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return accepted && outstanding == 0 ? millisSince(clock) : -1;
}

// ---- Logins to the server ------------------------------------------------------------------

struct LoginFigures
{
    double receivedMs = 0;
    double decodedMs = 0;
    double crowdMs = 0;        // to the last byte of the last answer in
    double crowdInflateMs = 0; // a client of the crowd inflating its answer
    // The crowd's password checks alone, in turn with its rounds.
    double checksMs = 0;
    qsizetype replyBytes = 0;
    qint64 afterOneLoginKiB = -1;
    qint64 crowdPeakKiB = -1; // the highest peak of the crowd's rounds
    int failures = 0;
};

// Lets the server take the goodbyes of the last round before the next begins.
void settle()
{
    QThread::msleep(200);
}

void measureLogins(ServerProcess& server, const QStringList& emails, int taskCount, int crowdRuns,
                   const std::function<double()>& checksAlone, LoginFigures& figures)
{
    const auto round = [&](const QStringList& accounts) {
        const LoginRound done =
            LoginRound::run(server.port(), accounts, kPassword, taskCount, true, kTimeoutMs);
        figures.failures += done.failures;
        settle();
        return done;
    };
    // The first login warms the caches, the verifier's threads and the answer's coding.
    round({emails.front()});
    std::vector<double> received;
    std::vector<double> decoded;
    for (int run = 0; run < kSingleRuns; ++run) {
        const LoginRound one = round({emails[run % emails.size()]});
        received.push_back(one.receivedMs);
        decoded.push_back(one.decodedMs);
        figures.replyBytes = one.replyBytes;
    }
    figures.afterOneLoginKiB = server.residentKiB();
    std::vector<double> crowd;
    std::vector<double> inflated;
    std::vector<double> checks;
    for (int run = 0; run < crowdRuns; ++run) {
        // The reference in turn with the rounds, so that both see the same load of the machine.
        checks.push_back(checksAlone());
        figures.failures += checks.back() < 0 ? 1 : 0;
        const bool peakKnown = server.resetPeak();
        const BareLogin all =
            BareLogin::run(server.port(), emails, kPassword, taskCount, kTimeoutMs);
        if (peakKnown)
            figures.crowdPeakKiB = std::max(figures.crowdPeakKiB, server.peakKiB());
        figures.failures += all.failures;
        crowd.push_back(all.lastByteMs);
        inflated.push_back(all.inflateMs);
        settle();
    }
    figures.receivedMs = median(received);
    figures.decodedMs = median(decoded);
    figures.crowdMs = median(crowd);
    figures.crowdInflateMs = median(inflated);
    figures.checksMs = median(checks);
}

struct EchoFigures
{
    std::vector<double> quietMs; // no login under way
    std::vector<double> crowdMs; // while ten members log in at once
    int failures = 0;
};

// The updater retitles its task, one update after another, each waiting for its echo; first
// alone, then while the crowd logs in (each round of the crowd all at once, on threads of its
// own).
void measureEchoes(ServerProcess& server, const QString& updater, const QVariantMap& task,
                   const QStringList& crowd, int taskCount, EchoFigures& figures)
{
    EchoWatch watch;
    ClientThread client(watch);
    figures.failures +=
        client.logIn(server.port(), {updater}, {task}, kPassword, taskCount, kTimeoutMs);
    if (figures.failures > 0)
        return;
    int next = 0;
    const auto update = [&]() -> std::optional<double> {
        const QString title = QStringLiteral("Echo round %1").arg(next++);
        watch.expect(title, 1);
        client.sendTitle(0, title);
        return watch.waitMillis(kTimeoutMs);
    };
    update(); // warm-up
    for (int run = 0; run < kEchoReferenceRuns; ++run) {
        if (const std::optional<double> ms = update())
            figures.quietMs.push_back(*ms);
        else
            ++figures.failures;
    }
    for (int run = 0; run < kEchoRuns && figures.failures == 0; ++run) {
        std::atomic<bool> loggedIn = false;
        std::atomic<int> loginFailures = 0;
        std::thread logins([&] {
            loginFailures =
                BareLogin::run(server.port(), crowd, kPassword, taskCount, kTimeoutMs, &loggedIn)
                    .failures;
            loggedIn = true;
        });
        // From the moment the logins start until the last answer is in.
        while (!loggedIn) {
            if (const std::optional<double> ms = update())
                figures.crowdMs.push_back(*ms);
            else
                ++figures.failures;
        }
        logins.join();
        figures.failures += loginFailures;
        settle();
    }
}

// ---- Setup and report ----------------------------------------------------------------------

// The first members of the document get a login, with each cost of password; the first one,
// the updater, gets a task of its own. The generator names its first members alike for every
// task count, so the same accounts serve every document.
QStringList makeAccounts(const QString& folder, const ZeltoDocument& document)
{
    UserManager interactive(folder + QLatin1Char('/') + kInteractiveUsers,
                            folder + QStringLiteral("/none.storedata"),
                            PasswordHasher::Limits::interactive());
    UserManager minimum(folder + QLatin1Char('/') + kMinimumUsers,
                        folder + QStringLiteral("/none.storedata"),
                        PasswordHasher::Limits::minimum());
    QStringList emails;
    for (int i = 0; i < kCrowd && i < int(document.users().size()); ++i) {
        const ZeltoUser& member = *document.users()[i];
        const QVariantMap info = MemberAccount::of(member, kPassword);
        interactive.addUser(info);
        minimum.addUser(info);
        emails.append(member.email());
    }
    return emails;
}

struct Case
{
    int tasks = 0;
    qsizetype documentBytes = 0;
    References references;
    LoginFigures interactive;
    LoginFigures minimum;
    EchoFigures echoes;
};

struct PasswordFigures
{
    double oneMs = 0;
    double crowdMs = 0; // the crowd's checks through a verifier like the server's
    int threads = 0;
};

double maxOf(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::ranges::max_element(values);
}

void printCase(const Case& c, const PasswordFigures& passwords)
{
    const LoginFigures& login = c.interactive;
    const References& r = c.references;
    const double floor = r.sendMs + passwords.oneMs;
    std::printf("%d tasks: document.xml %.2f MiB; the cached answer %.2f MiB on the wire (%s), "
                "%.2f MiB received\n",
                c.tasks, mebibytes(c.documentBytes), mebibytes(r.wireBytes),
                r.compressed ? "compressed" : "plain", mebibytes(login.replyBytes));
    std::printf("  one login, open() to reply received           %8.1f ms\n", login.receivedMs);
    std::printf("  one login, open() to reply decoded            %8.1f ms\n", login.decodedMs);
    std::printf("  %d at once, opening to the last answer's last byte in %8.1f ms (then each "
                "client inflates its answer: %.1f ms)\n",
                kCrowd, login.crowdMs, login.crowdInflateMs);
    std::printf("  minimum-cost passwords: one %.1f ms received, %.1f ms decoded; %d at once "
                "%.1f ms (one round)\n",
                c.minimum.receivedMs, c.minimum.decodedMs, kCrowd, c.minimum.crowdMs);
    std::printf("  reference: the cached answer sent on a plain socket%s      %7.1f ms\n",
                r.compressed ? " and inflated" : "", r.sendMs);
    std::printf("  reference: the same to %d sockets at once, to the last byte    %7.1f ms\n",
                kCrowd, r.crowdSendMs);
    std::printf("  reference: decoding the answer                                %7.1f ms\n",
                r.decodeMs);
    std::printf("  one login received / (plain send + password check)        x%.2f\n",
                login.receivedMs / floor);
    std::printf("  one login decoded / (plain send + password check + decode) x%.2f\n",
                login.decodedMs / (floor + r.decodeMs));
    std::printf("  reference: their %d password checks alone on %d threads          %7.1f ms\n",
                kCrowd, passwords.threads, login.checksMs);
    std::printf("  %d at once / their password checks                          x%.2f\n", kCrowd,
                login.crowdMs / login.checksMs);
    if (login.afterOneLoginKiB > 0 && login.crowdPeakKiB > 0)
        std::printf("  server memory: %.0f MiB after one login, peak %.0f MiB during %d at once: "
                    "x%.2f\n",
                    login.afterOneLoginKiB / 1024.0, login.crowdPeakKiB / 1024.0, kCrowd,
                    double(login.crowdPeakKiB) / double(login.afterOneLoginKiB));
    else
        std::printf("  server memory: not readable from /proc\n");
    const EchoFigures& e = c.echoes;
    if (!e.quietMs.empty() && !e.crowdMs.empty())
        std::printf(
            "  another member's UpdateTask, send to echo: alone median %.1f ms, p90 %.1f ms, "
            "max %.1f ms; while %d log in at once median %.1f ms, p90 %.1f ms, max %.1f "
            "ms (%zu updates in %d rounds)\n",
            median(e.quietMs), percentile(e.quietMs, 0.9), maxOf(e.quietMs), kEchoCrowd,
            median(e.crowdMs), percentile(e.crowdMs, 0.9), maxOf(e.crowdMs), e.crowdMs.size(),
            kEchoRuns);
    std::printf("\n");
}

void printGoal(const QString& what, bool met, const QString& figure)
{
    std::printf("goal: %s: %s %s\n", qPrintable(what), qPrintable(figure), met ? "met" : "NOT met");
}

QString times(double ratio)
{
    return QStringLiteral("x%1").arg(ratio, 0, 'f', 2);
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const std::optional<int> status = ServerProcess::serveIfAsked())
        return *status;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::vector<int> counts = TaskCounts::fromArguments({1000, 10000, 50000});
    // The store notes every account it adds; only warnings matter here.
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.*.debug=false"));

    QTemporaryDir folder;
    if (!folder.isValid()) {
        qCWarning(lcLoginBench) << "no temporary folder";
        return 1;
    }
    const QString documentPath = folder.filePath(QStringLiteral("document.xml"));
    // The storage settings a fresh server hands out, for the reference's answer.
    const QVariantMap ftpInfo =
        ServerSettings(folder.filePath(QStringLiteral("reference.ini"))).ftpInfo();

    const QStringList emails = makeAccounts(
        folder.path(),
        *DocumentGenerator().generate(counts.front(), DocumentGenerator::TaskShape::light()));
    const UserManager accounts(folder.filePath(kInteractiveUsers),
                               folder.filePath(QStringLiteral("none.storedata")),
                               PasswordHasher::Limits::interactive());
    const QString& updater = emails.front();
    const QStringList crowd = emails.mid(1, kEchoCrowd);
    const std::shared_ptr<User> account = accounts.userForEmail(emails.back());
    if (emails.size() != kCrowd || !account || !accounts.acceptLogin(updater, kPassword)) {
        qCWarning(lcLoginBench) << "the accounts were not made";
        return 1;
    }

    PasswordFigures passwords;
    passwords.threads = LoginVerifier::defaultConcurrency();
    passwords.oneMs = medianMillis(kSingleRuns, [&] { accounts.acceptLogin(updater, kPassword); });
    passwords.crowdMs = passwordChecks(accounts, emails);
    int failures = passwords.crowdMs < 0 ? 1 : 0;

    std::printf("zelto_bench_login: logins to the real server, in a process of its own, over "
                "loopback TCP (%s build; medians of %d logins and of %d rounds of %d at once, "
                "each login on a thread of its own)\n",
                ZELTO_BENCH_BUILD_TYPE, kSingleRuns, kCrowdRuns, kCrowd);
    std::printf("password check alone (acceptLogin), Argon2id interactive: %.1f ms; %d through "
                "LoginVerifier (%d at once): %.1f ms (%d in a row: %.1f ms)\n\n",
                passwords.oneMs, kCrowd, passwords.threads, passwords.crowdMs,
                int(std::ceil(double(kCrowd) / passwords.threads)),
                std::ceil(double(kCrowd) / passwords.threads) * passwords.oneMs);

    const auto checksAlone = [&] {
        return passwordChecks(accounts, emails);
    };
    std::vector<Case> cases;
    for (const int taskCount : counts) {
        Case c;
        c.tasks = taskCount;
        std::unique_ptr<ZeltoDocument> document =
            DocumentGenerator().generate(taskCount, DocumentGenerator::TaskShape::light());
        ZeltoUser* updaterMember = document->userForEmail(updater);
        ZeltoTask* updaterTask = document->tasks().front().get();
        if (!updaterTask->users().contains(updaterMember->ID()))
            document->assignTaskToUser(updaterTask, updaterMember);
        const QVariantMap task = updaterTask->toDictionnary();
        if (!writeDocument(documentPath, *document, &c.documentBytes)) {
            qCWarning(lcLoginBench) << "cannot write" << documentPath;
            return 1;
        }
        c.references = measureReferences(*document, *account, ftpInfo);
        if (!c.references.ok) {
            qCWarning(lcLoginBench) << "the plain-socket reference did not complete";
            ++failures;
        }
        document.reset();
        {
            ServerProcess server(folder.path(), kInteractiveUsers);
            if (server.port() == 0) {
                qCWarning(lcLoginBench) << "the server did not start";
                return 1;
            }
            measureLogins(server, emails, taskCount, kCrowdRuns, checksAlone, c.interactive);
            measureEchoes(server, updater, task, crowd, taskCount, c.echoes);
        }
        {
            ServerProcess server(folder.path(), kMinimumUsers);
            if (server.port() == 0) {
                qCWarning(lcLoginBench) << "the server did not start";
                return 1;
            }
            measureLogins(server, emails, taskCount, 1, checksAlone, c.minimum);
        }
        failures += c.interactive.failures + c.minimum.failures + c.echoes.failures;
        printCase(c, passwords);
        cases.push_back(c);
    }

    // The logins' goals are a large team's: they hold at 50000 tasks; smaller documents show
    // the same figures above for comparison.
    for (const Case& c : cases) {
        if (c.tasks < kGoalTasks)
            continue;
        const double crowdRatio = c.interactive.crowdMs / c.interactive.checksMs;
        printGoal(QStringLiteral("%1 logins at once within 1.2x of their password checks, %2 tasks")
                      .arg(kCrowd)
                      .arg(c.tasks),
                  crowdRatio <= 1.2, times(crowdRatio));
        if (c.interactive.afterOneLoginKiB > 0 && c.interactive.crowdPeakKiB > 0) {
            const double memory =
                double(c.interactive.crowdPeakKiB) / double(c.interactive.afterOneLoginKiB);
            printGoal(QStringLiteral("server peak memory during %1 logins within 1.5x of its "
                                     "memory after one, %2 tasks")
                          .arg(kCrowd)
                          .arg(c.tasks),
                      memory <= 1.5, times(memory));
        }
        if (!c.echoes.crowdMs.empty()) {
            const double worst = maxOf(c.echoes.crowdMs);
            printGoal(QStringLiteral("another member's UpdateTask echoed within 100 ms while %1 "
                                     "log in at once, %2 tasks")
                          .arg(kEchoCrowd)
                          .arg(c.tasks),
                      worst <= 100,
                      QStringLiteral("max %1 ms (alone: max %2 ms)")
                          .arg(worst, 0, 'f', 1)
                          .arg(maxOf(c.echoes.quietMs), 0, 'f', 1));
        }
    }
    if (failures > 0) {
        std::printf("FAILED: %d logins, updates or references did not complete\n", failures);
        return 1;
    }
    return 0;
}
