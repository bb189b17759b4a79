/*
 * Paints an icon at quarter opacity in a square measured and placed by the whole window, not by
 * this widget.
 */
#include "AssistantBackgroundView.h"

#include <QApplication>
#include <QPainter>

AssistantBackgroundView::AssistantBackgroundView(QWidget* parent)
    : QWidget(parent), m_image(QApplication::windowIcon())
{}

void AssistantBackgroundView::setImage(const QIcon& image)
{
    m_image = image;
    update();
}

void AssistantBackgroundView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    const int side = window()->height();
    // In a window 400 high, with this widget at y 50, the corner maps to y 350 and the square
    // starts at y -50.
    const QPoint windowBottomLeft = mapFrom(window(), QPoint(0, window()->height()));
    QPainter painter(this);
    painter.setOpacity(0.25);
    m_image.paint(&painter, QRect(windowBottomLeft.x(), windowBottomLeft.y() - side, side, side));
}
