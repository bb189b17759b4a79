/*
 * Drives a timed warp: a timer calls iterate, which works out the elapsed time, lets the transform
 * function rewrite the grid in place, and passes the grid to WindowWarp. The window's frame is
 * read once, in the constructor, and used for the whole animation. Time comes from the clock and
 * not from counting ticks, so a late tick skips ahead.
 */
#include "ZDWindowMeshAnimation.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QWidget>

#include <algorithm>

ZDWindowMeshAnimation::ZDWindowMeshAnimation(QWidget* window, qint64 meshWidth, qint64 meshHeight,
                                             QObject* parent)
    : QObject(parent), m_meshWidth(std::clamp<qint64>(meshWidth, 2, kMaximumMeshSize)),
      m_meshHeight(std::clamp<qint64>(meshHeight, 2, kMaximumMeshSize)), m_window(window)
{
    if (window)
        m_windowFrame = WindowWarp::windowBounds(*window);
    for (qint64 row = 0; row < m_meshHeight; ++row) {
        for (qint64 column = 0; column < m_meshWidth; ++column) {
            // Points are spread evenly: 3 columns over a width of 300 lie at 0, 150 and 300. The
            // lower clamp of 2 keeps both divisors above zero.
            const QPointF local(double(column) / double(m_meshWidth - 1) * m_windowFrame.width(),
                                double(row) / double(m_meshHeight - 1) * m_windowFrame.height());
            m_mesh[size_t(row * m_meshWidth + column)] = {local, m_windowFrame.topLeft() + local};
        }
    }
    m_animationTimer.setInterval(kTickMilliseconds);
    connect(&m_animationTimer, &QTimer::timeout, this, &ZDWindowMeshAnimation::iterate);
}

ZDWindowMeshAnimation::~ZDWindowMeshAnimation()
{
    // Without this, an animation deleted while running would leave the window hidden behind its
    // overlay.
    stop();
}

double ZDWindowMeshAnimation::now() const
{
    if (m_wallClock)
        return m_wallClock();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void ZDWindowMeshAnimation::start()
{
    QMutexLocker locker(&m_lock);
    if (m_animationTimer.isActive())
        return;
    m_animationTimer.start();
    m_startTime = now();
}

void ZDWindowMeshAnimation::stop()
{
    QMutexLocker locker(&m_lock);
    if (!m_animationTimer.isActive())
        return;
    m_animationTimer.stop();
    if (m_window)
        WindowWarp::setWindowWarp(*m_window, 0, 0, nullptr);
}

void ZDWindowMeshAnimation::iterate()
{
    // Stored before the transform runs, because the transform reads it through time().
    m_time = now() - m_startTime;
    if (m_time >= m_duration) {
        // stop takes the lock itself and the mutex is not recursive, so iterate must not hold it
        // here.
        stop();
        return;
    }
    if (!m_transformFunction || !m_window)
        return;
    m_transformFunction(m_meshWidth, m_meshHeight, m_mesh.data(), *this, m_windowFrame);
    WindowWarp::setWindowWarp(*m_window, int(m_meshWidth), int(m_meshHeight), m_mesh.data());
}
