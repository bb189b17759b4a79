#pragma once

#include "LogReceiver.h"

// Takes the server's log and drops it: in a benchmark it would drown the figures.
class SilentLog : public LogReceiver
{
public:
    void printLog(const QString&) override {}
    void printDebugLog(const QString&) override {}
};
