// The listener under pressure: a cap on live connections, and accept errors (no descriptor
// left) that neither spin nor stop accepting for good.

#include "EventLoopWait.h"
#include "MessageConnection.h"
#include "MessageListener.h"

#include <QDir>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class ListenerLimits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(&listener, &MessageListener::accepted,
                         [this](MessageConnection* connection) { accepted.push_back(connection); });
        ASSERT_TRUE(listener.open(0, QHostAddress::LocalHost));
    }

    std::unique_ptr<QTcpSocket> connectClient()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, listener.port());
        return socket;
    }

    MessageListener listener;
    std::vector<MessageConnection*> accepted;
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(ListenerLimits, NoMoreThanTheCapLiveAtOnce)
{
    listener.setMaxConnections(2);
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int n = 0; n < 4; ++n)
        clients.push_back(connectClient());
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 2; }));
    spinEventLoop(200);
    EXPECT_EQ(accepted.size(), 2u);
    EXPECT_EQ(listener.liveConnections(), 2);

    // One goes: the next waiting one comes in.
    delete accepted.front();
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 3; }));
    spinEventLoop(100);
    EXPECT_EQ(accepted.size(), 3u);
    EXPECT_EQ(listener.liveConnections(), 2);
}

// Peers that connect together are taken from the system together; past the cap they wait
// for a place, and what they sent meanwhile (a login) is read once they have one.
TEST_F(ListenerLimits, WhatAWaitingPeerSentIsReceivedOnceItHasAPlace)
{
    constexpr int kPeers = 4;
    listener.setMaxConnections(1);
    QList<QByteArray> received;
    QObject::connect(&listener, &MessageListener::accepted, [&received](MessageConnection* c) {
        QObject::connect(
            c, &MessageConnection::receivedRequest,
            [&received](const ReceivedRequest& request) { received.append(request.body); });
    });
    std::vector<std::unique_ptr<MessageConnection>> peers;
    for (int n = 0; n < kPeers; ++n) {
        peers.push_back(
            std::make_unique<MessageConnection>(QStringLiteral("127.0.0.1"), listener.port()));
        MessageConnection* peer = peers.back().get();
        QObject::connect(peer, &MessageConnection::opened, [peer, n] {
            peer->sendRequest({{QStringLiteral("action"), QStringLiteral("hello")}},
                              "from " + QByteArray::number(n), false, false);
        });
        peer->open();
    }
    for (int n = 0; n < kPeers; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(waitUntil([&] { return int(accepted.size()) == n + 1; }));
        ASSERT_TRUE(waitUntil([&] { return received.size() == n + 1; }, 5000))
            << "the request of peer number " << n + 1 << " let in never came";
        delete accepted.back();
    }
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (QList<QByteArray>{"from 0", "from 1", "from 2", "from 3"}));
}

// A peer that sent its request and went while it waited for a place: once let in, its
// request is read and its going is reported, not left to a time-out.
TEST_F(ListenerLimits, APeerThatWentWhileWaitingIsReadAndClosedOnceLetIn)
{
    listener.setMaxConnections(1);
    QList<QByteArray> events;
    QObject::connect(&listener, &MessageListener::accepted, [&events](MessageConnection* c) {
        QObject::connect(
            c, &MessageConnection::receivedRequest,
            [&events](const ReceivedRequest& request) { events.append(request.body); });
        QObject::connect(c, &MessageConnection::closed, [&events] { events.append("closed"); });
    });
    MessageConnection first(QStringLiteral("127.0.0.1"), listener.port());
    MessageConnection second(QStringLiteral("127.0.0.1"), listener.port());
    bool secondDone = false;
    QObject::connect(&second, &MessageConnection::opened, [&] {
        second.sendRequest({{QStringLiteral("action"), QStringLiteral("hello")}}, "and bye", false,
                           false);
        second.close();
    });
    QObject::connect(&second, &MessageConnection::closed, [&] { secondDone = true; });
    first.open();
    second.open();
    ASSERT_TRUE(waitUntil([&] { return secondDone && accepted.size() == 1; }));
    spinEventLoop(50);
    ASSERT_EQ(accepted.size(), 1u);
    delete accepted.back();
    ASSERT_TRUE(waitUntil([&] { return events.contains("and bye") && events.contains("closed"); }))
        << events.join(", ").toStdString();
}

TEST_F(ListenerLimits, WithoutDescriptorsAcceptingPausesAndResumes)
{
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
    const int open =
        int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    rlimit low = original;
    low.rlim_cur = rlim_t(open + 32);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

    // Every descriptor but one taken; the client's socket takes that one.
    std::vector<int> filler;
    for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY))
        filler.push_back(fd);
    ASSERT_FALSE(filler.empty());
    ::close(filler.back());
    filler.pop_back();
    std::unique_ptr<QTcpSocket> client = connectClient();

    const double cpuBefore = cpuSeconds();
    spinEventLoop(1000);
    const double cpu = cpuSeconds() - cpuBefore;
    EXPECT_TRUE(accepted.empty());

    for (const int fd : filler)
        ::close(fd);
    setrlimit(RLIMIT_NOFILE, &original);
    // Not spinning on the error: far below a core for the second.
    EXPECT_LT(cpu, 0.3);
    EXPECT_TRUE(waitUntil([&] { return accepted.size() == 1; }));
}

} // namespace
