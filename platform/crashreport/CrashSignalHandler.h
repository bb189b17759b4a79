#pragma once

#include <QString>

// Handlers for the fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) that write a report
// "<program>-<time>-<pid>.crash" into a folder, then die of the same signal, so the exit status
// stays what it would have been. The handlers only use async-signal-safe calls: everything they
// need is prepared here.
class CrashSignalHandler
{
public:
    // Makes the folder when missing; false when it cannot be made, the path is too long, or
    // handlers are installed already. Call once, early, before other threads start.
    static bool install(const QString& reportsFolder, const QString& programName);
    // The file name suffix of a report.
    static QString reportSuffix();
};
