/*
 * Turns the viewport's enter, move and leave events into signals carrying the item under the
 * pointer, or an invalid index where there is none. A leave event has no position, so m_lastPoint
 * supplies the last one seen.
 */
#include "ZeltoOutlineView.h"

#include <QEnterEvent>
#include <QMouseEvent>

ZeltoOutlineView::ZeltoOutlineView(QWidget* parent) : QTreeView(parent)
{
    setMouseTracking(true);
    // Without tracking, moves would be reported only while a button is held.
    viewport()->setMouseTracking(true);
    // Hover reports arrive while another application is active, as the sidebar expects.
    viewport()->setAttribute(Qt::WA_AlwaysShowToolTips);
}

QModelIndex ZeltoOutlineView::itemAt(const QPoint& viewportPoint) const
{
    if (!viewport()->rect().contains(viewportPoint))
        return {};
    return indexAt(viewportPoint);
}

bool ZeltoOutlineView::viewportEvent(QEvent* event)
{
    const bool handled = QTreeView::viewportEvent(event);
    switch (event->type()) {
    case QEvent::Enter:
        m_lastPoint = static_cast<QEnterEvent*>(event)->position().toPoint();
        emit mouseEnteredItem(itemAt(m_lastPoint));
        break;
    case QEvent::MouseMove:
        m_lastPoint = static_cast<QMouseEvent*>(event)->position().toPoint();
        emit mouseMovedItem(itemAt(m_lastPoint));
        break;
    case QEvent::Leave:
        emit mouseExitedItem(itemAt(m_lastPoint));
        // This point lies outside the viewport, so itemAt would answer it with an invalid index.
        m_lastPoint = QPoint(-1, -1);
        break;
    default:
        break;
    }
    return handled;
}
