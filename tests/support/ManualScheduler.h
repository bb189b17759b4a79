/*
 * Holds delayed calls by handle and runs them only inside advance(), on the caller's thread, in
 * order of their due time.
 */
#pragma once

#include "CallScheduler.h"

#include <functional>
#include <map>

// For tests of delayed calls: a clock moved by hand: calls run when their time has come.
class ManualScheduler : public CallScheduler
{
public:
    Handle callLater(int milliseconds, std::function<void()> call) override
    {
        m_calls.emplace(++m_last, Call{m_now + milliseconds, std::move(call)});
        return m_last;
    }
    void cancel(Handle handle) override { m_calls.erase(handle); }

    void advance(int milliseconds)
    {
        const int until = m_now + milliseconds;
        // Searches afresh each round, since a call may add or cancel others. Among equal times the
        // earliest added wins.
        for (;;) {
            auto next = m_calls.end();
            for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
                if (it->second.at <= until &&
                    (next == m_calls.end() || it->second.at < next->second.at))
                    next = it;
            }
            if (next == m_calls.end())
                break;
            // Calls added meanwhile count from here: in advance(100), one due at 30 that adds
            // another 50 later sees it run at 80.
            m_now = next->second.at;
            std::function<void()> call = std::move(next->second.call);
            m_calls.erase(next);
            call();
        }
        m_now = until;
    }
    size_t pending() const { return m_calls.size(); }

private:
    struct Call
    {
        int at;
        std::function<void()> call;
    };
    std::map<Handle, Call> m_calls;
    Handle m_last = 0;
    int m_now = 0;
};
