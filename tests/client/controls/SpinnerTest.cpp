/*
 * Tests the spinner in two layers: SpinnerGeometry's functions for steps, sizes and spokes as
 * plain numbers, then the widget that animates and draws them. A value from 0 to 1 is the part of
 * a turn; it selects the leading spoke, and the other spokes trail behind it. The widget tests
 * call the timer handler directly, so no real time passes and positions are exact.
 */
#include "RenderSupport.h"
#include "SpinnerGeometry.h"
#include "WhiteSpinningProgressIndicator.h"

#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace RenderSupport;

TEST(SpinnerSteps, TwelveStepsMakeATurnWithOnePositionSkipped)
{
    double value = 0;
    QList<int> positions;
    for (int step = 0; step < 12; ++step) {
        // Each step adds about 0.0889 of a turn. Step 7 stands at 0.622 * 12 = 7.47 and step 8 at
        // 0.711 * 12 = 8.53, so the nearest position jumps from 7 to 9.
        positions.append(SpinnerGeometry::leadingPosition(float(value)));
        value = SpinnerGeometry::nextValue(value);
    }
    // The twelfth step would pass 1 and restarts at exactly 0, so no remainder is carried into the
    // next turn.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(positions, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}));
    EXPECT_NEAR(SpinnerGeometry::nextValue(0.5), 0.5889, 1e-4);
}

struct SizeCase
{
    QRectF rect;
    float inner;
    float outer;
    float width;
};

class SpinnerSizes : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(SpinnerSizes, RadiiFollowTheSmallerSide)
{
    const auto& c = GetParam();
    EXPECT_NEAR(SpinnerGeometry::innerRadius(c.rect), c.inner, 1e-4);
    EXPECT_NEAR(SpinnerGeometry::outerRadius(c.rect), c.outer, 1e-4);
    EXPECT_NEAR(SpinnerGeometry::lineWidth(c.rect), c.width, 1e-4);
}

// The 64 by 16 case equals the 16 by 16 one because just the smaller side counts. Doubling the
// side doubles the line width, 1.28 to 2.56, but not the radii: the inner one goes from 4.32 to
// 7.36.
INSTANTIATE_TEST_SUITE_P(Sides, SpinnerSizes,
                         ::testing::Values(SizeCase{QRectF(0, 0, 16, 16), 4.32f, 7.68f, 1.28f},
                                           SizeCase{QRectF(0, 0, 32, 32), 7.36f, 12.16f, 2.56f},
                                           SizeCase{QRectF(0, 0, 64, 16), 4.32f, 7.68f, 1.28f}));

TEST(SpinnerSpokes, TheLeaderPointsUpAtZeroAndTurnsClockwise)
{
    const QRectF rect(0, 0, 32, 32);
    for (bool flipped : {true, false}) {
        const auto spokes = SpinnerGeometry::spokes(rect, 0, flipped);
        ASSERT_EQ(spokes.size(), 12);
        const QLineF leader = spokes[0].line;
        EXPECT_NEAR(leader.p1().x(), 16, 1e-3);
        EXPECT_NEAR(leader.p2().x(), 16, 1e-3);
        // Up on screen: towards smaller y when flipped, larger y otherwise.
        EXPECT_EQ(leader.p2().y() < leader.p1().y(), flipped);
    }
    // A quarter turn later the y-down leader points right, and the next spoke trails it.
    const auto quarter = SpinnerGeometry::spokes(rect, 0.25f, true);
    // The outer radius for side 32 is 12.16, so the tip lies near x = 28.16.
    EXPECT_GT(quarter[0].line.p2().x(), 16 + 12);
    EXPECT_LT(quarter[1].line.p2().y(), 16);
}

TEST(SpinnerSpokes, DimAfterTheLeader)
{
    const auto spokes = SpinnerGeometry::spokes(QRectF(0, 0, 16, 16), 0, true);
    // Brightness does not fall steadily: the spoke right behind the leader is the darkest, the
    // next one is at the square root of 0.5, and the rest stay at 0.8.
    EXPECT_FLOAT_EQ(spokes[0].white, 1);
    EXPECT_FLOAT_EQ(spokes[1].white, 0.5f);
    EXPECT_NEAR(spokes[2].white, 0.7071, 1e-4);
    for (int i = 3; i < 12; ++i)
        EXPECT_FLOAT_EQ(spokes[i].white, 0.8f);
}

TEST(SpinnerSpokes, AWideRectangleCentresOnItsHeight)
{
    // The wide rectangle's centre is half its height from the left edge, 8 and not 32. The tall
    // one gets its true middle, (10 + 8, 20 + 20).
    EXPECT_EQ(SpinnerGeometry::centre(QRectF(0, 0, 64, 16)), QPointF(8, 8));
    EXPECT_EQ(SpinnerGeometry::centre(QRectF(10, 20, 16, 40)), QPointF(18, 40));
}

TEST(WhiteSpinner, DrawsAWhiteLeaderAboveTheCentreAndADimmerSpokeBeside)
{
    WhiteSpinningProgressIndicator spinner;
    spinner.resize(32, 32);
    const QImage image = renderWidget(spinner, Qt::black);
    // Midway along the leader, straight above the centre.
    EXPECT_TRUE(colourNear(pixel(image, 16, 16 - 10), Qt::white));
    // Spoke 1 trails 30 degrees counter-clockwise on screen, in grey 0.5.
    const double angle = 240.0 * M_PI / 180;
    EXPECT_TRUE(
        colourNear(pixel(image, int(16 + 9.76 * std::cos(angle)), int(16 + 9.76 * std::sin(angle))),
                   grey(0.5), 40));
    EXPECT_TRUE(colourNear(pixel(image, 1, 1), Qt::black));
    EXPECT_EQ(spinner.image().size(), QSize(32, 32));
}

TEST(WhiteSpinner, StoppedAndNotDisplayedWhenStoppedDrawsNothing)
{
    WhiteSpinningProgressIndicator spinner;
    spinner.resize(16, 16);
    spinner.setDisplayedWhenStopped(false);
    EXPECT_TRUE(drawnBounds(renderWidget(spinner, Qt::black), Qt::black).isNull());
    // Running overrides the flag, which stays false here.
    spinner.startAnimation();
    EXPECT_FALSE(drawnBounds(renderWidget(spinner, Qt::black), Qt::black).isNull());
}

TEST(WhiteSpinner, StartsOneTimerAndKeepsItsPositionWhenStopped)
{
    WhiteSpinningProgressIndicator spinner;
    spinner.startAnimation();
    spinner.startAnimation();
    const auto timers = spinner.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0]->interval(), 100);
    EXPECT_TRUE(timers[0]->isActive());
    // Two steps of about 0.0889 give the 0.1778 expected below; stopping must not reset it.
    spinner.animTimerHandle();
    spinner.animTimerHandle();
    spinner.stopAnimation();
    EXPECT_FALSE(spinner.isAnimating());
    EXPECT_TRUE(spinner.findChildren<QTimer*>().isEmpty());
    EXPECT_NEAR(spinner.doubleValue(), 0.1778, 1e-4);
    // Still displayed at its last position.
    spinner.resize(32, 32);
    // The images are compared exactly, so the expected one repeats the format and ground that
    // renderWidget uses.
    EXPECT_EQ(renderWidget(spinner, Qt::black), [&] {
        QImage expected(32, 32, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        painter.drawImage(0, 0, spinner.imageWithValue(float(spinner.doubleValue())));
        return expected;
    }());
}
