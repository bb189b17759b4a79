#include "Client.h"

#include "ClientRequests.h"
#include "CommandOutbox.h"
#include "DocumentServer.h"
#include "LoginVerifier.h"
#include "MessageConnection.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerLog.h"
#include "User.h"
#include "UserManager.h"

namespace {

const QString kContentType = QStringLiteral("application/xml");

} // namespace

Client::Client(MessageConnection* connection, DocumentServer* server)
    : QObject(server), m_connection(connection), m_documentServer(server)
{
    connection->setParent(this);
    connect(connection, &MessageConnection::receivedRequest, this, &Client::onReceivedRequest);
    connect(connection, &MessageConnection::closed, this, &Client::onClosed);
}

Client::~Client()
{
    detach();
}

void Client::detach()
{
    m_closing = true;
    m_heldRequests.clear();
    if (!m_connection)
        return;
    m_connection->disconnect(this);
    // Whatever was queued (an answer just given) still goes out before the connection ends.
    m_connection->close();
}

bool Client::isLoggedIn() const
{
    return m_user && !m_closing;
}

bool Client::isAdministrator() const
{
    return m_user && m_user->isAdmin();
}

void Client::sendPrepared(const PreparedRequestPtr& request)
{
    if (m_connection && !m_closing)
        m_connection->sendRequest(request);
}

void Client::flushOutput()
{
    if (m_connection && !m_closing)
        m_connection->flushOutput();
}

void Client::closeConnection()
{
    if (!m_connection || m_closing)
        return;
    m_closing = true;
    m_heldRequests.clear();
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

void Client::answer(const ReceivedRequest& request, const QVariantMap& reply, bool thenClose)
{
    if (!m_connection)
        return;
    const std::optional<QByteArray> body = PropertyListCoder::serializeToXMLData(reply);
    if (!body) {
        ServerLog::printLog(QStringLiteral("Could not code an answer to %1.\n")
                                .arg(ServerLog::plain(request.property(QStringLiteral("action")))));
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
        m_closing = true;
        m_heldRequests.clear();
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
        m_closing = true;
        m_heldRequests.clear();
        m_connection->close();
    }
}

void Client::onReceivedRequest(const ReceivedRequest& request)
{
    if (m_closing)
        return;
    if (m_loginPending) {
        m_heldRequests.append(request);
        return;
    }
    handle(request);
}

void Client::handle(const ReceivedRequest& request)
{
    ClientRequests(*this, *m_documentServer).handle(request);
}

void Client::logIn(const ReceivedRequest& request, const QString& email, const QString& password)
{
    m_loginPending = true;
    m_documentServer->loginVerifier().verify(email, password, this,
                                             [this, request, email](std::shared_ptr<User> account) {
                                                 finishLogin(request, email, std::move(account));
                                             });
}

void Client::finishLogin(const ReceivedRequest& request, const QString& email,
                         std::shared_ptr<User> account)
{
    m_loginPending = false;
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
    ServerLog::printLog(
        QStringLiteral("User %1 has logged in\n").arg(ServerLog::plain(m_user->name())));
    m_userID = QStringLiteral("%1_%2").arg(
        m_user->email(), QString::number(qint64(DocumentServer::generateNewClientID())));
    answer(request, ClientRequests(*this, *m_documentServer).loginAnswer());
    m_documentServer->clientLoggedIn(this);
    handleHeldRequests();
}

void Client::handleHeldRequests()
{
    // A held request may start another login, which holds the rest again.
    while (!m_heldRequests.isEmpty() && !m_loginPending && !m_closing)
        handle(m_heldRequests.takeFirst());
}

void Client::onClosed()
{
    m_closing = true;
    m_heldRequests.clear();
    if (m_user)
        ServerLog::printLog(
            QStringLiteral("User %1 has logged out\n").arg(ServerLog::plain(m_user->name())));
    m_documentServer->clientCloseConnection(this);
}
