/*
 * Turns a shared thread pool into ordered queues. The draining flag in the shared state lets at
 * most one pool thread work on a queue: the post that finds it unset starts drain(), later ones
 * just append.
 */
#include "SerialQueue.h"

#include <QThreadPool>

#include <deque>
#include <mutex>

struct SerialQueue::State
{
    std::mutex mutex;
    std::deque<std::function<void()>> work;
    bool draining = false;
};

namespace {

QThreadPool& sharedPool()
{
    // A local copy holds its thread while it reads, so there are more threads than cores.
    static QThreadPool pool;
    static std::once_flag ready;
    std::call_once(ready, [] { pool.setMaxThreadCount(16); });
    return pool;
}

} // namespace

SerialQueue::SerialQueue() : m_state(std::make_shared<State>()) {}

void SerialQueue::post(std::function<void()> work)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->work.push_back(std::move(work));
        if (m_state->draining)
            return;
        m_state->draining = true;
    }
    sharedPool().start([state = m_state] { drain(state); });
}

void SerialQueue::drain(const std::shared_ptr<State>& state)
{
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(state->mutex);
            if (state->work.empty()) {
                // Cleared under the lock that saw the queue empty, so a later post starts a new
                // drain and no work is stranded.
                state->draining = false;
                return;
            }
            next = std::move(state->work.front());
            state->work.pop_front();
        }
        // Runs without the lock, so the work may itself post to this queue.
        next();
    }
}
