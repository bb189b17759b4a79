/*
 * Copies the horizontal scroll position of another scroll area whenever it changes; one area is
 * followed at a time, so setting a new one first drops the old connection.
 */
#include "SynchroScrollView.h"

#include <QScrollBar>

SynchroScrollView::SynchroScrollView(QWidget* parent) : QScrollArea(parent) {}

void SynchroScrollView::setSynchronizedScrollView(QScrollArea* scrollView)
{
    stopSynchronizing();
    m_synchronizedScrollView = scrollView;
    if (!scrollView)
        return;
    m_connection = connect(scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                           &SynchroScrollView::followScrolling);
    // Takes over the current position at once, since the signal reports only later changes.
    followScrolling();
}

void SynchroScrollView::stopSynchronizing()
{
    if (!m_synchronizedScrollView)
        return;
    disconnect(m_connection);
    m_synchronizedScrollView = nullptr;
}

void SynchroScrollView::followScrolling()
{
    // The pointer turns null by itself when the followed area is destroyed.
    if (!m_synchronizedScrollView)
        return;
    const int followed = m_synchronizedScrollView->horizontalScrollBar()->value();
    if (horizontalScrollBar()->value() != followed)
        horizontalScrollBar()->setValue(followed);
}
