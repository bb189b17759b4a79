#include "RenderSupport.h"
#include "RoundedProgressBarView.h"

#include <gtest/gtest.h>

using namespace RenderSupport;
using Shape = RoundedProgressBarView::Shape;

namespace {

// The last shape is the fill, when there is one.
QRectF fillOf(const QList<Shape>& shapes)
{
    return shapes.isEmpty() || shapes.last().kind != Shape::Fill ? QRectF() : shapes.last().rect;
}

} // namespace

struct FillCase
{
    double value;
    int rounded;
    double borderWidth;
    double innerBorderWidth;
    QRectF fill;
};

class RoundedBarFill : public ::testing::TestWithParam<FillCase>
{
};

// A bar 200 by 20 with the default padding of 2.
TEST_P(RoundedBarFill, SpansTheShareOfTheInnerRectangle)
{
    const auto& c = GetParam();
    RoundedProgressBarView::Style style;
    style.usesRoundedCorners = c.rounded;
    style.barBorderWidth = c.borderWidth;
    if (c.innerBorderWidth > 0) {
        style.barInnerBorderColor = Qt::white;
        style.barInnerBorderWidth = c.innerBorderWidth;
    }
    const auto shapes = RoundedProgressBarView::shapes(QRectF(0, 0, 200, 20), style, c.value);
    EXPECT_EQ(fillOf(shapes), c.fill);
    EXPECT_DOUBLE_EQ(shapes.last().radius, c.rounded ? c.fill.height() / 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundedBarFill,
    ::testing::Values(
        // Value 0: a round stub as wide as high, or nothing without rounded corners.
        FillCase{0, 1, 2, 0, QRectF(4, 4, 12, 12)}, FillCase{0, 0, 2, 0, QRectF(4, 4, 0, 12)},
        FillCase{1, 1, 2, 0, QRectF(4, 4, 192, 12)}, FillCase{0.5, 1, 2, 0, QRectF(4, 4, 96, 12)},
        // Not limited above 1.
        FillCase{1.5, 1, 2, 0, QRectF(4, 4, 288, 12)},
        // Never a negative width.
        FillCase{-0.5, 0, 2, 0, QRectF(4, 4, 0, 12)}, FillCase{-0.5, 1, 2, 0, QRectF(4, 4, 12, 12)},
        // No border: only the padding insets.
        FillCase{1, 1, 0, 0, QRectF(2, 2, 196, 16)},
        // An inner border narrows the fill by its own width on every side.
        FillCase{1, 1, 2, 2, QRectF(6, 6, 188, 8)}));

TEST(RoundedBar, DrawsGroundBorderAndFillInThatOrder)
{
    const auto shapes =
        RoundedProgressBarView::shapes(QRectF(0, 0, 200, 20), RoundedProgressBarView::Style(), 0.5);
    ASSERT_EQ(shapes.size(), 3);
    EXPECT_EQ(shapes[0].kind, Shape::Fill);
    EXPECT_EQ(shapes[0].rect, QRectF(0, 0, 200, 20));
    EXPECT_DOUBLE_EQ(shapes[0].radius, 10);
    EXPECT_EQ(shapes[1].kind, Shape::Stroke);
    EXPECT_EQ(shapes[1].rect, QRectF(1, 1, 198, 18));
    EXPECT_DOUBLE_EQ(shapes[1].lineWidth, 2);
}

TEST(RoundedBar, InvalidColoursDrawNothingOfTheirPart)
{
    RoundedProgressBarView::Style style;
    style.barBackgroundColor = QColor();
    style.barBorderColor = QColor();
    style.barFillColor = QColor();
    EXPECT_TRUE(RoundedProgressBarView::shapes(QRectF(0, 0, 200, 20), style, 0.5).isEmpty());
}

TEST(RoundedBar, RendersItsColoursWhereItsShapesStand)
{
    RoundedProgressBarView bar;
    bar.resize(200, 20);
    bar.setValue(0.5);
    const QImage image = renderWidget(bar, Qt::black);
    const QColor fill = QColor::fromRgbF(0.154f, 0.91f, 0.21f);
    const QColor dark = RoundedProgressBarView::defaultBarColor();
    EXPECT_TRUE(colourNear(pixel(image, 50, 10), fill));
    EXPECT_TRUE(colourNear(pixel(image, 150, 10), dark));
    // Border line at the top, ground between border and fill.
    EXPECT_TRUE(colourNear(pixel(image, 100, 0), dark));
    EXPECT_TRUE(colourNear(pixel(image, 50, 2), dark));
    EXPECT_TRUE(colourNear(pixel(image, 50, 4), fill));
    // The corners stay outside the rounded ground.
    EXPECT_TRUE(colourNear(pixel(image, 0, 0), Qt::black));
    EXPECT_TRUE(colourNear(pixel(image, 199, 19), Qt::black));
    EXPECT_EQ(drawnBounds(image, Qt::black), QRect(0, 0, 200, 20));
}
