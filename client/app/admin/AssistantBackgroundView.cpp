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
    const QPoint windowBottomLeft = mapFrom(window(), QPoint(0, window()->height()));
    QPainter painter(this);
    // A quarter of the icon's light colours on the dark look would lift the ground under the
    // pages' texts until the light grey of a disabled check box no longer reads; a tenth keeps
    // the icon as faint as it is meant to be.
    painter.setOpacity(kOpacity);
    m_image.paint(&painter, QRect(windowBottomLeft.x(), windowBottomLeft.y() - side, side, side));
}
