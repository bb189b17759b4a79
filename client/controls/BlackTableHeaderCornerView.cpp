/*
 * Paints a dark block between two 1-high grid lines, with the same vertical layout as the table
 * header.
 */
#include "BlackTableHeaderCornerView.h"

#include "DarkColors.h"

#include <QPainter>

BlackTableHeaderCornerView::BlackTableHeaderCornerView(QWidget* parent)
    : QWidget(parent), m_gridColor(DarkColors::grey(0.5))
{}

void BlackTableHeaderCornerView::setGridColor(const QColor& colour)
{
    m_gridColor = colour;
    update();
}

void BlackTableHeaderCornerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    // At height 17 the fill covers y 1 to 16 and the lines start at 0 and 16; the rightmost column
    // stays unpainted.
    const QRectF r(bounds.x(), bounds.y() + 1, bounds.width() - 1, bounds.height() - 2);
    painter.fillRect(r, DarkColors::darkGray());
    painter.fillRect(QRectF(r.x(), r.bottom(), r.width(), 1), m_gridColor);
    painter.fillRect(QRectF(r.x(), r.y() - 1, r.width(), 1), m_gridColor);
}
