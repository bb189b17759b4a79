/*
 * Drives real connections over the loopback interface and checks what they report when they end
 * early, get refused or meet a peer that misbehaves. A fixture runs the listener and records each
 * accepted connection and each request. Clients are either proper connections or bare sockets that
 * send hand-made frames. Signals and replies arrive through the event loop, so the tests wait with
 * waitUntil() and spin a little longer where a surplus report has to show itself.
 */
#include "EventLoopWait.h"
#include "MessageConnection.h"
#include "MessageListener.h"

#include "HandMadeFrame.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using HandMadeFrame::frame;

// The edges of a connection's life: deleting, closing and failing while work is pending, and
// handlers that do more than the transport expects.

namespace {

const QMap<QString, QString> kProperties{{"action", "x"}};

class Lifecycle : public ::testing::Test
{
protected:
    void start(const TransportLimits& limits = TransportLimits())
    {
        listener = std::make_unique<MessageListener>(limits);
        // Notes each server-side connection and its requests. onRequest is looked up when a
        // request arrives, so a test may set it after start().
        QObject::connect(listener.get(), &MessageListener::accepted, [this](MessageConnection* c) {
            accepted.append(c);
            QObject::connect(c, &MessageConnection::receivedRequest,
                             [this, c](const ReceivedRequest& r) {
                                 // Recorded before the handler runs, so a handler that spins the
                                 // event loop or closes the connection does not lose the entry.
                                 requests.append(r);
                                 if (onRequest)
                                     onRequest(c, r);
                             });
        });
        // Port 0 lets the system pick a free one; the clients ask the listener for it.
        ASSERT_TRUE(listener->open(0, QHostAddress::LocalHost));
    }

    // Returns an open connection that the caller has to delete, or null when it did not open in
    // time.
    MessageConnection* openClient(const TransportLimits& limits = TransportLimits())
    {
        auto* connection =
            new MessageConnection(QStringLiteral("127.0.0.1"), listener->port(), limits);
        bool opened = false;
        QObject::connect(connection, &MessageConnection::opened, [&opened] { opened = true; });
        // Compared with the count before, not with 1, because a test may open several clients.
        const qsizetype before = accepted.size();
        connection->open();
        // Waits for both ends: the client can be open before the listener has announced its side,
        // and tests use accepted.last() straight away.
        if (!waitUntil([&] { return opened && accepted.size() > before; })) {
            delete connection;
            return nullptr;
        }
        return connection;
    }

    // A plain socket without the message protocol, for sending faulty frames or not reading at
    // all.
    std::unique_ptr<QTcpSocket> rawClient()
    {
        auto socket = std::make_unique<QTcpSocket>();
        const qsizetype before = accepted.size();
        socket->connectToHost(QHostAddress::LocalHost, listener->port());
        if (!socket->waitForConnected(5000) || !waitUntil([&] { return accepted.size() > before; }))
            return nullptr;
        return socket;
    }

    std::unique_ptr<MessageListener> listener;
    QList<MessageConnection*> accepted;
    QList<ReceivedRequest> requests;
    std::function<void(MessageConnection*, const ReceivedRequest&)> onRequest;
};

} // namespace

TEST_F(Lifecycle, DeletingAConnectionGivesItsPendingCompletionsAnError)
{
    start();
    for (bool failFirst : {false, true}) {
        SCOPED_TRACE(failFirst ? "after a queued-output failure" : "while open");
        TransportLimits limits;
        // The first 5000-byte body is over this limit and still has to be accepted. The second
        // one, behind it, has to be refused, which is the failure the second round is about.
        limits.maxQueuedOutputBytes = 1000;
        MessageConnection* client = openClient(limits);
        ASSERT_TRUE(client);
        QObject receiver;
        QStringList errors;
        ASSERT_TRUE(client->sendRequest(kProperties, QByteArray(5000, 'a'), false, true, &receiver,
                                        [&errors](const TransportReply& r) { errors << r.error; }));
        if (failFirst) {
            EXPECT_FALSE(client->sendRequest(kProperties, QByteArray(5000, 'b'), false, true));
        }
        delete client;
        // No event loop has run since the delete, so an entry here would mean that the completion
        // was called from the destructor.
        EXPECT_TRUE(errors.isEmpty()) << "reported from the event loop, not inside delete";
        ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
        // Time for a mistaken second report to arrive; the count below has to stay at 1.
        spinEventLoop(50);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_FALSE(errors.first().isEmpty());
    }
}

TEST_F(Lifecycle, CloseReportsFromTheEventLoop)
{
    start();
    MessageConnection* client = openClient();
    ASSERT_TRUE(client);
    int completions = 0;
    onRequest = [](MessageConnection*, const ReceivedRequest&) {
    }; // never answers
    ASSERT_TRUE(client->sendRequest(kProperties, "x", true, true, nullptr,
                                    [&completions](const TransportReply&) { ++completions; }));
    // The request has reached the server and gets no answer, so its completion is surely still
    // pending when close() is called.
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 1; }));
    bool closed = false;
    QObject::connect(client, &MessageConnection::closed, [&closed, client] {
        closed = true;
        // Deletes the connection from within its own signal, which the transport has to survive.
        delete client;
    });
    client->close();
    // Neither signal nor completion may come from inside close(), as its caller might not be ready
    // for them.
    EXPECT_FALSE(closed);
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    // The unanswered request is completed as well, and only once.
    EXPECT_EQ(completions, 1);
}

TEST_F(Lifecycle, CloseWhileConnectingReportsAFailureToOpen)
{
    start();
    MessageConnection client(QStringLiteral("127.0.0.1"), listener->port());
    int opened = 0, failed = 0, closed = 0;
    QObject::connect(&client, &MessageConnection::opened, [&] { ++opened; });
    QObject::connect(&client, &MessageConnection::failedToOpen, [&](const QString&) { ++failed; });
    QObject::connect(&client, &MessageConnection::closed, [&] { ++closed; });
    client.open();
    // No event loop runs between the two calls, so the connection is still being made. Such an end
    // counts as a failure to open, not as a close.
    client.close();
    ASSERT_TRUE(waitUntil([&] { return failed == 1; }));
    // Gives a late opened or closed signal the chance to show up before the counts are checked.
    spinEventLoop(100);
    EXPECT_EQ(opened + closed, 0);
    EXPECT_EQ(failed, 1);
}

TEST_F(Lifecycle, FramesArrivingDuringANestedEventLoopAreDelivered)
{
    start();
    auto raw = rawClient();
    ASSERT_TRUE(raw);
    QTcpSocket* socket = raw.get();
    // Keeps the first request's handler running for 300 ms in an event loop of its own, while the
    // second frame is sent after 20 ms and so arrives in the middle.
    onRequest = [socket](MessageConnection*, const ReceivedRequest& r) {
        // The second request comes through this handler too and must not start another loop.
        if (r.number != 1)
            return;
        // As a modal dialog would: the next frame arrives while this handler still runs.
        QTimer::singleShot(20, socket, [socket] {
            socket->write(frame(1, 2, 2, {{"action", "second"}}, "two"));
            socket->flush();
        });
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
    };
    raw->write(frame(1, 2, 1, {{"action", "first"}}, "one"));
    // It does not matter whether the frame is delivered during the nested loop or after it, only
    // that it is not left lying in the buffer.
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 2; }, 5000));
    EXPECT_EQ(requests[1].body, QByteArray("two"));
}

TEST_F(Lifecycle, ReplyBeforeCloseSurvivesAFaultyFrameBehindTheRequest)
{
    start();
    // Replies and closes at once, while the faulty frame already waits behind the request. The
    // fault must not throw away the reply that is still to be sent.
    onRequest = [](MessageConnection* c, const ReceivedRequest& r) {
        c->respond(r.number, "the reply", "application/xml");
        c->close();
    };
    auto raw = rawClient();
    ASSERT_TRUE(raw);
    // In the same write: a request, then a reply that answers nothing.
    raw->write(frame(1, 0, 1, {}, "q") + frame(2, 0, 99, {}, {}));
    QByteArray received;
    // Reads on until the server has disconnected; what arrived with the disconnect is picked up
    // after the loop.
    ASSERT_TRUE(waitUntil([&] {
        received += raw->readAll();
        return raw->state() == QAbstractSocket::UnconnectedState;
    }));
    received += raw->readAll();
    EXPECT_TRUE(received.contains("the reply"));
}

TEST_F(Lifecycle, ClosingEndsEvenWhenThePeerNeverReads)
{
    TransportLimits limits;
    // Bounds how long a closing connection tries to get rid of its remaining output.
    limits.closeLingerMs = 200;
    start(limits);
    auto raw = rawClient();
    ASSERT_TRUE(raw);
    // With a buffer of one byte the socket stops taking data from the system, so the server's
    // output piles up.
    raw->setReadBufferSize(1);
    // The connection under test is the listener's end of the raw socket.
    MessageConnection* serverSide = accepted.last();
    bool closed = false;
    QObject::connect(serverSide, &MessageConnection::closed, [&closed] { closed = true; });
    // Each body is 8 << 20 bytes, or 8 MiB, and six of them make 48 MiB, meant to be more than the
    // system's socket buffers take in. The prepared request is shared, so the body is built once.
    const auto big =
        std::make_shared<PreparedRequest>(kProperties, QByteArray(8 << 20, 'z'), false, false);
    for (int i = 0; i < 6; ++i) {
        serverSide->sendRequest(big);
        spinEventLoop(10);
    }
    serverSide->close();
    // The five seconds leave ample room over the 200 ms linger; without that limit the close would
    // wait for a reader that never comes.
    EXPECT_TRUE(waitUntil([&] { return closed; }, 5000));
}

TEST_F(Lifecycle, WhatTheFrameCannotHoldIsNotSentAndARefusedReplyCanBeRetried)
{
    TransportLimits limits;
    // Applies to the server's side only; the client is opened with the default limits.
    limits.maxFrameBytes = 1000;
    start(limits);
    std::optional<bool> tooLarge, small;
    onRequest = [&](MessageConnection* c, const ReceivedRequest& r) {
        // The 5000 bytes do not fit into a frame of 1000. The refusal must not use up the request,
        // so a second answer to the same number still goes out.
        tooLarge = c->respond(r.number, QByteArray(5000, 'x'), "application/xml");
        small = c->respond(r.number, "small", "application/xml");
    };
    std::unique_ptr<MessageConnection> client(openClient());
    ASSERT_TRUE(client);
    // A key longer than its 16-bit length field.
    EXPECT_FALSE(client->sendRequest({{QString(65536 + 3, 'k'), "v"}}, "x", false, false));
    // 65539 characters would wrap to a length of 3 in 16 bits and garble the stream. The request
    // is refused beforehand, and the connection stays usable.
    EXPECT_TRUE(client->isOpen());

    std::optional<TransportReply> reply;
    ASSERT_TRUE(client->sendRequest(kProperties, "x", false, true, nullptr,
                                    [&reply](const TransportReply& r) { reply = r; }));
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    // The reply has arrived, so the handler has run and both values are set.
    EXPECT_FALSE(*tooLarge);
    EXPECT_TRUE(*small);
    EXPECT_EQ(reply->body, QByteArray("small"));
}

TEST(ConnectTimeout, AnAddressThatNeverAnswersFailsToOpenInTime)
{
    // A listener whose queue is full drops every new connection attempt unanswered, as a host
    // that is off or a firewall would.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Bound to port 0, so the system chooses one, and getsockname() reads back which.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // On Linux a backlog of 0 still leaves room for one connection. The filler takes it, and as
    // accept() is never called, the place stays taken while the filler lives.
    ASSERT_EQ(::listen(fd, 0), 0);
    QTcpSocket filler;
    filler.connectToHost(QHostAddress::LocalHost, ntohs(address.sin_port));
    ASSERT_TRUE(filler.waitForConnected(5000));

    TransportLimits limits;
    limits.connectTimeoutMs = 300;
    MessageConnection connection(QStringLiteral("127.0.0.1"), ntohs(address.sin_port), limits);
    std::optional<QString> failure;
    bool opened = false;
    QObject::connect(&connection, &MessageConnection::failedToOpen,
                     [&failure](const QString& error) { failure = error; });
    QObject::connect(&connection, &MessageConnection::opened, [&opened] { opened = true; });
    QElapsedTimer clock;
    clock.start();
    connection.open();
    // Also ends on opened, so that a wrong success fails at once instead of after ten seconds.
    ASSERT_TRUE(waitUntil([&] { return failure.has_value() || opened; }, 10000));
    EXPECT_FALSE(opened);
    EXPECT_EQ(failure.value_or(QString()), QStringLiteral("Connection timed out"));
    // Shows that the timeout ended the attempt and not an immediate refusal; 250 leaves some slack
    // under the 300 ms for an early timer.
    EXPECT_GE(clock.elapsed(), 250);
    ::close(fd);
}
