#pragma once

#include <QFile>
#include <QRandomGenerator>
#include <QtGlobal>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A port of 127.0.0.1 that is free now, for a server the caller starts afterwards (a program,
// a test peer). It lies below the range the kernel hands out for port 0: every other server of
// the tests listens on port 0 and so can never take it in between, as it could a port found by
// listening on port 0 and closing again. Two callers meet only by a rare draw, and never on a
// port that is in use when they ask. 0 when none was found.
inline quint16 portForALaterServer()
{
    // The kernel's own range for port 0, "low high"; Linux's default starts at 32768.
    int ephemeralLow = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int low = range.readLine().simplified().split(' ').value(0).toInt(&ok);
        if (ok && low > 11000)
            ephemeralLow = low;
    }
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(10000, ephemeralLow));
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (free)
            return port;
    }
    return 0;
}
