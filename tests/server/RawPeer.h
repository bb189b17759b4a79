#pragma once

#include "FrameDecoder.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QVariantMap>

#include <optional>

// A peer that writes the frames by hand, from a local address of its choice on 127.0.0.0/8:
// it sends what no client would (many requests in one write, bodies that inflate far), never
// answers, and records the replies and when the server closed it.
class RawPeer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString action;
        QByteArray body; // sent compressed
        bool wantsReply = true;
    };

    // A request body of the dictionary's property list.
    static QByteArray bodyOf(const QVariantMap& dictionary);
    // A well-formed dictionary whose text is `bytes` long (it compresses to almost nothing).
    static QByteArray paddedBody(qsizetype bytes);

    // Connects from that local address; true once connected.
    bool connectTo(quint16 port, const QString& localAddress = QStringLiteral("127.0.0.1"),
                   int timeoutMs = 10000);
    // Connects without waiting (many at once).
    void startConnecting(quint16 port, const QString& localAddress = QStringLiteral("127.0.0.1"));
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    // Every request in one write.
    void send(const QList<Request>& requests);

    bool isClosed() const { return m_closedOrder != 0; }
    qint64 closedOrder() const { return m_closedOrder; }
    bool waitClosed(int timeoutMs = 10000) const;
    const QList<QVariantMap>& replies() const { return m_replies; }
    qint64 firstReplyOrder() const { return m_firstReplyOrder; }
    bool waitForReplies(int count, int timeoutMs = 10000) const;

private:
    void onReadyRead();
    void onClosed();

    QTcpSocket m_socket;
    FrameDecoder m_decoder;
    quint32 m_nextNumber = 1;
    QList<QVariantMap> m_replies;
    qint64 m_firstReplyOrder = 0;
    qint64 m_closedOrder = 0;
};
