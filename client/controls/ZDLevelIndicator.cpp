/*
 * Draws a value as the style's own progress bar with a pointer over it. Value and maximum are
 * stored as given and limited only when painted.
 */
#include "ZDLevelIndicator.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionProgressBar>

#include <algorithm>
#include <cmath>

ZDLevelIndicator::ZDLevelIndicator(QWidget* parent) : QWidget(parent) {}

void ZDLevelIndicator::setValue(double value)
{
    m_value = value;
    update();
}

void ZDLevelIndicator::setMaximum(double maximum)
{
    m_maximum = maximum;
    update();
}

QPolygonF ZDLevelIndicator::pointer(const QRectF& frame, double value, double maximum)
{
    double ratio = value / maximum;
    // NaN is caught first because clamp would pass it through.
    ratio = std::isnan(ratio) ? 1 : std::clamp(ratio, 0.0, 1.0);
    // In a frame 96 wide at the origin, 1 of 4 puts the tip at (24, 7) and the sides at x 21.5 and
    // 26.5.
    const double px = frame.x() + ratio * frame.width();
    const double y = frame.y();
    return QPolygonF({QPointF(px, y + 7), QPointF(px - 2.5, y + 4.5), QPointF(px - 2.5, y),
                      QPointF(px + 2.5, y), QPointF(px + 2.5, y + 4.5)});
}

void ZDLevelIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionProgressBar bar;
    bar.initFrom(this);
    bar.minimum = 0;
    bar.maximum = 1000;
    const double ratio = m_maximum > 0 ? std::clamp(m_value / m_maximum, 0.0, 1.0) : 0;
    // The style option takes whole numbers, hence thousandths: 1 of 3 becomes 333.
    bar.progress = int(std::lround(ratio * 1000));
    style()->drawControl(QStyle::CE_ProgressBar, &bar, &painter, this);

    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addPolygon(pointer(rect(), m_value, m_maximum));
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
    // The wider white stroke leaves a thin light rim outside the black line.
    painter.strokePath(path, QPen(Qt::white, 2));
    painter.strokePath(path, QPen(Qt::black, 1));
}
