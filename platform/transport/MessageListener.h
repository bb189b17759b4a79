#pragma once

#include "ServiceAdvertisement.h"
#include "TransportLimits.h"

#include <QHostAddress>
#include <QObject>

#include <memory>

class MessageConnection;
class QTcpServer;
class QTimer;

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

    // At most this many accepted connections live at once (0: no cap); the next ones wait in
    // the system's backlog until one goes.
    void setMaxConnections(int maxConnections);
    int liveConnections() const { return m_liveConnections; }

signals:
    // The connection is open and a child of the listener; a receiver that keeps it longer
    // than the listener reparents it.
    void accepted(MessageConnection* connection);
    void failedToOpen(const QString& error);

private:
    void onNewConnection();
    void onAcceptError();
    void onConnectionGone();
    // Accepts again unless the cap or a waiting retry holds it back.
    void resumeIfRoom();

    TransportLimits m_limits;
    QTcpServer* m_server;
    QString m_serviceType;
    QString m_serviceName;
    std::unique_ptr<ServiceAdvertisement> m_advertisement;
    int m_maxConnections = 0;
    int m_liveConnections = 0;
    QTimer* m_acceptRetry;
    int m_acceptRetryMs = 0;
};
