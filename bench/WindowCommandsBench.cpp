/*
 * Measures what a command from another member costs the main thread of a full client window. Bench
 * prepares a document, serves it from a ServerThread, logs the window in as one member and a
 * ClientThread as another, then runs several series of updates and one of additions. For each run
 * measure() sends a command, spins the event loop until the window has applied it and settled, and
 * takes processor time with painting split off. The same command is then applied to m_reference, a
 * bare copy that has to stay in step with the window's document, to show the cost without any
 * interface.
 */
#include "WindowCommandsBench.h"

#include "BenchTiming.h"
#include "ClientMainWindow.h"
#include "ClientSession.h"
#include "ClientThread.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "DocumentUploader.h"
#include "EchoWatch.h"
#include "EventLoopSpin.h"
#include "MemberAccount.h"
#include "PaintTimedApplication.h"
#include "PasswordHasher.h"
#include "ProgramWindow.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "QuickSearchController.h"
#include "QuickSearchPanel.h"
#include "ReceivedCommandApplier.h"
#include "ReceivedCommandObserver.h"
#include "ServerSettings.h"
#include "ServerThread.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "TaskListController.h"
#include "ui_ConnectSheet.h"
#include "UserManager.h"
#include "ZeltoDocument.h"
#include "ZeltoSidebarArea.h"
#include "ZeltoTaskListArea.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <vector>

using namespace BenchTiming;

namespace {

// The updates run an odd number of times, so their median is one of the measured values. Additions
// run less often because each one makes the document larger for the next.
constexpr int kRuns = 15;
constexpr int kAddRuns = 3;
constexpr int kAddedTasks = 1000;
// Limits for the median of the main thread's time without painting; series() compares with a
// strict less-than, so a median of exactly 4 ms misses a goal of 4.
constexpr double kUpdateGoalMs = 4;
constexpr double kUpdateWithSearchGoalMs = 8;
constexpr double kAddGoalMs = 50;
// After the command: the list's delayed layout and the toolbar's validation 0.1 s later.
constexpr int kSettleMs = 150;
const QString kPassword = QStringLiteral("bench-password");
const QString kSenderName = QStringLiteral("Sender");

bool spinUntil(const std::function<bool()>& done)
{
    return EventLoopSpin::until(done);
}

void spinFor(int millis)
{
    EventLoopSpin::forMillis(millis);
}

// Told after every received command, once the window's own parts have been told.
class LastEffect : public ReceivedCommandObserver
{
public:
    void receivedCommandApplied(const ReceivedCommandEffect& effect) override
    {
        // measure() and logInWindow() wait for this to grow, which is how they learn that the
        // window has dealt with a command.
        ++count;
        last = effect;
    }
    int count = 0;
    ReceivedCommandEffect last;
};

struct Sample
{
    double mainMs = 0;  // paint excluded
    double paintMs = 0; // the frames drawn meanwhile
    double applyMs = 0; // the same command applied to a copy of the document alone
};

// The samples of one series, split by kind so that each kind gets its own median. The three
// vectors grow together, one entry a run.
struct Figures
{
    std::vector<double> main, paint, apply;
    void add(const Sample& sample)
    {
        main.push_back(sample.mainMs);
        paint.push_back(sample.paintMs);
        apply.push_back(sample.applyMs);
    }
};

// The window, the server and the other member, for one task count.
class Bench
{
public:
    explicit Bench(const ZeltoDocument& source) : m_source(source) {}
    bool run();

private:
    bool prepareDocument();
    bool startServer();
    bool logInWindow();
    bool selectCategory(quint64 categoryID);
    int shownRows();
    // One command from the other member: the window's main-thread time until it has dealt
    // with it, and the same command applied to the reference copy alone.
    // `sentOn` gives the command's object as the server sent it on, unsigned.
    std::optional<Sample> measure(const QString& command, const QVariant& object,
                                  const std::function<bool()>& applied,
                                  const std::function<QVariantMap()>& sentOn);
    std::optional<Sample> updateOnce(int run);
    std::optional<Sample> addOnce(int run);
    bool series(const char* what, double goalMs, int runs,
                const std::function<std::optional<Sample>(int)>& one);

    const ZeltoDocument& m_source;
    std::unique_ptr<ZeltoDocument> m_document;  // as stored on the server
    std::unique_ptr<ZeltoDocument> m_reference; // the copy the commands are applied to alone
    quint64 m_updatedTaskID = 0;
    quint64 m_largestID = 0;
    quint64 m_everythingID = 0;
    QString m_readerEmail;
    QString m_senderEmail;
    QTemporaryDir m_folder;
    // The server's thread uses the accounts, settings and uploader by pointer. Members are
    // destroyed in reverse order, so m_server, declared after them, stops before they and the
    // folder go.
    std::unique_ptr<UserManager> m_accounts;
    std::unique_ptr<ServerSettings> m_serverSettings;
    std::unique_ptr<DocumentUploader> m_serverUploader;
    std::unique_ptr<ServerThread> m_server;
    quint16 m_port = 0;
    std::unique_ptr<ProgramWindow> m_window;
    LastEffect m_seen;
    EchoWatch m_watch;
    std::unique_ptr<ClientThread> m_sender;
    bool m_goalsMet = true;
};

bool Bench::prepareDocument()
{
    // Copied through its dictionary form, so the changes below leave the caller's document alone.
    // Two users are needed: the first reads in the window, the second sends.
    m_document = ZeltoDocument::initFromDictionnary(m_source.toDictionnary());
    if (m_document->users().size() < 2)
        return false;
    const ZeltoUser* reader = m_document->users()[0].get();
    ZeltoUser* sender = m_document->users()[1].get();
    m_readerEmail = reader->email();
    m_senderEmail = sender->email();
    const ZeltoCategory* largest = nullptr;
    for (const std::unique_ptr<ZeltoCategory>& category : m_document->categories()) {
        // Strictly greater, so the first of several equally large categories is kept.
        if (!largest || category->tasks().size() > largest->tasks().size())
            largest = category.get();
    }
    m_largestID = largest->ID();
    // A task of the largest category that the other member may change.
    ZeltoTask* updated = m_document->taskForID(largest->tasks().front());
    // Done before the document is written for the server and copied for the reference, so that
    // both start with this assignment.
    m_document->assignTaskToUser(updated, sender);
    m_updatedTaskID = updated->ID();
    // The worst case: one category holding every task, shown whole.
    auto everything = std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID());
    everything->setTitle(QStringLiteral("Everything"));
    ZeltoCategory* all = m_document->addCategory(std::move(everything));
    for (const std::unique_ptr<ZeltoTask>& task : m_document->tasks())
        m_document->addTaskToCategory(task.get(), all);
    m_everythingID = all->ID();
    // Taken last, so that the copy has the assignment and the added category too, with the same
    // identifiers as the document the server will load.
    m_reference = ZeltoDocument::initFromDictionnary(m_document->toDictionnary());
    return true;
}

bool Bench::startServer()
{
    QFile file(m_folder.filePath(QStringLiteral("document.xml")));
    const std::optional<QByteArray> bytes =
        PropertyListCoder::serializeToXMLData(m_document->toDictionnary());
    // A write that stores fewer bytes than asked also counts as a failure.
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        return false;
    // Closing flushes the buffered bytes; the server reads this file by its path when it starts.
    file.close();
    m_accounts = std::make_unique<UserManager>(m_folder.filePath(QStringLiteral("users.xml")),
                                               m_folder.filePath(QStringLiteral("none")),
                                               PasswordHasher::Limits::minimum());
    // Both accounts are added before the thread starts, since the store is not to be used from
    // here while the server runs.
    for (const QString& email : {m_readerEmail, m_senderEmail})
        m_accounts->addUser(MemberAccount::of(*m_document->userForEmail(email), kPassword));
    m_serverSettings =
        std::make_unique<ServerSettings>(m_folder.filePath(QStringLiteral("server.ini")));
    // Port 0 asks the system for a free port; the one it gave comes back from startServer().
    m_serverSettings->setServerPort(0);
    m_serverUploader = std::make_unique<DocumentUploader>(HostedStorageAccount{});
    DocumentServerSetup setup;
    setup.settings = m_serverSettings.get();
    setup.accounts = m_accounts.get();
    setup.uploader = m_serverUploader.get();
    setup.documentFilePath = file.fileName();
    setup.listenAddress = QHostAddress::LocalHost;
    m_server = std::make_unique<ServerThread>(setup);
    // Blocks until the document is loaded. The answer is 0 when the server does not listen, which
    // makes this step fail.
    m_port = m_server->startServer();
    return m_port != 0;
}

bool Bench::logInWindow()
{
    m_window = std::make_unique<ProgramWindow>();
    ClientSettings& settings = m_window->settings();
    settings.setValue(QStringLiteral("serverIPAddress"), QStringLiteral("127.0.0.1"));
    settings.setValue(QStringLiteral("serverIPPort"), QString::number(m_port));
    settings.setValue(QStringLiteral("userEmail"), m_readerEmail);
    ZeltoClientAppDelegate& delegate = m_window->delegate();
    delegate.applicationDidFinishLaunching();
    // Until the window is exposed it is not drawn, and the figures would lack the painting that a
    // visible window causes.
    if (!spinUntil([&] {
            return delegate.window().windowHandle() &&
                   delegate.window().windowHandle()->isExposed();
        }))
        return false;
    // Fills in the connection sheet and connects through the controller, so the login takes the
    // program's own path rather than a shortcut for the benchmark.
    Ui::ConnectSheet& sheet = delegate.connection().connectSheet().ui();
    sheet.serverAdressField->setText(QStringLiteral("127.0.0.1"));
    sheet.serverPortField->setText(QString::number(m_port));
    sheet.emailField->setText(m_readerEmail);
    sheet.passwordField->setText(kPassword);
    delegate.connection().connectToServer();
    // The session has a document only once the login's reply has been taken in, so this is the
    // sign of success.
    if (!spinUntil([&] { return delegate.session().document() != nullptr; }))
        return false;
    spinFor(kSettleMs);
    // Added before the other member logs in, because the last wait of this method counts on seeing
    // that arrival. Added any later, it could miss the command and wait in vain.
    delegate.addReceivedCommandObserver(&m_seen);

    m_sender = std::make_unique<ClientThread>(m_watch);
    const QVariantMap form = m_document->taskForID(m_updatedTaskID)->toDictionnary();
    // The login is given the task to be updated and the number of tasks to expect, with two
    // minutes as the time limit. Any result but 0 ends the preparation.
    if (m_sender->logIn(m_port, {m_senderEmail}, {form}, kPassword, int(m_document->tasks().size()),
                        120000) != 0)
        return false;
    m_sender->setWatching(false);
    // The other member's arrival is shown before the measuring starts.
    return spinUntil([&] { return m_seen.count > 0; });
}

bool Bench::selectCategory(quint64 categoryID)
{
    // The delegate gives out its areas by a general type. The cast is unchecked and relies on
    // ProgramWindow composing the window with this sidebar; the same holds for the list in
    // shownRows().
    auto& sidebar = static_cast<ZeltoSidebarArea&>(m_window->delegate().sidebar());
    const SidebarModel& model = *sidebar.pane().model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const SidebarItem* item = model.itemAt(row);
        // Rows that stand for something other than a category have a null here and are passed
        // over.
        if (item->category && item->category->ID() == categoryID) {
            sidebar.selectRow(row);
            spinFor(kSettleMs);
            // Asks the sidebar what is selected instead of assuming that the row was accepted, so
            // a series cannot run on the wrong category unnoticed.
            return sidebar.sourceViewSelectedCategory() &&
                   sidebar.sourceViewSelectedCategory()->ID() == categoryID;
        }
    }
    return false;
}

int Bench::shownRows()
{
    auto& list = static_cast<ZeltoTaskListArea&>(m_window->delegate().taskList());
    return int(list.controller().displayedTasks().size());
}

std::optional<Sample> Bench::measure(const QString& command, const QVariant& object,
                                     const std::function<bool()>& applied,
                                     const std::function<QVariantMap()>& sentOn)
{
    // Unchecked: the program has to be started with a PaintTimedApplication as its application
    // object, or the paint figures cannot be read.
    auto* app = static_cast<PaintTimedApplication*>(QCoreApplication::instance());
    // Lets work left over from the previous run finish before the clocks are read, so it is not
    // charged to this command.
    spinFor(20);
    // Read before sending, so that the arrival cannot slip in between and be missed.
    const int before = m_seen.count;
    const qint64 cpu = PaintTimedApplication::threadNanos();
    const qint64 paint = app->paintNanos();
    m_sender->sendCommand(0, command, object);
    // Arrival alone is not enough: applied() then checks that the window's document really shows
    // the change. Either one failing gives no sample, and the series ends.
    if (!spinUntil([&] { return m_seen.count > before; }) || !applied())
        return std::nullopt;
    // Keeps the delayed layout and validation inside the measured span. The waiting itself adds
    // next to nothing, because the clock counts the thread's processor time and stands still while
    // it sleeps.
    spinFor(kSettleMs);
    Sample sample;
    sample.paintMs = double(app->paintNanos() - paint) / 1e6;
    // The processor time includes painting, so that part is taken off: 5.0 ms in all with 1.5 ms
    // of painting leaves 3.5 ms.
    sample.mainMs = double(PaintTimedApplication::threadNanos() - cpu) / 1e6 - sample.paintMs;

    // The same command, as the server sent it on, applied to the reference copy alone.
    QVariantMap signedObject = sentOn();
    signedObject.insert(QStringLiteral("userName"), kSenderName);
    signedObject.insert(QStringLiteral("userID"), QStringLiteral("sender@example.com_1"));
    const QVariantMap received = makeUserCommand(command, signedObject);
    // Applied on every run, not just for the time: the reference has to follow the window's
    // document, or later commands would meet a different state there.
    ReceivedCommandApplier applier(*m_reference);
    QElapsedTimer clock;
    clock.start();
    applier.apply(received, ReceivedCommandContext{.userID = QStringLiteral("reader_2")});
    // Elapsed time, unlike the processor time above, so an interruption by other work would show
    // up in it.
    sample.applyMs = millisSince(clock);
    return sample;
}

std::optional<Sample> Bench::updateOnce(int run)
{
    // Every other update also moves the task eight days on, into another section of the list
    // and another day of the calendar.
    const ZeltoDocument& local = *m_window->delegate().session().document();
    const ZeltoTask* shown = local.taskForID(m_updatedTaskID);
    // A separate copy, so that the window's own task changes only when the command comes back from
    // the server.
    std::unique_ptr<ZeltoTask> task = ZeltoTask::initFromDictionnary(shown->toDictionnary());
    // Differs from the title left by the run before, also where a new series starts again at 0
    // after 14, so applied() cannot mistake the old state for the new one.
    const QString title = QStringLiteral("Revised %1").arg(run);
    task->setTitle(title);
    // Run 1 moves the date eight days on, run 3 moves it back, run 5 on again; even runs change
    // only the title. The date therefore swings between two days instead of drifting away.
    if (run % 2 == 1)
        task->setDate(task->date().addDays(run % 4 == 1 ? 8 : -8));
    return measure(
        kZDZeltoProtocol_UpdateTask, task->toDictionnary(),
        [&] {
            // Looked up afresh instead of using `shown`, since applying the command may replace
            // the task object; a missing task counts as not applied.
            const ZeltoTask* now = local.taskForID(m_updatedTaskID);
            return now && now->title() == title;
        },
        [&] {
            return QVariantMap{
                {QStringLiteral("task"), local.taskForID(m_updatedTaskID)->toDictionnary()}};
        });
}

std::optional<Sample> Bench::addOnce(int run)
{
    const ZeltoDocument& local = *m_window->delegate().session().document();
    const ZeltoCategory* everything = local.categoryForID(m_everythingID);
    QVariantList forms;
    for (int n = 0; n < kAddedTasks; ++n) {
        ZeltoTask task;
        task.setTitle(QStringLiteral("Imported %1.%2").arg(run).arg(n));
        // Spreads the dates over thirty days around today: n = 0 gives ten days ago, n = 10 today
        // and n = 29 nineteen days ahead, after which the cycle repeats.
        task.setDate(QDateTime::currentDateTime().addDays(n % 30 - 10));
        task._addToCategory(*everything);
        forms.append(task.toDictionnary());
    }
    // Marks where the new tasks will begin. Both functions below hold it by reference, which works
    // because measure() calls them before this method returns.
    const size_t before = local.tasks().size();
    return measure(
        kZDZeltoProtocol_AddTasks, forms,
        [&] { return local.tasks().size() == before + kAddedTasks; },
        [&] {
            // The tasks with the identifiers the server gave them, the last of the copy.
            QVariantList added;
            // New tasks stand at the end of the list, so everything from `before` on belongs to
            // this command. Sending the forms instead would give the reference tasks without the
            // server's identifiers.
            for (size_t n = before; n < local.tasks().size(); ++n)
                added.append(local.tasks()[n]->toDictionnary());
            return QVariantMap{{QStringLiteral("tasks"), added}};
        });
}

bool Bench::series(const char* what, double goalMs, int runs,
                   const std::function<std::optional<Sample>(int)>& one)
{
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        const std::optional<Sample> sample = one(run);
        // One lost command ends the series, as the following runs would start from an unknown
        // state.
        if (!sample) {
            std::printf("FAILED: %s: the command did not arrive or was not applied\n", what);
            return false;
        }
        figures.add(*sample);
    }
    const double median = BenchTiming::median(figures.main);
    // Needs at least one sample, so `runs` has to be 1 or more. The maximum is printed for
    // information; the goal is judged by the median.
    const double worst = *std::max_element(figures.main.begin(), figures.main.end());
    std::printf("  %s (%d rows shown)\n", what, shownRows());
    std::printf("    main thread, paint excluded         %8.2f ms median, %.2f ms max\n", median,
                worst);
    std::printf("    paint meanwhile                     %8.2f ms median\n",
                BenchTiming::median(figures.paint));
    std::printf("    reference: apply the command alone  %8.3f ms median\n",
                BenchTiming::median(figures.apply));
    const bool met = median < goalMs;
    // A missed goal is remembered for the closing line but does not stop the benchmark; false is
    // kept for commands that failed.
    m_goalsMet = m_goalsMet && met;
    std::printf("    goal: under %.0f ms: %s\n", goalMs, met ? "met" : "NOT met");
    return true;
}

bool Bench::run()
{
    // Each step uses what the one before left behind: the server needs the prepared document, and
    // the logins need its port. The first failure skips the rest.
    if (!prepareDocument() || !startServer() || !logInWindow()) {
        std::printf("FAILED: the server did not start or a login did not complete\n");
        return false;
    }
    {
        // What the window uses with no command sent, over the same span that each measurement
        // spends settling; it tells how much of the later figures is background work.
        const qint64 cpu = PaintTimedApplication::threadNanos();
        spinFor(kSettleMs);
        std::printf("  (idle: %.2f ms of the main thread in %d ms)\n",
                    double(PaintTimedApplication::threadNanos() - cpu) / 1e6, kSettleMs);
    }
    std::printf("Received commands in the window, %d tasks, another member sending; medians of %d "
                "runs\n",
                int(m_document->tasks().size()), kRuns);
    ZeltoClientAppDelegate& delegate = m_window->delegate();
    const auto update = [this](int run) {
        return updateOnce(run);
    };
    if (!selectCategory(m_largestID) ||
        !series("UpdateTask, the largest category shown", kUpdateGoalMs, kRuns, update))
        return false;
    // Shows the calendar with the same category still selected; 0 further down returns to the
    // list.
    delegate.switchTaskListView(1);
    spinFor(kSettleMs);
    if (!series("UpdateTask, the largest category in the calendar's week", kUpdateGoalMs, kRuns,
                update))
        return false;
    delegate.switchTaskListView(0);
    if (!selectCategory(m_everythingID) ||
        !series("UpdateTask, a category of every task shown", kUpdateGoalMs, kRuns, update))
        return false;
    // The search panel open on the first word of the updated task.
    const QString word =
        m_document->taskForID(m_updatedTaskID)->title().section(QLatin1Char(' '), 0, 0);
    delegate.quickSearch().setSearchString(word.toLower());
    spinFor(kSettleMs);
    const bool panelShown = delegate.quickSearch().searchResultPanel().isVisible();
    // Printed so that a reader can tell whether the series really ran with the panel open; a
    // closed panel does not stop it.
    std::printf("  (search panel %s, %lld results for \"%s\")\n", panelShown ? "open" : "CLOSED",
                static_cast<long long>(delegate.quickSearch().searchResult().size()),
                qUtf8Printable(word.toLower()));
    if (!series("UpdateTask, every task shown, the search panel open", kUpdateWithSearchGoalMs,
                kRuns, update))
        return false;
    delegate.quickSearch().setSearchString(QString());
    spinFor(kSettleMs);
    // Comes last because every run leaves a thousand more tasks behind, 3000 in the end; the
    // updates before it all work on the original number. The label repeats kAddedTasks as text and
    // has to change with it.
    if (!series("AddTasks of 1000 tasks into the category of every task", kAddGoalMs, kAddRuns,
                [this](int run) { return addOnce(run); }))
        return false;
    std::printf("  goals %s\n\n", m_goalsMet ? "met" : "NOT all met");
    // The sender leaves first, then the window, while m_seen, which the window was given a pointer
    // to, still exists. The server goes with the other members.
    m_sender.reset();
    m_window.reset();
    return true;
}

} // namespace

// A missed goal still gives true; false means that the preparation failed or a command was lost.
bool runWindowCommandsBench(const ZeltoDocument& source)
{
    return Bench(source).run();
}
