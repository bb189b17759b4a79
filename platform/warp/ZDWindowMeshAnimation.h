#pragma once

#include "WindowWarp.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

// Bends a window through a grid of points over a given time: at every tick (0.05 s) the
// transform function moves the points for the time elapsed and the window is shown warped
// through them; the tick that finds the duration passed removes the warp. Main thread; start
// and stop also hold the animation's lock.
class ZDWindowMeshAnimation : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaximumMeshSize = 10;
    static constexpr int kTickMilliseconds = 50;

    // Fills the grid (`meshHeight` rows of `meshWidth` points) for the animation's time.
    using TransformFunction = void (*)(qint64 meshWidth, qint64 meshHeight, WarpPoint* mesh,
                                       ZDWindowMeshAnimation& animation, const QRectF& windowFrame);
    // Seconds of the wall clock.
    using WallClock = std::function<double()>;

    // Grid sizes are held to 2 to 10. The grid starts out showing the window unchanged; there
    // is no transform and the duration is 0. The window is observed, not owned.
    ZDWindowMeshAnimation(QWidget* window, qint64 meshWidth, qint64 meshHeight,
                          QObject* parent = nullptr);
    // Stops first.
    ~ZDWindowMeshAnimation() override;

    // Starting a running animation changes nothing; a stopped one starts its time anew.
    void start();
    // Removes the warp; nothing when stopped.
    void stop();
    // One step at once, as a tick does.
    void iterate();
    bool isRunning() const { return m_animationTimer.isActive(); }

    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    double startTime() const { return m_startTime; }
    double time() const { return m_time; }
    void setTransformFunction(TransformFunction transform) { m_transformFunction = transform; }
    qint64 meshWidth() const { return m_meshWidth; }
    qint64 meshHeight() const { return m_meshHeight; }
    const WarpPoint* mesh() const { return m_mesh.data(); }
    const QRectF& windowFrame() const { return m_windowFrame; }
    QWidget* window() const { return m_window; }
    // For tests; an empty clock restores the system's.
    void setWallClock(WallClock clock) { m_wallClock = std::move(clock); }

private:
    double now() const;

    QTimer m_animationTimer;
    std::array<WarpPoint, kMaximumMeshSize * kMaximumMeshSize> m_mesh{};
    QRectF m_windowFrame;
    qint64 m_meshWidth;
    qint64 m_meshHeight;
    QPointer<QWidget> m_window;
    double m_duration = 0;
    double m_startTime = 0;
    double m_time = 0;
    TransformFunction m_transformFunction = nullptr;
    WallClock m_wallClock;
    QMutex m_lock;
};
