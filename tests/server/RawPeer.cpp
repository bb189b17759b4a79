/*
 * Drives one raw socket through the event loop. startConnecting hooks up the signals, send writes
 * numbered frames, onReadyRead collects replies and onClosed marks the end, while the wait methods
 * poll what those two slots record. The order marks come from TestClient::nextOrder, and 0 means
 * the event has not happened yet.
 */
#include "RawPeer.h"

#include "EventLoopWait.h"
#include "FrameEncoder.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "TestClient.h"

QByteArray RawPeer::bodyOf(const QVariantMap& dictionary)
{
    return PropertyListCoder::serializeToXMLData(dictionary).value_or(QByteArray());
}

QByteArray RawPeer::paddedBody(qsizetype bytes)
{
    // The fixed head is 91 bytes and the tail 27, so asking for 1000 gives 882 filler letters; a
    // request under 118 still returns the 118-byte frame with an empty string.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                            "version=\"1.0\">\n<dict>\n<key>pad</key>\n<string>";
    const QByteArray tail = "</string>\n</dict>\n</plist>\n";
    return head + QByteArray(std::max<qsizetype>(0, bytes - head.size() - tail.size()), 'x') + tail;
}

void RawPeer::startConnecting(quint16 port, const QString& localAddress)
{
    // Unique connections keep a second call from running each slot twice per signal.
    connect(&m_socket, &QTcpSocket::readyRead, this, &RawPeer::onReadyRead, Qt::UniqueConnection);
    connect(&m_socket, &QTcpSocket::disconnected, this, &RawPeer::onClosed, Qt::UniqueConnection);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &RawPeer::onClosed, Qt::UniqueConnection);
    // Binding must precede connecting, as it sets the source address the server sees.
    m_socket.bind(QHostAddress(localAddress));
    m_socket.connectToHost(QHostAddress::LocalHost, port);
}

bool RawPeer::connectTo(quint16 port, const QString& localAddress, int timeoutMs)
{
    startConnecting(port, localAddress);
    // A refused connection also ends the wait, hence the second check.
    return waitUntil([this] { return isConnected() || isClosed(); }, timeoutMs) && isConnected();
}

void RawPeer::send(const QList<Request>& requests)
{
    QByteArray bytes;
    for (const Request& request : requests) {
        const FrameEncoder::Payload payload =
            FrameEncoder::payload({{QStringLiteral("action"), request.action},
                                   {QStringLiteral("version"), kZDProtocolVersion}},
                                  request.body, true);
        // Numbers run on across calls: after three requests, the next send starts at 4.
        const quint8 flags = Frame::Compressed | (request.wantsReply ? 0 : Frame::NoReply);
        bytes += FrameEncoder::header(Frame::Request, flags, m_nextNumber++, payload.size());
        bytes += payload.properties + payload.body;
    }
    m_socket.write(bytes);
    m_socket.flush();
}

bool RawPeer::waitClosed(int timeoutMs) const
{
    return waitUntil([this] { return isClosed(); }, timeoutMs);
}

bool RawPeer::waitForReplies(int count, int timeoutMs) const
{
    // Replies that arrived before a close still count.
    return waitUntil([this, count] { return m_replies.size() >= count || isClosed(); },
                     timeoutMs) &&
           m_replies.size() >= count;
}

void RawPeer::onReadyRead()
{
    m_decoder.readFrom(m_socket);
    Frame frame;
    // One read can bring several frames, so it drains them all.
    while (m_decoder.next(&frame) == FrameDecoder::Result::Ready) {
        if (frame.kind != Frame::Reply)
            continue;
        if (m_firstReplyOrder == 0)
            m_firstReplyOrder = TestClient::nextOrder();
        // An unreadable body is stored as an empty map, keeping the reply count right.
        m_replies.append(
            PropertyListCoder::dictionnaryFromXMLData(frame.body).value_or(QVariantMap()));
    }
}

void RawPeer::onClosed()
{
    // An error while still connected is not a close, and only the first close sets the mark.
    if (m_closedOrder == 0 && m_socket.state() != QAbstractSocket::ConnectedState)
        m_closedOrder = TestClient::nextOrder();
}
