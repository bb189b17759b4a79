#include "MessageService.h"

#include "ClientAppLogging.h"
#include "MessageConnection.h"
#include "PropertyListCoder.h"
#include "ProtocolMessages.h"
#include "ServerAnswerLimits.h"

MessageService::MessageService(const QString& host, quint16 port, QObject* parent)
    : QObject(parent), m_connection(std::make_unique<MessageConnection>(
                           host, port, ServerAnswerLimits::transportLimits()))
{
    connect(m_connection.get(), &MessageConnection::opened, this, [this] { connectionOpened(); });
    connect(m_connection.get(), &MessageConnection::failedToOpen, this,
            [this](const QString& error) { connectionFailedToOpen(error); });
    connect(m_connection.get(), &MessageConnection::closed, this, [this] { connectionClosed(); });
    connect(m_connection.get(), &MessageConnection::receivedRequest, this,
            [this](const ReceivedRequest& request) { connectionReceivedRequest(request); });
}

MessageService::~MessageService()
{
    m_connection->disconnect(this);
    m_connection.reset();
}

void MessageService::start()
{
    m_connection->open();
}

void MessageService::stop()
{
    m_connection->close();
}

bool MessageService::send(const QString& action, const QVariantMap& body,
                          const QMap<QString, QString>& extraProperties, AnswerHandler completion)
{
    RequestProperties properties = makeRequestProperties(action);
    for (auto it = extraProperties.begin(); it != extraProperties.end(); ++it)
        properties.insert(it.key(), it.value());
    QByteArray coded;
    if (!body.isEmpty()) {
        const std::optional<QByteArray> xml = PropertyListCoder::serializeToXMLData(body);
        if (!xml) {
            qCWarning(lcClientApp) << "Cannot code the body of" << action;
            return false;
        }
        coded = *xml;
    }
    const bool wantsReply = static_cast<bool>(completion);
    ReplyCompletion onReply;
    if (wantsReply)
        onReply = [completion = std::move(completion)](const TransportReply& reply) {
            completion(reply.ok() ? PropertyListCoder::dictionnaryFromXMLData(reply.body)
                                  : std::nullopt);
        };
    const bool sent =
        m_connection->sendRequest(properties, coded, true, wantsReply, this, std::move(onReply))
            .has_value();
    if (!sent)
        qCWarning(lcClientApp) << "Cannot send" << action;
    return sent;
}
