// ZeltoClient's window: from the program's start to its window shown, beside a bare Qt window
// program started the same way; and from the login request to the window showing and having
// painted an N-task document, beside decoding and building that document from the very reply
// alone and a headless login, all measured in the same run.
//
//   zelto_bench_client_window [--tasks N]   the benchmark (N = 10000 when not given)
//   zelto_bench_client_window --launch      (internal) one start, reporting when its window shows

#include "AlertPresenter.h"
#include "BenchTiming.h"
#include "ClientComposition.h"
#include "ClientMainWindow.h"
#include "ClientService.h"
#include "ClientServiceDelegate.h"
#include "ClientSession.h"
#include "ClientSettings.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "DocumentGenerator.h"
#include "DocumentUploader.h"
#include "EventLoopSpin.h"
#include "LoginRound.h"
#include "MemberAccount.h"
#include "PaintTimedApplication.h"
#include "PasswordHasher.h"
#include "PasswordKeychain.h"
#include "PropertyListCoder.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ServerThread.h"
#include "SilentLog.h"
#include "ui_ConnectSheet.h"
#include "User.h"
#include "UserManager.h"
#include "ZeltoClientAppDelegate.h"
#include "ZeltoDocument.h"
#include "ZlibStream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

using namespace BenchTiming;

namespace {

constexpr int kDefaultTaskCount = 10000;
constexpr int kLaunchRuns = 7;
constexpr int kLoginRuns = 5;
constexpr double kLaunchGoalMs = 500;
constexpr double kLoginGoal = 1.3;
const QString kPassword = QStringLiteral("bench-password");

// CLOCK_MONOTONIC reads the same for every process on the machine, so a time the child prints can
// be subtracted from one the parent took. 2 s and 5 ns come out as 2000000005.
qint64 monotonicNanos()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class NoAlerts : public AlertPresenter
{
public:
    // Answers at once and declines, so that no question can hold up a run with nobody there to
    // click.
    bool confirm(const QString&, const QString&, const QString&, const QString&) override
    {
        return false;
    }
    void inform(const QString& title, const QString& text, const QString&) override
    {
        // Goes to standard error because the parent searches the child's standard output for the
        // time its window was shown.
        std::fprintf(stderr, "alert: %s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    }
};

class NoKeychain : public PasswordKeychain
{
public:
    void readPassword(const QString& name) override
    {
        // The answer is emitted from the event loop, after this call has returned, so the caller
        // never gets the signal in the middle of its own request. With this object as context, the
        // timer is dropped if the object goes first.
        QTimer::singleShot(0, this,
                           [this, name] { emit readFinished(name, Outcome::NotFound, {}); });
    }
    void writePassword(const QString& name, const QString&) override
    {
        // Reports success though nothing is kept: a later readPassword for the same name still
        // answers NotFound.
        QTimer::singleShot(0, this, [this, name] { emit writeFinished(name, Outcome::Done); });
    }
};

// What the program gives its delegate: its panes as it composes them, with stand-ins for the
// alerts and keychain.
struct ClientParts
{
    explicit ClientParts(ClientSettings& settings)
        : settings(settings), composition(settings, uploader)
    {}

    // The pointers handed out lead into this object, so it has to outlive the delegate that gets
    // them. Both callers declare their ClientParts before the delegate, which is therefore
    // destroyed first.
    ZeltoClientAppDelegate::Environment environment()
    {
        ZeltoClientAppDelegate::Environment made;
        made.settings = &settings;
        made.uploader = &uploader;
        made.alerts = &alerts;
        made.keychain = &keychain;
        made.areas = &composition;
        return made;
    }

    ClientSettings& settings;
    // Has to stay above composition: members are initialised in the order they are declared, and
    // the constructor passes this one to it.
    DocumentUploader uploader{HostedStorageAccount{}};
    NoAlerts alerts;
    NoKeychain keychain;
    ClientComposition composition;
};

// Says on standard output when the window is first exposed, then quits.
class ShownReporter : public QObject
{
public:
    // Installed on the application, so it sees the events of every object in the program. It
    // returns false throughout, as a true would keep the event from the window it is meant for.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            // A window also gets an expose event when it stops being visible, hence the isExposed
            // check. The flag lets only the first showing through, so the parent finds one time to
            // read.
            if (window && window->isExposed() && !m_reported) {
                m_reported = true;
                std::printf("shown %lld\n", static_cast<long long>(monotonicNanos()));
                // Standard output is a pipe to the parent here and would otherwise hold the line
                // in its buffer.
                std::fflush(stdout);
                // Queued rather than called, so that the expose event still reaches the window
                // before the event loop ends.
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return false;
    }

private:
    bool m_reported = false;
};

// The child: the program's own launch (as main() composes it), or a bare window.
int launch(int argc, char** argv, bool bare)
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelto"));
    QCoreApplication::setApplicationName(QStringLiteral("ZeltoClient"));
    ShownReporter reporter;
    // In place before any window exists, so that the first expose cannot be missed.
    application.installEventFilter(&reporter);
    // The same application set-up and the same reporter serve both modes, so the difference
    // between their times comes from what is built after this point.
    if (bare) {
        QMainWindow window;
        window.resize(1180, 720);
        window.show();
        return application.exec();
    }
    // Every start gets an empty folder of its own, removed on return, so no settings carry over
    // from one start to the next.
    QTemporaryDir dir;
    ClientSettings settings(dir.filePath(QStringLiteral("client.ini")));
    ClientParts parts(settings);
    ZeltoClientAppDelegate delegate(parts.environment());
    delegate.applicationDidFinishLaunching();
    return application.exec();
}

// Milliseconds from starting the child to its window shown; none when it did not say.
std::optional<double> timeLaunch(const QString& mode)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // Read before the process is created, so the time includes creating it, loading its libraries
    // and constructing the application.
    const qint64 started = monotonicNanos();
    // The child is this same executable; the mode argument sends its main() straight to launch().
    child.start(QCoreApplication::applicationFilePath(), {mode});
    // Also false when the child could not be started at all. One still running after 30 s is
    // killed as the QProcess is destroyed.
    if (!child.waitForFinished(30000))
        return std::nullopt;
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype at = out.indexOf("shown ");
    if (at < 0)
        return std::nullopt;
    // Skips the six characters of the marker and converts all that follows, so the child must
    // print nothing after the number: "shown 45000000" gives 45000000. Had the start been at
    // 2000000, the result below would be 43 ms.
    const qint64 shown = out.mid(at + 6).trimmed().toLongLong();
    return double(shown - started) / 1e6;
}

std::optional<double> medianLaunch(const QString& mode)
{
    timeLaunch(mode); // warms the page cache
    std::vector<double> millis;
    for (int run = 0; run < kLaunchRuns; ++run) {
        const std::optional<double> one = timeLaunch(mode);
        // One start without a time voids the whole median, rather than leaving it to rest on fewer
        // runs.
        if (!one)
            return std::nullopt;
        millis.push_back(*one);
    }
    return median(millis);
}

bool spinUntil(const std::function<bool()>& done)
{
    // Gives up after 60 s, so a login that never completes ends in a reported failure and not in a
    // hang.
    return EventLoopSpin::until(done, 60000);
}

// A headless login: the reply arrives and the service hands it over.
class LoginDone : public ClientServiceDelegate
{
public:
    void serviceDidConnectToServer(ClientService&, const QVariantMap&) override { done = true; }
    void serviceFailLoginToServer(ClientService&, const QString&) override { failed = true; }
    bool done = false;
    bool failed = false;
};

void printGoal(const QString& what, bool met)
{
    std::printf("goal: %s: %s\n", qPrintable(what), met ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    // Decided before anything else is set up: launch() makes its own QApplication, and a process
    // can have only one at a time.
    if (argc > 1 && (qstrcmp(argv[1], "--launch") == 0 || qstrcmp(argv[1], "--bare") == 0))
        return launch(argc, argv, qstrcmp(argv[1], "--bare") == 0);

    // Has to come before the application is constructed, as Qt chooses its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PaintTimedApplication application(argc, argv);
    int taskCount = kDefaultTaskCount;
    const qsizetype tasksAt = application.arguments().indexOf(QStringLiteral("--tasks"));
    // A value that is not a number converts to 0 and is refused by the check below. A --tasks with
    // nothing after it leaves the default in place.
    if (tasksAt >= 0 && tasksAt + 1 < application.arguments().size())
        taskCount = application.arguments()[tasksAt + 1].toInt();
    if (taskCount < 100) {
        std::fprintf(stderr, "usage: zelto_bench_client_window [--tasks N], N at least 100\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.*.debug=false\nzelto.*.info=false"));
    SilentLog silent;
    ServerLog::setReceiver(&silent);
    bool failed = false;

    // ---- Start to window shown -----------------------------------------------------------
    const std::optional<double> clientMs = medianLaunch(QStringLiteral("--launch"));
    const std::optional<double> bareMs = medianLaunch(QStringLiteral("--bare"));
    if (!clientMs || !bareMs) {
        std::printf("FAILED: a started program did not show its window\n");
        return 1;
    }
    std::printf("zelto_bench_client_window (offscreen; medians of %d starts, %d logins)\n\n",
                kLaunchRuns, kLoginRuns);
    std::printf("Start to window shown\n");
    std::printf("  ZeltoClient's window                  %8.1f ms\n", *clientMs);
    std::printf("  reference: a bare Qt main window      %8.1f ms\n", *bareMs);
    std::printf("  ZeltoClient / bare                    x%.2f\n\n", *clientMs / *bareMs);

    // ---- Login to a populated window -----------------------------------------------------
    QTemporaryDir folder;
    const std::unique_ptr<ZeltoDocument> document =
        DocumentGenerator().generate(taskCount, DocumentGenerator::TaskShape::light());
    QFile file(folder.filePath(QStringLiteral("document.xml")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(PropertyListCoder::serializeToXMLData(document->toDictionnary()).value()) < 0)
        return 1;
    // Closing flushes what QFile still buffers, so the server finds the complete document when it
    // reads the path.
    file.close();
    UserManager accounts(folder.filePath(QStringLiteral("users.xml")),
                         folder.filePath(QStringLiteral("none")),
                         PasswordHasher::Limits::minimum());
    // A reference into the generated document, which therefore has to stay alive for the logins
    // below that use its email.
    const ZeltoUser& member = *document->users().front();
    accounts.addUser(MemberAccount::of(member, kPassword));
    ServerSettings serverSettings(folder.filePath(QStringLiteral("server.ini")));
    // Port 0 lets the system pick a free one; startServer() returns the port actually in use, or 0
    // when it failed.
    serverSettings.setServerPort(0);
    DocumentUploader serverUploader{HostedStorageAccount{}};
    DocumentServerSetup setup;
    setup.settings = &serverSettings;
    setup.accounts = &accounts;
    setup.uploader = &serverUploader;
    setup.documentFilePath = file.fileName();
    setup.listenAddress = QHostAddress::LocalHost;
    ServerThread server(setup);
    const quint16 port = server.startServer();
    if (port == 0)
        return 1;

    ClientSettings settings(folder.filePath(QStringLiteral("client.ini")));
    settings.setValue(QStringLiteral("serverIPAddress"), QStringLiteral("127.0.0.1"));
    settings.setValue(QStringLiteral("serverIPPort"), QString::number(port));
    settings.setValue(QStringLiteral("userEmail"), member.email());
    ClientParts parts(settings);
    ZeltoClientAppDelegate delegate(parts.environment());
    delegate.applicationDidFinishLaunching();
    // The first showing of the window is waited out here so that it does not count towards a
    // login. The handle is null until the native window has been created, so it is tested first.
    spinUntil([&] {
        return delegate.window().windowHandle() && delegate.window().windowHandle()->isExposed();
    });
    // The password is not among the settings above, and the keychain answers that it has none, so
    // it is entered in the sheet itself.
    delegate.connection().connectSheet().ui().passwordField->setText(kPassword);

    std::vector<double> windowMillis;
    qsizetype replyTasks = 0;
    // Runs from 0 up to and including kLoginRuns: six logins, of which the last five give samples.
    for (int run = 0; run <= kLoginRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        delegate.connection().connectToServer();
        // The login is applied in one go once the reply is in; the window's next frame then
        // shows it, and the time runs until that frame is drawn.
        if (!spinUntil([&] { return delegate.session().document() != nullptr; })) {
            failed = true;
            break;
        }
        // Noted only once the document is there, so frames painted while the login was still under
        // way do not end the timing.
        const qint64 painted = application.paintNanos();
        if (!spinUntil([&] { return application.paintNanos() != painted; })) {
            failed = true;
            break;
        }
        if (run > 0) // the first one warms the server's caches
            windowMillis.push_back(millisSince(clock));
        // Read while still connected, and after the clock, so that it does not add to the time.
        replyTasks = qsizetype(delegate.session().document()->tasks().size());
        // The next pass waits for a document that is not null, so the present one has to be gone
        // by then; otherwise that wait would end at once and time nothing.
        delegate.connection().showConnectSheet(); // disconnects
        // Lets the server finish with this connection, so that its clean-up does not fall into the
        // next login's time.
        server.waitUntilIdle(30000);
    }

    std::vector<double> headlessMillis;
    for (int run = 0; run < kLoginRuns && !failed; ++run) {
        // Declared before the service, so it is still there for as long as the service may call
        // its delegate.
        LoginDone outcome;
        ClientService service(QStringLiteral("127.0.0.1"), port, parts.uploader);
        service.setDelegate(&outcome);
        service.setEmail(member.email());
        service.setPassword(kPassword);
        QElapsedTimer clock;
        clock.start();
        service.start();
        if (!spinUntil([&] { return outcome.done || outcome.failed; }) || outcome.failed) {
            failed = true;
            break;
        }
        headlessMillis.push_back(millisSince(clock));
        service.stop();
        server.waitUntilIdle(30000);
    }

    // The very bytes the client decodes: a login reply of the same account, as the transport
    // hands it over (inflated).
    QByteArray replyBytes;
    if (LoginRound::run(port, {member.email()}, kPassword, taskCount, false, 60000, nullptr,
                        &replyBytes)
            .failures != 0)
        failed = true;
    server.waitUntilIdle(30000);
    // The body travels deflated by the transport; the client inflates it before decoding.
    const QByteArray compressed = ZlibStream::deflate(replyBytes);
    // The task count is checked so that a decode that fails or loses tasks cannot pass for a fast
    // one. The decoded map and the document are both freed inside the call, so freeing them is
    // part of the time as well.
    const auto build = [&](const QByteArray& bytes) {
        const std::optional<QVariantMap> reply = PropertyListCoder::dictionnaryFromXMLData(bytes);
        const auto built = reply ? ZeltoDocument::initFromDictionnary(
                                       reply->value(QStringLiteral("document")).toMap())
                                 : nullptr;
        if (!built || int(built->tasks().size()) != taskCount)
            failed = true;
    };
    const double buildMs = medianMillis(kLoginRuns, [&] { build(replyBytes); });
    const double inflateBuildMs = medianMillis(kLoginRuns, [&] {
        const std::optional<QByteArray> inflated =
            ZlibStream::inflate(compressed, replyBytes.size());
        if (!inflated)
            failed = true;
        else
            build(*inflated);
    });
    // Failures from the logins and from the decoding are gathered in one flag and reported here,
    // before any median is taken of an empty list.
    if (failed || windowMillis.empty() || headlessMillis.empty()) {
        std::printf("FAILED: a login did not complete\n");
        return 1;
    }
    const double windowMs = median(windowMillis);
    const double headlessMs = median(headlessMillis);
    std::printf("Login to the window showing %lld tasks, painted (reply %.2f MiB)\n",
                static_cast<long long>(replyTasks), mebibytes(replyBytes.size()));
    std::printf("  login request to window painted       %8.1f ms\n", windowMs);
    std::printf("  reference: headless login (service)   %8.1f ms\n", headlessMs);
    std::printf("  reference: inflate + decode + build   %8.1f ms  (%.2f MiB deflated)\n",
                inflateBuildMs, mebibytes(compressed.size()));
    std::printf("  reference: decode + build document    %8.1f ms\n", buildMs);
    // With 240 ms for the window and 200 ms for the reference this prints x1.20, inside the goal
    // of 1.3.
    std::printf("  window / inflate + decode + build     x%.2f\n", windowMs / inflateBuildMs);
    std::printf("  window / decode + build               x%.2f\n", windowMs / buildMs);
    std::printf("  window / headless login               x%.2f\n\n", windowMs / headlessMs);

    printGoal(
        QStringLiteral("start under %1 ms: %2 ms").arg(kLaunchGoalMs).arg(*clientMs, 0, 'f', 1),
        *clientMs < kLaunchGoalMs);
    // The received body decoded and the document built, as the client does them alone.
    printGoal(QStringLiteral("login to the painted window within %1x of decoding (inflating "
                             "included) and building the document: x%2")
                  .arg(kLoginGoal)
                  .arg(windowMs / inflateBuildMs, 0, 'f', 2),
              windowMs / inflateBuildMs <= kLoginGoal);
    // A missed goal is only printed and leaves the exit code at 0; 1 means that something did not
    // run, and 2 a bad argument.
    return 0;
}
