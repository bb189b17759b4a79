// The server in a process of its own, killed (SIGKILL) in the middle of a burst of commands
// from several clients: its document.xml must still parse and hold every change that any client
// had heard of, since a change is saved before it is sent.

#include "EventLoopWait.h"
#include "ServerFixture.h"
#include "ZeltoCategory.h"
#include "ZeltoDocument.h"
#include "ZeltoTask.h"

#include <QDateTime>
#include <QHash>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <iterator>
#include <sys/prctl.h>

namespace {

const QString kObject = QStringLiteral("object");
const QString kUserID = QStringLiteral("userID");

// Each client keeps this many of its commands on their way, so that the server always has
// work when it is killed.
constexpr int kWindow = 16;
// One round per entry: the server is killed once the first client has heard of that many
// changes.
constexpr int kKillPoints[] = {20, 120, 300};
constexpr int kTasksPerMember = 2;
// Generous: the machine may be busy with other tests.
constexpr int kTimeoutMs = 30000;

struct Teammate
{
    QString name;
    QString email;
    QString password;
};

const Teammate kTeam[] = {{QStringLiteral("Ann"), kAnnEmail, QStringLiteral("ann-pw")},
                          {QStringLiteral("Bob"), kBobEmail, QStringLiteral("bob-pw")},
                          {QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw")}};

// One client of the burst.
struct Writer
{
    const Teammate* mate = nullptr;
    std::unique_ptr<TestClient> client;
    QString userID;
    // Its member's tasks, as the login answer gave them; updates change their titles.
    std::vector<std::unique_ptr<ZeltoTask>> ownTasks;
    int sent = 0;
};

bool isChange(const QString& command)
{
    return command == kZDZeltoProtocol_AddCategory || command == kZDZeltoProtocol_AddTasks ||
           command == kZDZeltoProtocol_UpdateTask;
}

class CrashSafetyTest : public ServerFixture
{
protected:
    void TearDown() override
    {
        stopProcess();
        ServerFixture::TearDown();
    }

    // Starts zelto_test_server on the data folder; the port it listens on, 0 when it did not
    // come up.
    quint16 startProcess();
    void stopProcess();

    // Logs the team in, runs the burst, kills the server once the first client has heard of
    // `killPoint` changes and waits until every connection has ended; what the clients heard
    // goes into the maps below.
    void runBurst(quint16 port, int round, int killPoint);
    void sendNext(Writer& writer, int round);
    void hear(const QVariantMap& command);
    // One line per heard change that the document lacks.
    QStringList missingFrom(const ZeltoDocument& document) const;
    void expectHoldsHeard(const ZeltoDocument& document, const char* where) const;
    void expectLoginAnswerHoldsHeard(quint16 port);

    std::unique_ptr<QProcess> m_process;
    // Every change heard of, over all rounds: identifier to title.
    QHash<quint64, QString> m_heardCategories;
    QHash<quint64, QString> m_heardTasks;
    QHash<quint64, QString> m_heardUpdates; // the title of the last update heard
    // The titles each updated task was sent, in order: one sender per task, so the server
    // applies them in this order.
    QHash<quint64, QStringList> m_updateTitles;
};

quint16 CrashSafetyTest::startProcess()
{
    // Started at once, within the second its predecessor made identifiers in: the server
    // must skip those of its document.
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server goes with the test, however the test ends.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process->start(QStringLiteral(ZELTO_TEST_SERVER), {dataFolder()});
    const bool ended = !waitUntil(
        [this] { return m_process->canReadLine() || m_process->state() == QProcess::NotRunning; },
        kTimeoutMs);
    if (ended || !m_process->canReadLine())
        return 0;
    return m_process->readLine().trimmed().toUShort();
}

void CrashSafetyTest::stopProcess()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->kill();
    m_process->waitForFinished(kTimeoutMs);
}

void CrashSafetyTest::runBurst(quint16 port, int round, int killPoint)
{
    bool killed = false;
    int heardByFirst = 0;
    std::vector<Writer> writers;
    for (const Teammate& mate : kTeam) {
        Writer writer{&mate, std::make_unique<TestClient>(port), {}, {}, 0};
        ASSERT_TRUE(writer.client->open(kTimeoutMs));
        const std::optional<QVariantMap> answer = writer.client->logIn(mate.email, mate.password);
        ASSERT_TRUE(answer && answer->value(QStringLiteral("error")) == kZDProtocolNoError)
            << mate.email.toStdString();
        writer.userID = answer->value(kUserID).toString();
        const std::unique_ptr<ZeltoDocument> document =
            ZeltoDocument::initFromDictionnary(answer->value(QStringLiteral("document")).toMap());
        const quint64 member = document->userForEmail(mate.email)->ID();
        for (const std::unique_ptr<ZeltoTask>& task : document->tasks()) {
            if (task->users().contains(member))
                writer.ownTasks.push_back(ZeltoTask::initFromDictionnary(task->toDictionnary()));
        }
        ASSERT_EQ(writer.ownTasks.size(), size_t(kTasksPerMember));
        writers.push_back(std::move(writer));
    }

    for (Writer& writer : writers) {
        Writer* const self = &writer;
        QObject::connect(
            self->client.get(), &TestClient::requestArrived, self->client.get(), [&, self, round] {
                const QVariantMap command = self->client->received().constLast().body;
                if (killed || !isChange(command.value(QStringLiteral("command")).toString()))
                    return;
                if (self == &writers.front() && ++heardByFirst == killPoint) {
                    killed = true;
                    m_process->kill();
                    return;
                }
                // One of its own came back: the next one goes.
                if (command.value(kObject).toMap().value(kUserID).toString() == self->userID)
                    sendNext(*self, round);
            });
    }
    for (Writer& writer : writers) {
        for (int n = 0; n < kWindow; ++n)
            sendNext(writer, round);
    }
    ASSERT_TRUE(waitUntil([&] { return killed; }, kTimeoutMs))
        << "the first client heard of " << heardByFirst << " changes";
    ASSERT_TRUE(
        waitUntil([this] { return m_process->state() == QProcess::NotRunning; }, kTimeoutMs));
    // What the server had sent before it died may still be on its way.
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(writers.begin(), writers.end(),
                               [](const Writer& writer) { return writer.client->isClosed(); });
        },
        kTimeoutMs));
    for (const Writer& writer : writers) {
        for (const QVariantMap& command : writer.client->commands())
            hear(command);
    }
}

void CrashSafetyTest::sendNext(Writer& writer, int round)
{
    const int n = writer.sent++;
    const QString tag =
        QStringLiteral("%1 of %2 in round %3").arg(n).arg(writer.mate->name).arg(round);
    switch (n % 3) {
    case 0:
        writer.client->sendCommand(kZDZeltoProtocol_AddCategory, QStringLiteral("Category ") + tag);
        break;
    case 1: {
        ZeltoTask task;
        task.setTitle(QStringLiteral("Task ") + tag);
        writer.client->sendCommand(kZDZeltoProtocol_AddTasks, QVariantList{task.toDictionnary()});
        break;
    }
    default: {
        ZeltoTask& task = *writer.ownTasks[size_t(n / 3) % writer.ownTasks.size()];
        task.setTitle(QStringLiteral("Update ") + tag);
        m_updateTitles[task.ID()].append(task.title());
        writer.client->sendCommand(kZDZeltoProtocol_UpdateTask, task.toDictionnary());
        break;
    }
    }
}

void CrashSafetyTest::hear(const QVariantMap& command)
{
    const QString name = command.value(QStringLiteral("command")).toString();
    const QVariantMap object = command.value(kObject).toMap();
    if (name == kZDZeltoProtocol_AddCategory) {
        const std::unique_ptr<ZeltoCategory> category =
            ZeltoCategory::initFromDictionnary(object.value(QStringLiteral("category")).toMap());
        m_heardCategories.insert(category->ID(), category->title());
    } else if (name == kZDZeltoProtocol_AddTasks) {
        for (const QVariant& entry : object.value(QStringLiteral("tasks")).toList()) {
            const std::unique_ptr<ZeltoTask> task = ZeltoTask::initFromDictionnary(entry.toMap());
            m_heardTasks.insert(task->ID(), task->title());
        }
    } else if (name == kZDZeltoProtocol_UpdateTask) {
        const std::unique_ptr<ZeltoTask> task =
            ZeltoTask::initFromDictionnary(object.value(QStringLiteral("task")).toMap());
        const QStringList& sent = m_updateTitles[task->ID()];
        if (sent.indexOf(task->title()) > sent.indexOf(m_heardUpdates.value(task->ID())))
            m_heardUpdates.insert(task->ID(), task->title());
    }
}

QStringList CrashSafetyTest::missingFrom(const ZeltoDocument& document) const
{
    QStringList missing;
    for (auto it = m_heardCategories.begin(); it != m_heardCategories.end(); ++it) {
        const ZeltoCategory* category = document.categoryForID(it.key());
        if (!category || category->title() != it.value())
            missing.append(it.value());
    }
    for (auto it = m_heardTasks.begin(); it != m_heardTasks.end(); ++it) {
        const ZeltoTask* task = document.taskForID(it.key());
        if (!task || task->title() != it.value())
            missing.append(it.value());
    }
    for (auto it = m_heardUpdates.begin(); it != m_heardUpdates.end(); ++it) {
        // A later update may have been saved and never sent; an earlier one must not be left.
        const QStringList& sent = m_updateTitles[it.key()];
        const ZeltoTask* task = document.taskForID(it.key());
        if (!task || sent.indexOf(task->title()) < sent.indexOf(it.value()))
            missing.append(it.value());
    }
    return missing;
}

void CrashSafetyTest::expectHoldsHeard(const ZeltoDocument& document, const char* where) const
{
    const QStringList missing = missingFrom(document);
    EXPECT_TRUE(missing.isEmpty()) << where << " lacks " << missing.size() << " changes, first "
                                   << missing.mid(0, 5).join(QStringLiteral("; ")).toStdString();
}

void CrashSafetyTest::expectLoginAnswerHoldsHeard(quint16 port)
{
    TestClient client(port);
    ASSERT_TRUE(client.open(kTimeoutMs));
    const std::optional<QVariantMap> answer = client.logIn(kAnnEmail, QStringLiteral("ann-pw"));
    ASSERT_TRUE(answer && answer->value(QStringLiteral("error")) == kZDProtocolNoError);
    expectHoldsHeard(
        *ZeltoDocument::initFromDictionnary(answer->value(QStringLiteral("document")).toMap()),
        "the login answer after the restart");
}

TEST_F(CrashSafetyTest, KilledServerKeepsEveryChangeItSent)
{
    QStringList assignees;
    for (const Teammate& mate : kTeam) {
        addAccount(mate.name, mate.email, mate.password, &mate == &kTeam[0]);
        assignees.append(QStringList(kTasksPerMember, mate.email));
    }
    seedDocument(assignees);

    for (int round = 0; round < int(std::size(kKillPoints)); ++round) {
        const quint16 port = startProcess();
        ASSERT_NE(port, 0) << "round " << round;
        if (round > 0) {
            ASSERT_NO_FATAL_FAILURE(expectLoginAnswerHoldsHeard(port));
        }
        const qsizetype additionsBefore = m_heardCategories.size() + m_heardTasks.size();
        ASSERT_NO_FATAL_FAILURE(runBurst(port, round, kKillPoints[round]));
        // Two commands in three add something: the echoes were read.
        ASSERT_GE(m_heardCategories.size() + m_heardTasks.size() - additionsBefore,
                  kKillPoints[round] / 2);

        const std::optional<QVariantMap> onDisk = documentOnDisk();
        ASSERT_TRUE(onDisk) << "document.xml does not parse after the kill in round " << round;
        expectHoldsHeard(*ZeltoDocument::initFromDictionnary(*onDisk), "document.xml");
    }
    const quint16 port = startProcess();
    ASSERT_NE(port, 0);
    expectLoginAnswerHoldsHeard(port);
}

} // namespace
