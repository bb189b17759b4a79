#include "MessageConnection.h"

#include "FrameEncoder.h"
#include "TransportLogging.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {
const QString kContentType = QStringLiteral("Content-Type");
} // namespace

MessageConnection::MessageConnection(const QString& host, quint16 port,
                                     const TransportLimits& limits, QObject* parent)
    : QObject(parent), m_host(host), m_port(port), m_limits(limits), m_decoder(limits)
{}

MessageConnection::MessageConnection(QTcpSocket* socket, const TransportLimits& limits,
                                     QObject* parent)
    : QObject(parent), m_limits(limits), m_decoder(limits)
{
    attach(socket);
    m_state = State::Open;
    m_peerAddress = socket->peerAddress();
    m_peerPort = socket->peerPort();
    // A socket that waited in the server's queue for a place may have read the peer's first
    // requests, or its going, already: their signals went unheard. They are taken from the
    // event loop, once whoever accepted the connection has connected to it.
    if (socket->bytesAvailable() > 0 || socket->state() != QAbstractSocket::ConnectedState) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_socket)
                    return;
                if (m_socket->bytesAvailable() > 0)
                    onReadyRead();
                if (m_socket && m_state == State::Open &&
                    m_socket->state() != QAbstractSocket::ConnectedState)
                    onDisconnected();
            },
            Qt::QueuedConnection);
    }
}

MessageConnection::~MessageConnection()
{
    // Deleting an open connection closes it: whoever still waits for a reply hears so, from
    // the event loop, unless it is gone too.
    failPendingLater();
    // A connection that was never opened has no socket.
    if (!m_socket)
        return;
    // The socket may be in the middle of one of its own signals (we may be deleted from a
    // handler), so it is never deleted here directly.
    m_socket->disconnect(this);
    // Without this the socket would be deleted as a child of this object, right when it may still
    // be emitting.
    m_socket->setParent(nullptr);
    QTcpSocket* socket = m_socket;
    if (m_state == State::Closing && socket->state() != QAbstractSocket::UnconnectedState) {
        // Let the closing socket deliver its queued output, then go.
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so if it disconnects and is deleted first, the timer
        // does nothing.
        QTimer::singleShot(int(m_limits.closeLingerMs), socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        return;
    }
    socket->abort();
    socket->deleteLater();
}

void MessageConnection::attach(QTcpSocket* socket)
{
    m_socket = socket;
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::connected, this, &MessageConnection::onConnected);
    connect(socket, &QTcpSocket::readyRead, this, &MessageConnection::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &MessageConnection::onDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &MessageConnection::onSocketError);
}

void MessageConnection::open()
{
    // A connection opens once; after a failure or a close it is not Idle again, and further calls
    // do nothing.
    if (m_state != State::Idle)
        return;
    m_state = State::Connecting;
    attach(new QTcpSocket(this));
    m_socket->connectToHost(m_host, m_port);
    QTimer::singleShot(int(m_limits.connectTimeoutMs), this, [this] {
        if (m_state != State::Connecting)
            return;
        m_state = State::Closed;
        // Cutting the signals first keeps abort() from reporting a second end besides
        // failedToOpen().
        m_socket->disconnect(this);
        m_socket->abort();
        emit failedToOpen(QStringLiteral("Connection timed out"));
    });
}

void MessageConnection::close()
{
    if (m_state == State::Connecting) {
        m_state = State::Closed;
        m_socket->disconnect(this);
        m_socket->abort();
        // Queued so that the signal does not reach the caller while it is still inside close().
        QMetaObject::invokeMethod(
            this, [this] { emit failedToOpen(QStringLiteral("closed before it opened")); },
            Qt::QueuedConnection);
        return;
    }
    if (m_state != State::Open)
        return;
    m_state = State::Closing;
    // A peer that never takes the queued output must not keep the connection forever.
    QTimer::singleShot(int(m_limits.closeLingerMs), this, [this] {
        if (m_state == State::Closing)
            failConnection(QStringLiteral("the peer did not take the last output in time"), false);
    });
    // Sends what is queued first; disconnected() then finishes the close, from the event loop
    // even when the socket reports it at once.
    m_insideClose = true;
    m_socket->disconnectFromHost();
    m_insideClose = false;
}

void MessageConnection::flushOutput()
{
    if (m_socket && (m_state == State::Open || m_state == State::Closing))
        m_socket->flush();
}

// The socket may report one end twice, as an error and as a disconnect. The first call finishes
// the connection and the second finds it closed; if both were queued from inside close(), finish()
// itself ignores the second.
void MessageConnection::finishFromSocket()
{
    if (m_state != State::Open && m_state != State::Closing)
        return;
    if (m_insideClose)
        QMetaObject::invokeMethod(this, &MessageConnection::finish, Qt::QueuedConnection);
    else
        finish();
}

void MessageConnection::onConnected()
{
    if (m_state != State::Connecting)
        return;
    m_state = State::Open;
    // Requests and replies are small and answered at once: never wait to batch them.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_peerAddress = m_socket->peerAddress();
    m_peerPort = m_socket->peerPort();
    emit opened();
}

void MessageConnection::onSocketError()
{
    if (m_state == State::Connecting) {
        // Set before abort(), so that a disconnect it reports finds the state Closed and is
        // ignored.
        m_state = State::Closed;
        const QString error = m_socket->errorString();
        m_socket->abort();
        emit failedToOpen(error);
        return;
    }
    // The remote closing is an error to the socket but the normal end of a connection.
    if (m_socket->error() != QAbstractSocket::RemoteHostClosedError)
        qCDebug(lcTransport) << "connection to" << m_peerAddress.toString()
                             << "ended:" << m_socket->errorString();
    finishFromSocket();
}

void MessageConnection::onDisconnected()
{
    finishFromSocket();
}

// Ends the connection at once, dropping unsent output. With deferClosed the completions and
// closed() wait for the event loop, for callers that must not be re-entered.
void MessageConnection::failConnection(const QString& reason, bool deferClosed)
{
    qCWarning(lcTransport).noquote()
        << "closing connection with" << m_peerAddress.toString() << ":" << reason;
    // Detach first so that the abort reports nothing by itself; the close is reported once,
    // below.
    m_socket->disconnect(this);
    m_socket->abort();
    // Neither Open nor Closing, so sending, answering and reading stop at once, yet not Closed, so
    // that finish() still does its work.
    m_state = State::Failing;
    if (deferClosed)
        QMetaObject::invokeMethod(this, &MessageConnection::finish, Qt::QueuedConnection);
    else
        finish();
}

void MessageConnection::finish()
{
    // Reached again when a queued call follows one that already ran; completions and closed() must
    // come once.
    if (m_state == State::Closed)
        return;
    m_state = State::Closed;
    // An error that left the socket connected must not leave it half open.
    m_socket->disconnect(this);
    m_socket->abort();
    m_awaitingAnswer.clear();
    // Taken out of the member first: a completion may delete this connection, and the loop then
    // still runs over its own copy.
    const QHash<quint32, Pending> pending = std::exchange(m_pending, {});
    QPointer<MessageConnection> self(this);
    TransportReply failure;
    failure.error = QStringLiteral("the connection closed before the reply came");
    // An entry whose receiver has been destroyed is skipped, since its completion may refer to
    // that object.
    for (const Pending& waiting : pending) {
        if (!waiting.hasReceiver || waiting.receiver)
            waiting.completion(failure);
    }
    if (self)
        emit closed();
}

void MessageConnection::onReadyRead()
{
    if (m_state != State::Open) {
        // After close() nothing more is taken in: what was answered is on its way out.
        m_socket->readAll();
        return;
    }
    // Counted before the read, which empties what the socket has available.
    m_bytesReceived += quint64(std::max<qint64>(m_socket->bytesAvailable(), 0));
    m_decoder.readFrom(*m_socket);
    QPointer<MessageConnection> self(this);
    Frame frame;
    // Checked again for each frame, because the handler of the previous one may have closed or
    // deleted this connection; frames still buffered are then left undecoded.
    while (self && m_state == State::Open) {
        const FrameDecoder::Result result = m_decoder.next(&frame);
        if (result == FrameDecoder::Result::NeedMore) {
            // A handler that ran a nested event loop may have left bytes that no new
            // readyRead() will announce.
            if (m_socket->bytesAvailable() > 0) {
                m_bytesReceived += quint64(m_socket->bytesAvailable());
                m_decoder.readFrom(*m_socket);
                continue;
            }
            return;
        }
        if (result == FrameDecoder::Result::Failed) {
            failConnection(m_decoder.error(), false);
            return;
        }
        if (frame.kind == Frame::Request) {
            ReceivedRequest request;
            request.number = frame.number;
            request.wantsReply = frame.wantsReply();
            request.properties = std::move(frame.properties);
            request.body = std::move(frame.body);
            // Recorded before the signal, so that a handler may call respond() directly from it.
            if (request.wantsReply)
                m_awaitingAnswer.insert(request.number);
            emit receivedRequest(request);
            continue;
        }
        const auto it = m_pending.find(frame.number);
        // Each request that wants a reply leaves an entry, even when nobody waits for it, so a
        // number not found here is a fault of the peer: a reply to nothing, or a second reply.
        if (it == m_pending.end()) {
            failConnection(QStringLiteral("reply %1 answers no pending request").arg(frame.number),
                           false);
            return;
        }
        const Pending waiting = std::move(it.value());
        // Removed before the completion runs: if that closes the connection, finish() must not
        // find the entry and call it again.
        m_pending.erase(it);
        if (!waiting.hasReceiver || waiting.receiver) {
            TransportReply reply;
            reply.properties = std::move(frame.properties);
            reply.body = std::move(frame.body);
            waiting.completion(reply);
        }
    }
}

bool MessageConnection::writeFrame(Frame::Kind kind, quint8 flags, quint32 number,
                                   const FrameEncoder::Payload& payload)
{
    return writeFrame(kind, flags, number, payload.properties, &payload.body, 1);
}

bool MessageConnection::writeFrame(Frame::Kind kind, quint8 flags, quint32 number,
                                   const QByteArray& properties, const QByteArray* body,
                                   qsizetype bodyPieces)
{
    qint64 payloadBytes = properties.size();
    for (qsizetype i = 0; i < bodyPieces; ++i)
        payloadBytes += body[i].size();
    const qint64 frameBytes = payloadBytes + Frame::kHeaderBytes;
    const qint64 queued = m_socket->bytesToWrite();
    if (queued > 0 && queued + frameBytes > m_limits.maxQueuedOutputBytes) {
        // Called from a sender's loop over many connections: report the close later.
        failConnection(QStringLiteral("the peer is not reading: %1 bytes queued").arg(queued),
                       true);
        return false;
    }
    m_socket->write(FrameEncoder::header(kind, flags, number, payloadBytes));
    m_socket->write(properties);
    // A large piece is queued as it stands (shared, not copied).
    for (qsizetype i = 0; i < bodyPieces; ++i) {
        if (!body[i].isEmpty())
            m_socket->write(body[i]);
    }
    return true;
}

std::optional<SentRequest> MessageConnection::sendRequest(const QMap<QString, QString>& properties,
                                                          const QByteArray& body, bool compressed,
                                                          bool wantsReply, QObject* receiver,
                                                          ReplyCompletion completion)
{
    // Tested here as well as in the overload below, so that no request is prepared for a
    // connection that cannot send it.
    if (m_state != State::Open)
        return std::nullopt;
    return sendRequest(std::make_shared<PreparedRequest>(properties, body, compressed, wantsReply),
                       receiver, std::move(completion));
}

// Sends a request that may be shared with other connections; the number belongs to this connection
// alone. An empty result means that the completion will not be called.
std::optional<SentRequest> MessageConnection::sendRequest(const PreparedRequestPtr& request,
                                                          QObject* receiver,
                                                          ReplyCompletion completion)
{
    if (m_state != State::Open || !request)
        return std::nullopt;
    if (!request->payload().valid) {
        qCWarning(lcTransport) << "not sending a request whose properties the frame cannot hold";
        return std::nullopt;
    }
    // Compares the value the length field will hold, which leaves out its own four bytes, just as
    // the decoder measures a frame against its limit.
    if (qint64(request->payload().size()) + Frame::kHeaderBytes - 4 > m_limits.maxFrameBytes) {
        qCWarning(lcTransport) << "not sending a request of" << request->payload().size()
                               << "bytes: over the frame limit";
        return std::nullopt;
    }
    const quint32 number = m_nextNumber++;
    // The entry is stored only after the write succeeds, so a failed send leaves nothing behind
    // for finish() to call. The reply cannot overtake it, as it is read later, from the event
    // loop.
    if (!writeFrame(Frame::Request, request->flags(), number, request->payload()))
        return std::nullopt;
    if (request->wantsReply() && completion) {
        Pending waiting;
        waiting.receiver = receiver;
        // Tells a request sent without a receiver, whose completion always runs, from one whose
        // receiver has since been destroyed, whose completion is dropped.
        waiting.hasReceiver = receiver != nullptr;
        waiting.completion = std::move(completion);
        m_pending.insert(number, std::move(waiting));
    } else if (request->wantsReply()) {
        // Nobody waits, but the reply still has to find a pending entry.
        m_pending.insert(number, Pending{nullptr, false, [](const TransportReply&) {
                                         }});
    }
    return SentRequest{number, request};
}

bool MessageConnection::respond(quint32 requestNumber, const QByteArray& body,
                                const QString& contentType, bool compressed)
{
    if (m_state != State::Open || !m_awaitingAnswer.contains(requestNumber))
        return false;
    const FrameEncoder::Payload payload =
        FrameEncoder::payload({{kContentType, contentType}}, body, compressed);
    if (!payload.valid || !fitsInFrame(payload.size()))
        return false;
    m_awaitingAnswer.remove(requestNumber);
    return writeFrame(Frame::Reply, compressed ? Frame::Compressed : 0, requestNumber, payload);
}

bool MessageConnection::respondWithPieces(quint32 requestNumber, const QList<QByteArray>& body,
                                          const QString& contentType, bool compressed)
{
    if (m_state != State::Open || !m_awaitingAnswer.contains(requestNumber))
        return false;
    const FrameEncoder::Payload properties =
        FrameEncoder::payload({{kContentType, contentType}}, QByteArray(), false);
    qint64 payloadBytes = properties.size();
    for (const QByteArray& piece : body)
        payloadBytes += piece.size();
    if (!properties.valid || !fitsInFrame(payloadBytes))
        return false;
    m_awaitingAnswer.remove(requestNumber);
    return writeFrame(Frame::Reply, compressed ? Frame::Compressed : 0, requestNumber,
                      properties.properties, body.constData(), body.size());
}

bool MessageConnection::fitsInFrame(qint64 payloadBytes) const
{
    if (payloadBytes + Frame::kHeaderBytes - 4 <= m_limits.maxFrameBytes)
        return true;
    // The request stays unanswered, so a smaller answer may still follow.
    qCWarning(lcTransport) << "not sending a reply of" << payloadBytes
                           << "bytes: over the frame limit";
    return false;
}

// Used by the destructor in place of finish(), so no completion runs while this object is being
// destroyed. After finish() the table is empty, and nothing is reported twice.
void MessageConnection::failPendingLater()
{
    if (m_pending.isEmpty() || !QCoreApplication::instance())
        return;
    const QHash<quint32, Pending> pending = std::exchange(m_pending, {});
    for (const Pending& waiting : pending) {
        if (waiting.hasReceiver && !waiting.receiver)
            continue;
        // With the receiver as context, the queued call is dropped if the receiver goes before it
        // runs; without one, the application object stands in.
        QObject* context =
            waiting.hasReceiver ? waiting.receiver.data() : QCoreApplication::instance();
        // The completion is copied into the call, which captures nothing of this connection,
        // because it runs after the connection is gone.
        QMetaObject::invokeMethod(
            context,
            [completion = waiting.completion] {
                TransportReply failure;
                failure.error = QStringLiteral("the connection closed before the reply came");
                completion(failure);
            },
            Qt::QueuedConnection);
    }
}
