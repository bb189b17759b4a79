#pragma once

#include "ProtocolConstants.h"
#include "ProtocolMessages.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class MessageConnection;

// A headless client that speaks the wire through the transport, for end-to-end tests: it
// sends requests, waits for answers, and records what the server sends it. Every event it
// sees gets a number from one counter for all test clients, so tests can compare the order
// of events on different connections.
class TestClient : public QObject
{
    Q_OBJECT
public:
    struct Received
    {
        QString action;
        QVariantMap body;
        qint64 order = 0;
    };
    struct Reply
    {
        bool done = false;
        std::optional<QVariantMap> body; // none: the connection closed first
        qint64 order = 0;
    };

    explicit TestClient(quint16 port);
    ~TestClient() override;

    // Connects and waits until the connection is open.
    bool open(int timeoutMs = 10000);
    void close();

    // Sends a request that wants an answer without waiting for it.
    std::shared_ptr<Reply> start(const QString& action, const QVariantMap& body = {},
                                 const RequestProperties& extra = {},
                                 const QString& version = kZDProtocolVersion);
    // Sends it and waits: the answer, or none when the connection closed first.
    std::optional<QVariantMap> request(const QString& action, const QVariantMap& body = {},
                                       const RequestProperties& extra = {},
                                       const QString& version = kZDProtocolVersion);
    // A request that wants no answer.
    void send(const QString& action, const QVariantMap& body = {},
              const RequestProperties& extra = {});
    void sendCommand(const QString& command, const QVariant& object);

    std::optional<QVariantMap> logIn(const QString& email, const QString& password);

    bool isClosed() const { return m_closedOrder != 0; }
    qint64 closedOrder() const { return m_closedOrder; }
    bool waitClosed(int timeoutMs = 10000) const;

    const QList<Received>& received() const { return m_received; }
    // The user commands received, in order.
    QList<QVariantMap> commands() const;
    QStringList commandNames() const;
    // Waits until at least `count` requests came.
    bool waitForReceived(int count, int timeoutMs = 10000) const;
    void clearReceived() { m_received.clear(); }

    static qint64 nextOrder();

signals:
    // Each request the server sends, once it is in received().
    void requestArrived();

private:
    std::unique_ptr<MessageConnection> m_connection;
    bool m_opened = false;
    bool m_failed = false;
    qint64 m_closedOrder = 0;
    QList<Received> m_received;
};
