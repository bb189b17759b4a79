#pragma once

#include <QString>

// Shows a short message outside the window, as the desktop shows it. Delivery is best effort:
// a desktop without a notification service simply shows nothing.
class DesktopNotifier
{
public:
    virtual ~DesktopNotifier() = default;
    // Silent: no sound is asked for. Never blocks.
    virtual void deliver(const QString& title, const QString& text) = 0;
};
