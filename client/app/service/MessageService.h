#pragma once

#include "TransportMessages.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class MessageConnection;

// Owns one transport connection to one server address and receives its events, taking in no
// more than a real server sends (ServerAnswerLimits). Main thread only. The base handlers do
// nothing; the services replace them.
class MessageService : public QObject
{
    Q_OBJECT
public:
    // Makes the connection; nothing is opened before start().
    MessageService(const QString& host, quint16 port, QObject* parent = nullptr);
    // Detaches from the connection first, so its closing reports nothing to a half-gone
    // service.
    ~MessageService() override;

    void start();
    virtual void stop();

    MessageConnection& connection() { return *m_connection; }

protected:
    virtual void connectionOpened() {}
    virtual void connectionFailedToOpen(const QString& error) { Q_UNUSED(error) }
    virtual void connectionClosed() {}
    virtual void connectionReceivedRequest(const ReceivedRequest& request) { Q_UNUSED(request) }

    // Sends a request with the protocol's properties and the dictionary as body (none when
    // empty), compressed; `completion` gets the decoded answer, or none when the answer was
    // missing or could not be decoded.
    using AnswerHandler = std::function<void(const std::optional<QVariantMap>&)>;
    bool send(const QString& action, const QVariantMap& body = {},
              const QMap<QString, QString>& extraProperties = {}, AnswerHandler completion = {});

private:
    std::unique_ptr<MessageConnection> m_connection;
};
