#pragma once

#include <QFile>
#include <QString>

// The peak resident memory of a process, from /proc: reset it, do the work, read how far it
// rose. Linux only.
namespace PeakMemory {

// Under AddressSanitizer each block carries guard zones and freed blocks wait in a quarantine,
// so a peak tells nothing of the program's own needs: the sanitized build checks no bound.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMeaningful = false;
#else
inline constexpr bool kMeaningful = true;
#endif

// A "Name:  n kB" line of /proc/PID/status, in KiB, or -1 when it cannot be read.
inline qint64 statusKiB(const QByteArray& field, const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The peak since the last reset ("VmHWM").
inline qint64 peakKiB(const QString& pid = QStringLiteral("self"))
{
    return statusKiB("VmHWM", pid);
}

inline qint64 residentKiB(const QString& pid = QStringLiteral("self"))
{
    return statusKiB("VmRSS", pid);
}

// Sets the peak back to the memory in use now; false when the kernel does not allow it.
inline bool reset(const QString& pid = QStringLiteral("self"))
{
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace PeakMemory
