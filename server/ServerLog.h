#pragma once

#include <QString>

class LogReceiver;

// The process-wide log of the server classes. Messages are finished text: values that a peer
// chooses (an e-mail, a name) go in through plain(), never as a format.
namespace ServerLog {

// Observed, not owned; none restores the default, which writes to the category
// "zelto.server" (debug lines as debug messages). Set once at launch, before any server class
// logs; tests set their own.
void setReceiver(LogReceiver* receiver);
LogReceiver* receiver();

void printLog(const QString& message);
void printDebugLog(const QString& message);

// The value with control characters written as escapes ("\n", "\x1b", ...) and the backslash
// doubled, so that a peer's text can neither forge a log line nor hide in one.
QString plain(const QString& value);

} // namespace ServerLog
