#include "MessageListener.h"

#include "MessageConnection.h"
#include "TransportLogging.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

MessageListener::MessageListener(const TransportLimits& limits, QObject* parent)
    : QObject(parent), m_limits(limits), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &MessageListener::onNewConnection);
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

void MessageListener::onNewConnection()
{
    QPointer<MessageListener> self(this);
    while (self && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        auto* connection = new MessageConnection(socket, m_limits, this);
        emit accepted(connection);
    }
}
