#pragma once

#include "FrameDecoder.h"
#include "FrameEncoder.h"
#include "TransportLimits.h"
#include "TransportMessages.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

class QTcpSocket;

// One framed request/response connection over TCP. Main thread only; every event and
// completion arrives on the main event loop.
//
// A pending completion gets an error when the connection closes; no completion runs twice or
// after its receiver is gone. Closing or deleting the connection from inside any of its own
// signals or completions is safe. Deleting it after close() still delivers what was queued.
class MessageConnection : public QObject
{
    Q_OBJECT
public:
    // The client side: call open() to connect.
    MessageConnection(const QString& host, quint16 port,
                      const TransportLimits& limits = TransportLimits(), QObject* parent = nullptr);
    ~MessageConnection() override;

    void open();
    // Ends the connection once everything queued (a reply just given, say) has been sent.
    void close();

    bool isOpen() const { return m_state == State::Open; }
    QHostAddress peerAddress() const { return m_peerAddress; }
    quint16 peerPort() const { return m_peerPort; }
    // Every byte taken from the peer while open, so a waiting caller can tell a slow answer
    // from none at all.
    quint64 bytesReceived() const { return m_bytesReceived; }

    // None when the connection is not open or the frame would be too large. When
    // `wantsReply`, the completion runs once: with the reply, or with an error on close. A
    // completion whose `receiver` is gone is dropped; without receiver it always runs.
    std::optional<SentRequest> sendRequest(const QMap<QString, QString>& properties,
                                           const QByteArray& body, bool compressed, bool wantsReply,
                                           QObject* receiver = nullptr,
                                           ReplyCompletion completion = {});
    std::optional<SentRequest> sendRequest(const PreparedRequestPtr& request,
                                           QObject* receiver = nullptr,
                                           ReplyCompletion completion = {});

    // Hands what is queued to the system now instead of from the event loop: a sender of many
    // messages in one go (the server's commands) lets them all leave before its next long job.
    void flushOutput();

    // Bounds the frames and inflated bodies received from now on (the limits given at creation
    // hold until then); breaking one closes the connection like any fault of the peer.
    void setInboundLimits(qint64 maxFrameBytes, qint64 maxInflatedBytes)
    {
        m_decoder.setInboundLimits(maxFrameBytes, maxInflatedBytes);
    }

    // Answers a received request that wants a reply, once. False when there is no such
    // request waiting or the connection is not open.
    bool respond(quint32 requestNumber, const QByteArray& body, const QString& contentType,
                 bool compressed = false);
    // The same with a body already in its final form (one zlib stream when `compressed`),
    // given as pieces that are sent one after another and not copied: a large answer that
    // many connections share costs its memory once.
    bool respondWithPieces(quint32 requestNumber, const QList<QByteArray>& body,
                           const QString& contentType, bool compressed);

signals:
    void opened();
    void failedToOpen(const QString& error);
    void closed();
    void receivedRequest(const ReceivedRequest& request);

private:
    friend class MessageListener;
    // The server side: an accepted socket, already open.
    MessageConnection(QTcpSocket* socket, const TransportLimits& limits, QObject* parent);

    enum class State
    {
        Idle,
        Connecting,
        Open,
        Closing,
        Failing,
        Closed
    };
    struct Pending
    {
        QPointer<QObject> receiver;
        bool hasReceiver = false;
        ReplyCompletion completion;
    };

    void attach(QTcpSocket* socket);
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onSocketError();
    bool writeFrame(Frame::Kind kind, quint8 flags, quint32 number,
                    const FrameEncoder::Payload& payload);
    bool writeFrame(Frame::Kind kind, quint8 flags, quint32 number, const QByteArray& properties,
                    const QByteArray* body, qsizetype bodyPieces);
    // Whether an answer of that payload may go; logs when not.
    bool fitsInFrame(qint64 payloadBytes) const;
    // Closes at once after a fault of the peer, with one log line; closed() follows at once
    // or from the event loop.
    void failConnection(const QString& reason, bool deferClosed);
    void finish();
    // finish() for a close the socket reports; deferred while close() itself is running.
    void finishFromSocket();
    // Gives every pending completion its error from the event loop (the connection is going).
    void failPendingLater();

    QString m_host;
    quint16 m_port = 0;
    TransportLimits m_limits;
    FrameDecoder m_decoder;
    QTcpSocket* m_socket = nullptr;
    State m_state = State::Idle;
    QHostAddress m_peerAddress;
    quint16 m_peerPort = 0;
    quint64 m_bytesReceived = 0;
    quint32 m_nextNumber = 1;
    QHash<quint32, Pending> m_pending;
    QSet<quint32> m_awaitingAnswer;
    bool m_insideClose = false;
};
