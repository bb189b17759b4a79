/*
 * Reads the transport bounds from settings, passing each through one check so that a bad entry
 * costs only its own bound.
 */
#include "TransportLimits.h"

#include <QSettings>

#include <algorithm>

qint64 TransportLimits::positiveSetting(const QSettings& settings, const char* key, qint64 fallback)
{
    bool ok = false;
    // A missing key or text such as "abc" clears ok, and "0" or "-5" fails the sign test, so these
    // give the fallback; 3000000000 is cut to 2147483647.
    const qint64 value = settings.value(QLatin1String(key)).toLongLong(&ok);
    // Frame lengths, zlib counters and timer delays all fit 31 bits.
    return ok && value > 0 ? std::min<qint64>(value, 0x7FFFFFFFll) : fallback;
}

TransportLimits TransportLimits::fromSettings(const QSettings& settings)
{
    const auto positive = &TransportLimits::positiveSetting;
    // Starts with the struct's defaults, so each field is its own fallback below.
    TransportLimits limits;
    limits.maxFrameBytes = positive(settings, "transportMaxFrameBytes", limits.maxFrameBytes);
    limits.maxInflatedBytes =
        positive(settings, "transportMaxInflatedBytes", limits.maxInflatedBytes);
    limits.maxQueuedOutputBytes =
        positive(settings, "transportMaxQueuedOutputBytes", limits.maxQueuedOutputBytes);
    limits.closeLingerMs = positive(settings, "transportCloseLingerMs", limits.closeLingerMs);
    limits.connectTimeoutMs =
        positive(settings, "transportConnectTimeoutMs", limits.connectTimeoutMs);
    return limits;
}
