/*
 * Drives AvahiQtPoll through the AvahiPoll function table, the way an avahi client would, with
 * Qt's event loop doing the waiting. Socket pairs make descriptors ready, and onWatch and
 * onTimeout record what they saw in the log passed as userdata, then run its `then` hook, which
 * lets a test free or change the object from inside its own callback. Tests wait with qWaitFor for
 * what must happen, and call runLoopFor to give an unwanted callback the time to show itself.
 */
#include "AvahiQtPoll.h"

#include <avahi-common/timeval.h>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <ostream>
#include <utility>

namespace {

constexpr int kWaitMs = 2000; // upper bound for anything that should happen "soon"

// A connected pair of local sockets, closed at the end of the test.
struct SocketPair
{
    // -1 marks an end that is not open and that the destructor skips. A test that closes an end
    // itself must store -1 here, or the same number would be closed twice.
    std::array<int, 2> fds{-1, -1};
    SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds.data()), 0); }
    ~SocketPair()
    {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
    }
    // One unread byte is enough to keep fds[0] readable.
    void send() const { ASSERT_EQ(write(fds[1], "x", 1), 1); }
    void receive() const
    {
        char byte = 0;
        ASSERT_EQ(read(fds[0], &byte, 1), 1);
    }
};

// What one watch callback saw; `then` lets a case act from inside the callback.
struct WatchLog
{
    // onWatch calls through `api`, so it must be set before the watch can fire.
    explicit WatchLog(const AvahiPoll* poll = nullptr) : api(poll) {}

    const AvahiPoll* api = nullptr;
    int calls = 0;
    int fd = -1;
    AvahiWatchEvent event = AvahiWatchEvent(0);
    // `event` is the callback's argument, `reported` what watch_get_events answers during that
    // callback; the two should agree.
    AvahiWatchEvent reported = AvahiWatchEvent(0);
    std::function<void(AvahiWatch*)> then;
};

void onWatch(AvahiWatch* watch, int fd, AvahiWatchEvent event, void* userdata)
{
    auto* log = static_cast<WatchLog*>(userdata);
    ++log->calls;
    log->fd = fd;
    log->event = event;
    // Asked before the hook runs, because the hook may free the watch.
    log->reported = log->api->watch_get_events(watch);
    if (log->then)
        log->then(watch);
}

struct TimeoutLog
{
    int calls = 0;
    std::function<void(AvahiTimeout*)> then;
};

void onTimeout(AvahiTimeout* timeout, void* userdata)
{
    auto* log = static_cast<TimeoutLog*>(userdata);
    ++log->calls;
    if (log->then)
        log->then(timeout);
}

// Gives an absolute time `ms` from now, as avahi's timeouts expect. avahi_elapse_time takes an
// unsigned delay, so a negative `ms` first yields the present and is then added in microseconds:
// -1000 becomes -1000000, one second ago.
struct timeval fromNow(int ms)
{
    struct timeval when
    {
    };
    avahi_elapse_time(&when, ms >= 0 ? unsigned(ms) : 0, 0);
    if (ms < 0)
        avahi_timeval_add(&when, AvahiUsec(ms) * 1000);
    return when;
}

// Waits until a fresh timeout `ms` from now has fired: everything due before it has run by then.
void runLoopFor(const AvahiPoll* api, int ms)
{
    TimeoutLog barrier;
    const struct timeval when = fromNow(ms);
    AvahiTimeout* timeout = api->timeout_new(api, &when, &onTimeout, &barrier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return barrier.calls == 1; }, kWaitMs));
    api->timeout_free(timeout);
    // One more pass for events that became ready together with the barrier.
    QCoreApplication::processEvents();
}

} // namespace

// How a case makes the socket ready. `Nothing` suffices for writing, as a fresh socket has room in
// its send buffer.
enum class Provoke
{
    Data,
    Nothing,
    PeerClosed
};

struct WatchCase
{
    const char* name;
    AvahiWatchEvent asked;
    Provoke provoke;
    AvahiWatchEvent expected;
};

// gtest finds this overload by argument lookup and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const WatchCase& c, std::ostream* out)
{
    *out << c.name;
}

class AvahiQtPollWatch : public ::testing::TestWithParam<WatchCase>
{
};

TEST_P(AvahiQtPollWatch, FiresWithTheEventThatHappened)
{
    const WatchCase& c = GetParam();
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    SocketPair pair;
    WatchLog log(api);
    log.then = [&](AvahiWatch* watch) {
        api->watch_free(watch); // one report is enough; also frees inside the callback
    };
    AvahiWatch* watch = api->watch_new(api, pair.fds[0], c.asked, &onWatch, &log);
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(api->watch_get_events(watch), 0) << "no event outside a callback";
    if (c.provoke == Provoke::Data)
        pair.send();
    // The exchange leaves -1 in the slot, so the pair's destructor does not close this end again.
    if (c.provoke == Provoke::PeerClosed)
        close(std::exchange(pair.fds[1], -1));

    ASSERT_TRUE(QTest::qWaitFor([&] { return log.calls > 0; }, kWaitMs));
    EXPECT_EQ(log.fd, pair.fds[0]);
    EXPECT_EQ(log.event, c.expected);
    EXPECT_EQ(log.reported, c.expected);
    EXPECT_EQ(poll.watchCount(), 0);
    // The condition that fired is still there, since nothing was read, so a watch that survived
    // its free would fire again within these 20 ms.
    runLoopFor(api, 20);
    EXPECT_EQ(log.calls, 1) << "a freed watch fired again";
}

INSTANTIATE_TEST_SUITE_P(
    Events, AvahiQtPollWatch,
    // A hang-up is reported as readable, which is how libdbus learns that the bus went away.
    ::testing::Values(WatchCase{"Readable", AVAHI_WATCH_IN, Provoke::Data, AVAHI_WATCH_IN},
                      WatchCase{"Writable", AVAHI_WATCH_OUT, Provoke::Nothing, AVAHI_WATCH_OUT},
                      WatchCase{"PeerClosed", AVAHI_WATCH_IN, Provoke::PeerClosed, AVAHI_WATCH_IN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AvahiQtPoll, WatchKeepsFiringWhileReadableAndStopsWhenUpdatedToNothing)
{
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    SocketPair pair;
    WatchLog log(api);
    // Leaves the byte unread, so the socket stays readable until the callback turns the watch off.
    log.then = [&](AvahiWatch* watch) {
        // onWatch counts before it calls the hook, so this is true during the third call. An
        // update to no events only silences the watch; it stays allocated and is used again below.
        if (log.calls == 3)
            api->watch_update(watch, AvahiWatchEvent(0));
    };
    AvahiWatch* watch = api->watch_new(api, pair.fds[0], AVAHI_WATCH_IN, &onWatch, &log);
    pair.send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.calls >= 3; }, kWaitMs));
    runLoopFor(api, 20);
    EXPECT_EQ(log.calls, 3);

    // No new data is sent: the unread byte alone must make the re-enabled watch fire.
    api->watch_update(watch, AVAHI_WATCH_IN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.calls > 3; }, kWaitMs)) << "re-enabled watch";
    api->watch_free(watch);
}

TEST(AvahiQtPoll, WatchFreedByAnotherWatchCallbackNeverRuns)
{
    // Both sockets are ready in the same loop turn; whichever runs first frees the other.
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    SocketPair first;
    SocketPair second;
    WatchLog logs[2]{WatchLog(api), WatchLog(api)};
    AvahiWatch* watches[2] = {};
    for (int i = 0; i < 2; ++i) {
        // `i` is copied because the loop variable is gone when the callback runs; `watches` is
        // taken by reference because it is filled only afterwards. 1 - i picks the other one: 0
        // gives 1, 1 gives 0.
        logs[i].then = [&, i](AvahiWatch* self) {
            api->watch_free(watches[1 - i]);
            api->watch_free(self);
        };
    }
    watches[0] = api->watch_new(api, first.fds[0], AVAHI_WATCH_IN, &onWatch, &logs[0]);
    watches[1] = api->watch_new(api, second.fds[0], AVAHI_WATCH_IN, &onWatch, &logs[1]);
    first.send();
    second.send();

    ASSERT_TRUE(QTest::qWaitFor([&] { return logs[0].calls + logs[1].calls > 0; }, kWaitMs));
    runLoopFor(api, 20);
    // The sum is checked, not a single log, because either socket may be served first.
    EXPECT_EQ(logs[0].calls + logs[1].calls, 1);
    EXPECT_EQ(poll.watchCount(), 0);
}

TEST(AvahiQtPoll, TimeoutFiresOnceAndCanBeRescheduledFromItsCallback)
{
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    TimeoutLog log;
    // The first firing schedules a second one 5 ms later and the second schedules nothing, so the
    // count settles at 2.
    log.then = [&](AvahiTimeout* timeout) {
        if (log.calls == 1) {
            const struct timeval again = fromNow(5);
            api->timeout_update(timeout, &again);
        }
    };
    const struct timeval when = fromNow(5);
    AvahiTimeout* timeout = api->timeout_new(api, &when, &onTimeout, &log);

    ASSERT_TRUE(QTest::qWaitFor([&] { return log.calls == 2; }, kWaitMs));
    // Far longer than the 5 ms schedule, so a third firing would be seen.
    runLoopFor(api, 30);
    EXPECT_EQ(log.calls, 2) << "a timeout fires once per schedule";

    const struct timeval later = fromNow(5);
    // A timeout that has fired stays allocated until it is freed, and an update from outside its
    // callback arms it again.
    api->timeout_update(timeout, &later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.calls == 3; }, kWaitMs)) << "rescheduled";
    api->timeout_free(timeout);
    EXPECT_EQ(poll.timeoutCount(), 0);
}

TEST(AvahiQtPoll, TimeoutInThePastFiresAndADisabledOneDoesNot)
{
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    TimeoutLog past;
    TimeoutLog disabled;
    TimeoutLog never;
    const struct timeval before = fromNow(-1000);
    const struct timeval soon = fromNow(5);
    AvahiTimeout* overdue = api->timeout_new(api, &before, &onTimeout, &past);
    AvahiTimeout* off = api->timeout_new(api, &soon, &onTimeout, &disabled);
    // A null time creates the timeout without scheduling it.
    AvahiTimeout* idle = api->timeout_new(api, nullptr, &onTimeout, &never);
    // A null time on update cancels the pending schedule, here before the loop has had a chance to
    // run it.
    api->timeout_update(off, nullptr);

    ASSERT_TRUE(QTest::qWaitFor([&] { return past.calls == 1; }, kWaitMs));
    runLoopFor(api, 30);
    EXPECT_EQ(disabled.calls, 0);
    EXPECT_EQ(never.calls, 0);
    for (AvahiTimeout* timeout : {overdue, off, idle})
        api->timeout_free(timeout);
    EXPECT_EQ(poll.timeoutCount(), 0);
}

TEST(AvahiQtPoll, TimeoutFreedInsideItsCallbackIsSafe)
{
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    TimeoutLog log;
    log.then = [&](AvahiTimeout* timeout) {
        api->timeout_free(timeout);
    };
    const struct timeval when = fromNow(1);
    // The returned pointer is not kept: the callback receives the same timeout and frees it there.
    api->timeout_new(api, &when, &onTimeout, &log);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.calls == 1; }, kWaitMs));
    EXPECT_EQ(poll.timeoutCount(), 0);
    runLoopFor(api, 20);
    EXPECT_EQ(log.calls, 1);
}

TEST(AvahiQtPoll, NothingFiresAfterThePollIsGone)
{
    // A client that leaks its watches must still not be called once the poll is destroyed.
    SocketPair pair;
    pair.send();
    // Both logs are declared outside the inner scope, so they outlive the poll and could still
    // record a late callback.
    WatchLog leaked;
    TimeoutLog leakedTimeout;
    {
        AvahiQtPoll poll;
        const AvahiPoll* api = poll.api();
        // Set only now, as the table belongs to a poll that exists only in this scope.
        leaked.api = api;
        api->watch_new(api, pair.fds[0], AVAHI_WATCH_IN, &onWatch, &leaked);
        const struct timeval now = fromNow(0);
        // Due at once, yet the loop does not run before the scope ends, so neither callback can
        // have fired while the poll was alive.
        api->timeout_new(api, &now, &onTimeout, &leakedTimeout);
    }
    AvahiQtPoll other;
    WatchLog witness(other.api());
    witness.then = [&](AvahiWatch* watch) {
        other.api()->watch_free(watch);
    };
    // Watches the same descriptor, which is still readable. Once this watch has fired, the loop
    // has had its chance to report that descriptor, so a zero count in the leaked log means
    // something.
    other.api()->watch_new(other.api(), pair.fds[0], AVAHI_WATCH_IN, &onWatch, &witness);
    ASSERT_TRUE(QTest::qWaitFor([&] { return witness.calls == 1; }, kWaitMs));
    runLoopFor(other.api(), 20);
    EXPECT_EQ(leaked.calls, 0);
    EXPECT_EQ(leakedTimeout.calls, 0);
}
