#pragma once

#include <functional>
#include <memory>

// Runs the work posted to it one piece at a time, in order, on threads of a pool that all
// queues share; never on the thread that posts. Posting may come from any thread. Work that
// is queued when the queue object goes keeps running: each piece holds what it touches.
class SerialQueue
{
public:
    SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(std::function<void()> work);

private:
    struct State;
    static void drain(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};
