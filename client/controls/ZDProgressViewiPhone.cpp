/*
 * Replaces the base class's painting with two clipped layers: the empty image in a capsule over
 * the whole widget, then the full image in the capsule that fillRect derives from the value's
 * share of the range. Nothing is painted while either image is null.
 */
#include "ZDProgressViewiPhone.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

ZDProgressViewiPhone::ZDProgressViewiPhone(QWidget* parent) : ZDProgressView(parent)
{
    disableStripes();
    setImages(QStringLiteral("iPhoneStyleProgressFill"), QStringLiteral("BlackToGrayGradient"));
    setCapWidths(0, 0);
    setTicksCount(0);
    setDisplayValueMarker(false);
    setMarkersAtTop(false);
}

std::optional<QRectF> ZDProgressViewiPhone::fillRect(const QRectF& bounds, double fraction)
{
    // Written as a negation so that NaN, which 0/0 gives when value, minimum and maximum coincide,
    // also yields no fill.
    if (!(fraction >= 0.001))
        return std::nullopt;
    QRectF fill = bounds.adjusted(1, 1, -1, -1);
    // For bounds of 200 by 14 the inset leaves 198 by 12: a share of 0.5 gives width 99, while
    // 0.01 gives 1.98 and is raised to 12, a circle.
    fill.setWidth(std::max(fraction * fill.width(), fill.height()));
    return fill;
}

namespace {

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

void ZDProgressViewiPhone::paintEvent(QPaintEvent*)
{
    const QImage background = emptyImage();
    const QImage fill = fullImage();
    if (background.isNull() || fill.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    painter.save();
    painter.setClipPath(roundedRect(bounds, std::round(bounds.height() * 0.5)));
    painter.drawImage(bounds, background);
    painter.restore();
    const auto filled = fillRect(bounds, (doubleValue() - minValue()) / (maxValue() - minValue()));
    if (!filled)
        return;
    painter.setClipPath(roundedRect(*filled, std::round(filled->height() * 0.5)));
    // Drawn over the full bounds, so a growing value uncovers more of the image instead of
    // stretching it.
    painter.drawImage(bounds, fill);
}
