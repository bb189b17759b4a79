#pragma once

#include <avahi-common/watch.h>

#include <unordered_set>

// Runs avahi's I/O on the Qt event loop of the thread that creates this object (the main thread
// in Zelto): each avahi watch is a QSocketNotifier pair, each avahi timeout a single-shot QTimer.
// Avahi may free a watch or timeout from inside its own callback; no callback runs after its free.
// Create, use and destroy it on that one thread, and free every avahi client that uses it first;
// never destroy it from inside one of its own callbacks.
class AvahiQtPoll
{
public:
    AvahiQtPoll();
    ~AvahiQtPoll();
    AvahiQtPoll(const AvahiQtPoll&) = delete;
    AvahiQtPoll& operator=(const AvahiQtPoll&) = delete;

    // The table to hand to avahi_client_new(); valid as long as this object lives.
    const AvahiPoll* api() const { return &m_api; }

    // Watches and timeouts made through api() and not freed yet.
    int watchCount() const { return int(m_watches.size()); }
    int timeoutCount() const { return int(m_timeouts.size()); }

private:
    static AvahiWatch* watchNew(const AvahiPoll* api, int fd, AvahiWatchEvent events,
                                AvahiWatchCallback callback, void* userdata);
    static void watchUpdate(AvahiWatch* watch, AvahiWatchEvent events);
    static AvahiWatchEvent watchGetEvents(AvahiWatch* watch);
    static void watchFree(AvahiWatch* watch);
    static AvahiTimeout* timeoutNew(const AvahiPoll* api, const struct timeval* when,
                                    AvahiTimeoutCallback callback, void* userdata);
    static void timeoutUpdate(AvahiTimeout* timeout, const struct timeval* when);
    static void timeoutFree(AvahiTimeout* timeout);

    AvahiPoll m_api;
    std::unordered_set<AvahiWatch*> m_watches;
    std::unordered_set<AvahiTimeout*> m_timeouts;
};
