#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

// Waiting in a benchmark's event loop. The thread sleeps between looks, so that waiting costs it
// no processor time and leaves the machine to the work measured.
namespace EventLoopSpin {

// Runs the event loop until `done` or the time-out, looking every 2 ms; whether it is done.
inline bool until(const std::function<bool()>& done, int timeoutMs = 120000)
{
    if (done())
        return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    look.start(2);
    loop.exec();
    return done();
}

// Runs the event loop for that long.
inline void forMillis(int millis)
{
    QEventLoop loop;
    QTimer::singleShot(millis, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace EventLoopSpin
