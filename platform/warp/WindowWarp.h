#pragma once

#include <QPointF>
#include <QRectF>

class QWidget;

// A point of a warp grid: a place in the window's own area (top left origin) and where on the
// screen it is shown (global coordinates, top left origin, y down).
struct WarpPoint
{
    QPointF local;
    QPointF global;
    bool operator==(const WarpPoint&) const = default;
};

// Shows a window bent through a grid of points. The window server of our desktops cannot warp
// a window, so the warp is an overlay window that draws a grab of the window, each grid cell
// mapped onto its quadrilateral on the screen, while the window itself is made transparent.
// Main thread only.
class WindowWarp
{
public:
    // The window's frame in global coordinates.
    static QRectF windowBounds(const QWidget& window);
    // `grid` holds `height` rows of `width` points. Width and height 0 (no grid) remove the
    // warp: the overlay goes and the window shows normally again.
    static void setWindowWarp(QWidget& window, int width, int height, const WarpPoint* grid);
    // The overlay that shows the window warped, or none while it is not.
    static QWidget* overlayFor(const QWidget& window);
};
