#pragma once

#include "MessageConnection.h"
#include "TransportMessages.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class DocumentServer;
class LoginAnswerCoding;
class QTimer;
class User;

// One accepted connection: it answers the connection's requests, remembers the account that
// logged in on it, the client identifier given at login and the tasks it locked, and sends
// user commands to its peer. Main thread.
class Client : public QObject
{
    Q_OBJECT
public:
    // Takes the connection over and becomes its receiver.
    Client(MessageConnection* connection, DocumentServer* server);
    // Detaches from the connection first, then closes it: the closing reports nothing.
    ~Client() override;

    // Sends a request coded once for many receivers (a user command, compressed, wanting no
    // answer). Commands go through the server's outbox, which saves the document first.
    void sendPrepared(const PreparedRequestPtr& request);
    // Lets everything sent so far leave now (see MessageConnection::flushOutput).
    void flushOutput();

    // The store's own record of the account logged in here, or none.
    const std::shared_ptr<User>& user() const { return m_user; }
    MessageConnection* clientConnection() const { return m_connection; }
    QList<quint64>& lockedTasks() { return m_lockedTasks; }
    const QList<quint64>& lockedTasks() const { return m_lockedTasks; }
    const QString& userID() const { return m_userID; }
    void setUserID(const QString& userID) { m_userID = userID; }

    // Logged in and not on its way out: receives commands and pushes. A login is so once it
    // is admitted to the version of the document its answer holds (LoginAnswerCache); what
    // it is sent before that answer has gone out waits behind it.
    bool isLoggedIn() const;
    // The other clients were told of this login (UserLoggedIn), after its answer.
    bool wasAnnounced() const { return m_announced; }
    // Read from the store's record at each request, so a right taken away counts at once.
    bool isAdministrator() const;

    // Ends the connection; the disconnect sequence follows when the transport reports it.
    void closeConnection();
    // Stops all events and closes the connection without the disconnect sequence (reset, stop).
    void detach();

    // Answers a received request with the dictionary as an XML property list.
    void answer(const ReceivedRequest& request, const QVariantMap& reply);
    // Answers, then closes once the answer has gone.
    void answerAndClose(const ReceivedRequest& request, const QVariantMap& reply);
    // Answers at once, even while saving fails: for the reset, which discards everything that
    // waits to be saved, so the answer has nothing to wait for.
    void answerBeforeReset(const ReceivedRequest& request, const QVariantMap& reply);

    // The login: the password is checked off the main thread and the answer's document coded
    // off it (LoginAnswerCache); requests that arrive meanwhile wait and are handled in order
    // once the answer has gone.
    void logIn(const ReceivedRequest& request, const QString& email, const QString& password);

    // Holds the requests that arrive until resumeRequests(), for work that finishes off the
    // main thread (hashing an account's password): they are then handled in order. Held
    // requests are bounded (ConnectionBudget): past the bound the connection is closed.
    void holdRequests() { m_waiting = true; }
    void resumeRequests();

private:
    void answer(const ReceivedRequest& request, const QVariantMap& reply, bool thenClose);
    std::optional<QByteArray> coded(const ReceivedRequest& request, const QVariantMap& reply);
    void respond(quint32 number, const QByteArray& body, bool thenClose);
    void onReceivedRequest(const ReceivedRequest& request);
    void onClosed();
    void handle(const ReceivedRequest& request);
    void finishLogin(const ReceivedRequest& request, const QString& email,
                     std::shared_ptr<User> account);
    void sendLoginAnswer(const ReceivedRequest& request,
                         const std::shared_ptr<const LoginAnswerCoding>& coding);
    void deliverLoginAnswer(quint32 number, const QList<QByteArray>& body, bool compressed);
    // Ends the connection's own state of sending (closing, detaching).
    void stopSending();
    void handleHeldRequests();
    void hold(const ReceivedRequest& request);
    void onLoginTimeout();
    void closeForBudget(const QString& reason, bool debugOnly = false);

    QPointer<MessageConnection> m_connection;
    DocumentServer* m_documentServer;
    std::shared_ptr<User> m_user;
    QList<quint64> m_lockedTasks;
    QString m_userID;
    bool m_closing = false;
    bool m_waiting = false;
    // Between a login's password check and its admission to a version of the document.
    bool m_awaitingVersion = false;
    // Between the admission and the answer: what is sent meanwhile waits here.
    bool m_answerPending = false;
    std::vector<PreparedRequestPtr> m_sentBehindAnswer;
    bool m_announced = false;
    QList<ReceivedRequest> m_heldRequests;
    qint64 m_heldBytes = 0;
    QTimer* m_loginTimer;
};
