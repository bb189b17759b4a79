/*
 * Passes a line to the installed receiver or, without one, to syslog, which is opened once at the
 * first such line.
 */
#include "SystemLog.h"

#include <mutex>

#include <syslog.h>

namespace SystemLog {

namespace {

std::mutex receiverLock;
Receiver receiver;

} // namespace

void write(const QString& line)
{
    {
        // Held while the receiver runs, so the receiver must not call write() or setReceiver()
        // itself.
        const std::lock_guard<std::mutex> locked(receiverLock);
        if (receiver) {
            receiver(line);
            return;
        }
    }
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("ZeltoServer", LOG_PID, LOG_USER); });
    // The line is data, never the format.
    syslog(LOG_ERR, "%s", line.toUtf8().constData());
}

void setReceiver(Receiver newReceiver)
{
    const std::lock_guard<std::mutex> locked(receiverLock);
    receiver = std::move(newReceiver);
}

} // namespace SystemLog
