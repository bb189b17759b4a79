#pragma once

#include "CallScheduler.h"

#include <QString>

#include <functional>

class DesktopNotifier;
class ReceivedEffectView;
class TaskCommandSender;
struct ReceivedCommandEffect;

// Turns what the applier of a received command reports into what the user sees: refreshes,
// the activity line (3 seconds after its last text) with a desktop notification, the read mark
// for a comment on the shown task, and the editor opening on the task this client just made.
class ReceivedEffectConsumer
{
public:
    static constexpr int kActivityLineMs = 3000;
    static constexpr int kOpenEditorDelayMs = 200;
    static const QString kNotificationTitle;

    // Everything is observed and must outlive the consumer; `doNotShowEvents` reads the
    // "dashboardDoNotShowEvent" setting each time.
    ReceivedEffectConsumer(ReceivedEffectView& view, DesktopNotifier& notifier,
                           CallScheduler& scheduler, std::function<bool()> doNotShowEvents);
    ~ReceivedEffectConsumer();

    // The session's sender, for the read marks; none while logged out.
    void setSender(TaskCommandSender* sender) { m_sender = sender; }

    void consume(const ReceivedCommandEffect& effect);
    // Shows the line and the notification unless the setting says no.
    void displayStatus(const QString& text);

private:
    ReceivedEffectView& m_view;
    DesktopNotifier& m_notifier;
    CallScheduler& m_scheduler;
    std::function<bool()> m_doNotShowEvents;
    TaskCommandSender* m_sender = nullptr;
    CallScheduler::Handle m_pendingHide = 0;
    CallScheduler::Handle m_pendingEditor = 0;
};
