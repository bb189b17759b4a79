/*
 * Adds each chunk to a whole-download total and to a span count; the span restarts only when a
 * text line is returned, so chunks that return none still count in the next speed.
 */
#include "DownloadProgressMeter.h"

#include "Localization.h"
#include "UpdateRules.h"

#include <QVariantList>

std::optional<double> DownloadProgressMeter::fraction() const
{
    if (m_expected == 0)
        return std::nullopt;
    // Receiving 120 bytes of an expected 100 gives 1.0, not 1.2.
    return std::min(1.0, double(m_received) / double(m_expected));
}

std::optional<QString> DownloadProgressMeter::addChunk(quint64 length, double nowSeconds)
{
    m_received += length;
    m_receivedSinceMarker += length;
    const double elapsed = nowSeconds - m_timeMarker;
    // Also keeps the divisor below above zero: 300000 bytes over 0.6 s give 500000 per second.
    if (elapsed <= 0.5)
        return std::nullopt;
    const QString expected = m_expected
                                 ? UpdateRules::byteSizeString(1, m_expected)
                                 : Localization::localizedString(QStringLiteral("unknown size"));
    const QString text = Localization::localizedFormat(
        QStringLiteral("%@ of %@ (%@)"),
        {UpdateRules::byteSizeString(0, m_received), expected,
         UpdateRules::transferSpeedString(float(double(m_receivedSinceMarker) / elapsed))});
    m_timeMarker = nowSeconds;
    m_receivedSinceMarker = 0;
    return text;
}
