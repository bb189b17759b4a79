/*
 * Supplies the transform that makes a window grow out of a start rectangle. The constructor
 * registers frameTransform with the mesh animation, which calls it at a tick to refill the four
 * grid points. That function turns elapsed time into progress and leaves the geometry to
 * frameMesh, which depends on nothing but its arguments.
 */
#include "ZDWindowFrameAnimation.h"

#include <QWidget>

#include <algorithm>

ZDWindowFrameAnimation::ZDWindowFrameAnimation(QWidget* window, const QRectF& startFrame,
                                               QObject* parent)
    : ZDWindowMeshAnimation(window, 2, 2, parent), m_startFrame(startFrame)
{
    setTransformFunction(&ZDWindowFrameAnimation::frameTransform);
    setDuration(0.25);
}

std::array<WarpPoint, 4> ZDWindowFrameAnimation::frameMesh(const QRectF& windowFrame,
                                                           const QRectF& startFrame,
                                                           double progress)
{
    const QRectF& f = windowFrame;
    const QRectF& s = startFrame;
    const double p = progress;
    // Each edge moves in a straight line on its own. At p 0.25 a left edge going from 100 to 20 is
    // at 80, and a right edge going from 200 to 420 is at 255.
    const double left = s.x() + (f.x() - s.x()) * p;
    const double top = s.y() + (f.y() - s.y()) * p;
    const double right = s.right() - (s.right() - f.right()) * p;
    const double bottom = s.bottom() - (s.bottom() - f.bottom()) * p;
    return {{{QPointF(0, 0), QPointF(left, top)},
             {QPointF(f.width(), 0), QPointF(right, top)},
             {QPointF(0, f.height()), QPointF(left, bottom)},
             {QPointF(f.width(), f.height()), QPointF(right, bottom)}}};
}

void ZDWindowFrameAnimation::frameTransform(qint64 meshWidth, qint64 meshHeight, WarpPoint* mesh,
                                            ZDWindowMeshAnimation& animation,
                                            const QRectF& windowFrame)
{
    Q_UNUSED(meshWidth)
    Q_UNUSED(meshHeight)
    const float quotient =
        animation.duration() > 0 ? float(animation.time()) / float(animation.duration()) : 1.0f;
    // A time of 0.1 s out of 0.25 s gives 0.4. A duration of 0 counts as complete, which avoids
    // the division.
    const double progress = std::min(quotient, 1.0f);
    if (QWidget* window = animation.window())
        window->setWindowOpacity(1);
    // The cast holds because this private function is installed only by this class's own
    // constructor.
    const auto& frame = static_cast<ZDWindowFrameAnimation&>(animation);
    const std::array<WarpPoint, 4> corners = frameMesh(windowFrame, frame.startFrame(), progress);
    std::copy(corners.begin(), corners.end(), mesh);
}
