#pragma once

#include "CallScheduler.h"

class ReceivedEffectView;
class TaskCommandSender;
struct ReceivedCommandEffect;

// The task views' side of a received command: rows redraw, the running edit takes the
// document again, a comment on the shown task is marked read and the palette refreshed, and
// the editor opens 0.2 seconds after the echo of the task this client just made.
class ReceivedEffectConsumer
{
public:
    static constexpr int kOpenEditorDelayMs = 200;

    // Both are observed and must outlive the consumer.
    ReceivedEffectConsumer(ReceivedEffectView& view, CallScheduler& scheduler);
    ~ReceivedEffectConsumer();

    // The session's sender, for the read marks; none while logged out.
    void setSender(TaskCommandSender* sender) { m_sender = sender; }

    void consume(const ReceivedCommandEffect& effect);

private:
    ReceivedEffectView& m_view;
    CallScheduler& m_scheduler;
    TaskCommandSender* m_sender = nullptr;
    CallScheduler::Handle m_pendingEditor = 0;
};
