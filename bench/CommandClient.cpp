/*
 * Sends one client's commands over its connection and sorts what comes back. Received requests run
 * through onRequest, which decodes them and hands the title either to onOwnEcho, for the client's
 * own stream, or to the watch. A stream keeps itself going without a timer: an echo that arrives
 * in time sends the next update. Failed sends and closed connections go to the watch and not back
 * to the caller.
 */
#include "CommandClient.h"

#include "CommandsBenchLogging.h"
#include "MessageConnection.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"

namespace {

const QString kTitle = QStringLiteral("title");

} // namespace

CommandClient::CommandClient(std::unique_ptr<MessageConnection> connection, QVariantMap task,
                             QString name, EchoWatch& watch)
    : m_connection(std::move(connection)), m_task(std::move(task)),
      m_streamPrefix(name + QLatin1Char('#')), m_watch(watch)
{
    MessageConnection* c = m_connection.get();
    QObject::connect(c, &MessageConnection::receivedRequest, c,
                     [this](const ReceivedRequest& request) { onRequest(request); });
    QObject::connect(c, &MessageConnection::closed, c, [this] {
        qCWarning(lcCommandsBench) << "a client's connection closed";
        m_watch.fail();
    });
}

CommandClient::~CommandClient()
{
    // Ours to end: it says nothing as it goes.
    m_connection->disconnect();
}

void CommandClient::sendTitle(const QString& title)
{
    m_task.insert(kTitle, title);
    const std::optional<QByteArray> body =
        PropertyListCoder::serializeToXMLData(makeUserCommand(kZDZeltoProtocol_UpdateTask, m_task));
    // Told before the request goes out, so that no echo, on whichever thread, can reach the watch
    // ahead of it.
    m_watch.sent(title);
    if (!body || !m_connection->sendRequest(makeRequestProperties(kZDProtocolUserCommand), *body,
                                            true, false)) {
        qCWarning(lcCommandsBench) << "an UpdateTask was not sent";
        m_watch.fail();
    }
}

void CommandClient::sendCommand(const QString& command, const QVariant& object)
{
    const std::optional<QByteArray> body =
        PropertyListCoder::serializeToXMLData(makeUserCommand(command, object));
    if (!body || !m_connection->sendRequest(makeRequestProperties(kZDProtocolUserCommand), *body,
                                            true, false)) {
        qCWarning(lcCommandsBench) << "a command was not sent";
        m_watch.fail();
    }
}

void CommandClient::onRequest(const ReceivedRequest& request)
{
    // Leaves before the body is decoded, which keeps a client that neither watches nor streams
    // cheap.
    if ((!m_watching && !m_streaming) ||
        request.property(QStringLiteral("action")) != kZDProtocolUserCommand)
        return;
    // Taken before decoding, so that a slow decode cannot push an echo past the stream's end.
    const EchoWatch::Clock::time_point at = EchoWatch::Clock::now();
    const QVariantMap command =
        PropertyListCoder::dictionnaryFromXMLData(request.body).value_or(QVariantMap());
    if (command.value(QStringLiteral("command")).toString() != kZDZeltoProtocol_UpdateTask)
        return;
    const QString title = command.value(QStringLiteral("object"))
                              .toMap()
                              .value(QStringLiteral("task"))
                              .toMap()
                              .value(kTitle)
                              .toString();
    // The '#' keeps names apart that begin alike: "c1#" is no prefix of "c12#0", while "c1" would
    // be.
    if (m_streaming && title.startsWith(m_streamPrefix))
        onOwnEcho(title, at);
    else if (m_watching)
        m_watch.received(title);
}

// The window must be at least 1, since only an echo sends more or ends the stream.
void CommandClient::stream(int window, int durationMs)
{
    m_streaming = true;
    m_outcome = {};
    m_streamEnd = EchoWatch::Clock::now() + std::chrono::milliseconds(durationMs);
    for (int i = 0; i < window; ++i)
        sendNextOfStream();
}

void CommandClient::sendNextOfStream()
{
    const QString title = m_streamPrefix + QString::number(m_outcome.sent++);
    m_unanswered.push_back(title);
    sendTitle(title);
}

void CommandClient::onOwnEcho(const QString& title, EchoWatch::Clock::time_point at)
{
    // The server answers one connection's commands in order.
    if (m_unanswered.empty() || m_unanswered.front() != title)
        ++m_outcome.outOfOrder;
    // Drops one entry per echo even when the title did not match, so the queue's length stays the
    // number of echoes still due.
    if (!m_unanswered.empty())
        m_unanswered.pop_front();
    ++m_outcome.echoed;
    if (at <= m_streamEnd) {
        ++m_outcome.echoedInTime;
        sendNextOfStream();
        return;
    }
    // Past the end nothing new is sent, so a window of 32 drains to 0 and the last echo reports.
    if (m_unanswered.empty()) {
        m_streaming = false;
        m_watch.streamEnded(m_outcome);
    }
}
