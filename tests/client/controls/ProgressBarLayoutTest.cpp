/*
 * Checks the arithmetic of the progress bar without drawing: label text, positions of ticks and
 * markers, the fill and the rectangles for images and labels. Most cases use the same bar, which
 * starts at x 12 and is 176 wide, so a result of one test can be followed into the next. The bar
 * rectangle and the fill width come first, and the image pieces and the marker of the current
 * value build on them.
 */
#include "ProgressBarLayout.h"

#include <gtest/gtest.h>

using Layout = ProgressBarLayout;

struct LabelCase
{
    double value;
    const char* expected;
};

class ProgressLabelText : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(ProgressLabelText, RoundsByTheFractionOfTheValue)
{
    EXPECT_EQ(Layout::labelText(GetParam().value, QStringLiteral("%")),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Values, ProgressLabelText,
                         ::testing::Values(LabelCase{42.05, "42%"}, LabelCase{42.0, "42%"},
                                           LabelCase{42.5, "42.5%"}, LabelCase{42.1, "42.1%"},
                                           LabelCase{42.95, "43%"}, LabelCase{0, "0%"},
                                           LabelCase{100, "100%"}));

// The share is 50 / 200 = 25 percent. It is added in brackets after the value with its unit,
// whatever that unit is.
TEST(ProgressCurrentValueLabel, AddsTheShareOfTheMaximumWhenAsked)
{
    EXPECT_EQ(Layout::currentValueLabel(50, 200, QStringLiteral("%"), true),
              QStringLiteral("50% (25%)"));
    EXPECT_EQ(Layout::currentValueLabel(50, 200, QStringLiteral(" MB"), false),
              QStringLiteral("50 MB"));
}

TEST(ProgressTicks, SpreadOverTheBarWithFlooredPositions)
{
    EXPECT_TRUE(Layout::tickPositions(12, 176, 1).isEmpty());
    EXPECT_TRUE(Layout::tickPositions(12, 176, 0).isEmpty());
    EXPECT_EQ(Layout::tickPositions(12, 176, 2), (QList<double>{12, 187}));
    // The last tick stands on the bar's last pixel, 12 + 175 = 187, so the step is 175 / 4 =
    // 43.75. The third tick falls at 99.5 and is floored to 99. Fewer than two ticks give none, as
    // there is no step to compute.
    EXPECT_EQ(Layout::tickPositions(12, 176, 5), (QList<double>{12, 55, 99, 143, 187}));
}

TEST(ProgressMarkers, OneStandsAtTheRightEndShowingTheMaximum)
{
    using M = Layout::Marker;
    EXPECT_TRUE(Layout::markers(12, 176, 0, 0, 100).isEmpty());
    EXPECT_EQ(Layout::markers(12, 176, 1, 0, 100), (QList<M>{{187, 100}}));
    // Markers stand where the same number of ticks would, and their values are spread evenly from
    // minimum to maximum. A single marker is a case of its own.
    EXPECT_EQ(Layout::markers(12, 176, 3, 0, 100), (QList<M>{{12, 0}, {99, 50}, {187, 100}}));
}

TEST(ProgressFillWidth, IsTheShareOfTheBarAndNeverNegative)
{
    EXPECT_DOUBLE_EQ(Layout::fillWidth(50, 0, 100, 176), 88);
    EXPECT_DOUBLE_EQ(Layout::fillWidth(0, 0, 100, 176), 0);
    EXPECT_DOUBLE_EQ(Layout::fillWidth(-20, 0, 100, 176), 0);
    // The fill is (value - minimum) / (maximum - minimum) times the width. Here 20 lies below the
    // minimum of 40, so the result would be negative and becomes 0.
    EXPECT_DOUBLE_EQ(Layout::fillWidth(20, 40, 100, 176), 0);
}

TEST(ProgressBarRect, KeepsTwelvePointsAtTheSidesAndMovesWithTheLabelPosition)
{
    // The width is 200 - 2 * 12 = 176. Label position 0 puts the bar at y 8, the other positions
    // tested at y 2.
    const QRectF bounds(0, 0, 200, 40);
    EXPECT_EQ(Layout::barRect(bounds, 14, 0), QRectF(12, 8, 176, 14));
    EXPECT_EQ(Layout::barRect(bounds, 14, 1), QRectF(12, 2, 176, 14));
    EXPECT_EQ(Layout::barRect(bounds, 14, 7), QRectF(12, 2, 176, 14));
}

namespace {

// Adds up the target widths of the full pieces. They equal the fill only if the pieces neither
// overlap nor leave gaps.
double fullWidth(const QList<Layout::ImagePiece>& pieces)
{
    double width = 0;
    for (const auto& piece : pieces)
        width += piece.full ? piece.target.width() : 0;
    return width;
}

} // namespace

struct PiecesCase
{
    double fill;
    double leftCap;
    double rightCap;
};

class ProgressPieces : public ::testing::TestWithParam<PiecesCase>
{
};

// Whatever the caps, the full image covers exactly the fill, from the bar's left edge, and the
// empty image the whole bar.
TEST_P(ProgressPieces, CoverTheFillAndTheBar)
{
    const auto [fill, left, right] = GetParam();
    const QRectF bar(12, 8, 176, 14);
    const auto pieces = Layout::pieces(bar, QSizeF(120, 14), left, right, fill);
    EXPECT_DOUBLE_EQ(fullWidth(pieces), fill);
    double empty = 0;
    for (const auto& piece : pieces) {
        // The empty pieces also lie beneath the full ones, so their widths add up to the whole bar
        // whatever the fill is.
        empty += piece.full ? 0 : piece.target.width();
        EXPECT_GE(piece.target.left(), bar.left());
        // The small tolerance allows for rounding when positions and widths are added.
        EXPECT_LE(piece.target.right(), bar.right() + 1e-9);
        EXPECT_EQ(piece.target.height(), 14);
        if (piece.full) {
            EXPECT_LE(piece.target.right(), bar.left() + fill + 1e-9);
        }
    }
    EXPECT_DOUBLE_EQ(empty, bar.width());
}

// The fills cover the places where the split changes: 5 ends inside the left cap, 11 at its edge,
// and 170 inside the right cap, which begins at 176 - 11 = 165.
INSTANTIATE_TEST_SUITE_P(Fills, ProgressPieces,
                         ::testing::Values(PiecesCase{0, 11, 11}, PiecesCase{5, 11, 11},
                                           PiecesCase{11, 11, 11}, PiecesCase{88, 11, 11},
                                           PiecesCase{170, 11, 11}, PiecesCase{176, 11, 11},
                                           PiecesCase{88, 0, 0}, PiecesCase{176, 8, 8}));

// Each part comes as an empty piece followed by the full one, so drawing in list order puts the
// fill on top. The right cap is cut at 120 - 11 = 109 and placed at 188 - 11 = 177. The middle, 98
// wide in the image, is stretched to 176 - 22 = 154.
TEST(ProgressPieces, CapsKeepTheirWidthInImageAndBar)
{
    const auto pieces = Layout::pieces(QRectF(12, 8, 176, 14), QSizeF(120, 14), 11, 11, 176);
    ASSERT_EQ(pieces.size(), 6);
    EXPECT_EQ(pieces[0], (Layout::ImagePiece{false, QRectF(0, 0, 11, 14), QRectF(12, 8, 11, 14)}));
    EXPECT_EQ(pieces[1], (Layout::ImagePiece{true, QRectF(0, 0, 11, 14), QRectF(12, 8, 11, 14)}));
    EXPECT_EQ(pieces[2],
              (Layout::ImagePiece{false, QRectF(109, 0, 11, 14), QRectF(177, 8, 11, 14)}));
    EXPECT_EQ(pieces[3],
              (Layout::ImagePiece{true, QRectF(109, 0, 11, 14), QRectF(177, 8, 11, 14)}));
    EXPECT_EQ(pieces[4],
              (Layout::ImagePiece{false, QRectF(11, 0, 98, 14), QRectF(23, 8, 154, 14)}));
    EXPECT_EQ(pieces[5], (Layout::ImagePiece{true, QRectF(11, 0, 98, 14), QRectF(23, 8, 154, 14)}));
}

TEST(ProgressCurrentMarker, StopsAtTheStartOfTheRightCap)
{
    const QRectF bar(12, 8, 176, 14);
    EXPECT_DOUBLE_EQ(Layout::currentMarkerX(bar, 0, 11), 12);
    EXPECT_DOUBLE_EQ(Layout::currentMarkerX(bar, 88, 11), 100);
    // A full bar would put the marker at 12 + 176 = 188, but the right cap of 11 holds it at 177.
    EXPECT_DOUBLE_EQ(Layout::currentMarkerX(bar, 176, 11), 177);
    EXPECT_DOUBLE_EQ(Layout::currentMarkerX(bar, 176, 0), 188);
}

TEST(ProgressMarkerTriangle, TipFourBeyondTheBarBaseEightFurther)
{
    // From the bar's edge at 22 the tip is at 26 and the base at 34, reaching 6 to either side of
    // x 50.
    EXPECT_EQ(Layout::markerTriangle(50, 22),
              QPolygonF({QPointF(50, 26), QPointF(56, 34), QPointF(44, 34)}));
}

struct LabelPlacementCase
{
    int position;
    double x;
    QPointF expected;
};

class ProgressLabelPlacement : public ::testing::TestWithParam<LabelPlacementCase>
{
};

// A 30 by 12 label for a marker whose base stands at y 34, in bounds 200 wide.
TEST_P(ProgressLabelPlacement, StaysInsideTheBounds)
{
    const auto& c = GetParam();
    const QRectF rect =
        Layout::labelRect(c.position, c.x, 34, QSizeF(30, 12), QRectF(0, 0, 200, 60));
    EXPECT_EQ(rect.topLeft(), c.expected);
    EXPECT_EQ(rect.size(), QSizeF(30, 12));
}

// Position 0 centres the label, 100 - 15 = 85, and pushes it back inside at the edges, to 170 or
// 0. Positions 1 and 2 set it 8 to the left or right of the marker and change sides when it
// doesn't fit: at x 20 the left side would start at -18, so it goes to 28. Position 5 starts 6 to
// the right, level with the base.
INSTANTIATE_TEST_SUITE_P(
    Positions, ProgressLabelPlacement,
    ::testing::Values(LabelPlacementCase{0, 100, {85, 36}}, LabelPlacementCase{0, 195, {170, 36}},
                      LabelPlacementCase{0, 5, {0, 36}}, LabelPlacementCase{1, 100, {62, 24}},
                      LabelPlacementCase{1, 20, {28, 24}}, LabelPlacementCase{2, 100, {108, 24}},
                      LabelPlacementCase{2, 180, {142, 24}},
                      LabelPlacementCase{5, 100, {106, 34}}));
