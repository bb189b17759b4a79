/*
 * Emits a signal for each pointer enter or leave, then runs QWidget's own handling.
 */
#include "UserInfoBackgroundView.h"

void UserInfoBackgroundView::enterEvent(QEnterEvent* event)
{
    emit mouseEntered();
    QWidget::enterEvent(event);
}

void UserInfoBackgroundView::leaveEvent(QEvent* event)
{
    emit mouseExited();
    QWidget::leaveEvent(event);
}
