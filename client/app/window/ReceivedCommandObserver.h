#pragma once

struct ReceivedCommandEffect;

// Told after each received command was applied to the local document, with what it changed.
// The delegate has by then stopped the network indicator, rebuilt the sidebar when asked,
// shown the activity line and recounted the unread badge; observers do the rest (task rows
// redraw, calendar boxes, the editor's document, the comment thread, opening the editor on a
// new task). Register with MainWindowHost::addReceivedCommandObserver.
class ReceivedCommandObserver
{
public:
    virtual ~ReceivedCommandObserver() = default;
    virtual void receivedCommandApplied(const ReceivedCommandEffect& effect) = 0;
};
