#pragma once

#include "ZDWindowMeshAnimation.h"

#include <array>

// Shows a window growing from a start rectangle (global coordinates) into its own frame, on a
// grid of 2 x 2 points, in 0.25 seconds unless told otherwise.
class ZDWindowFrameAnimation : public ZDWindowMeshAnimation
{
    Q_OBJECT
public:
    ZDWindowFrameAnimation(QWidget* window, const QRectF& startFrame, QObject* parent = nullptr);

    const QRectF& startFrame() const { return m_startFrame; }

    // The four corners at `progress` (0 to 1) of the way from the start rectangle to the
    // window's frame, row by row.
    static std::array<WarpPoint, 4> frameMesh(const QRectF& windowFrame, const QRectF& startFrame,
                                              double progress);

private:
    static void frameTransform(qint64 meshWidth, qint64 meshHeight, WarpPoint* mesh,
                               ZDWindowMeshAnimation& animation, const QRectF& windowFrame);

    QRectF m_startFrame;
};
