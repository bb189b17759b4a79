/*
 * Filters the events of a view and of its current parent, and runs the layout callback when the
 * parent resizes or the view changes parent.
 */
#include "SuperviewFollower.h"

#include <QEvent>

SuperviewFollower::SuperviewFollower(QWidget& view, std::function<void()> layout)
    : QObject(&view), m_view(view), m_layout(std::move(layout))
{
    m_view.installEventFilter(this);
    watchSuperview();
}

void SuperviewFollower::watchSuperview()
{
    if (m_superview == m_view.parentWidget())
        return;
    // The old parent is let go first, or its events would still pass through this filter.
    if (m_superview)
        m_superview->removeEventFilter(this);
    m_superview = m_view.parentWidget();
    if (m_superview)
        m_superview->installEventFilter(this);
}

bool SuperviewFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_view && event->type() == QEvent::ParentChange) {
        watchSuperview();
        m_layout();
    } else if (watched == m_superview && event->type() == QEvent::Resize) {
        m_layout();
    }
    // False passes the event on to its receiver: the follower only listens.
    return false;
}
