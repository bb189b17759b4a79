#pragma once

#include <functional>

// Runs a call later on the main thread. The real one uses the event loop's timers; tests give
// one whose clock they move by hand.
class CallScheduler
{
public:
    using Handle = int;
    virtual ~CallScheduler() = default;
    // The handle is never 0.
    virtual Handle callLater(int milliseconds, std::function<void()> call) = 0;
    // A handle that already ran, was cancelled, or is 0 is ignored.
    virtual void cancel(Handle handle) = 0;
};
