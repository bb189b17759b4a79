/*
 * Runs each delayed call from its own single-shot timer, held in a hash under its handle until it
 * fires or is cancelled.
 */
#include "TimerCallScheduler.h"

#include <QTimer>

CallScheduler::Handle TimerCallScheduler::callLater(int milliseconds, std::function<void()> call)
{
    const Handle handle = ++m_last;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, handle, call = std::move(call)] {
        // Taken out before the call runs, so cancelling this handle from inside the call finds
        // nothing; deletion is deferred because the timer is still emitting.
        if (QTimer* done = m_pending.take(handle))
            done->deleteLater();
        call();
    });
    m_pending.insert(handle, timer);
    timer->start(milliseconds);
    return handle;
}

void TimerCallScheduler::cancel(Handle handle)
{
    if (QTimer* timer = m_pending.take(handle)) {
        timer->stop();
        timer->deleteLater();
    }
}
