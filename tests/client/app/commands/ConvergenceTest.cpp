/*
 * Lets three logged-in clients send random commands to one server and checks that their copies,
 * the server, the file on disk and a client joining after a restart hold the same content. A
 * RandomUser picks a command from its Peer's copy and sends it; what the server relays comes back
 * through the Peer's delegate methods into the applier, which changes that copy. Network traffic
 * moves only while events are processed, so the test turns the loop after every command. The
 * copies may be compared only once edits are closed and the markers have arrived everywhere.
 */
#include "ClientService.h"
#include "ClientServiceDelegate.h"
#include "DictionaryValues.h"
#include "EventLoopWait.h"
#include "FirstDifference.h"
#include "ProtocolConstants.h"
#include "ReceivedCommandApplier.h"
#include "ServerFixture.h"
#include "ZeltoDocument.h"

#include <QCoreApplication>

#include <memory>
#include <random>

using namespace DictionaryValues;

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
const QString kMarkerPrefix = QStringLiteral("marker-");
constexpr int kCommandCount = 1000;
// Also the index of the extra account that logs in last: accounts 0 to 2 take part in the run,
// account 3 is the late one.
constexpr int kClientCount = 3;
// Enough for the whole run to drain in Debug; a healthy run needs a fraction of it.
constexpr int kDrainMs = 60000;

QVariantMap command(const QString& name, const QVariant& object)
{
    return {{QStringLiteral("command"), name}, {QStringLiteral("object"), object}};
}

// Every copy goes through the same decoder, so that only content counts, not value kinds.
QVariantMap normalised(const QVariantMap& dictionary)
{
    // The decoded document is a temporary that lives until the end of this expression, long enough
    // to be written out again.
    return ZeltoDocument::initFromDictionnary(dictionary)->toDictionnary();
}

// Loading drops every edit lock, and an absent lock reads as an ended one: after a restart only
// a lock still held would be a difference.
QVariantMap withoutEndedLocks(QVariantMap dictionary)
{
    // The lists and maps taken out of a QVariant are copies, so a change has to be put back at
    // each level: attributes into the task, the task into its entry, the list into the dictionary.
    // A lock that is still true is left in place and so shows up as a difference.
    const QString tasksKey = QStringLiteral("tasks");
    const QString attributesKey = QStringLiteral("attributes");
    QVariantList tasks = dictionary.value(tasksKey).toList();
    for (QVariant& entry : tasks) {
        QVariantMap task = entry.toMap();
        QVariantMap attributes = task.value(attributesKey).toMap();
        if (attributes.contains(kZeltoTaskEditedAttribute) &&
            !toBool(attributes.value(kZeltoTaskEditedAttribute))) {
            attributes.remove(kZeltoTaskEditedAttribute);
            task.insert(attributesKey, attributes);
            entry = task;
        }
    }
    dictionary.insert(tasksKey, tasks);
    return dictionary;
}

// One member's client: the logged-in service and its own copy of the document, kept up to
// date by the applier alone.
class Peer : public ClientServiceDelegate
{
public:
    Peer(quint16 port, DocumentUploader& uploader, const QString& email, const QString& password)
        : service(kHost, port, uploader)
    {
        // The delegate and the credentials are set before start(), so the connection begins with
        // all of them in place.
        service.setDelegate(this);
        service.setEmail(email);
        service.setPassword(password);
        service.start();
    }
    // The destructor body runs before the members are destroyed, so a callback during stop() still
    // finds the document and the applier.
    ~Peer() override { service.stop(); }

    void serviceDidConnectToServer(ClientService& from, const QVariantMap& info) override
    {
        // Each connection brings a whole document that replaces the copy. The applier works on
        // that very object, so it is rebuilt right after; one kept from an earlier connection
        // would refer to a destroyed document.
        document =
            ZeltoDocument::initFromDictionnary(info.value(QStringLiteral("document")).toMap());
        applier = std::make_unique<ReceivedCommandApplier>(*document);
        context.userID = from.userID();
    }
    void serviceReceivedCommand(ClientService& from, const QVariantMap& received) override
    {
        // Without an applier there is no copy to change, so a command that comes before the first
        // document is dropped.
        Q_UNUSED(from)
        if (applier)
            applier->apply(received, context);
    }

    void send(const QString& name, const QVariant& object)
    {
        service.sendUserCommand(command(name, object));
    }

    // The categories this copy shows as edited by someone.
    QStringList lockedCategories() const
    {
        QStringList titles;
        for (const auto& category : document->categories()) {
            if (toBool(category->attributes().value(kZeltoTaskEditedAttribute)))
                titles.append(category->title());
        }
        return titles;
    }

    int markersSeen() const
    {
        // No random command runs once the markers are sent, so no marker is renamed or deleted and
        // the count can only grow to kClientCount.
        int count = 0;
        for (const auto& category : document->categories())
            count += category->title().startsWith(kMarkerPrefix) ? 1 : 0;
        return count;
    }

    ClientService service;
    // Declared before the applier, which refers to it, so that the applier is destroyed first.
    std::unique_ptr<ZeltoDocument> document;
    std::unique_ptr<ReceivedCommandApplier> applier;
    // Only userID is filled in. The applier is not told about an edit running here, so updates
    // from others are taken in full even for the task being edited.
    ReceivedCommandContext context;
    // The task this client is editing, 0 for none.
    quint64 editedTaskID = 0;
    // The category this client is editing, 0 for none.
    quint64 editedCategoryID = 0;
};

// Picks the commands of one client from its own copy, as its user would.
class RandomUser
{
public:
    // The generator is shared by all users and by the loop that picks who acts, so a seed governs
    // one common sequence of draws.
    RandomUser(Peer& peer, std::mt19937& random, int index)
        : m_peer(peer), m_random(random), m_index(index)
    {}

    void act(int step)
    {
        // Another client may have deleted the record since this user's last turn. The edit is then
        // forgotten without a word to the server, and the turn goes on with something else.
        ZeltoDocument& document = *m_peer.document;
        if (m_peer.editedTaskID != 0 && !document.taskForID(m_peer.editedTaskID))
            m_peer.editedTaskID = 0;
        if (m_peer.editedCategoryID != 0 && !document.categoryForID(m_peer.editedCategoryID))
            m_peer.editedCategoryID = 0;
        if (m_peer.editedCategoryID != 0 && chance(40)) {
            // A category edit runs beside everything else: it ends with the new title.
            endCategoryEdit(step);
            return;
        }
        // While a task is being edited, seven turns in ten change it again and the rest end the
        // edit. No other command is sent until then, apart from the end of a category edit.
        if (m_peer.editedTaskID != 0) {
            // An edit runs: change the task again or end the edit.
            if (chance(70))
                updateEditedTask(step);
            else
                endEdit();
            return;
        }
        // One roll from 0 to 99 picks the command, each bound closing a range: below 20 adds a
        // task, 20 to 54 starts an edit, 55 to 66 comments, and so on up to 94 to 99, which
        // deletes a category. With no task to act on, any roll adds one.
        const int roll = pick(100);
        ZeltoTask* task = randomTask();
        if (roll < 20 || !task) {
            QVariantMap form = ZeltoTask().toDictionnary();
            // The ID is set to 0 because the sender has none to give; the copy learns the new task
            // from the relayed command.
            form.insert(QStringLiteral("ID"), 0);
            form.insert(QStringLiteral("title"),
                        QStringLiteral("task %1-%2").arg(m_index).arg(step));
            if (ZeltoCategory* category = randomCategory(); category && chance(50))
                form.insert(QStringLiteral("categories"), QVariantList{category->ID()});
            m_peer.send(kZDZeltoProtocol_AddTasks, QVariantList{form});
        } else if (roll < 55) {
            // The sender does not receive its own StartTaskEditing: it sets the lock itself.
            m_peer.editedTaskID = task->ID();
            task->attributes().insert(kZeltoTaskEditedAttribute, true);
            m_peer.send(kZDZeltoProtocol_StartTaskEditing, task->ID());
        } else if (roll < 67) {
            m_peer.send(kZDZeltoProtocol_CommentTask,
                        QVariantMap{{QStringLiteral("taskID"), task->ID()},
                                    {QStringLiteral("text"),
                                     QStringLiteral("comment %1-%2").arg(m_index).arg(step)}});
        } else if (roll < 77) {
            m_peer.send(kZDZeltoProtocol_DeleteTask, task->ID());
        } else if (roll < 84) {
            m_peer.send(kZDZeltoProtocol_AddCategory,
                        QStringLiteral("category %1-%2").arg(m_index).arg(step));
        } else if (roll < 89) {
            // The sender does not receive its own start either.
            if (ZeltoCategory* category = randomCategory(); category && !m_peer.editedCategoryID) {
                m_peer.editedCategoryID = category->ID();
                m_peer.send(kZDZeltoProtocol_StartCategoryEditing, category->ID());
            }
        } else if (roll < 94) {
            // The form is a changed dictionary, not a changed category: the copy keeps its old
            // title until the update comes back from the server.
            if (ZeltoCategory* category = randomCategory()) {
                QVariantMap form = category->toDictionnary();
                form.insert(QStringLiteral("title"),
                            QStringLiteral("renamed %1-%2").arg(m_index).arg(step));
                m_peer.send(kZDZeltoProtocol_UpdateCategory, form);
            }
        } else if (ZeltoCategory* category = randomCategory()) {
            m_peer.send(kZDZeltoProtocol_DeleteCategory, category->ID());
        }
    }

    // Does nothing when no category is being edited, so the test can call it for every user at the
    // end.
    void endCategoryEdit(int step)
    {
        if (m_peer.editedCategoryID == 0)
            return;
        // The category may have been deleted by another client since the edit began. Then nothing
        // is sent and only the ID is cleared.
        if (const ZeltoCategory* category =
                m_peer.document->categoryForID(m_peer.editedCategoryID)) {
            QVariantMap form = category->toDictionnary();
            form.insert(QStringLiteral("title"),
                        QStringLiteral("sheet %1-%2").arg(m_index).arg(step));
            m_peer.send(kZDZeltoProtocol_UpdateCategory, form);
            m_peer.send(kZDZeltoProtocol_EndCategoryEditing, form);
        }
        m_peer.editedCategoryID = 0;
    }

    void endEdit()
    {
        if (m_peer.editedTaskID == 0)
            return;
        // If the task is gone, the end is still sent, with a form that holds nothing but the ID.
        const ZeltoTask* task = m_peer.document->taskForID(m_peer.editedTaskID);
        m_peer.send(kZDZeltoProtocol_EndTaskEditing,
                    task ? task->toDictionnary()
                         : QVariantMap{{QStringLiteral("ID"), m_peer.editedTaskID}});
        m_peer.editedTaskID = 0;
    }

private:
    // Draws from 0 to bound - 1, so bound must be at least 1. chance(40) is true for the draws 0
    // to 39 out of 0 to 99.
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }

    template <typename Record> Record* randomOf(const std::vector<std::unique_ptr<Record>>& records)
    {
        // pick() cannot draw from an empty range, so an empty list is answered before it is
        // called.
        if (records.empty())
            return nullptr;
        return records[pick(static_cast<int>(records.size()))].get();
    }
    ZeltoTask* randomTask() { return randomOf(m_peer.document->tasks()); }
    // Never the uncategorized one: it is not a category a user picks.
    ZeltoCategory* randomCategory()
    {
        // A draw that lands on the uncategorized one is not repeated but gives null, so callers
        // must test the result and may let the turn pass without a command.
        ZeltoCategory* category = randomOf(m_peer.document->categories());
        return category == m_peer.document->uncategorizedTasks() ? nullptr : category;
    }

    // A random subset of `pool`, with the current entries kept or dropped.
    QVariantList shuffled(const QList<quint64>& pool)
    {
        // Each identifier is kept with a chance of 40 in 100 and the order of the pool stays, so
        // the result may also be empty.
        QVariantList chosen;
        for (quint64 identifier : pool) {
            if (chance(40))
                chosen.append(identifier);
        }
        return chosen;
    }

    void updateEditedTask(int step)
    {
        // act() has just checked that the task still exists, so the pointer is used without a
        // test. The edit goes into a form and reaches the copy only when the server sends the
        // update back.
        const ZeltoTask* task = m_peer.document->taskForID(m_peer.editedTaskID);
        QVariantMap form = task->toDictionnary();
        switch (pick(7)) {
        case 0:
            form.insert(QStringLiteral("title"),
                        QStringLiteral("edited %1-%2").arg(m_index).arg(step));
            break;
        case 1:
            form.insert(QStringLiteral("done"), !task->done());
            break;
        // The largest offset is 999999 minutes, so the sum ends at 1759999940 and stays within an
        // int.
        case 2:
            // Whole seconds, as every date on the wire.
            form.insert(QStringLiteral("date"),
                        QDateTime::fromSecsSinceEpoch(1700000000 + pick(1000000) * 60, Qt::UTC));
            form.insert(QStringLiteral("noDueDate"), false);
            break;
        case 3:
            form.insert(QStringLiteral("description"),
                        QStringLiteral("about %1-%2").arg(m_index).arg(step));
            break;
        case 4: {
            // Unlike in randomCategory, nothing is filtered out of this pool.
            QList<quint64> categories;
            for (const auto& category : m_peer.document->categories())
                categories.append(category->ID());
            form.insert(QStringLiteral("categories"), shuffled(categories));
            break;
        }
        case 5: {
            QList<quint64> users;
            for (const auto& user : m_peer.document->users())
                users.append(user->ID());
            form.insert(QStringLiteral("users"), shuffled(users));
            break;
        }
        default: {
            // Toggles one of six tags, tag0 to tag5. With so few names the clients often meet on
            // the same tag, and tags lose their last task and come back.
            QStringList tags = task->tags();
            const QString tag = QStringLiteral("tag%1").arg(pick(6));
            if (tags.contains(tag))
                tags.removeAll(tag);
            else
                tags.append(tag);
            form.insert(QStringLiteral("tags"), tags);
            break;
        }
        }
        m_peer.send(kZDZeltoProtocol_UpdateTask, form);
    }

    Peer& m_peer;
    std::mt19937& m_random;
    int m_index;
};

} // namespace

class ConvergenceTest : public ServerFixture, public ::testing::WithParamInterface<unsigned>
{
protected:
    void SetUp() override
    {
        // The fixture's own preparation comes first; accounts and document are then laid down
        // before the server starts.
        ServerFixture::SetUp();
        // Administrators: every command is allowed, so only convergence is under test.
        for (int n = 0; n < kClientCount; ++n)
            addAccount(QStringLiteral("Member %1").arg(n), email(n), password(n), true);
        addAccount(QStringLiteral("Late"), email(kClientCount), password(kClientCount), true);
        seedDocument(6);
        startServer();
    }

    static QString email(int n) { return QStringLiteral("member%1@example.com").arg(n); }
    static QString password(int n) { return QStringLiteral("pw-%1").arg(n); }

    std::unique_ptr<Peer> loggedInPeer(int n)
    {
        auto peer =
            std::make_unique<Peer>(server().port(), m_clientUploader, email(n), password(n));
        // An ASSERT cannot be used in a function that returns a value, so callers check the
        // document themselves before they go on.
        EXPECT_TRUE(waitUntil([&] { return peer->document != nullptr; }));
        return peer;
    }

    // All peers refer to this one uploader. It belongs to the fixture and so outlives the peers,
    // which are local to the test.
    DocumentUploader m_clientUploader{HostedStorageAccount{}};
};

TEST_P(ConvergenceTest, EveryCopyEqualsTheServerAfterRandomCommandsFromThreeClients)
{
    const unsigned seed = GetParam();
    SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
    // The seed fixes the draws but not the whole run: what a copy holds when its user acts also
    // depends on which messages have arrived by then.
    std::mt19937 random(seed);

    std::vector<std::unique_ptr<Peer>> peers;
    // The users keep references to the peers. These stay valid while the vector grows because it
    // holds pointers, but no user may act after peers.clear().
    std::vector<RandomUser> users;
    for (int n = 0; n < kClientCount; ++n) {
        peers.push_back(loggedInPeer(n));
        ASSERT_NE(peers.back()->document, nullptr);
    }
    for (int n = 0; n < kClientCount; ++n)
        users.emplace_back(*peers[n], random, n);

    for (int step = 0; step < kCommandCount; ++step) {
        users[std::uniform_int_distribution<int>(0, kClientCount - 1)(random)].act(step);
        // Lets the server and the echoes run between commands, without waiting for them.
        QCoreApplication::processEvents();
    }
    // Open edits would leave locks behind that the checks below report. The step kCommandCount
    // gives these last titles a number the loop never used.
    for (RandomUser& user : users) {
        user.endEdit();
        user.endCategoryEdit(kCommandCount);
    }
    // The server relays in order, so a client that saw every marker has seen everything before.
    for (int n = 0; n < kClientCount; ++n)
        peers[n]->send(kZDZeltoProtocol_AddCategory, kMarkerPrefix + QString::number(n));
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& peer : peers) {
                if (peer->markersSeen() < kClientCount)
                    return false;
            }
            return true;
        },
        kDrainMs));

    // The server's state is taken once, before the restart, and stays the yardstick for the
    // clients, the file and the reloaded document.
    const QVariantMap expected = normalised(server().document().toDictionnary());
    for (int n = 0; n < kClientCount; ++n) {
        SCOPED_TRACE(QStringLiteral("client %1").arg(n).toStdString());
        const QVariantMap copy = normalised(peers[n]->document->toDictionnary());
        EXPECT_EQ(firstDifference(copy, expected).toStdString(), "");
        // Category locks are in no dictionary form: every one that began has ended here too.
        EXPECT_EQ(peers[n]->lockedCategories().join(QStringLiteral(", ")).toStdString(), "");
    }

    // The clients go before the server restarts, so none of them reconnects and takes part in what
    // follows.
    peers.clear();
    restartServer();
    const std::optional<QVariantMap> onDisk = documentOnDisk();
    ASSERT_TRUE(onDisk);
    // The file is compared with its locks included, since they are dropped on loading and not on
    // saving. The reloaded document therefore needs withoutEndedLocks on both sides.
    EXPECT_EQ(firstDifference(normalised(*onDisk), expected).toStdString(), "");
    const QVariantMap reloaded = normalised(server().document().toDictionnary());
    EXPECT_EQ(
        firstDifference(withoutEndedLocks(reloaded), withoutEndedLocks(expected)).toStdString(),
        "");

    // This client saw none of the commands, so its copy comes from the document sent at login
    // alone.
    const std::unique_ptr<Peer> late = loggedInPeer(kClientCount);
    ASSERT_NE(late->document, nullptr);
    EXPECT_EQ(firstDifference(normalised(late->document->toDictionnary()), reloaded).toStdString(),
              "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, ConvergenceTest, ::testing::Values(11u, 2024u, 90210u));
