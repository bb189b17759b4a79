/*
 * Talks to the listener through plain TCP sockets, with frames built by hand and replies parsed
 * here, so neither side of the check leans on the project's encoder or decoder. The fixture sets
 * small limits and answers requests that want a reply. The tests check the exact bytes exchanged,
 * that a bad frame closes just the connection it came on, and that a peer which stops reading is
 * dropped while another keeps receiving.
 */
#include "EventLoopWait.h"
#include "MessageConnection.h"
#include "MessageListener.h"

#include <QTcpSocket>
#include <QtEndian>

#include "HandMadeFrame.h"

#include <gtest/gtest.h>

#include <zlib.h>

using HandMadeFrame::be16;
using HandMadeFrame::be32;
using HandMadeFrame::frame;

namespace {

// Calls zlib directly, independent of ZlibStream. size goes in as the capacity of the buffer and
// comes back as the length written, hence the truncate.
QByteArray zlibOf(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()));
    out.truncate(qsizetype(size));
    return out;
}

struct ParsedReply
{
    quint8 kind = 0;
    quint8 flags = 0;
    quint32 number = 0;
    QMap<QByteArray, QByteArray> properties;
    QByteArray body;
};

// Reads one whole frame from the raw socket's buffer, or none yet.
std::optional<ParsedReply> takeFrame(QByteArray& buffer)
{
    if (buffer.size() < 4)
        return std::nullopt;
    // The length leaves out its own four bytes, so a whole frame takes length + 4 bytes in the
    // buffer.
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (buffer.size() < qsizetype(length) + 4)
        return std::nullopt;
    const QByteArray rest = buffer.mid(4, length);
    // Removes this frame alone; bytes of a following one stay for the next call.
    buffer.remove(0, length + 4);
    ParsedReply reply;
    reply.kind = quint8(rest[0]);
    reply.flags = quint8(rest[1]);
    reply.number = qFromBigEndian<quint32>(rest.constData() + 2);
    // One byte of kind, one of flags and four of number come before the property count.
    qsizetype at = 6;
    const quint16 count = qFromBigEndian<quint16>(rest.constData() + at);
    at += 2;
    for (quint16 i = 0; i < count; ++i) {
        const quint16 keyLength = qFromBigEndian<quint16>(rest.constData() + at);
        at += 2;
        const QByteArray key = rest.mid(at, keyLength);
        at += keyLength;
        const quint32 valueLength = qFromBigEndian<quint32>(rest.constData() + at);
        at += 4;
        reply.properties.insert(key, rest.mid(at, valueLength));
        at += valueLength;
    }
    // The body has no length of its own: it is whatever the properties leave of the frame.
    reply.body = rest.mid(at);
    return reply;
}

class RawPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the listener is built, which receives them in its constructor: 1 MiB per
        // frame, 4 MiB inflated and 1 MiB of queued output.
        limits.maxFrameBytes = 1 << 20;
        limits.maxInflatedBytes = 4 << 20;
        limits.maxQueuedOutputBytes = 1 << 20;
        listener = std::make_unique<MessageListener>(limits);
        QObject::connect(listener.get(), &MessageListener::accepted, [this](MessageConnection* c) {
            connections.append(c);
            QObject::connect(c, &MessageConnection::closed, [this] { ++closedCount; });
            QObject::connect(c, &MessageConnection::receivedRequest,
                             [this, c](const ReceivedRequest& r) {
                                 requests.append(r);
                                 if (r.wantsReply)
                                     c->respond(r.number, "answer:" + r.body, "application/xml");
                             });
        });
        ASSERT_TRUE(listener->open(0, QHostAddress::LocalHost));
    }

    // Returns once the server side has been recorded too, so sockets opened one after another
    // appear in connections in the same order. Null means that connecting or accepting took too
    // long.
    std::unique_ptr<QTcpSocket> rawClient()
    {
        auto socket = std::make_unique<QTcpSocket>();
        const qsizetype before = connections.size();
        socket->connectToHost(QHostAddress::LocalHost, listener->port());
        if (!socket->waitForConnected(5000) ||
            !waitUntil([&] { return connections.size() > before; }))
            return nullptr;
        return socket;
    }

    TransportLimits limits;
    std::unique_ptr<MessageListener> listener;
    QList<MessageConnection*> connections;
    QList<ReceivedRequest> requests;
    int closedCount = 0;
};

} // namespace

TEST_F(RawPeer, HandMadeFramesAreUnderstoodAndAnsweredInTheDocumentedForm)
{
    auto socket = rawClient();
    ASSERT_TRUE(socket);
    // Two frames in one write: a plain request that wants an answer, a compressed one that
    // does not.
    socket->write(frame(1, 0, 1, {{"action", "a"}, {"version", "5.1"}}, "one") +
                  frame(1, 1 | 2, 2, {{"action", "b"}}, zlibOf("two")));
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 2; }));
    EXPECT_EQ(requests[0].property("version"), QStringLiteral("5.1"));
    EXPECT_TRUE(requests[0].wantsReply);
    EXPECT_EQ(requests[1].body, QByteArray("two"));
    EXPECT_FALSE(requests[1].wantsReply);

    QByteArray buffer;
    std::optional<ParsedReply> reply;
    // A reply may come in pieces, so each attempt adds what has arrived and then tries to take a
    // whole frame.
    ASSERT_TRUE(waitUntil([&] {
        buffer += socket->readAll();
        reply = takeFrame(buffer);
        return reply.has_value();
    }));
    EXPECT_EQ(reply->kind, 2);
    EXPECT_EQ(reply->flags, 0);
    EXPECT_EQ(reply->number, 1u);
    EXPECT_EQ(reply->properties.value("Content-Type"), QByteArray("application/xml"));
    EXPECT_EQ(reply->body, QByteArray("answer:one"));
    spinEventLoop(50);
    EXPECT_TRUE(buffer.isEmpty() && socket->readAll().isEmpty()) << "no reply to 'no reply'";
}

TEST_F(RawPeer, EachLimitClosesOnlyThatConnection)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The 5 MiB of zeros pack into far less than the 1 MiB frame limit, so it is the 4 MiB inflate
    // limit that stops them. The overrun case announces three properties and a one-byte key, but
    // its ten bytes end right there. The last case answers number 77, which the server has not
    // sent.
    const QList<Case> cases{
        {"frame over the limit", be32((1 << 20) + 1)},
        {"unknown kind", frame(9, 0, 1, {}, {})},
        {"unknown flag bit", frame(1, 0x80, 1, {}, {})},
        {"properties overrun", be32(10) + QByteArray("\x01\x00", 2) + be32(1) + be16(3) + be16(1)},
        {"inflates past the limit", frame(1, 1, 1, {}, zlibOf(QByteArray(5 << 20, 0)))},
        {"reply to nothing", frame(2, 0, 77, {}, {})},
    };
    // Open during all the faults, to show that they leave other connections alone.
    auto bystander = rawClient();
    ASSERT_TRUE(bystander);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto socket = rawClient();
        ASSERT_TRUE(socket);
        const int closedBefore = closedCount;
        socket->write(c.bytes);
        ASSERT_TRUE(
            waitUntil([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
        // Exactly one more close: the bystander's connection is not among those counted.
        EXPECT_EQ(closedCount, closedBefore + 1);
    }
    // The listener and the other connection go on.
    const qsizetype before = requests.size();
    bystander->write(frame(1, 0, 1, {{"action", "still"}}, "here"));
    ASSERT_TRUE(waitUntil([&] { return requests.size() == before + 1; }));
    auto late = rawClient();
    EXPECT_TRUE(late);
}

TEST_F(RawPeer, APeerThatStopsReadingIsCutOffAlone)
{
    auto stalled = rawClient();
    auto healthy = rawClient();
    ASSERT_TRUE(stalled && healthy);
    MessageConnection* toStalled = connections[0];
    MessageConnection* toHealthy = connections[1];
    // With its buffer full after one byte, the Qt socket stops reading from the system. The
    // system's buffers fill up next, and then output queues on the server side.
    stalled->setReadBufferSize(1);
    bool stalledClosed = false;
    QObject::connect(toStalled, &MessageConnection::closed, [&] { stalledClosed = true; });

    const auto prepared = std::make_shared<PreparedRequest>(
        QMap<QString, QString>{{"action", "push"}}, QByteArray(256 * 1024, 'q'), false, false);
    qint64 healthyBytes = 0;
    // Each round queues 256 KiB per connection, so about four unsent bodies reach the 1 MiB limit.
    // The 400 rounds bound the attempt at 100 MiB.
    for (int round = 0; round < 400 && !stalledClosed; ++round) {
        // The result is not checked, because the connection may be cut off in any round.
        toStalled->sendRequest(prepared);
        ASSERT_TRUE(toHealthy->sendRequest(prepared));
        waitUntil([&] {
            healthyBytes += healthy->readAll().size();
            return true;
        });
        spinEventLoop(2);
        // The healthy peer has to be drained throughout, or its own queue would grow towards the
        // same limit.
        healthyBytes += healthy->readAll().size();
    }
    ASSERT_TRUE(waitUntil([&] { return stalledClosed; }));
    EXPECT_FALSE(toStalled->sendRequest(prepared));
    EXPECT_TRUE(toHealthy->isOpen());
    EXPECT_TRUE(toHealthy->sendRequest(prepared));
    EXPECT_GT(healthyBytes, 0);
}
