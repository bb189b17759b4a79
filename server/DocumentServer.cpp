/*
 * Runs the server: it accepts connections, owns the clients and the shared document, and routes
 * changes to disk and to the other clients. An accepted connection becomes a Client, whose
 * requests come back here as calls; commands and settings pushes go to the outbox, which calls
 * writeDocument and the account store before it sends. The coder, the document fragment and the
 * login answers are caches of m_document, so whoever changes the document must report it as well
 * as ask for a save. Construction and destruction follow a fixed order, because the parts hold
 * references to one another.
 */
#include "DocumentServer.h"

#include "AccountChanges.h"
#include "AccountPasswordHashing.h"
#include "AuthenticationChallenge.h"
#include "BonjourServiceAdvertisement.h"
#include "Client.h"
#include "CommandOutbox.h"
#include "DocumentUploader.h"
#include "LoginAnswerCache.h"
#include "LoginVerifier.h"
#include "MessageConnection.h"
#include "MessageListener.h"
#include "NotificationMailer.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "RemoteFileManager.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "SmtpMailSender.h"
#include "StoredFileCleaner.h"
#include "StoredValueBounds.h"
#include "User.h"
#include "UserCommandExecutor.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

#include <QDateTime>
#include <QDir>
#include <QSettings>
#include <QSysInfo>

#include <algorithm>
#include <mutex>

namespace {

const QString kServiceType = QStringLiteral("_zeltoserver5._tcp");

std::mutex clientCounterMutex;
// Shared by all servers of the process, hence the lock in generateNewClientID.
qint32 clientCounter = 0;

} // namespace

DocumentServerSetup DocumentServerSetup::standard()
{
    DocumentServerSetup setup;
    setup.settings = &ServerSettings::sharedInstance();
    setup.accounts = &UserManager::sharedInstance();
    setup.uploader = &DocumentUploader::sharedInstance();
    setup.documentFilePath = DocumentServer::documentFilePath();
    setup.makeAdvertisement = [] {
        return std::make_unique<BonjourServiceAdvertisement>();
    };
    setup.remoteFileOptions = RemoteFileOptions::fromSettings();
    setup.transportLimits = TransportLimits::fromSettings(QSettings());
    setup.budget = ConnectionBudget::fromSettings(QSettings());
    return setup;
}

QString DocumentServer::documentFilePath()
{
    return QDir(UserManager::applicationDataPath()).filePath(QStringLiteral("document.xml"));
}

DocumentServer::DocumentServer(DocumentServerSetup setup)
    : m_setup(std::move(setup)), m_documentFile(m_setup.documentFilePath),
      m_coder(m_setup.verifyDocumentCoding)
{
    const int port = m_setup.settings->serverPort();
    m_listener = std::make_unique<MessageListener>(m_setup.transportLimits);
    connect(m_listener.get(), &MessageListener::accepted, this,
            &DocumentServer::listenerDidAcceptConnection);
    if (m_setup.makeAdvertisement)
        m_listener->setServiceType(
            kServiceType, QStringLiteral("ZeltoServer on %1").arg(QSysInfo::machineHostName()),
            m_setup.makeAdvertisement());
    // Below the descriptor limit, with room for the server's own files and threads: a peer
    // that holds idle connections can fill the cap, not the process.
    m_connectionCap = ConnectionBudget::connectionCap(m_setup.budget.maxConnections,
                                                      ConnectionBudget::descriptorLimit());
    // With the default setting of 512 and a descriptor limit of 256, the reserve of 128 brings the
    // cap down to 128.
    m_listener->setMaxConnections(m_connectionCap);
    // A port that is taken is not reported here: the log still says the server listens.
    m_listener->open(quint16(port & 0xffff), m_setup.listenAddress);
    ServerLog::printLog(QStringLiteral("Server is listening on port %1...\n").arg(port));

    m_remoteFileManager = std::make_unique<RemoteFileManager>(m_setup.remoteFileOptions);
    m_remoteFileManager->setDelegate(this);
    // Stores the settings back unchanged; the point here is to give the uploader its values and to
    // fill m_storageCredential before a challenge asks for it.
    applyStorageSettings(m_setup.settings->ftpInfo());
    m_loginVerifier = std::make_unique<LoginVerifier>(
        *m_setup.accounts, LoginVerifier::Limits{m_setup.maxConcurrentLoginChecks,
                                                 m_setup.budget.maxPendingLoginChecks,
                                                 m_setup.budget.maxPendingLoginChecksPerAddress});
    m_passwordHashing = std::make_unique<AccountPasswordHashing>(*m_setup.accounts);
    // Answers go uncompressed unless only a compressed one fits in a frame (Client::respond).
    m_loginAnswers =
        std::make_unique<LoginAnswerCache>([this] { return m_coder.codeLater(*m_document, 1); },
                                           m_setup.transportLimits.maxFrameBytes / 2);
    // The box knows nothing of files: it calls these two savers, and a returned text counts as a
    // failed save and is kept as its reason.
    m_outbox = std::make_unique<CommandOutbox>([this] { return writeDocument(); },
                                               [this] { return m_setup.accounts->trySave(); });
    // The store's changes are saved with the commands of the same turn, once.
    m_setup.accounts->setChangeHandler([this] { m_outbox->accountsChanged(); });
    // Freeing the replaced file waits until the change it made room for has gone out, and
    // happens off the main thread, which would otherwise wait as long as the write took; a
    // failed save that holds everything back frees it at once (a full disk wants the room).
    connect(m_outbox.get(), &CommandOutbox::flushEnded, this, [this] {
        if (m_outbox->isHolding())
            m_documentFile.releaseReplaced();
        else
            m_documentFile.releaseReplacedInBackground();
    });
    if (m_setup.accounts->refusesFirstSetup())
        ServerLog::printLog(
            QStringLiteral("The account file %1 could not be read, so the server accepts no "
                           "first setup. Restore the file or import a data file.\n")
                .arg(m_setup.accounts->filePath()));
    m_storedFileCleaner =
        std::make_unique<StoredFileCleaner>(*m_remoteFileManager, *m_setup.uploader);
    MailNotifier* mail = m_setup.mail;
    // A notifier given in the setup replaces the server's own mailer, and m_mailer then stays
    // null, which finishMail allows for.
    if (!mail) {
        m_mailer = std::make_unique<NotificationMailer>(
            *m_setup.settings, *m_setup.accounts,
            [this]() -> const ZeltoDocument& { return *m_document; },
            std::make_unique<SmtpMailSender>(m_setup.mailFailureLog));
        mail = m_mailer.get();
    }
    m_commands = std::make_unique<UserCommandExecutor>(*this, *m_storedFileCleaner, mail);

    // Comes last because a new document is saved through the outbox at once. The callbacks made
    // above read m_document only when they run, so they could be set up while it was still null.
    loadOrCreateDocument();
}

DocumentServer::~DocumentServer()
{
    // Every change that was applied reaches the disk, even one whose command had no time to
    // go; during an outage this is one more try.
    if (!m_outbox->flushNow())
        ServerLog::printLog(QStringLiteral("Stopping with changes that could not be saved: %1\n")
                                .arg(m_outbox->lastFailure()));
    // Whatever a failed last save still holds is given up here, before the clients it was meant
    // for are deleted.
    m_outbox->discard();
    // The account store belongs to the setup and can outlive this object; its handler captures
    // this and would otherwise reach a destroyed outbox.
    m_setup.accounts->setChangeHandler({});
    m_listener->close();
    m_listener.reset();
    ServerLog::printLog(QStringLiteral("Server is stopped\n"));
    // The list is emptied before the first deletion, so anything that walks m_clients meanwhile
    // finds no half-deleted client. Unlike in dropClient the deletion is immediate, as the parts
    // the clients use go next.
    for (Client* client : std::exchange(m_clients, {}))
        delete client;
    m_loginAnswers.reset();
    // Waits for the deletions under way, whose challenges come to this object.
    m_commands.reset();
    // Mails under way are given up, not waited for.
    m_mailer.reset();
    // The cleaner holds a reference to the remote file manager and must go before it, just as the
    // command executor above had to go before the cleaner and the mailer.
    m_storedFileCleaner.reset();
    m_remoteFileManager.reset();
    m_loginVerifier.reset();
    m_passwordHashing.reset();
}

void DocumentServer::loadOrCreateDocument()
{
    // An existing file is taken as it is, without a save. Only a missing one leads to a new
    // document, which must then be given its members from the account store.
    if (m_documentFile.exists()) {
        m_document = m_documentFile.load();
        // A server restarted at once (after a crash, say) must not make identifiers again
        // that its predecessor gave out in the same second.
        m_document->reserveObjectIDsInUse();
        return;
    }
    m_document = std::make_unique<ZeltoDocument>();
    // Accounts can exist without a document file, so each becomes a member of the new document;
    // the member is made from the account's form without the password.
    for (const std::shared_ptr<User>& account : m_setup.accounts->allUsers())
        m_document->addUser(AccountChanges::newMember(account->toDictionnaryWithPassword(false)));
    saveSoon();
    flushCommands();
}

int DocumentServer::liveConnections() const
{
    return m_listener ? m_listener->liveConnections() : 0;
}

// Adds up the coded sizes of the document, the accounts and both settings. A part that cannot be
// coded adds nothing. The result becomes the new base for admitsGrowth, and the growth counted so
// far is set back to zero because the measure already contains it.
qint64 DocumentServer::measureStoredBytes()
{
    qint64 bytes = 0;
    if (const std::optional<PropertyListFragment>& document = documentFragment())
        bytes += document->xml.size();
    if (const std::optional<QByteArray> accounts = PropertyListCoder::serializeValueToXMLData(
            m_setup.accounts->allUsersAsDictionnary(true)))
        bytes += accounts->size();
    for (const QVariantMap& settings :
         {m_setup.settings->ftpInfo(), m_setup.settings->smtpInfo()}) {
        if (const std::optional<QByteArray> coded = PropertyListCoder::serializeToXMLData(settings))
            bytes += coded->size();
    }
    m_measuredStoredBytes = bytes;
    m_growthSinceMeasure = 0;
    return bytes;
}

// Works from an estimate, so that the costly measuring is rare. Say the limit is 1000, the last
// measure 600 and the growth since then 300: a request for 150 would reach 1050, so everything is
// measured again. If deletions have brought the real size to 700, the request is granted and the
// growth restarts at 150.
bool DocumentServer::admitsGrowth(qint64 growth)
{
    const qint64 limit = m_setup.maxStoredBytes;
    // A negative measure means there is none to rely on, as after resetServer, and forces a new
    // one.
    if (m_measuredStoredBytes < 0 ||
        !StoredValueBounds::admits(m_measuredStoredBytes + m_growthSinceMeasure, growth, limit)) {
        // The estimate only grows: measured afresh, deletions and replaced values count.
        if (!StoredValueBounds::admits(measureStoredBytes(), growth, limit))
            return false;
    }
    // Counted only when granted; a refused request leaves the estimate as it was.
    m_growthSinceMeasure += growth;
    return true;
}

bool DocumentServer::isListening() const
{
    return m_listener && m_listener->isOpen();
}

quint16 DocumentServer::port() const
{
    return m_listener ? m_listener->port() : 0;
}

std::optional<QString> DocumentServer::writeDocument()
{
    // The pieces are valid only until the coder is used again, so they go to the file straight
    // away.
    const std::optional<QList<QByteArray>> pieces = m_coder.codeFile(*m_document);
    if (!pieces)
        return QStringLiteral("The document holds a value a property list cannot carry.");
    return m_documentFile.save(*pieces);
}

// Writes at once and past the outbox: queued commands stay queued, and a save the outbox already
// wants is still carried out by its next flush.
bool DocumentServer::save()
{
    const std::optional<QString> error = writeDocument();
    // No one waits on this save.
    m_documentFile.releaseReplaced();
    if (error) {
        ServerLog::printLog(QStringLiteral("The document was not saved. %1\n").arg(*error));
        return false;
    }
    return true;
}

void DocumentServer::saveSoon()
{
    m_outbox->documentChanged();
}

const std::optional<PropertyListFragment>& DocumentServer::documentFragment()
{
    // A document that cannot be coded leaves the cache empty, so the next call tries again.
    if (!m_documentFragment)
        m_documentFragment = m_coder.code(*m_document, 0);
    return m_documentFragment;
}

// Drops the two cached forms of the whole document. It does not ask for a save, which is the part
// of saveSoon or of a posted command, and it names no task, so an edited task must be reported
// through taskChanged too.
void DocumentServer::documentChanged()
{
    m_documentFragment.reset();
    m_loginAnswers->documentChanged();
}

void DocumentServer::resetServer()
{
    // What was posted before the reset refers to the old document and its clients, so it is sent
    // while those clients are still attached.
    flushCommands();
    ServerLog::printLog(QStringLiteral("Reseting server..."));
    for (Client* client : std::exchange(m_clients, {})) {
        client->detach();
        // The reset may have been requested by one of these clients, whose event is still running,
        // so the deletion waits for the event loop.
        client->deleteLater();
    }
    m_setup.accounts->clearAllUsers();
    m_document = std::make_unique<ZeltoDocument>();
    allTasksChanged();
    // Without this, the fragment and the login answers of the old document would be handed out for
    // the empty one.
    documentChanged();
    saveSoon();
    flushCommands();
    // The old measure includes the removed data; the next admitsGrowth starts from a new one.
    m_measuredStoredBytes = -1;
    ServerLog::printLog(QStringLiteral("done!\n"));
}

quint64 DocumentServer::generateNewClientID()
{
    qint32 counter;
    {
        std::lock_guard lock(clientCounterMutex);
        counter = clientCounter++;
    }
    const quint64 seconds = quint64(QDateTime::currentSecsSinceEpoch()) & 0xffffffffu;
    // The counter fills the upper 32 bits and the seconds the lower ones: counter 3 at second
    // 1700000000 gives 3 * 4294967296 + 1700000000 = 14584901888. Two clients accepted in the same
    // second thus differ in the upper half.
    return (quint64(quint32(counter)) << 32) | seconds;
}

void DocumentServer::listenerDidAcceptConnection(MessageConnection* connection)
{
    ServerLog::printDebugLog(QStringLiteral("New client connection from %1\n")
                                 .arg(connection->peerAddress().toString()));
    // The list owns the client from here on; it is deleted through dropClient, resetServer or the
    // destructor.
    m_clients.push_back(new Client(connection, this));
}

// The client must have its user set by now. It is passed as the exception, so only the others are
// told.
void DocumentServer::clientLoggedIn(Client* client)
{
    sendCommandToClients(
        makeUserCommand(kZDZeltoProtocol_UserLoggedIn,
                        QVariantMap{{QStringLiteral("userName"), client->user()->name()}}),
        client);
}

// Frees the tasks the client was editing, tells the others, and drops the client last, since its
// name and identifier go into the commands.
void DocumentServer::clientCloseConnection(Client* client)
{
    const QString name = client->user() ? client->user()->name() : QString();
    // Walks a copy, so the loop does not depend on the client's own list staying unchanged.
    for (const quint64 taskID : QList<quint64>(client->lockedTasks())) {
        ZeltoTask* task = m_document->taskForID(taskID);
        // The task may have been deleted while it was locked; then there is nothing to unlock.
        if (!task)
            continue;
        // The flag is cleared before the command is made, because the command carries the task's
        // whole dictionary and must show it unlocked.
        task->attributes().insert(kZeltoTaskEditedAttribute, false);
        taskChanged(taskID);
        documentChanged();
        sendCommandToClients(
            makeUserCommand(kZDZeltoProtocol_EndTaskEditing,
                            QVariantMap{{QStringLiteral("task"), task->toDictionnary()},
                                        {QStringLiteral("userName"), name},
                                        {QStringLiteral("userID"), client->userID()}}),
            client);
    }
    // Only a login the others heard of: one whose answer had not gone out yet was never shown.
    if (client->wasAnnounced())
        sendCommandToClients(makeUserCommand(kZDZeltoProtocol_UserLoggedOut,
                                             QVariantMap{{QStringLiteral("userName"), name}}),
                             client);
    dropClient(client);
}

void DocumentServer::dropClient(Client* client)
{
    const auto found = std::find(m_clients.begin(), m_clients.end(), client);
    // A second call for the same client ends here, so it is not scheduled for deletion twice.
    if (found == m_clients.end())
        return;
    m_clients.erase(found);
    // Called from the client's own event: it goes once that event has returned.
    client->detach();
    client->deleteLater();
}

void DocumentServer::clientRequestServerReset(Client* client)
{
    ServerLog::printLog(QStringLiteral("Client %1 request server reset\n")
                            .arg(ServerLog::plain(client->user()->email())));
    // The client is detached and scheduled for deletion in this call, but the object itself lasts
    // until its event has returned.
    resetServer();
}

void DocumentServer::applyStorageSettings(const QVariantMap& settings)
{
    // The uploader takes the settings first, because the credential read from it below is derived
    // from them. The copy is kept under the mutex for
    // fileManagerDidReceiveAuthenticationChallenge, which then need not touch the uploader.
    m_setup.uploader->setInfo(settings);
    m_setup.settings->setFtpInfo(settings);
    QMutexLocker lock(&m_storageCredentialMutex);
    m_storageCredential = m_setup.uploader->credential();
}

void DocumentServer::clientUpdateFtpSettings(Client* client, const QVariantMap& settings)
{
    Q_UNUSED(client)
    applyStorageSettings(settings);
    // Goes to each logged-in client, the sender included, while the SMTP settings below go to
    // administrators only.
    sendSettingsPush(kZDProtocolUpdateFtpSettings, settings, [](const Client&) { return true; });
}

void DocumentServer::clientUpdateSMTPSettings(Client* client, const QVariantMap& settings)
{
    Q_UNUSED(client)
    m_setup.settings->setSmtpInfo(settings);
    sendSettingsPush(kZDProtocolUpdateSMTPSettings, settings,
                     [](const Client& receiver) { return receiver.isAdministrator(); });
}

void DocumentServer::sendSettingsPush(const QString& action, const QVariantMap& settings,
                                      const std::function<bool(const Client&)>& receives)
{
    const std::optional<QByteArray> body = PropertyListCoder::serializeToXMLData(settings);
    if (!body)
        return;
    // One coded request is shared by all receivers, so the cost of coding does not grow with their
    // number.
    const auto request =
        std::make_shared<PreparedRequest>(makeRequestProperties(action), *body, true, false);
    std::vector<Client*> receivers;
    for (Client* client : m_clients) {
        if (client->isLoggedIn() && receives(*client))
            receivers.push_back(client);
    }
    m_outbox->postPrepared(request, receivers);
}

// A null `except` leaves nobody out. The command is posted even when no receiver is found, since
// `changesDocument` must still bring about the save.
void DocumentServer::postCommand(const QVariantMap& command, const Client* except,
                                 bool changesDocument)
{
    std::vector<Client*> receivers;
    receivers.reserve(m_clients.size());
    for (Client* client : m_clients) {
        if (client != except && client->isLoggedIn())
            receivers.push_back(client);
    }
    m_outbox->post(command, receivers, changesDocument);
}

bool DocumentServer::flushCommands()
{
    return m_outbox->flush();
}

// True at once when the server has no mailer of its own; a notifier given in the setup is not
// waited for.
bool DocumentServer::finishMail(int timeoutMs)
{
    return !m_mailer || m_mailer->waitForSent(timeoutMs);
}

void DocumentServer::closeConnectionsOfAccount(const QString& email)
{
    // Goes on after a match, as one account can have several connections open.
    for (Client* client : m_clients) {
        // A login whose answer is still being made counts too.
        if (client->user() && client->user()->email() == email) {
            ServerLog::printLog(QStringLiteral("User %1 has been removed; closing its connection\n")
                                    .arg(ServerLog::plain(email)));
            client->closeConnection();
        }
    }
}

void DocumentServer::fileManagerDidReceiveAuthenticationChallenge(
    RemoteFileManager* manager, std::shared_ptr<AuthenticationChallenge> challenge)
{
    Q_UNUSED(manager)
    if (challenge->type() == AuthenticationChallenge::Type::HostKey) {
        // An unknown host key ends the attempt, so the storage credential is not sent to a host
        // whose key is not known.
        ServerLog::printDebugLog(QStringLiteral("Refused the unknown host key of %1\n")
                                     .arg(ServerLog::plain(challenge->protectionSpace().host)));
        challenge->cancel();
        return;
    }
    // The stored credential is offered once. After a failure the same one would only fail again,
    // so the transfer goes on without it.
    if (challenge->previousFailureCount() > 0) {
        challenge->continueWithoutCredential();
        return;
    }
    Credential credential;
    {
        // The lock covers just the copy and is released before the challenge is answered, so a
        // change of the settings never waits for that answer.
        QMutexLocker lock(&m_storageCredentialMutex);
        credential = m_storageCredential;
    }
    challenge->useCredential(credential);
}
