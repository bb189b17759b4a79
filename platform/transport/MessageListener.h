#pragma once

#include "ServiceAdvertisement.h"
#include "TransportLimits.h"

#include <QHostAddress>
#include <QObject>

#include <memory>

class MessageConnection;
class QTcpServer;

// Accepts framed connections on a TCP port and, while open, advertises itself.
// Main thread only.
class MessageListener : public QObject
{
    Q_OBJECT
public:
    explicit MessageListener(const TransportLimits& limits = TransportLimits(),
                             QObject* parent = nullptr);
    ~MessageListener() override;

    // Advertised under this type and name while the listener is open.
    void setServiceType(const QString& type, const QString& name,
                        std::unique_ptr<ServiceAdvertisement> advertisement);

    // Port 0 takes any free port; port() then tells which. On failure failedToOpen() follows
    // from the event loop and false is returned.
    bool open(quint16 port, const QHostAddress& address);
    bool open(quint16 port);
    void close();

    bool isOpen() const;
    quint16 port() const;

signals:
    // The connection is open and a child of the listener; a receiver that keeps it longer
    // than the listener reparents it.
    void accepted(MessageConnection* connection);
    void failedToOpen(const QString& error);

private:
    void onNewConnection();

    TransportLimits m_limits;
    QTcpServer* m_server;
    QString m_serviceType;
    QString m_serviceName;
    std::unique_ptr<ServiceAdvertisement> m_advertisement;
};
