#pragma once

#include <QString>

// Where a challenge comes from: the server and the protocol that asks.
struct ProtectionSpace
{
    QString host;
    int port = 0;
    QString protocol; // "ftp", "ftps", "ssh", "http" or "https"
    QString realm;    // HTTP only, from the server's challenge
};
