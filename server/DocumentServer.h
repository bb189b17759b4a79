#pragma once

#include "ConnectionBudget.h"
#include "Credential.h"
#include "DocumentCoder.h"
#include "DocumentFile.h"
#include "PropertyListFragment.h"
#include "RemoteFileDelegate.h"
#include "RemoteFileOptions.h"
#include "TransportLimits.h"

#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class AccountPasswordHashing;
class Client;
class LoginAnswerCache;
class CommandOutbox;
class DocumentUploader;
class LoginVerifier;
class MailNotifier;
class MessageConnection;
class MessageListener;
class NotificationMailer;
class RemoteFileManager;
class ServerSettings;
class ServiceAdvertisement;
class StoredFileCleaner;
class UserCommandExecutor;
class UserManager;
class ZeltoDocument;
class ZeltoUser;

// What a document server works with. The program takes standard(); tests give each piece.
struct DocumentServerSetup
{
    ServerSettings* settings = nullptr;
    UserManager* accounts = nullptr;
    DocumentUploader* uploader = nullptr;
    QString documentFilePath;
    QHostAddress listenAddress = QHostAddress::Any;
    // None: the listener is not advertised.
    std::function<std::unique_ptr<ServiceAdvertisement>()> makeAdvertisement;
    RemoteFileOptions remoteFileOptions;
    TransportLimits transportLimits;
    int maxConcurrentLoginChecks = 0; // 0: LoginVerifier's default
    ConnectionBudget budget;
    // What the stored data may grow to (StoredValueBounds); tests take less.
    qint64 maxStoredBytes = 128ll * 1024 * 1024;
    // None: the server's own NotificationMailer, which mails through the relay of "smtpInfo".
    MailNotifier* mail = nullptr;
    // Where the server's own mailer reports a failed mail (from worker threads); none: the
    // system log.
    std::function<void(const QString& line)> mailFailureLog;
    // Checks every coding of the document against a fresh one (tests).
    bool verifyDocumentCoding = false;

    // The shared settings, account store and storage settings, "document.xml" in the
    // application data folder, every address, Bonjour.
    static DocumentServerSetup standard();
};

// The running server: it exists exactly while the server is started. It listens for
// connections, keeps one Client per connection, owns the shared document and its file, and
// carries what the requests and commands share: saving, the reset, the disconnect sequence,
// the login notices, the settings pushes and the client identifiers.
//
// Main thread, like the clients and the account store; the transport delivers every event
// there.
class DocumentServer : public QObject, public RemoteFileDelegate
{
    Q_OBJECT
public:
    // Starts the server.
    explicit DocumentServer(DocumentServerSetup setup = DocumentServerSetup::standard());
    // Stops it: the listener closes and every connection is dropped without the disconnect
    // sequence; nothing is saved.
    ~DocumentServer() override;

    static QString documentFilePath();

    ZeltoDocument& document() { return *m_document; }
    UserManager& accounts() { return *m_setup.accounts; }
    ServerSettings& settings() { return *m_setup.settings; }
    DocumentUploader& uploader() { return *m_setup.uploader; }
    LoginVerifier& loginVerifier() { return *m_loginVerifier; }
    LoginAnswerCache& loginAnswers() { return *m_loginAnswers; }
    AccountPasswordHashing& passwordHashing() { return *m_passwordHashing; }
    const ConnectionBudget& budget() const { return m_setup.budget; }
    // The connections accepted and not yet gone, and the most there may be.
    int liveConnections() const;
    int connectionCap() const { return m_connectionCap; }

    // Whether a body that can add `growth` bytes may be taken (StoredValueBounds); an admitted
    // body counts towards the stored data until it is measured again.
    bool admitsGrowth(qint64 growth);
    // The stored data as the readers will see it: document, accounts, settings.
    qint64 measureStoredBytes();
    // A first setup is being hashed: a second one is refused meanwhile.
    bool isSetupInProgress() const { return m_setupInProgress; }
    void setSetupInProgress(bool inProgress) { m_setupInProgress = inProgress; }
    UserCommandExecutor& commands() { return *m_commands; }
    RemoteFileManager& remoteFileManager() { return *m_remoteFileManager; }
    const std::vector<Client*>& clients() const { return m_clients; }
    const TransportLimits& transportLimits() const { return m_setup.transportLimits; }

    bool isListening() const;
    // The port listened on (the one taken when the setting is 0).
    quint16 port() const;

    // Writes "document.xml" now; a failure is logged and the document in memory stays as it
    // is. The server's own paths save through the outbox instead (saveSoon).
    bool save();
    // The document changed without a command: saved with the other changes of this turn,
    // before anything that follows goes out.
    void saveSoon();
    // The document as "document.xml" holds it, coded once and kept until the document changes;
    // none when it cannot be coded. Login answers are coded by loginAnswers().
    const std::optional<PropertyListFragment>& documentFragment();
    // Whatever changes the document calls this, so that no stale coding is sent or saved;
    // and taskChanged for each task it changed, or allTasksChanged.
    void documentChanged();
    void taskChanged(quint64 identifier) { m_coder.taskChanged(identifier); }
    void allTasksChanged() { m_coder.allChanged(); }
    const DocumentCoder& coder() const { return m_coder; }
    // Drops every connection, clears the accounts, starts a new empty document; the
    // listener stays open, so a first setup is accepted at once.
    void resetServer();

    // High 32 bits a process-wide counter (from 0 at start-up, kept across restarts of the
    // server), low 32 bits the clock's seconds.
    static quint64 generateNewClientID();

    void clientLoggedIn(Client* client);
    void clientCloseConnection(Client* client);
    void clientRequestServerReset(Client* client);
    void clientUpdateFtpSettings(Client* client, const QVariantMap& settings);
    void clientUpdateSMTPSettings(Client* client, const QVariantMap& settings);

    // Gives every change of the storage settings to the uploader, the setting "ftpInfo" and
    // the credential that stored-file deletions log in with.
    void applyStorageSettings(const QVariantMap& settings);

    // Sends the user command to every logged-in client but `except`, through the outbox: it
    // goes out once the event loop is back or something else is sent, after the save when
    // `changesDocument`.
    void postCommand(const QVariantMap& command, const Client* except, bool changesDocument);
    void sendCommandToClients(const QVariantMap& command, const Client* except = nullptr)
    {
        postCommand(command, except, false);
    }
    // Saves and sends what the outbox holds; false while saving fails (all of it is then held
    // and retried).
    bool flushCommands();
    // Waits at most that long for the notification mails under way (the program's stop).
    bool finishMail(int timeoutMs);
    CommandOutbox& outbox() { return *m_outbox; }

    // Logs out and closes every connection logged in with the account of that e-mail (the
    // account is gone).
    void closeConnectionsOfAccount(const QString& email);

    // RemoteFileDelegate: answered with the storage login; host keys that the known-hosts file
    // does not hold are refused, since no one is there to be asked.
    void fileManagerDidReceiveAuthenticationChallenge(
        RemoteFileManager* manager, std::shared_ptr<AuthenticationChallenge> challenge) override;

private:
    std::optional<QString> writeDocument();
    void listenerDidAcceptConnection(MessageConnection* connection);
    void loadOrCreateDocument();
    void sendSettingsPush(const QString& action, const QVariantMap& settings,
                          const std::function<bool(const Client&)>& receives);
    // Takes the client out of the list and frees it once the event loop is back.
    void dropClient(Client* client);

    DocumentServerSetup m_setup;
    std::unique_ptr<MessageListener> m_listener;
    std::vector<Client*> m_clients;
    std::unique_ptr<ZeltoDocument> m_document;
    DocumentFile m_documentFile;
    DocumentCoder m_coder;
    std::optional<PropertyListFragment> m_documentFragment;
    std::unique_ptr<LoginAnswerCache> m_loginAnswers;
    std::unique_ptr<RemoteFileManager> m_remoteFileManager;
    std::unique_ptr<LoginVerifier> m_loginVerifier;
    std::unique_ptr<AccountPasswordHashing> m_passwordHashing;
    int m_connectionCap = 0;
    bool m_setupInProgress = false;
    // The stored data when last measured, and what admitted bodies may have added since.
    qint64 m_measuredStoredBytes = -1;
    qint64 m_growthSinceMeasure = 0;
    std::unique_ptr<CommandOutbox> m_outbox;
    std::unique_ptr<StoredFileCleaner> m_storedFileCleaner;
    std::unique_ptr<NotificationMailer> m_mailer;
    std::unique_ptr<UserCommandExecutor> m_commands;

    // The storage login, read by deletions on worker threads.
    mutable QMutex m_storageCredentialMutex;
    Credential m_storageCredential;
};
