#pragma once

#include <QtGlobal>

class QSettings;

// Bounds that protect a connection's peer from a hostile or broken other end. Each is a
// setting; reading one that is missing or not a positive number gives its default.
struct TransportLimits
{
    qint64 maxFrameBytes = 64ll * 1024 * 1024;
    qint64 maxInflatedBytes = 256ll * 1024 * 1024;
    qint64 maxQueuedOutputBytes = 64ll * 1024 * 1024;
    // How long a closing connection waits for its peer to take the last output.
    qint64 closeLingerMs = 30000;
    // How long opening may take before it fails: an address where nothing answers (a host
    // that is off, a firewall that drops) would otherwise keep it for minutes.
    qint64 connectTimeoutMs = 15000;

    // Keys "transportMaxFrameBytes", "transportMaxInflatedBytes",
    // "transportMaxQueuedOutputBytes", "transportCloseLingerMs", "transportConnectTimeoutMs".
    static TransportLimits fromSettings(const QSettings& settings);

    // The setting as a positive number of at most 31 bits, or the fallback when it is missing
    // or not such a number.
    static qint64 positiveSetting(const QSettings& settings, const char* key, qint64 fallback);
};
