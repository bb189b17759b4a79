#pragma once

#include "CallScheduler.h"

#include <QHash>
#include <QObject>

class QTimer;

// Delayed calls on the event loop's single-shot timers; calls pending when the scheduler goes
// never run.
class TimerCallScheduler : public QObject, public CallScheduler
{
public:
    explicit TimerCallScheduler(QObject* parent = nullptr) : QObject(parent) {}

    Handle callLater(int milliseconds, std::function<void()> call) override;
    void cancel(Handle handle) override;

private:
    QHash<Handle, QTimer*> m_pending;
    Handle m_last = 0;
};
