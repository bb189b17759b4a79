/*
 * Paints an oval in the darkened colour and a smaller one in the plain colour over it, which
 * leaves a ring one pixel wide.
 */
#include "ZDPriorityColorWell.h"

#include <QPainter>

QColor ZDPriorityColorWell::ringColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Alpha is kept; red, green and blue of 1, 0.5 and 0 become 0.8, 0.4 and 0.
    return QColor::fromRgbF(rgb.redF() * 0.8f, rgb.greenF() * 0.8f, rgb.blueF() * 0.8f,
                            rgb.alphaF());
}

void ZDPriorityColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bounds = rect();
    painter.setBrush(ringColor(color()));
    painter.drawEllipse(bounds);
    painter.setBrush(color());
    painter.drawEllipse(bounds.adjusted(1, 1, -1, -1));
}
