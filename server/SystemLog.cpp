#include "SystemLog.h"

#include <mutex>

#include <syslog.h>

namespace SystemLog {

void write(const QString& line)
{
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("ZeltoServer", LOG_PID, LOG_USER); });
    // The line is data, never the format.
    syslog(LOG_ERR, "%s", line.toUtf8().constData());
}

} // namespace SystemLog
