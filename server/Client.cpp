#include "Client.h"

#include "ClientRequests.h"
#include "CommandOutbox.h"
#include "DocumentServer.h"
#include "LoginAnswerCache.h"
#include "LoginAnswerCoding.h"
#include "LoginVerifier.h"
#include "MessageConnection.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerLog.h"
#include "User.h"
#include "UserManager.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

const QString kContentType = QStringLiteral("application/xml");

} // namespace

Client::Client(MessageConnection* connection, DocumentServer* server)
    : QObject(server), m_connection(connection), m_documentServer(server),
      m_loginTimer(new QTimer(this))
{
    // The connection becomes a child of this client and is deleted with it, as the client itself
    // is by the server.
    connection->setParent(this);
    connect(connection, &MessageConnection::receivedRequest, this, &Client::onReceivedRequest);
    connect(connection, &MessageConnection::closed, this, &Client::onClosed);
    // Until a login succeeds the peer is nobody: it gets a small budget.
    const ConnectionBudget& budget = server->budget();
    const TransportLimits& limits = server->transportLimits();
    // A server without accounts must accept a first setup from a peer that cannot log in yet, so
    // the larger of the two budgets applies. The transport limit still caps it: with a setup
    // budget of 8 MB, a pre-login budget of 1 MB and a transport limit of 4 MB, the result is 4
    // MB.
    const bool mayBringSetup = server->accounts().isEmpty();
    const qint64 frame = mayBringSetup
                             ? std::max(budget.setupMaxBytes, budget.preLoginMaxFrameBytes)
                             : budget.preLoginMaxFrameBytes;
    const qint64 inflated = mayBringSetup
                                ? std::max(budget.setupMaxBytes, budget.preLoginMaxInflatedBytes)
                                : budget.preLoginMaxInflatedBytes;
    connection->setInboundLimits(std::min(frame, limits.maxFrameBytes),
                                 std::min(inflated, limits.maxInflatedBytes));
    m_loginTimer->setSingleShot(true);
    m_loginTimer->setInterval(std::chrono::seconds(budget.loginTimeoutSeconds));
    connect(m_loginTimer, &QTimer::timeout, this, &Client::onLoginTimeout);
    m_loginTimer->start();
}

Client::~Client()
{
    detach();
}

void Client::stopSending()
{
    m_closing = true;
    m_loginTimer->stop();
    m_heldRequests.clear();
    m_sentBehindAnswer.clear();
}

void Client::detach()
{
    stopSending();
    if (!m_connection)
        return;
    m_connection->disconnect(this);
    // Whatever was queued (an answer just given) still goes out before the connection ends.
    m_connection->close();
}

bool Client::isLoggedIn() const
{
    return m_user && !m_closing && !m_awaitingVersion;
}

bool Client::isAdministrator() const
{
    return m_user && m_user->isAdmin();
}

void Client::sendPrepared(const PreparedRequestPtr& request)
{
    if (!m_connection || m_closing)
        return;
    if (m_answerPending)
        m_sentBehindAnswer.push_back(request);
    else
        m_connection->sendRequest(request);
}

void Client::flushOutput()
{
    if (m_connection && !m_closing && !m_answerPending)
        m_connection->flushOutput();
}

void Client::closeConnection()
{
    if (!m_connection || m_closing)
        return;
    stopSending();
    m_connection->close();
}

void Client::answer(const ReceivedRequest& request, const QVariantMap& reply)
{
    answer(request, reply, false);
}

void Client::answerAndClose(const ReceivedRequest& request, const QVariantMap& reply)
{
    answer(request, reply, true);
}

std::optional<QByteArray> Client::coded(const ReceivedRequest& request, const QVariantMap& reply)
{
    std::optional<QByteArray> body = PropertyListCoder::serializeToXMLData(reply);
    if (!body)
        ServerLog::printLog(QStringLiteral("Could not code an answer to %1.\n")
                                .arg(ServerLog::plain(request.property(QStringLiteral("action")))));
    return body;
}

void Client::answerBeforeReset(const ReceivedRequest& request, const QVariantMap& reply)
{
    if (!m_connection)
        return;
    const std::optional<QByteArray> body = coded(request, reply);
    if (!body)
        return;
    // What can be saved still goes first; what a failing disk holds the reset throws away.
    m_documentServer->flushCommands();
    respond(request.number, *body, false);
}

void Client::answer(const ReceivedRequest& request, const QVariantMap& reply, bool thenClose)
{
    if (!m_connection)
        return;
    const std::optional<QByteArray> body = coded(request, reply);
    if (!body) {
        if (thenClose)
            closeConnection();
        return;
    }
    // What happened before the answer reaches the disk and the peers first; while saving
    // fails, the answer waits with them (a login answer shows what is not on disk yet).
    if (m_documentServer->flushCommands()) {
        respond(request.number, *body, thenClose);
        return;
    }
    if (thenClose) {
        // Nothing more is handled; the connection ends once the answer has gone.
        stopSending();
    }
    m_documentServer->outbox().whenSaved(
        [self = QPointer<Client>(this), number = request.number, bytes = *body, thenClose] {
            if (self)
                self->respond(number, bytes, thenClose);
        });
}

void Client::respond(quint32 number, const QByteArray& body, bool thenClose)
{
    if (!m_connection)
        return;
    // Answers go uncompressed, which is fastest on every network a team uses, unless only a
    // compressed one fits in a frame (a very large document).
    const bool compress = body.size() > m_documentServer->transportLimits().maxFrameBytes / 2;
    m_connection->respond(number, body, kContentType, compress);
    if (thenClose) {
        stopSending();
        m_connection->close();
    }
}

void Client::onReceivedRequest(const ReceivedRequest& request)
{
    if (m_closing)
        return;
    // Requests sent right behind a login wait for its outcome, so they keep their order and are
    // judged with the rights the login gives.
    if (m_waiting) {
        hold(request);
        return;
    }
    handle(request);
}

void Client::hold(const ReceivedRequest& request)
{
    const ConnectionBudget& budget = m_documentServer->budget();
    // Past the password check a login gets the budget of one, its answer made or not.
    const bool loggedIn = m_user && !m_closing;
    const int maxRequests = loggedIn ? budget.maxHeldRequests : budget.preLoginMaxHeldRequests;
    const qint64 maxBytes = loggedIn ? budget.maxHeldBytes : budget.preLoginMaxHeldBytes;
    const qint64 bytes = request.body.size();
    if (m_heldRequests.size() >= maxRequests || m_heldBytes + bytes > maxBytes) {
        closeForBudget(QStringLiteral("more than %1 requests or %2 bytes waiting")
                           .arg(maxRequests)
                           .arg(maxBytes));
        return;
    }
    m_heldBytes += bytes;
    m_heldRequests.append(request);
}

void Client::closeForBudget(const QString& reason, bool debugOnly)
{
    const QString who = m_user ? ServerLog::plain(m_user->email()) : QStringLiteral("no login");
    const QString from = m_connection ? m_connection->peerAddress().toString() : QString();
    const QString line =
        QStringLiteral("Closing the connection from %1 (%2): %3\n").arg(from, who, reason);
    if (debugOnly)
        ServerLog::printDebugLog(line);
    else
        ServerLog::printLog(line);
    closeConnection();
}

void Client::onLoginTimeout()
{
    // Covers a timeout that was already on its way when the login succeeded or the connection
    // began to close.
    if (m_user || m_closing)
        return;
    // While the server has no account a setup assistant may be open on this connection, as
    // long as its user takes.
    if (m_documentServer->accounts().isEmpty()) {
        // The timer is single shot and has to be started again for the next round.
        m_loginTimer->start();
        return;
    }
    // Common and harmless (an assistant left open): a debug line.
    closeForBudget(QStringLiteral("no login within %1 seconds")
                       .arg(m_documentServer->budget().loginTimeoutSeconds),
                   true);
}

void Client::resumeRequests()
{
    m_waiting = false;
    handleHeldRequests();
}

void Client::handle(const ReceivedRequest& request)
{
    // The handler lives for this one request, so anything that must last between requests belongs
    // in the client or the server.
    ClientRequests(*this, *m_documentServer).handle(request);
}

void Client::logIn(const ReceivedRequest& request, const QString& email, const QString& password)
{
    const QString address = m_connection ? m_connection->peerAddress().toString() : QString();
    // The lambda keeps its own copy of the request, since the answer is given after this function
    // has returned.
    const bool queued = m_documentServer->loginVerifier().verify(
        email, password, address, this, [this, request, email](std::shared_ptr<User> account) {
            finishLogin(request, email, std::move(account));
        });
    if (!queued) {
        // Not a wrong login: the peer may try again once the checks have drained.
        closeForBudget(QStringLiteral("too many logins are waiting to be checked (the login of %1)")
                           .arg(ServerLog::plain(email)));
        return;
    }
    // The check has to call back only after verify has returned. An earlier callback would clear
    // the flag first, and setting it here would then hold all later requests.
    m_waiting = true;
}

void Client::finishLogin(const ReceivedRequest& request, const QString& email,
                         std::shared_ptr<User> account)
{
    m_waiting = false;
    if (m_closing)
        return;
    // The account may have gone or changed its e-mail while the password was checked.
    if (account && m_documentServer->accounts().userForEmail(email) != account)
        account.reset();
    if (!account) {
        ServerLog::printLog(
            QStringLiteral("User %1 failed to log in\n").arg(ServerLog::plain(email)));
        answerAndClose(request, makeErrorReply(kZDProtocolWrongLoginError));
        return;
    }

    m_user = std::move(account);
    m_loginTimer->stop();
    const TransportLimits& limits = m_documentServer->transportLimits();
    if (m_connection)
        m_connection->setInboundLimits(limits.maxFrameBytes, limits.maxInflatedBytes);
    ServerLog::printLog(
        QStringLiteral("User %1 has logged in\n").arg(ServerLog::plain(m_user->name())));
    m_userID = QStringLiteral("%1_%2").arg(
        m_user->email(), QString::number(qint64(DocumentServer::generateNewClientID())));
    // The connection's next requests wait for the answer, whose document is coded off the
    // main thread; the client receives the changes made after its version, behind it.
    m_waiting = true;
    m_awaitingVersion = true;
    m_documentServer->loginAnswers().request(
        this,
        [this] {
            m_awaitingVersion = false;
            m_answerPending = true;
        },
        [this, request](const std::shared_ptr<const LoginAnswerCoding>& coding) {
            sendLoginAnswer(request, coding);
        });
}

void Client::sendLoginAnswer(const ReceivedRequest& request,
                             const std::shared_ptr<const LoginAnswerCoding>& coding)
{
    if (m_closing || !m_connection)
        return;
    std::optional<LoginAnswerCoding::Body> body =
        coding->bodyFor(ClientRequests(*this, *m_documentServer).loginAnswer());
    if (!body) {
        ServerLog::printLog(QStringLiteral("Could not code an answer to %1.\n")
                                .arg(ServerLog::plain(request.property(QStringLiteral("action")))));
        closeConnection();
        return;
    }
    // As every answer: once what came before it is on disk (see answer()).
    if (m_documentServer->flushCommands()) {
        deliverLoginAnswer(request.number, body->pieces, body->compressed);
        return;
    }
    m_documentServer->outbox().whenSaved([self = QPointer<Client>(this), number = request.number,
                                          pieces = std::move(body->pieces),
                                          compressed = body->compressed] {
        if (self)
            self->deliverLoginAnswer(number, pieces, compressed);
    });
}

void Client::deliverLoginAnswer(quint32 number, const QList<QByteArray>& body, bool compressed)
{
    if (m_closing || !m_connection)
        return;
    m_connection->respondWithPieces(number, body, kContentType, compressed);
    m_answerPending = false;
    for (const PreparedRequestPtr& request : std::exchange(m_sentBehindAnswer, {}))
        m_connection->sendRequest(request);
    m_announced = true;
    m_documentServer->clientLoggedIn(this);
    m_waiting = false;
    handleHeldRequests();
}

void Client::handleHeldRequests()
{
    // A held request may start another login, which holds the rest again.
    while (!m_heldRequests.isEmpty() && !m_waiting && !m_closing) {
        // Taken out as a copy, because handling it may close the client and clear the list. Both
        // flags are tested again on each round for the same reason.
        const ReceivedRequest request = m_heldRequests.takeFirst();
        m_heldBytes -= request.body.size();
        handle(request);
    }
    // Brings the byte count back in line when a close emptied the list without subtracting.
    if (m_heldRequests.isEmpty())
        m_heldBytes = 0;
}

void Client::onClosed()
{
    stopSending();
    if (m_user)
        ServerLog::printLog(
            QStringLiteral("User %1 has logged out\n").arg(ServerLog::plain(m_user->name())));
    m_documentServer->clientCloseConnection(this);
}
