/*
 * Fills the widget's rectangle with the well's current colour, rounding the corners by half the
 * height so the ends become semicircles.
 */
#include "RoundedColorWell.h"

#include <QPainter>

void RoundedColorWell::drawWellInside(QPainter& painter, const QRectF& rect) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
}

void RoundedColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawWellInside(painter, rect());
}
