/*
 * Takes a received request from a client's connection to its effect on the server and its answer.
 * handle() checks the protocol version, decodes the body into m_body under its bounds, then looks
 * the action up in a table and calls the handler found there. Handlers read their arguments from
 * m_body or from the request's properties, so the bounds check has to come first. Work that needs
 * passwords hashed ends in a callback: the connection holds its later requests until then, and the
 * callback checks the state or the rights again before changing anything.
 */
#include "ClientRequests.h"

#include "AccountChanges.h"
#include "AccountPasswordHashing.h"
#include "Client.h"
#include "DictionaryValues.h"
#include "DocumentServer.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "StoredValueBounds.h"
#include "User.h"
#include "UserCommandExecutor.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

using namespace DictionaryValues;

namespace {

const QString kAction = QStringLiteral("action");
const QString kVersion = QStringLiteral("version");
const QString kEmail = QStringLiteral("email");

// The requests whose body the server keeps (in the document, the accounts or the settings);
// the others add nothing to what is stored, so only the depth of their body is bounded.
bool storesItsBody(const QString& action)
{
    // Deleting an account is not listed because it takes the email from the request's properties
    // and reads nothing from the body.
    return action == kZDProtocolUserCommand || action == kZDProtocolAddUserList ||
           action == kZDProtocolUpdateUserList || action == kZDProtocolUpdateFtpSettings ||
           action == kZDProtocolUpdateSMTPSettings ||
           action == kZDProtocolUpdateServerConfigurationRequest;
}

} // namespace

ClientRequests::ClientRequests(Client& client, DocumentServer& server)
    : m_client(client), m_server(server)
{}

void ClientRequests::handle(const ReceivedRequest& request)
{
    // Checked before the body is decoded, so a peer speaking another version has nothing of its
    // body interpreted. It gets the error and loses the connection.
    if (request.property(kVersion) != kZDProtocolVersion) {
        m_client.answerAndClose(request, makeErrorReply(kZDProtocolVersionError));
        return;
    }
    // Besides checking, this call fills m_body, which the handlers below read. On failure it has
    // already logged the refusal and answered if an answer was wanted.
    if (!bodyWithinBounds(request))
        return;

    using Handler = void (ClientRequests::*)(const ReceivedRequest&);
    struct Route
    {
        // A reference, not a copy: the constants named in the static table must live as long as
        // the table does.
        const QString& action;
        Handler handler;
    };
    static const Route routes[] = {
        {kZDProtocolSetupServerRequest, &ClientRequests::setupServer},
        {kZDProtocolUpdateServerConfigurationRequest, &ClientRequests::updateServerConfiguration},
        {kZDProtocolUpdateFtpSettings, &ClientRequests::updateFtpSettings},
        {kZDProtocolUpdateSMTPSettings, &ClientRequests::updateSMTPSettings},
        {kZDProtocolConnectionRequest, &ClientRequests::connection},
        {kZDProtocolResetServer, &ClientRequests::resetServer},
        {kZDProtocolRequestUserList, &ClientRequests::requestUserList},
        {kZDProtocolAddUserList, &ClientRequests::addUserList},
        {kZDProtocolDeleteUserList, &ClientRequests::deleteUserList},
        {kZDProtocolUpdateUserList, &ClientRequests::updateUserList},
        {kZDProtocolUserCommand, &ClientRequests::userCommand},
    };
    const QString action = request.property(kAction);
    for (const Route& route : routes) {
        if (action == route.action) {
            (this->*route.handler)(request);
            return;
        }
    }
    // An unknown action closes the connection, whereas a known action the sender may not use
    // leaves it open.
    m_client.answerAndClose(request, makeErrorReply(kZDProtocolUnknownRequestError));
}

void ClientRequests::setupServer(const ReceivedRequest& request)
{
    // Open to a connection without login, since it is asked before any account need exist. The
    // error code reports success either way; "accept" carries the actual result.
    QVariantMap reply = makeErrorReply(kZDProtocolNoError);
    reply.insert(QStringLiteral("accept"), m_server.accounts().acceptsFirstSetup());
    m_client.answer(request, reply);
}

void ClientRequests::updateServerConfiguration(const ReceivedRequest& request)
{
    // The accounts stay unchanged until the hashing is done, so the first test alone would let a
    // second connection start its own setup meanwhile. The progress flag keeps it out.
    if (!m_server.accounts().acceptsFirstSetup() || m_server.isSetupInProgress()) {
        refuse(request, true);
        return;
    }
    // The passwords are hashed off the main thread; this connection's next requests wait.
    m_server.setSetupInProgress(true);
    m_client.holdRequests();
    // Copied because the callback may run after this object and its m_body are gone. For the same
    // reason the callback captures the server and client pointers and not "this".
    QVariantMap configuration = m_body;
    const QVariantList accounts = toList(configuration.value(QStringLiteral("userList")));
    DocumentServer* server = &m_server;
    Client* client = &m_client;
    // A connection that goes meanwhile drops the setup with it.
    const auto dropped = std::make_shared<QMetaObject::Connection>(QObject::connect(
        client, &QObject::destroyed, server, [server] { server->setSetupInProgress(false); }));
    const auto finish = [server, client, request, configuration,
                         dropped](const QVariantList& hashed) mutable {
        // Disconnected first: if it stayed, this client's later destruction would clear a flag
        // that by then may belong to another connection's setup.
        QObject::disconnect(*dropped);
        server->setSetupInProgress(false);
        // Tested again because accounts may have appeared during the hashing; a first setup must
        // not run over them.
        if (!server->accounts().isEmpty()) {
            ClientRequests(*client, *server).refuse(request, true);
        } else {
            // Replaces the list as received with the hashed one, so firstSetup() sees only the
            // latter.
            configuration.insert(QStringLiteral("userList"), hashed);
            AccountChanges(*server).firstSetup(configuration);
            client->answer(request, makeErrorReply(kZDProtocolNoError));
        }
        // Comes after both outcomes, so held requests are handled after this answer and find the
        // new accounts in place.
        client->resumeRequests();
    };
    m_server.passwordHashing().hash(accounts, client, finish);
}

void ClientRequests::updateFtpSettings(const ReceivedRequest& request)
{
    // With false, a refusal is only logged: this request has no answer in the protocol.
    if (senderIsAdministrator(request, false))
        m_server.clientUpdateFtpSettings(&m_client, m_body);
}

void ClientRequests::updateSMTPSettings(const ReceivedRequest& request)
{
    if (senderIsAdministrator(request, false))
        m_server.clientUpdateSMTPSettings(&m_client, m_body);
}

void ClientRequests::connection(const ReceivedRequest& request)
{
    const QVariantMap body = m_body;
    // The credentials come from the body, while deleting and updating an account take its email
    // from the properties.
    m_client.logIn(request, DictionaryValues::readString(body, kEmail),
                   DictionaryValues::readString(body, QStringLiteral("password")));
}

QVariantMap ClientRequests::loginAnswer() const
{
    // Requires that the client already has its account: the pointer is dereferenced without a
    // test.
    const User& account = *m_client.user();
    QVariantMap reply = makeErrorReply(kZDProtocolNoError);
    reply.insert(QStringLiteral("user"), account.toDictionnaryWithPassword(false));
    reply.insert(QStringLiteral("userID"), m_client.userID());
    reply.insert(QStringLiteral("ftpInfo"), m_server.settings().ftpInfo());
    // Other accounts get neither the mail settings nor the user list.
    if (account.isAdmin()) {
        reply.insert(QStringLiteral("smtpInfo"), m_server.settings().smtpInfo());
        reply.insert(QStringLiteral("users"), m_server.accounts().allUsersAsDictionnary(false));
    }
    return reply;
}

void ClientRequests::resetServer(const ReceivedRequest& request)
{
    if (!senderIsAdministrator(request, true))
        return;
    // The answer must go first, because the reset closes connections and a later answer would find
    // none.
    m_client.answerBeforeReset(request, makeErrorReply(kZDProtocolNoError));
    m_server.clientRequestServerReset(&m_client);
}

void ClientRequests::requestUserList(const ReceivedRequest& request)
{
    if (!senderIsAdministrator(request, true))
        return;
    QVariantMap reply = makeErrorReply(kZDProtocolNoError);
    reply.insert(QStringLiteral("list"), m_server.accounts().allUsersAsDictionnary(false));
    m_client.answer(request, reply);
}

void ClientRequests::addUserList(const ReceivedRequest& request)
{
    if (!senderIsAdministrator(request, false))
        return;
    // No account exists yet to be looked up, so the old email is empty and the lambda ignores it.
    changeAccountOnceHashed([](AccountChanges& changes, const QVariantMap& info,
                               const QString&) { changes.addAccount(info); },
                            QString());
}

void ClientRequests::changeAccountOnceHashed(const AccountChange& change, const QString& email)
{
    // The password is hashed off the main thread; the connection's next requests wait, so
    // the administrator's changes keep their order.
    m_client.holdRequests();
    DocumentServer* server = &m_server;
    Client* client = &m_client;
    // The change and the email are captured by value, since the callers pass temporaries that end
    // with their call. Example: an add followed by a delete of the same email on one connection;
    // the delete is held until the add's hashing and change are done, so it finds the account.
    m_server.passwordHashing().hash({m_body}, client,
                                    [server, client, change, email](const QVariantList& hashed) {
                                        // The rights are read again: another administrator may have
                                        // changed them meanwhile.
                                        if (client->isLoggedIn() && client->isAdministrator()) {
                                            AccountChanges changes(*server);
                                            // One body went in, so one is taken out. value(0) on
                                            // an empty list gives an invalid variant and toMap()
                                            // an empty map, not an access out of range.
                                            change(changes, hashed.value(0).toMap(), email);
                                        }
                                        // Runs even when the change was dropped, or the connection
                                        // would hold its requests for good.
                                        client->resumeRequests();
                                    });
}

void ClientRequests::deleteUserList(const ReceivedRequest& request)
{
    if (senderIsAdministrator(request, false))
        AccountChanges(m_server).deleteAccount(request.property(kEmail));
}

void ClientRequests::updateUserList(const ReceivedRequest& request)
{
    if (!senderIsAdministrator(request, false))
        return;
    // The property names the account to change and the body holds its new values.
    changeAccountOnceHashed([](AccountChanges& changes, const QVariantMap& info,
                               const QString& oldEmail) { changes.updateAccount(oldEmail, info); },
                            request.property(kEmail));
}

void ClientRequests::userCommand(const ReceivedRequest& request)
{
    // Any logged-in account may send commands; administrator rights are not needed here.
    if (!m_client.isLoggedIn()) {
        refuse(request, false);
        return;
    }
    m_server.commands().clientSentCommand(&m_client, m_body);
}

bool ClientRequests::senderIsAdministrator(const ReceivedRequest& request, bool answered)
{
    if (m_client.isLoggedIn() && m_client.isAdministrator())
        return true;
    refuse(request, answered);
    return false;
}

void ClientRequests::refuse(const ReceivedRequest& request, bool answered)
{
    // Logged in both cases, so an unanswered refusal still leaves a trace.
    debugLogRefusal(request);
    if (answered)
        m_client.answer(request, makeErrorReply(kZDProtocolWrongPrivilege));
}

bool ClientRequests::bodyWithinBounds(const ReceivedRequest& request)
{
    const StoredValueBounds::Body decoded = StoredValueBounds::decode(request.body);
    // A body that does not decode to a dictionary is not refused here unless it is too deep: the
    // handler then runs with an empty map.
    m_body = decoded.dictionary.value_or(QVariantMap());
    QString breach;
    if (decoded.tooDeep) {
        breach =
            QStringLiteral("its body nests deeper than %1").arg(StoredValueBounds::kMaxBodyDepth);
    } else if (decoded.dictionary && storesItsBody(request.property(kAction)) &&
               !m_server.admitsGrowth(
                   StoredValueBounds::growthBound(request.body.size(), QVariant(m_body)))) {
        breach = QStringLiteral("the server's data could grow past its bound");
    } else {
        return true;
    }
    const QString who = m_client.user() ? ServerLog::plain(m_client.user()->email())
                                        : QStringLiteral("a connection without login");
    ServerLog::printDebugLog(QStringLiteral("Refused %1 from %2: %3\n")
                                 .arg(ServerLog::plain(request.property(kAction)), who, breach));
    // No handler has been chosen yet, so the request's own flag decides whether to answer.
    if (request.wantsReply)
        m_client.answer(request, makeErrorReply(kZDProtocolWrongPrivilege));
    return false;
}

void ClientRequests::debugLogRefusal(const ReceivedRequest& request)
{
    const QString who = m_client.user() ? ServerLog::plain(m_client.user()->email())
                                        : QStringLiteral("a connection without login");
    // The two-argument arg() fills both markers in one pass, so a "%2" inside the peer's action
    // text stays plain text.
    ServerLog::printDebugLog(QStringLiteral("Refused %1 from %2\n")
                                 .arg(ServerLog::plain(request.property(kAction)), who));
}
