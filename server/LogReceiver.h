#pragma once

#include <QString>

// Where the server's log lines go: the server window in the program, the process log
// otherwise. Lines may be handed over from any thread; a receiver that shows them moves
// them to its own thread itself.
class LogReceiver
{
public:
    virtual ~LogReceiver() = default;
    virtual void printLog(const QString& message) = 0;
    // Shown only when the setting "enableDebugLog" is on; the receiver decides.
    virtual void printDebugLog(const QString& message) = 0;
};
