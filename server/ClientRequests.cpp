#include "ClientRequests.h"

#include "AccountChanges.h"
#include "Client.h"
#include "DictionaryValues.h"
#include "DocumentServer.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "User.h"
#include "UserCommandExecutor.h"
#include "UserManager.h"
#include "ZeltoDocument.h"

namespace {

const QString kAction = QStringLiteral("action");
const QString kVersion = QStringLiteral("version");
const QString kEmail = QStringLiteral("email");

// A body that is not a property-list dictionary reads as one without keys.
QVariantMap bodyOf(const ReceivedRequest& request)
{
    return PropertyListCoder::dictionnaryFromXMLData(request.body).value_or(QVariantMap());
}

} // namespace

ClientRequests::ClientRequests(Client& client, DocumentServer& server)
    : m_client(client), m_server(server)
{}

void ClientRequests::handle(const ReceivedRequest& request)
{
    if (request.property(kVersion) != kZDProtocolVersion) {
        m_client.answerAndClose(request, makeErrorReply(kZDProtocolVersionError));
        return;
    }

    using Handler = void (ClientRequests::*)(const ReceivedRequest&);
    struct Route
    {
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
    m_client.answerAndClose(request, makeErrorReply(kZDProtocolUnknownRequestError));
}

void ClientRequests::setupServer(const ReceivedRequest& request)
{
    QVariantMap reply = makeErrorReply(kZDProtocolNoError);
    reply.insert(QStringLiteral("accept"), m_server.accounts().acceptsFirstSetup());
    m_client.answer(request, reply);
}

void ClientRequests::updateServerConfiguration(const ReceivedRequest& request)
{
    if (!m_server.accounts().acceptsFirstSetup()) {
        refuse(request, true);
        return;
    }
    AccountChanges(m_server).firstSetup(bodyOf(request));
    m_client.answer(request, makeErrorReply(kZDProtocolNoError));
}

void ClientRequests::updateFtpSettings(const ReceivedRequest& request)
{
    if (senderIsAdministrator(request, false))
        m_server.clientUpdateFtpSettings(&m_client, bodyOf(request));
}

void ClientRequests::updateSMTPSettings(const ReceivedRequest& request)
{
    if (senderIsAdministrator(request, false))
        m_server.clientUpdateSMTPSettings(&m_client, bodyOf(request));
}

void ClientRequests::connection(const ReceivedRequest& request)
{
    const QVariantMap body = bodyOf(request);
    m_client.logIn(request, DictionaryValues::readString(body, kEmail),
                   DictionaryValues::readString(body, QStringLiteral("password")));
}

QVariantMap ClientRequests::loginAnswer() const
{
    const User& account = *m_client.user();
    QVariantMap reply = makeErrorReply(kZDProtocolNoError);
    reply.insert(QStringLiteral("user"), account.toDictionnaryWithPassword(false));
    reply.insert(QStringLiteral("userID"), m_client.userID());
    // Coded once for all the logins until the document changes.
    if (const std::optional<PropertyListFragment>& document = m_server.documentFragment(1))
        reply.insert(QStringLiteral("document"), QVariant::fromValue(*document));
    reply.insert(QStringLiteral("ftpInfo"), m_server.settings().ftpInfo());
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
    m_client.answer(request, makeErrorReply(kZDProtocolNoError));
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
    if (senderIsAdministrator(request, false))
        AccountChanges(m_server).addAccount(bodyOf(request));
}

void ClientRequests::deleteUserList(const ReceivedRequest& request)
{
    if (senderIsAdministrator(request, false))
        AccountChanges(m_server).deleteAccount(request.property(kEmail));
}

void ClientRequests::updateUserList(const ReceivedRequest& request)
{
    if (senderIsAdministrator(request, false))
        AccountChanges(m_server).updateAccount(request.property(kEmail), bodyOf(request));
}

void ClientRequests::userCommand(const ReceivedRequest& request)
{
    if (!m_client.isLoggedIn()) {
        refuse(request, false);
        return;
    }
    m_server.commands().clientSentCommand(&m_client, bodyOf(request));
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
    debugLogRefusal(request);
    if (answered)
        m_client.answer(request, makeErrorReply(kZDProtocolWrongPrivilege));
}

void ClientRequests::debugLogRefusal(const ReceivedRequest& request)
{
    const QString who = m_client.user() ? ServerLog::plain(m_client.user()->email())
                                        : QStringLiteral("a connection without login");
    ServerLog::printDebugLog(QStringLiteral("Refused %1 from %2\n")
                                 .arg(ServerLog::plain(request.property(kAction)), who));
}
