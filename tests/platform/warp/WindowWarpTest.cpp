/*
 * Checks the frame and mesh animations of a window: the corner points for a given progress, the
 * untouched grid, and the window's overlay from start to end. The fixture shows a real widget and
 * has a clock that moves only when a test adds to it, so a test can call start(), advance the
 * clock and call iterate() to get one exact step. The timer test leaves that clock out and lets
 * the event loop drive the animation. Results are read back through WindowWarp, which gives the
 * window's bounds and its current overlay.
 */
#include "WindowWarp.h"
#include "ZDWindowFrameAnimation.h"
#include "ZDWindowMeshAnimation.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Corners = std::array<WarpPoint, 4>;

// Corners are ordered top left, top right, bottom left, bottom right. Each edge is interpolated on
// its own: at 0.5 the left edge is 10 + (100 - 10) / 2 = 55 and the right edge is 40 + (400 - 40)
// / 2 = 220.
TEST(ZDWindowFrameAnimationTest, CornersMoveInStraightLinesFromTheStartRectangle)
{
    const QRectF frame(100, 200, 300, 150);
    const QRectF start(10, 20, 30, 40);
    struct Case
    {
        double progress;
        QPointF topLeft;
        QPointF bottomRight;
    } const cases[] = {
        {0, QPointF(10, 20), QPointF(40, 60)},
        {0.5, QPointF(55, 110), QPointF(220, 205)},
        {1, QPointF(100, 200), QPointF(400, 350)},
    };
    for (const Case& c : cases) {
        const Corners corners = ZDWindowFrameAnimation::frameMesh(frame, start, c.progress);
        EXPECT_EQ(corners[0].global, c.topLeft) << c.progress;
        EXPECT_EQ(corners[3].global, c.bottomRight) << c.progress;
        EXPECT_EQ(corners[1].global, QPointF(c.bottomRight.x(), c.topLeft.y()));
        EXPECT_EQ(corners[2].global, QPointF(c.topLeft.x(), c.bottomRight.y()));
        // Local points are positions inside the window, so they stay at its full 300 by 150 size
        // whatever the progress; only the global points move.
        EXPECT_EQ(corners[0].local, QPointF(0, 0));
        EXPECT_EQ(corners[1].local, QPointF(300, 0));
        EXPECT_EQ(corners[2].local, QPointF(0, 150));
        EXPECT_EQ(corners[3].local, QPointF(300, 150));
    }
}

class WindowAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("animatedWindow"));
        window.setGeometry(200, 150, 240, 120);
        window.show();
        QApplication::processEvents();
    }
    // Runs after the test's local animation is destroyed but while the window still exists, so no
    // warp outlives a test.
    void TearDown() override { WindowWarp::setWindowWarp(window, 0, 0, nullptr); }

    template <typename Animation> void useClock(Animation& animation)
    {
        // The lambda reads the member at every call, so adding to it is enough to move time. It
        // holds this, so the animation must not outlive the fixture.
        animation.setWallClock([this] { return clock; });
    }

    QWidget window;
    double clock = 1000;
};

TEST_F(WindowAnimationTest, AFreshGridShowsTheWindowUnchanged)
{
    ZDWindowMeshAnimation animation(&window, 3, 3);
    const QRectF frame = WindowWarp::windowBounds(window);
    EXPECT_EQ(animation.windowFrame(), frame);
    // In a grid of 3 by 3 points, index 4 is row 1, column 1, the centre, and index 8 is the
    // bottom right corner.
    const WarpPoint& middle = animation.mesh()[4];
    EXPECT_EQ(middle.local, QPointF(frame.width() / 2, frame.height() / 2));
    EXPECT_EQ(middle.global, frame.topLeft() + middle.local);
    EXPECT_EQ(animation.mesh()[8].global, frame.bottomRight());
    EXPECT_FALSE(animation.isRunning());
}

TEST_F(WindowAnimationTest, GridSizesAreHeldFromTwoToTen)
{
    EXPECT_EQ(ZDWindowMeshAnimation(&window, 1, 0).meshWidth(), 2);
    EXPECT_EQ(ZDWindowMeshAnimation(&window, 1, 0).meshHeight(), 2);
    EXPECT_EQ(ZDWindowMeshAnimation(&window, 40, 11).meshWidth(), 10);
    EXPECT_EQ(ZDWindowMeshAnimation(&window, 40, 11).meshHeight(), 10);
}

TEST_F(WindowAnimationTest, AFrameAnimationWarpsUntilItsTimeIsUpAndThenShowsTheWindow)
{
    const QRectF start(210, 160, 20, 10);
    ZDWindowFrameAnimation animation(&window, start);
    useClock(animation);
    EXPECT_EQ(animation.duration(), 0.25);
    animation.start();
    EXPECT_TRUE(animation.isRunning());
    // Half of the 0.25 second duration. Both steps are exact in binary, so the second one lands
    // precisely on the end.
    clock += 0.125;
    animation.iterate();
    QWidget* overlay = WindowWarp::overlayFor(window);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    const QRectF frame = WindowWarp::windowBounds(window);
    const QRectF halfway = QRectF(
        QPointF(start.x() + (frame.x() - start.x()) / 2, start.y() + (frame.y() - start.y()) / 2),
        QPointF(start.right() + (frame.right() - start.right()) / 2,
                start.bottom() + (frame.bottom() - start.bottom()) / 2));
    // Widget geometry is in whole pixels: rounding can shift each edge, so the width gets twice
    // the tolerance of the position.
    EXPECT_NEAR(overlay->geometry().width(), halfway.width(), 2);
    EXPECT_NEAR(overlay->geometry().x(), halfway.x(), 1);

    // The tick at the end removes the warp instead of drawing the last step.
    clock += 0.125;
    animation.iterate();
    EXPECT_FALSE(animation.isRunning());
    EXPECT_FALSE(WindowWarp::overlayFor(window));
    EXPECT_EQ(window.windowOpacity(), 1);
}

TEST_F(WindowAnimationTest, StartingTwiceKeepsTheStartAndStoppingTwiceDoesNothing)
{
    ZDWindowFrameAnimation animation(&window, QRectF(0, 0, 10, 10));
    useClock(animation);
    animation.start();
    clock += 0.1;
    // Starting while running must not move the start time to 1000.1; only the start after a stop
    // takes the new time.
    animation.start();
    EXPECT_EQ(animation.startTime(), 1000);
    animation.stop();
    animation.stop();
    EXPECT_FALSE(animation.isRunning());
    clock += 1;
    animation.start();
    EXPECT_DOUBLE_EQ(animation.startTime(), 1001.1);
}

TEST_F(WindowAnimationTest, WithoutATransformNothingIsWarped)
{
    ZDWindowMeshAnimation animation(&window, 4, 4);
    useClock(animation);
    animation.setDuration(0.2);
    animation.start();
    clock += 0.1;
    animation.iterate();
    EXPECT_TRUE(animation.isRunning());
    EXPECT_FALSE(WindowWarp::overlayFor(window));
    clock += 0.1;
    animation.iterate();
    EXPECT_FALSE(animation.isRunning());
}

TEST_F(WindowAnimationTest, TheTimerRunsTheAnimationToItsEnd)
{
    ZDWindowFrameAnimation animation(&window, QRectF(0, 0, 10, 10));
    animation.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!animation.isRunning())
            loop.quit();
    });
    poll.start(5);
    // Bounds the wait to ten seconds, so an animation that never ends fails the check below
    // instead of hanging the run.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(animation.isRunning());
    EXPECT_GE(animation.time(), 0.25);
    EXPECT_FALSE(WindowWarp::overlayFor(window));
}

TEST_F(WindowAnimationTest, AWindowThatGoesTakesItsWarpWith)
{
    auto doomed = std::make_unique<QWidget>();
    doomed->setGeometry(10, 10, 50, 50);
    doomed->show();
    ZDWindowFrameAnimation animation(doomed.get(), QRectF(0, 0, 5, 5));
    useClock(animation);
    animation.start();
    clock += 0.1;
    animation.iterate();
    ASSERT_TRUE(WindowWarp::overlayFor(*doomed));
    // QPointer turns null when its widget is deleted, which shows that the overlay went together
    // with the window.
    QPointer<QWidget> overlay = WindowWarp::overlayFor(*doomed);
    doomed.reset();
    EXPECT_FALSE(overlay);
    // The animation outlives its window here, and stopping it must still work.
    animation.stop();
}

} // namespace
