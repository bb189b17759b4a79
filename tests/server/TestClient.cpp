/*
 * Drives one message connection from a test and turns its signals into state that can be waited
 * on. The constructor's handlers record opening, failure, closing and incoming requests; the
 * waiting methods run the event loop until that state changes or time runs out. Outgoing calls
 * share the same property and body coding, and request() is start() plus a wait. Replies, incoming
 * requests and the close all draw their number from nextOrder().
 */
#include "TestClient.h"

#include "EventLoopWait.h"
#include "MessageConnection.h"
#include "PropertyListCoder.h"

namespace {

// An empty map becomes no bytes at all, not a serialized empty dictionary.
QByteArray coded(const QVariantMap& body)
{
    return body.isEmpty() ? QByteArray()
                          : PropertyListCoder::serializeToXMLData(body).value_or(QByteArray());
}

// The caller's extras are applied last, after the action's own properties and the version.
RequestProperties propertiesFor(const QString& action, const RequestProperties& extra,
                                const QString& version)
{
    RequestProperties properties = makeRequestProperties(action);
    properties.insert(QStringLiteral("version"), version);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        properties.insert(it.key(), it.value());
    return properties;
}

} // namespace

TestClient::TestClient(quint16 port)
    : m_connection(std::make_unique<MessageConnection>(QStringLiteral("127.0.0.1"), port))
{
    connect(m_connection.get(), &MessageConnection::opened, this, [this] { m_opened = true; });
    connect(m_connection.get(), &MessageConnection::failedToOpen, this,
            [this] { m_failed = true; });
    // The number doubles as the closed flag: the counter's first value is 1, so 0 can only mean
    // still open.
    connect(m_connection.get(), &MessageConnection::closed, this,
            [this] { m_closedOrder = nextOrder(); });
    connect(
        m_connection.get(), &MessageConnection::receivedRequest, this,
        [this](const ReceivedRequest& request) {
            // Stored before the signal, so a slot already finds the request in the list. A body
            // that does not parse is recorded as an empty map.
            m_received.append(
                {request.property(QStringLiteral("action")),
                 PropertyListCoder::dictionnaryFromXMLData(request.body).value_or(QVariantMap()),
                 nextOrder()});
            emit requestArrived();
        });
}

TestClient::~TestClient() = default;

qint64 TestClient::nextOrder()
{
    static qint64 order = 0;
    return ++order;
}

bool TestClient::open(int timeoutMs)
{
    m_connection->open();
    // The wait also ends on failure, so a refused connection returns false without using up the
    // timeout.
    return waitUntil([this] { return m_opened || m_failed; }, timeoutMs) && m_opened;
}

void TestClient::close()
{
    m_connection->close();
}

std::shared_ptr<TestClient::Reply> TestClient::start(const QString& action, const QVariantMap& body,
                                                     const RequestProperties& extra,
                                                     const QString& version)
{
    // The handler holds its own share, so an answer arriving after the caller gave up still has a
    // valid place to go.
    auto reply = std::make_shared<Reply>();
    const auto sent = m_connection->sendRequest(
        propertiesFor(action, extra, version), coded(body), true, true, this,
        [reply](const TransportReply& answer) {
            reply->done = true;
            reply->order = nextOrder();
            // A failed answer is done but has no body, which is how callers tell it from a real
            // one.
            if (answer.ok())
                reply->body = PropertyListCoder::dictionnaryFromXMLData(answer.body);
        });
    // When nothing was sent, marking it done keeps request() from waiting out its timeout.
    if (!sent)
        reply->done = true;
    return reply;
}

std::optional<QVariantMap> TestClient::request(const QString& action, const QVariantMap& body,
                                               const RequestProperties& extra,
                                               const QString& version)
{
    const std::shared_ptr<Reply> reply = start(action, body, extra, version);
    // None therefore also covers a timeout and an answer that does not parse.
    if (!waitUntil([&] { return reply->done; }))
        return std::nullopt;
    return reply->body;
}

void TestClient::send(const QString& action, const QVariantMap& body,
                      const RequestProperties& extra)
{
    m_connection->sendRequest(propertiesFor(action, extra, kZDProtocolVersion), coded(body), true,
                              false);
}

void TestClient::sendCommand(const QString& command, const QVariant& object)
{
    send(kZDProtocolUserCommand, makeUserCommand(command, object));
}

std::optional<QVariantMap> TestClient::logIn(const QString& email, const QString& password)
{
    return request(kZDProtocolConnectionRequest,
                   {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
}

bool TestClient::waitClosed(int timeoutMs) const
{
    return waitUntil([this] { return isClosed(); }, timeoutMs);
}

QList<QVariantMap> TestClient::commands() const
{
    QList<QVariantMap> commands;
    for (const Received& received : m_received) {
        if (received.action == kZDProtocolUserCommand)
            commands.append(received.body);
    }
    return commands;
}

QStringList TestClient::commandNames() const
{
    QStringList names;
    // A command without a name gives an empty string, so positions match those in commands().
    for (const QVariantMap& command : commands())
        names.append(command.value(QStringLiteral("command")).toString());
    return names;
}

bool TestClient::waitForReceived(int count, int timeoutMs) const
{
    // Counts requests of every action, not just user commands, since the last clearReceived().
    return waitUntil([this, count] { return m_received.size() >= count; }, timeoutMs);
}
