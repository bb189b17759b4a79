/*
 * Shows a window bent by hiding it and painting its picture on a see-through overlay.
 * setWindowWarp keeps one overlay per window in a shared table, together with the opacity the
 * window had before. Each further call hands the same overlay a new grab and grid, and paintEvent
 * then draws the picture once per grid cell, clipped and transformed to that cell. Removing the
 * warp, or destroying the window, deletes the overlay and its entry.
 */
#include "WindowWarp.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Draws the grab of a window through the grid, in the overlay's coordinates.
class WarpOverlay : public QWidget
{
public:
    WarpOverlay()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput)
    {
        setObjectName(QStringLiteral("windowWarpOverlay"));
        setAccessibleName(QStringLiteral("Window animation"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    void show(const QPixmap& grab, int width, int height, const WarpPoint* grid)
    {
        m_grab = grab;
        m_width = width;
        m_height = height;
        m_grid.assign(grid, grid + width * height);
        // Each point counts as a 1 x 1 rectangle, because a null rectangle marks the start of the
        // loop. Points at (10.5, 20) and (110, 70) unite to x 10.5 to 111 and y 20 to 71, which
        // toAlignedRect widens to whole pixels: left 10, width 101, height 51.
        QRectF bounds;
        for (const WarpPoint& point : m_grid)
            bounds = bounds.isNull() ? QRectF(point.global, QSizeF(1, 1))
                                     : bounds.united(QRectF(point.global, QSizeF(1, 1)));
        setGeometry(bounds.toAlignedRect());
        QWidget::show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Grid targets are screen coordinates while the painter works from the overlay's own
        // corner, so this corner is taken off every target point.
        const QPointF origin = geometry().topLeft();
        // The grab is measured in device pixels and the grid in logical ones. A grab of 200 x 100
        // pixels at ratio 2 is drawn into 100 x 50, which matches the local points.
        const qreal ratio = m_grab.devicePixelRatio();
        for (int row = 0; row + 1 < m_height; ++row) {
            for (int column = 0; column + 1 < m_width; ++column) {
                const WarpPoint& topLeft = at(column, row);
                const WarpPoint& topRight = at(column + 1, row);
                const WarpPoint& bottomRight = at(column + 1, row + 1);
                const WarpPoint& bottomLeft = at(column, row + 1);
                const QPolygonF source{topLeft.local, topRight.local, bottomRight.local,
                                       bottomLeft.local};
                const QPolygonF target{topLeft.global - origin, topRight.global - origin,
                                       bottomRight.global - origin, bottomLeft.global - origin};
                QTransform transform;
                // A cell that has no valid mapping between its two quadrilaterals is left out; the
                // other cells are still drawn.
                if (!QTransform::quadToQuad(source, target, transform))
                    continue;
                painter.setTransform(transform);
                // The clip is set after the transform, so it is given in the window's coordinates
                // and bent along with the picture. It replaces the clip of the previous cell.
                painter.setClipRect(source.boundingRect());
                painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(m_grab.size()) / ratio), m_grab,
                                   QRectF(QPointF(0, 0), QSizeF(m_grab.size())));
            }
        }
    }

private:
    const WarpPoint& at(int column, int row) const
    {
        return m_grid[size_t(row * m_width + column)];
    }

    QPixmap m_grab;
    int m_width = 0;
    int m_height = 0;
    std::vector<WarpPoint> m_grid;
};

struct Warped
{
    QPointer<WarpOverlay> overlay;
    qreal opacity = 1;
};

QHash<const QWidget*, Warped>& warpedWindows()
{
    static QHash<const QWidget*, Warped> windows;
    return windows;
}

} // namespace

QRectF WindowWarp::windowBounds(const QWidget& window)
{
    return QRectF(window.frameGeometry());
}

void WindowWarp::setWindowWarp(QWidget& window, int width, int height, const WarpPoint* grid)
{
    auto& windows = warpedWindows();
    if (width <= 0 || height <= 0 || !grid) {
        const auto it = windows.find(&window);
        if (it == windows.end())
            return;
        // Deleting the overlay also drops the connection to the window's destroyed signal, since
        // the overlay is its context object. A later warp can connect afresh without doubling it.
        delete it->overlay.data();
        window.setWindowOpacity(it->opacity);
        windows.erase(it);
        return;
    }
    auto it = windows.find(&window);
    if (it == windows.end()) {
        auto* overlay = new WarpOverlay;
        // The opacity is read only when the entry is made. On later calls the window is already at
        // 0, and reading it again would lose the value to restore.
        it = windows.insert(&window, Warped{overlay, window.windowOpacity()});
        // A window that goes first takes its warp with it.
        QObject::connect(&window, &QObject::destroyed, overlay, [key = &window] {
            // The window is already inside its QObject destructor here, so the pointer serves only
            // as a key and must not be used as a widget.
            Warped gone = warpedWindows().take(key);
            delete gone.overlay.data();
        });
    }
    // grab() paints the widget anew instead of reading the screen, so it works while the window is
    // at opacity 0.
    static_cast<WarpOverlay*>(it->overlay.data())->show(window.grab(), width, height, grid);
    window.setWindowOpacity(0);
}

QWidget* WindowWarp::overlayFor(const QWidget& window)
{
    const auto it = warpedWindows().constFind(&window);
    return it == warpedWindows().cend() ? nullptr : it->overlay.data();
}
