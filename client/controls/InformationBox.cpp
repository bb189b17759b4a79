/*
 * Draws a shaded box back to front from one shared set of colours, shadows and gradient stops. The
 * drop shadow comes first, the gradient fill covers it inside the box, and the grey line and inner
 * shadow go on top. Each step uses the same path from boxPath(), so the edges line up.
 */
#include "InformationBox.h"

#include "DarkColors.h"
#include "PathDrawing.h"

#include <QPainter>

#include <cmath>

InformationBox::InformationBox(QWidget* parent) : QWidget(parent)
{
    update();
}

const InformationBox::Look& InformationBox::look()
{
    // A function-local static is built once, on the first call, and later calls return a reference
    // to the same object.
    static const Look shared{
        {DarkColors::grey(0.863, 0.75), QPointF(0, -1), 1},
        {QColor::fromRgbF(0, 0, 0, 0.52f), QPointF(0, -1), 4},
        DarkColors::grey(0.569),
        {{0.0, QColor::fromRgbF(0.957f, 0.976f, 1.0f)},
         {0.5, QColor::fromRgbF(0.871f, 0.894f, 0.918f)},
         {0.5, QColor::fromRgbF(0.831f, 0.851f, 0.867f)},
         {1.0, QColor::fromRgbF(0.82f, 0.847f, 0.89f)}},
    };
    return shared;
}

QPainterPath InformationBox::boxPath(const QRectF& bounds)
{
    QPainterPath path;
    path.addRoundedRect(bounds.adjusted(0, 0, 0, -1), 3.5, 3.5);
    return path;
}

void InformationBox::paintEvent(QPaintEvent*)
{
    const Look& shared = look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = boxPath(QRectF(rect()));
    const QRectF box = path.boundingRect();

    PathDrawing::drawShadow(painter, box, shared.dropShadow,
                            [&](QPainter& mask) { mask.fillPath(path, Qt::black); });
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    // A gradient keeps one colour per position: the second of two equal stops moves a hair on.
    qreal last = -1;
    // The stops have to be in ascending order. The second 0.5 is not above the last position, so
    // it moves to the next double after 0.5, which keeps the hard step; starting from -1 lets the
    // stop at 0.0 through unchanged.
    for (const QGradientStop& stop : shared.gradientStops) {
        const qreal at = stop.first > last ? stop.first : std::nextafter(last, 2.0);
        gradient.setColorAt(at, stop.second);
        last = at;
    }
    painter.fillPath(path, gradient);
    PathDrawing::strokeInside(painter, path, shared.strokeColour, 1);
    PathDrawing::fillWithInnerShadow(painter, path, shared.innerShadow);
}
