#pragma once

#include <QString>

// The system log (syslog, identity "ZeltoServer"), for what must not go to the window's log:
// the failed mails. Safe from any thread.
namespace SystemLog {

void write(const QString& line);

} // namespace SystemLog
