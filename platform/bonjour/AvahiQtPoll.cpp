#include "AvahiQtPoll.h"

#include <avahi-common/timeval.h>

#include <QSocketNotifier>
#include <QTimer>

#include <climits>
#include <memory>

// avahi leaves these two types for each poll implementation to define.
struct AvahiWatch
{
    AvahiQtPoll* owner = nullptr;
    int fd = -1;
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QSocketNotifier> writable;
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    int dispatching = 0; // callbacks of this watch on the stack
    bool freed = false;
};

struct AvahiTimeout
{
    AvahiQtPoll* owner = nullptr;
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
    std::unique_ptr<QTimer> timer;
    int dispatching = 0;
    bool freed = false;
};

namespace {

// A QObject must not be deleted while it delivers the event that is running its signal, so one
// freed from inside its own callback goes at the next turn of the event loop, silenced first.
template <typename T> void discard(std::unique_ptr<T>& object, bool fromItsOwnCallback)
{
    if (!object)
        return;
    object->disconnect();
    if (fromItsOwnCallback)
        object.release()->deleteLater();
    else
        object.reset();
}

void dispatchWatch(AvahiWatch* watch, AvahiWatchEvent event)
{
    if (watch->freed)
        return;
    const AvahiWatchEvent outer = watch->happened;
    ++watch->dispatching;
    watch->happened = event;
    watch->callback(watch, watch->fd, event, watch->userdata);
    watch->happened = outer;
    if (--watch->dispatching == 0 && watch->freed)
        delete watch;
}

void dispatchTimeout(AvahiTimeout* timeout)
{
    if (timeout->freed)
        return;
    ++timeout->dispatching;
    timeout->callback(timeout, timeout->userdata);
    if (--timeout->dispatching == 0 && timeout->freed)
        delete timeout;
}

void enable(AvahiWatch* watch, AvahiWatchEvent events)
{
    // QSocketNotifier has no error or hang-up kind; poll() reports both as readable or writable,
    // so they reach the callback as IN or OUT, which is what libdbus expects.
    watch->readable->setEnabled(events & AVAHI_WATCH_IN);
    watch->writable->setEnabled(events & AVAHI_WATCH_OUT);
}

void arm(AvahiTimeout* timeout, const struct timeval* when)
{
    if (!when) {
        timeout->timer->stop();
        return;
    }
    // avahi gives an absolute time, QTimer takes a delay: rounded up, so it never fires early.
    const AvahiUsec remaining = -avahi_age(when);
    const qint64 ms = remaining <= 0 ? 0 : (remaining + 999) / 1000;
    timeout->timer->start(int(qMin<qint64>(ms, INT_MAX)));
}

} // namespace

AvahiQtPoll::AvahiQtPoll()
{
    m_api.userdata = this;
    m_api.watch_new = &watchNew;
    m_api.watch_update = &watchUpdate;
    m_api.watch_get_events = &watchGetEvents;
    m_api.watch_free = &watchFree;
    m_api.timeout_new = &timeoutNew;
    m_api.timeout_update = &timeoutUpdate;
    m_api.timeout_free = &timeoutFree;
}

AvahiQtPoll::~AvahiQtPoll()
{
    // Only a client that was not freed leaves these; silence them so nothing calls into it.
    for (AvahiWatch* watch : m_watches)
        delete watch;
    for (AvahiTimeout* timeout : m_timeouts)
        delete timeout;
}

AvahiWatch* AvahiQtPoll::watchNew(const AvahiPoll* api, int fd, AvahiWatchEvent events,
                                  AvahiWatchCallback callback, void* userdata)
{
    auto* self = static_cast<AvahiQtPoll*>(api->userdata);
    auto* watch = new AvahiWatch;
    watch->owner = self;
    watch->fd = fd;
    watch->callback = callback;
    watch->userdata = userdata;
    watch->readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    watch->writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    QObject::connect(watch->readable.get(), &QSocketNotifier::activated, watch->readable.get(),
                     [watch] { dispatchWatch(watch, AVAHI_WATCH_IN); });
    QObject::connect(watch->writable.get(), &QSocketNotifier::activated, watch->writable.get(),
                     [watch] { dispatchWatch(watch, AVAHI_WATCH_OUT); });
    enable(watch, events);
    self->m_watches.insert(watch);
    return watch;
}

void AvahiQtPoll::watchUpdate(AvahiWatch* watch, AvahiWatchEvent events)
{
    if (!watch->freed)
        enable(watch, events);
}

AvahiWatchEvent AvahiQtPoll::watchGetEvents(AvahiWatch* watch)
{
    return watch->happened;
}

void AvahiQtPoll::watchFree(AvahiWatch* watch)
{
    watch->owner->m_watches.erase(watch);
    const bool inCallback = watch->dispatching > 0;
    watch->freed = true;
    watch->readable->setEnabled(false);
    watch->writable->setEnabled(false);
    discard(watch->readable, inCallback);
    discard(watch->writable, inCallback);
    if (!inCallback)
        delete watch;
}

AvahiTimeout* AvahiQtPoll::timeoutNew(const AvahiPoll* api, const struct timeval* when,
                                      AvahiTimeoutCallback callback, void* userdata)
{
    auto* self = static_cast<AvahiQtPoll*>(api->userdata);
    auto* timeout = new AvahiTimeout;
    timeout->owner = self;
    timeout->callback = callback;
    timeout->userdata = userdata;
    timeout->timer = std::make_unique<QTimer>();
    timeout->timer->setSingleShot(true);
    timeout->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timeout->timer.get(), &QTimer::timeout, timeout->timer.get(),
                     [timeout] { dispatchTimeout(timeout); });
    arm(timeout, when);
    self->m_timeouts.insert(timeout);
    return timeout;
}

void AvahiQtPoll::timeoutUpdate(AvahiTimeout* timeout, const struct timeval* when)
{
    if (!timeout->freed)
        arm(timeout, when);
}

void AvahiQtPoll::timeoutFree(AvahiTimeout* timeout)
{
    timeout->owner->m_timeouts.erase(timeout);
    const bool inCallback = timeout->dispatching > 0;
    timeout->freed = true;
    timeout->timer->stop();
    discard(timeout->timer, inCallback);
    if (!inCallback)
        delete timeout;
}
