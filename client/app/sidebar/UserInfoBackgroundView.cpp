/*
 * Reports the pointer entering and leaving the card, treating a strip to the left of the widget as
 * part of it. When the pointer leaves the widget but is still in that area, the exit is held back
 * and the window is watched through an event filter until the pointer returns or is really gone.
 */
#include "UserInfoBackgroundView.h"

#include <QCursor>
#include <QEvent>

namespace {
constexpr int kLeftReach = 20;
}

UserInfoBackgroundView::UserInfoBackgroundView(QWidget* parent)
    : QWidget(parent), m_pointer([] { return QCursor::pos(); })
{}

// A card 240 wide at global x 500 gives a rectangle from x 480 with width 260, so the right edge
// stays put.
QRect UserInfoBackgroundView::trackingRect() const
{
    return QRect(mapToGlobal(QPoint(-kLeftReach, 0)), QSize(width() + kLeftReach, height()));
}

void UserInfoBackgroundView::enterEvent(QEnterEvent* event)
{
    // A watched window means the exit was never reported, so coming back from the strip must not
    // report a second entry.
    const bool reported = m_watched != nullptr;
    stopWatching();
    if (!reported)
        emit mouseEntered();
    QWidget::enterEvent(event);
}

void UserInfoBackgroundView::leaveEvent(QEvent* event)
{
    if (trackingRect().contains(m_pointer()) && window() != this) {
        m_watched = window();
        m_watched->installEventFilter(this);
        // Moves over the arrow reach the window only while it tracks the pointer.
        m_watchedTracked = m_watched->hasMouseTracking();
        m_watched->setMouseTracking(true);
    } else {
        emit mouseExited();
    }
    QWidget::leaveEvent(event);
}

bool UserInfoBackgroundView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched) {
        const bool gone =
            event->type() == QEvent::Leave || event->type() == QEvent::Hide ||
            (event->type() == QEvent::MouseMove && !trackingRect().contains(m_pointer()));
        if (gone) {
            // Watching ends before the signal goes out, so that a slot which hides the window does
            // not trigger a second exit from here.
            stopWatching();
            emit mouseExited();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UserInfoBackgroundView::stopWatching()
{
    if (m_watched) {
        m_watched->removeEventFilter(this);
        // Gives the window back the tracking state it had before leaveEvent switched it on.
        m_watched->setMouseTracking(m_watchedTracked);
    }
    m_watched = nullptr;
}
