/*
 * Runs a document server inside the test process, on a loopback port and with its files in a
 * temporary folder. SetUp makes the folder, the settings and the uploader; the account manager is
 * made on first use and the server on request. The server works with pointers to these objects, so
 * it is stopped before they go. Accounts must be added before a document is seeded, since the seed
 * makes its members from them, and a server must be started before a client connects, since the
 * client asks it for the port. The recording log gathers lines under a mutex for tests to search.
 */
#include "ServerFixture.h"

#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ServerLog.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QFile>

void RecordingLog::printLog(const QString& message)
{
    QMutexLocker lock(&m_mutex);
    m_lines.append(message);
}

void RecordingLog::printDebugLog(const QString& message)
{
    QMutexLocker lock(&m_mutex);
    m_debugLines.append(message);
}

// The copy is made while the lock is held, so the caller can walk it while other threads go on
// logging.
QStringList RecordingLog::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

QStringList RecordingLog::debugLines() const
{
    QMutexLocker lock(&m_mutex);
    return m_debugLines;
}

void RecordingLog::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
    m_debugLines.clear();
}

// Counts matching lines, not matches: a line that holds the text twice adds one. It reads the
// lists directly because lines() would lock the same non-recursive mutex again and hang.
int RecordingLog::count(const QString& text) const
{
    QMutexLocker lock(&m_mutex);
    int count = 0;
    for (const QString& line : m_lines + m_debugLines)
        count += line.contains(text) ? 1 : 0;
    return count;
}

void ServerFixture::SetUp()
{
    const QString parent = dataParent();
    // QTemporaryDir replaces the X's with a unique ending, so tests that share a parent folder do
    // not meet.
    m_dir = parent.isEmpty()
                ? std::make_unique<QTemporaryDir>()
                : std::make_unique<QTemporaryDir>(parent + QStringLiteral("/data-XXXXXX"));
    ASSERT_TRUE(m_dir->isValid());
    ServerLog::setReceiver(&m_log);
    m_settings = std::make_unique<ServerSettings>(path(QStringLiteral("settings.ini")));
    // Port 0 lets the system choose a free port; connectClient asks the running server which one
    // it got.
    m_settings->setServerPort(0);
    m_uploader = std::make_unique<DocumentUploader>(HostedStorageAccount{});
}

void ServerFixture::TearDown()
{
    // The server goes first, so that its last lines still reach m_log. The receiver is then
    // detached before m_log is destroyed with the fixture.
    stopServer();
    ServerLog::setReceiver(nullptr);
}

UserManager& ServerFixture::accounts()
{
    // Made with the limits set by then, so a test calls setPasswordLimits before anything that
    // comes through here, addTeam and startServer included.
    if (!m_accounts)
        m_accounts = std::make_unique<UserManager>(
            usersPath(), path(QStringLiteral("none.storedata")), m_limits);
    return *m_accounts;
}

QVariantMap accountInfo(const QString& name, const QString& email, const QString& password,
                        bool admin)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    user.setPassword(password);
    // The flag is added only for an administrator; for a member nothing is inserted here, not even
    // false.
    if (admin)
        user.attributes().insert(kUserAttributesIsAdmin, true);
    return user.toDictionnaryWithPassword(true);
}

void ServerFixture::addAccount(const QString& name, const QString& email, const QString& password,
                               bool admin)
{
    accounts().addUser(accountInfo(name, email, password, admin));
}

void ServerFixture::addTeam()
{
    addAccount(QStringLiteral("Ann"), kAnnEmail, QStringLiteral("ann-pw"), true);
    addAccount(QStringLiteral("Bob"), kBobEmail, QStringLiteral("bob-pw"));
}

QList<quint64> ServerFixture::seedDocument(int taskCount, bool locked, const QString& assignee)
{
    const QList<std::shared_ptr<User>> team = accounts().allUsers();
    const QString email = !assignee.isEmpty() ? assignee
                          : team.isEmpty()    ? QString()
                                              : team.constLast()->email();
    // One entry per task: a count of 3 for Bob gives a list of three times his address, hence
    // three tasks assigned to him.
    return seedDocument(QStringList(taskCount, email), locked);
}

QList<quint64> ServerFixture::seedDocument(const QStringList& assignees, bool locked)
{
    ZeltoDocument document;
    for (const std::shared_ptr<User>& account : accounts().allUsers()) {
        // Members get fresh identifiers, so the e-mail is what ties a member to its account.
        auto added = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
        added->setName(account->name());
        added->setEmail(account->email());
        document.addUser(std::move(added));
    }
    ZeltoCategory* category =
        document.addCategory(std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID()));
    category->setTitle(QStringLiteral("Work"));
    QList<quint64> identifiers;
    for (qsizetype n = 0; n < assignees.size(); ++n) {
        auto task = std::make_unique<ZeltoTask>(ZeltoDocument::generateNewObjectID());
        task->setTitle(QStringLiteral("Task %1").arg(n));
        if (locked)
            task->attributes().insert(kZeltoTaskEditedAttribute, true);
        // The document takes ownership and `task` is empty afterwards, so the attributes are set
        // before the move and the later steps use the returned pointer.
        ZeltoTask* added = document.addTask(std::move(task));
        document.addTaskToCategory(added, category);
        document.assignTaskToUser(added, document.userForEmail(assignees[n]));
        identifiers.append(added->ID());
    }
    QFile file(documentPath());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PropertyListCoder::serializeToXMLData(document.toDictionnary()).value());
    return identifiers;
}

DocumentServer& ServerFixture::startServer()
{
    DocumentServerSetup setup;
    setup.settings = m_settings.get();
    setup.accounts = &accounts();
    setup.uploader = m_uploader.get();
    setup.documentFilePath = documentPath();
    setup.listenAddress = QHostAddress::LocalHost;
    setup.verifyDocumentCoding = true;
    setup.mail = m_mail;
    setup.mailFailureLog = m_mailFailureLog;
    // Runs last, so a test can override any value set above.
    if (m_adjustSetup)
        m_adjustSetup(setup);
    // The new server is built before the assignment destroys an old one. Use restartServer when
    // one is running, or both would exist at once over the same files.
    m_server = std::make_unique<DocumentServer>(setup);
    return *m_server;
}

void ServerFixture::stopServer()
{
    // A task that changed without telling the coder would reach the disk or a login stale.
    if (m_server) {
        // The count is read before the reset because the coder belongs to the server. The null
        // check lets TearDown call this after a test already has.
        EXPECT_EQ(m_server->coder().staleCodings(), 0);
    }
    m_server.reset();
}

DocumentServer& ServerFixture::restartServer()
{
    stopServer();
    return startServer();
}

std::unique_ptr<TestClient> ServerFixture::connectClient()
{
    // Needs a started server, as m_server is not checked. A failed open is recorded, but the
    // client is returned all the same.
    auto client = std::make_unique<TestClient>(m_server->port());
    EXPECT_TRUE(client->open());
    return client;
}

std::unique_ptr<TestClient> ServerFixture::logIn(const QString& email, const QString& password)
{
    std::unique_ptr<TestClient> client = connectClient();
    const std::optional<QVariantMap> reply = client->logIn(email, password);
    EXPECT_TRUE(reply && reply->value(QStringLiteral("error")) == kZDProtocolNoError)
        << email.toStdString();
    return client;
}

std::optional<QVariantMap> ServerFixture::documentOnDisk() const
{
    QFile file(documentPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return PropertyListCoder::dictionnaryFromXMLData(file.readAll());
}

std::optional<QVariant> ServerFixture::usersOnDisk() const
{
    QFile file(usersPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read as a plain value, not as a dictionary, so the caller has to check what kind the top
    // level is.
    return PropertyListCoder::valueFromXMLData(file.readAll(), PropertyListCoder::Limits());
}
