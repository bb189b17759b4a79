#include "TransportLimits.h"

#include <QSettings>

namespace {
qint64 positive(const QSettings& settings, const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = settings.value(QLatin1String(key)).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}
} // namespace

TransportLimits TransportLimits::fromSettings(const QSettings& settings)
{
    TransportLimits limits;
    limits.maxFrameBytes = positive(settings, "transportMaxFrameBytes", limits.maxFrameBytes);
    limits.maxInflatedBytes =
        positive(settings, "transportMaxInflatedBytes", limits.maxInflatedBytes);
    limits.maxQueuedOutputBytes =
        positive(settings, "transportMaxQueuedOutputBytes", limits.maxQueuedOutputBytes);
    return limits;
}
