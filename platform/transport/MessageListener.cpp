#include "MessageListener.h"

#include "MessageConnection.h"
#include "TransportLogging.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {
// After an accept error (no descriptor left, say) accepting pauses, then tries again: first
// soon, then less often while the error lasts, and at once when a connection goes.
constexpr int kFirstRetryMs = 50;
constexpr int kLongestRetryMs = 2000;
} // namespace

MessageListener::MessageListener(const TransportLimits& limits, QObject* parent)
    : QObject(parent), m_limits(limits), m_server(new QTcpServer(this)),
      m_acceptRetry(new QTimer(this))
{
    m_acceptRetry->setSingleShot(true);
    connect(m_server, &QTcpServer::newConnection, this, &MessageListener::onNewConnection);
    connect(m_server, &QTcpServer::acceptError, this, &MessageListener::onAcceptError);
    connect(m_acceptRetry, &QTimer::timeout, this, &MessageListener::resumeIfRoom);
}

MessageListener::~MessageListener()
{
    close();
}

void MessageListener::setServiceType(const QString& type, const QString& name,
                                     std::unique_ptr<ServiceAdvertisement> advertisement)
{
    if (m_advertisement && isOpen())
        m_advertisement->stop();
    m_serviceType = type;
    m_serviceName = name;
    m_advertisement = std::move(advertisement);
    if (m_advertisement && isOpen())
        m_advertisement->advertise(m_serviceType, m_serviceName, port());
}

bool MessageListener::open(quint16 port)
{
    return open(port, QHostAddress::Any);
}

bool MessageListener::open(quint16 port, const QHostAddress& address)
{
    if (m_server->isListening())
        return true;
    if (!m_server->listen(address, port)) {
        const QString error = m_server->errorString();
        qCWarning(lcTransport).noquote() << "cannot listen on port" << port << ":" << error;
        QMetaObject::invokeMethod(
            this, [this, error] { emit failedToOpen(error); }, Qt::QueuedConnection);
        return false;
    }
    if (m_advertisement)
        m_advertisement->advertise(m_serviceType, m_serviceName, this->port());
    return true;
}

void MessageListener::close()
{
    if (!m_server->isListening())
        return;
    if (m_advertisement)
        m_advertisement->stop();
    m_server->close();
}

bool MessageListener::isOpen() const
{
    return m_server->isListening();
}

quint16 MessageListener::port() const
{
    return m_server->serverPort();
}

void MessageListener::setMaxConnections(int maxConnections)
{
    m_maxConnections = std::max(0, maxConnections);
    if (m_maxConnections > 0 && m_liveConnections >= m_maxConnections)
        m_server->pauseAccepting();
    else
        resumeIfRoom();
}

void MessageListener::onNewConnection()
{
    QPointer<MessageListener> self(this);
    while (self && m_server->hasPendingConnections()) {
        if (m_maxConnections > 0 && m_liveConnections >= m_maxConnections) {
            // What the server already took waits for a free place, like the backlog.
            m_server->pauseAccepting();
            return;
        }
        QTcpSocket* socket = m_server->nextPendingConnection();
        auto* connection = new MessageConnection(socket, m_limits, this);
        ++m_liveConnections;
        connect(connection, &QObject::destroyed, this, &MessageListener::onConnectionGone);
        // A working accept ends any spell of errors.
        m_acceptRetryMs = 0;
        emit accepted(connection);
    }
    if (self && m_maxConnections > 0 && m_liveConnections >= m_maxConnections)
        m_server->pauseAccepting();
}

void MessageListener::onAcceptError()
{
    // Retrying at once would spin: the error (no descriptor left) lasts until something is
    // freed.
    m_server->pauseAccepting();
    m_acceptRetryMs =
        m_acceptRetryMs == 0 ? kFirstRetryMs : std::min(m_acceptRetryMs * 2, kLongestRetryMs);
    if (m_acceptRetryMs == kFirstRetryMs)
        qCWarning(lcTransport).noquote()
            << "cannot accept a connection:" << m_server->errorString() << "; trying again";
    m_acceptRetry->start(m_acceptRetryMs);
}

void MessageListener::onConnectionGone()
{
    --m_liveConnections;
    if (m_acceptRetry->isActive()) {
        // A descriptor was freed: no need to wait for the retry.
        m_acceptRetry->stop();
    }
    resumeIfRoom();
}

void MessageListener::resumeIfRoom()
{
    if (!m_server->isListening() || m_acceptRetry->isActive())
        return;
    if (m_maxConnections > 0 && m_liveConnections >= m_maxConnections)
        return;
    m_server->resumeAccepting();
    // Connections the server took while paused are not announced again.
    if (m_server->hasPendingConnections())
        QMetaObject::invokeMethod(this, &MessageListener::onNewConnection, Qt::QueuedConnection);
}
