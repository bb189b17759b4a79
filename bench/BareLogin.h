#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

// Logins written by hand on plain sockets, each on a thread of its own as on machines of their
// own, all opened at once: the request frame written, the answer's frame read to its last
// byte. The time runs to the last byte of the last answer in, which is when the server has
// done its part. The clients' own taking in of the answers (inflating, as their transport
// does) waits until every answer is in: twenty clients on one machine would otherwise take
// the memory bandwidth from the server's password checks, which twenty machines never do. It
// is timed then, one client after another.
struct BareLogin
{
    double lastByteMs = 0;   // from the opening to the last byte of the last answer
    double inflateMs = 0;    // a client inflating its answer, the median
    qsizetype wireBytes = 0; // the largest answer's frame
    int failures = 0;        // not answered, refused, or an answer without `taskCount` tasks

    // `allIn`, when given, is set once the last answer is in, before the answers are taken in.
    static BareLogin run(quint16 port, const QStringList& emails, const QString& password,
                         int taskCount, int timeoutMs, std::atomic<bool>* allIn = nullptr);
};
