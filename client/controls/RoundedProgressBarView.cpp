/*
 * The bar is worked out in shapes, a static function that turns bounds, style and value into an
 * ordered list of fills and strokes. paintEvent calls it afresh on each repaint and passes the
 * results to RoundedRectDrawing. The setters store one field and request a repaint, so they can be
 * called in any order.
 */
#include "RoundedProgressBarView.h"

#include "DarkColors.h"
#include "RoundedRectDrawing.h"

#include <QPainter>

#include <algorithm>

RoundedProgressBarView::RoundedProgressBarView(QWidget* parent) : QWidget(parent) {}

QColor RoundedProgressBarView::defaultBarColor()
{
    return DarkColors::darkGray();
}

QList<RoundedProgressBarView::Shape>
RoundedProgressBarView::shapes(const QRectF& bounds, const Style& style, double value)
{
    QList<Shape> drawn;
    QRectF rect = bounds;
    // Reads rect by reference, so the radius shrinks along with the insets made below.
    const auto radius = [&] {
        return style.usesRoundedCorners ? rect.height() / 2 : 0.0;
    };
    const auto inset = [&](double by) {
        rect.adjust(by, by, -by, -by);
    };
    // Compared in single precision, as the bar has always been measured. The stub of 2r (0
    // without rounded corners) also keeps a value below 0 from reaching back over the border.
    const auto fillWidth = [&] {
        return double(std::max(float(value * rect.width()), float(2 * radius())));
    };

    if (style.barBackgroundColor.isValid())
        drawn.append({Shape::Fill, rect, radius(), 0, style.barBackgroundColor});
    const double w = style.barBorderWidth;
    if (style.barBorderColor.isValid() && w > 0) {
        // A stroke is centred on its path, so half its width is inset before it and half after.
        // With the default style, bounds of 200 x 16 shrink to 196 x 12 inside the border and 192
        // x 8 after the padding; value 0.5 then fills 96.
        inset(w / 2);
        drawn.append({Shape::Stroke, rect, radius(), w, style.barBorderColor});
        inset(w / 2);
    }
    // The padding applies even when no border is drawn, whereas a border that is not drawn takes
    // up no room.
    inset(style.barInnerPadding);
    bool widthSet = false;
    const double v = style.barInnerBorderWidth;
    if (style.barInnerBorderColor.isValid() && v > 0) {
        inset(v / 2);
        rect.setWidth(fillWidth());
        drawn.append({Shape::Stroke, rect, radius(), v, style.barInnerBorderColor});
        inset(v / 2);
        // The inner border has already cut rect to the value; doing so again for the fill would
        // apply the share twice, turning a half into about a quarter.
        widthSet = true;
    }
    if (style.barFillColor.isValid()) {
        if (!widthSet)
            rect.setWidth(fillWidth());
        drawn.append({Shape::Fill, rect, radius(), 0, style.barFillColor});
    }
    return drawn;
}

void RoundedProgressBarView::setValue(double value)
{
    // Stored as given; the lower limit is applied in shapes.
    m_value = value;
    update();
}

void RoundedProgressBarView::setBarBorderWidth(double width)
{
    m_style.barBorderWidth = width;
    update();
}

void RoundedProgressBarView::setBarBorderColor(const QColor& colour)
{
    m_style.barBorderColor = colour;
    update();
}

void RoundedProgressBarView::setBarInnerBorderWidth(double width)
{
    m_style.barInnerBorderWidth = width;
    update();
}

void RoundedProgressBarView::setBarInnerBorderColor(const QColor& colour)
{
    m_style.barInnerBorderColor = colour;
    update();
}

void RoundedProgressBarView::setBarInnerPadding(double padding)
{
    m_style.barInnerPadding = padding;
    update();
}

void RoundedProgressBarView::setBarFillColor(const QColor& colour)
{
    m_style.barFillColor = colour;
    update();
}

void RoundedProgressBarView::setBarBackgroundColor(const QColor& colour)
{
    m_style.barBackgroundColor = colour;
    update();
}

void RoundedProgressBarView::setUsesRoundedCorners(int rounded)
{
    // Any non-zero number turns the rounded ends on.
    m_style.usesRoundedCorners = rounded;
    update();
}

void RoundedProgressBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Shape& shape : shapes(QRectF(rect()), m_style, m_value)) {
        // The drawing helpers take their colour from the painter, so brush or pen must be set
        // before the call.
        if (shape.kind == Shape::Fill) {
            painter.setBrush(shape.colour);
            RoundedRectDrawing::fillRoundedRect(painter, shape.rect, shape.radius);
        } else {
            painter.setPen(shape.colour);
            RoundedRectDrawing::strokeRoundedRect(painter, shape.rect, shape.radius,
                                                  shape.lineWidth);
        }
    }
}
