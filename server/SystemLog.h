#pragma once

#include <QString>

#include <functional>

// The system log (syslog, identity "ZeltoServer"), for what must not go to the window's log:
// the failed mails. Safe from any thread.
namespace SystemLog {

void write(const QString& line);

// Lines go to the receiver instead of the system log; none restores the system log. For
// tests, which must not fill the machine's log; the receiver is called under a lock.
using Receiver = std::function<void(const QString& line)>;
void setReceiver(Receiver receiver);

} // namespace SystemLog
