#include "MessageConnection.h"
#include "EventLoopWait.h"
#include "MessageListener.h"
#include "ZlibStream.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QMap<QString, QString> kProperties{{"action", "echo"}, {"version", "5.1"}};

// A listener on loopback whose accepted connections answer "echo" requests with their body
// (in reverse order when asked), plus one client connection to it.
class Loopback : public ::testing::Test
{
protected:
    // The signal handlers are attached before the listener opens, and each accepted connection
    // gets its request handler inside the accepted signal, so no early request is missed.
    void SetUp() override
    {
        listener = std::make_unique<MessageListener>(serverLimits);
        QObject::connect(listener.get(), &MessageListener::accepted, [this](MessageConnection* c) {
            accepted.append(c);
            QObject::connect(c, &MessageConnection::receivedRequest,
                             [this, c](const ReceivedRequest& r) { onRequest(c, r); });
        });
        // Port 0 lets the system choose a free port; connectClient reads the chosen one from
        // listener->port().
        ASSERT_TRUE(listener->open(0, QHostAddress::LocalHost));
        client = connectClient();
        ASSERT_TRUE(client);
    }

    // Returns null if the connection does not open in time. By default it also waits for the
    // server side to be recorded, so that accepted.last() is the other end of the returned client.
    // Pass false when the fixture's accepted handler is not connected, because the list would not
    // grow then.
    std::unique_ptr<MessageConnection> connectClient(bool waitForAccept = true)
    {
        auto connection =
            std::make_unique<MessageConnection>(QStringLiteral("127.0.0.1"), listener->port());
        bool opened = false;
        QObject::connect(connection.get(), &MessageConnection::opened,
                         [&opened] { opened = true; });
        // Taken before open(), so that the new entry is recognised even when earlier connections
        // are in the list.
        const qsizetype before = accepted.size();
        connection->open();
        if (!waitUntil([&] { return opened && (!waitForAccept || accepted.size() > before); }))
            return nullptr;
        return connection;
    }

    void onRequest(MessageConnection* connection, const ReceivedRequest& request)
    {
        received.append(request);
        if (!request.wantsReply)
            return;
        if (request.property("order") == "hold") {
            held.append({connection, request.number, request.body});
            return;
        }
        const QString pieces = request.property("replyInPieces");
        if (!pieces.isEmpty()) {
            respondInPieces(connection, request, pieces == "deflated");
            return;
        }
        connection->respond(request.number, request.body, QStringLiteral("application/xml"),
                            request.property("compressReply") == "yes");
        if (request.property("then") == "close")
            connection->close();
    }

    // The body in three pieces, the first two deflated once as a shared beginning when asked.
    static void respondInPieces(MessageConnection* connection, const ReceivedRequest& request,
                                bool deflated)
    {
        const qsizetype third = request.body.size() / 3;
        const QList<QByteArray> pieces{request.body.left(third), request.body.mid(third, third),
                                       request.body.mid(2 * third)};
        QList<QByteArray> wire = pieces;
        if (deflated) {
            const ZlibStream::SharedBeginning beginning =
                ZlibStream::deflateShared(pieces.first(2));
            wire = {beginning.stream, ZlibStream::finishShared(beginning, pieces[2])};
        }
        EXPECT_TRUE(connection->respondWithPieces(request.number, wire,
                                                  QStringLiteral("application/xml"), deflated));
    }

    // What a test needs to answer later. The pointer does not own the connection, so the
    // connection must still exist when the answer is given.
    struct Held
    {
        MessageConnection* connection;
        quint32 number;
        QByteArray body;
    };

    // Left at its defaults, which therefore have to admit the 20 MB bodies sent below.
    TransportLimits serverLimits;
    std::unique_ptr<MessageListener> listener;
    std::unique_ptr<MessageConnection> client;
    // Entries are added but not removed, so one may outlive its connection; some tests delete
    // server-side connections.
    QList<MessageConnection*> accepted;
    QList<ReceivedRequest> received;
    QList<Held> held;
};

// The fixed seed gives the same bytes in each run, and random bytes hardly compress, so a
// compressed transfer stays large. The size must be a multiple of 4, since whole 32-bit words are
// filled: 20,000,000 bytes are 5,000,000 words.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

} // namespace

TEST_F(Loopback, RequestAndReplyCarryPropertiesBodiesAndNumbers)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        bool compressed;
        bool compressReply;
        const char* replyInPieces = "";
    };
    const QList<Case> cases{
        {"empty", QByteArray(), true, false},
        {"small compressed", "<plist/>", true, false},
        {"20 MB compressed", randomBytes(20'000'000), true, true},
        {"20 MB plain", QByteArray(20'000'000, 'z'), false, false},
        {"answered in pieces", randomBytes(3'000'000), false, false, "plain"},
        {"answered in pieces deflated once", QByteArray(3'000'000, 'p'), false, false, "deflated"},
        {"empty, in pieces deflated once", QByteArray(), false, false, "deflated"},
    };
    quint32 expectedNumber = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QString> properties = kProperties;
        properties.insert("compressReply", c.compressReply ? "yes" : "no");
        properties.insert("replyInPieces", c.replyInPieces);
        std::optional<TransportReply> reply;
        const auto sent = client->sendRequest(properties, c.body, c.compressed, true, nullptr,
                                              [&reply](const TransportReply& r) { reply = r; });
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->number, expectedNumber++);
        ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }, 60000));
        EXPECT_TRUE(reply->ok());
        EXPECT_EQ(reply->contentType(), QStringLiteral("application/xml"));
        EXPECT_TRUE(reply->body == c.body);
        ASSERT_FALSE(received.isEmpty());
        EXPECT_EQ(received.last().property("action"), QStringLiteral("echo"));
        EXPECT_EQ(received.last().number, sent->number);
    }
    EXPECT_EQ(client->peerAddress(), QHostAddress(QHostAddress::LocalHost));
}

TEST_F(Loopback, RepliesFindTheirRequestsWhenAnsweredOutOfOrder)
{
    QMap<QString, QString> properties = kProperties;
    properties.insert("order", "hold");
    QStringList replies;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(client->sendRequest(properties, QByteArray::number(i), true, true, nullptr,
                                        [&replies, i](const TransportReply& r) {
                                            // The captured i names the completion and the body
                                            // names the request, so "2=2" shows that the reply
                                            // reached its own completion.
                                            replies.append(QString::number(i) + "=" +
                                                           QString::fromLatin1(r.body));
                                        }));
    }
    ASSERT_TRUE(waitUntil([&] { return held.size() == 3; }));
    // Answers number 2 first, then 1, then 0; the expected list has the same order.
    for (int i = 2; i >= 0; --i)
        EXPECT_TRUE(held[i].connection->respond(held[i].number, held[i].body, "application/xml"));
    EXPECT_FALSE(held[0].connection->respond(held[0].number, "again", "application/xml"))
        << "a request is answered once";
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 3; }));
    EXPECT_EQ(replies, (QStringList{"2=2", "1=1", "0=0"}));
}

TEST_F(Loopback, PendingCompletionsGetAnErrorOnCloseAndRunOnce)
{
    QMap<QString, QString> properties = kProperties;
    properties.insert("order", "hold");
    int calls = 0;
    QString error;
    ASSERT_TRUE(
        client->sendRequest(properties, "x", true, true, nullptr, [&](const TransportReply& r) {
            ++calls;
            error = r.error;
        }));
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));
    bool closed = false;
    QObject::connect(client.get(), &MessageConnection::closed, [&closed] { closed = true; });
    held[0].connection->close();
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    // The completion has already run by the time closed() has been seen.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(client->sendRequest(kProperties, "late", true, true)) << "closed: not sent";
    // Gives a wrong second call time to show up before the count is checked again.
    spinEventLoop(50);
    EXPECT_EQ(calls, 1);
}

TEST_F(Loopback, CompletionOfAGoneReceiverIsDropped)
{
    QMap<QString, QString> properties = kProperties;
    bool ran = false;
    {
        // Destroyed at the end of this block, before the event loop has run again, so the reply
        // cannot have arrived while it was alive.
        QObject receiver;
        ASSERT_TRUE(client->sendRequest(properties, "x", true, true, &receiver,
                                        [&ran](const TransportReply&) { ran = true; }));
    }
    // The request itself must still go out; only its completion is dropped.
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    spinEventLoop(100);
    EXPECT_FALSE(ran);
}

TEST_F(Loopback, ReplyBeforeCloseReachesThePeer)
{
    QMap<QString, QString> properties = kProperties;
    properties.insert("then", "close");
    std::optional<TransportReply> reply;
    bool closed = false;
    QObject::connect(client.get(), &MessageConnection::closed, [&closed] { closed = true; });
    // The handler echoes this body without compression, since "compressReply" is not set, and
    // calls close() right after respond(). All 5 MB must still get through.
    const QByteArray body(5'000'000, 'r');
    ASSERT_TRUE(client->sendRequest(properties, body, true, true, nullptr,
                                    [&reply](const TransportReply& r) { reply = r; }));
    ASSERT_TRUE(waitUntil([&] { return closed; }, 30000));
    // Not waited for separately: the reply has to be there once closed() has been seen.
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok());
    EXPECT_EQ(reply->body.size(), body.size());
}

TEST_F(Loopback, ReplyBeforeCloseSurvivesDeletingTheConnection)
{
    // The server answers, closes and frees the connection at once.
    QObject::disconnect(listener.get(), &MessageListener::accepted, nullptr, nullptr);
    // Replaces the fixture's handler, so these connections do not enter accepted and onRequest
    // does not see their requests. The request number is used before the delete, and nothing
    // touches the connection after it.
    QObject::connect(listener.get(), &MessageListener::accepted, [](MessageConnection* c) {
        QObject::connect(c, &MessageConnection::receivedRequest, c, [c](const ReceivedRequest& r) {
            c->respond(r.number, QByteArray(3'000'000, 'd'), "application/xml");
            c->close();
            delete c;
        });
    });
    auto second = connectClient(false);
    ASSERT_TRUE(second);
    std::optional<TransportReply> reply;
    ASSERT_TRUE(second->sendRequest(kProperties, "x", true, true, nullptr,
                                    [&reply](const TransportReply& r) { reply = r; }));
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }, 30000));
    EXPECT_TRUE(reply->ok());
    EXPECT_EQ(reply->body.size(), 3'000'000);
}

TEST_F(Loopback, ClosingOrDeletingFromInsideOwnEventsIsSafe)
{
    // Deleted from its own closed() signal.
    MessageConnection* raw = client.release();
    // release() gave up ownership of the client, so the delete in the handler is the only one.
    bool deleted = false;
    QObject::connect(raw, &MessageConnection::closed, [raw] { delete raw; });
    QObject::connect(raw, &QObject::destroyed, [&deleted] { deleted = true; });
    ASSERT_FALSE(accepted.isEmpty());
    accepted.last()->close();
    ASSERT_TRUE(waitUntil([&] { return deleted; }));

    // Deleted from inside its own completion, with another completion pending.
    auto next = connectClient();
    ASSERT_TRUE(next);
    MessageConnection* other = next.release();
    int completions = 0;
    QString lastError;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(other->sendRequest(kProperties, "x", true, true, nullptr,
                                       [&completions, &lastError, other](const TransportReply& r) {
                                           lastError = r.error;
                                           // The count goes up before the delete. If the second
                                           // completion runs during the destructor, it sees 2 and
                                           // does not delete again.
                                           if (++completions == 1)
                                               delete other;
                                       }));
    }
    // The other one hears that its connection went away, once.
    ASSERT_TRUE(waitUntil([&] { return completions >= 2; }));
    spinEventLoop(100);
    EXPECT_EQ(completions, 2);
    // The last completion to run is the one that lost its connection, so its error is what remains
    // here.
    EXPECT_FALSE(lastError.isEmpty());

    // Deleted by the server from inside its request handler.
    auto third = connectClient();
    ASSERT_TRUE(third);
    MessageConnection* serverSide = accepted.last();
    // Runs after the fixture's handler, which was connected first. The request below wants no
    // reply, so that handler merely records it and is finished with the connection before it is
    // deleted.
    QObject::connect(serverSide, &MessageConnection::receivedRequest, serverSide,
                     [serverSide](const ReceivedRequest&) { delete serverSide; });
    bool closed = false;
    QObject::connect(third.get(), &MessageConnection::closed, [&closed] { closed = true; });
    third->sendRequest(kProperties, "x", true, false);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
}

TEST_F(Loopback, APreparedRequestGoesToSeveralConnections)
{
    auto second = connectClient();
    ASSERT_TRUE(second);
    QMap<QString, QString> properties = kProperties;
    const auto prepared =
        std::make_shared<PreparedRequest>(properties, QByteArray(10000, 'p'), true, false);
    // The roles are reversed here: the two server-side connections send the same shared request
    // and the clients receive it.
    for (MessageConnection* serverSide : accepted)
        ASSERT_TRUE(serverSide->sendRequest(prepared));
    QList<QByteArray> bodies;
    // Connecting after sending loses nothing, because the event loop has not run in between and no
    // request has been delivered yet.
    for (MessageConnection* side : {client.get(), second.get()})
        QObject::connect(side, &MessageConnection::receivedRequest,
                         [&bodies](const ReceivedRequest& r) {
                             EXPECT_FALSE(r.wantsReply);
                             bodies.append(r.body);
                         });
    ASSERT_TRUE(waitUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies[0], prepared->body());
    EXPECT_EQ(bodies[1], prepared->body());
}

TEST_F(Loopback, FailingToOpenReportsAnError)
{
    listener->close();
    MessageConnection refused(QStringLiteral("127.0.0.1"), 1);
    QString error;
    bool opened = false;
    // An empty message is replaced by "?", so the wait below ends on the signal itself and not on
    // its text.
    QObject::connect(&refused, &MessageConnection::failedToOpen,
                     [&error](const QString& e) { error = e.isEmpty() ? QStringLiteral("?") : e; });
    QObject::connect(&refused, &MessageConnection::opened, [&opened] { opened = true; });
    refused.open();
    ASSERT_TRUE(waitUntil([&] { return !error.isEmpty(); }));
    EXPECT_FALSE(opened);

    // The first listener takes a free port and the second asks for the same one. That failure is
    // reported twice, by the return value and by failedToOpen, and the wait allows the signal to
    // come later.
    MessageListener taken;
    MessageListener again;
    ASSERT_TRUE(taken.open(0, QHostAddress::LocalHost));
    QString listenError;
    QObject::connect(&again, &MessageListener::failedToOpen,
                     [&listenError](const QString& e) { listenError = e; });
    EXPECT_FALSE(again.open(taken.port(), QHostAddress::LocalHost));
    ASSERT_TRUE(waitUntil([&] { return !listenError.isEmpty(); }));
}
