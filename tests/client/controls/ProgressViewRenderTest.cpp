/*
 * Renders the progress views and compares the result with the pixels of the bitmaps they are drawn
 * from, so the tests hold no copies of the bitmap colours. A shared fixture first switches off
 * ticks and the current value marker, and each test turns on the one thing it checks. The extent
 * of what was drawn is found by comparing with a known ground colour. The variants are tested for
 * their own defaults and for the settings they ignore.
 */
#include "ControlBitmaps.h"
#include "RenderSupport.h"
#include "ZDProgressView.h"
#include "ZDProgressView2.h"
#include "ZDProgressViewBlocksGreen.h"
#include "ZDProgressViewiPhone.h"
#include "ZDProgressViewThin.h"

#include <gtest/gtest.h>

#include <memory>

using namespace RenderSupport;

namespace {

// Rendering and the search for drawn pixels must use the same ground, or the ground itself would
// count as drawn.
const QColor ground(Qt::black);

// A bar 200 wide, markers at the top: the bar's 14 rows end 8 above the bottom edge.
struct BarFixture : ::testing::Test
{
    ZDProgressView view;
    // Members are initialised in the order they are declared, so height must come before barBottom
    // and barBottom before barTop. They come to 60, 52 and 38.
    const int height = 60;
    const int barBottom = height - 8;
    const int barTop = barBottom - 14;

    void SetUp() override
    {
        view.resize(200, height);
        // Without ticks and marker the bar is the only thing drawn, which the tests of its exact
        // bounds rely on.
        view.setTicksCount(0);
        view.setDisplayValueMarker(false);
    }
    QImage render() { return renderWidget(view, ground); }
};

// Reads the expected colour straight from the bitmap. The name must exist and the point must lie
// inside the image.
QColor imagePixel(const QString& name, int x, int y)
{
    return QColor::fromRgba(ControlBitmaps::named(name).pixel(x, y));
}

} // namespace

TEST(ControlBitmaps, EveryNamedImageLoadsAndPairsShareTheirSize)
{
    // Full and empty images are cut at the same places, so the two of a pair must agree in size.
    // An empty image may serve several full ones.
    const QList<QPair<QString, QString>> pairs = {
        {"BACK_PROGRESS_FULL_BLUE", "BACK_PROGRESS_EMPTY_WHITE"},
        {"BACK_PROGRESS_FULL_BLUE_STRIPES", "BACK_PROGRESS_EMPTY_WHITE"},
        {"BACK_PROGRESS_FULL_BLUE_LIGHT", "BACK_PROGRESS_EMPTY_GREEN"},
        {"BACK_PROGRESS_FULL_ORANGE", "BACK_PROGRESS_EMPTY_WHITE"},
        {"BACK_PROGRESS_FULL_ORANGE2", "BACK_PROGRESS_EMPTY_WHITE"},
        {"BACK_PROGRESS_FULL_GREEN_BLOCKS", "BACK_PROGRESS_EMPTY_BLOCKS"},
        {"BACK_PROGRESS_FULL_ORANGE_BLOCKS", "BACK_PROGRESS_EMPTY_BLOCKS"},
        {"BACK_PROGRESS_FULL_BLUE_THIN", "BACK_PROGRESS_EMPTY_WHITE_THIN"},
        {"iPhoneStyleProgressFill", "BlackToGrayGradient"},
        {"ZDBlackShineBox", "ZDStandardGradientBox"}};
    for (const auto& [full, empty] : pairs) {
        const QImage a = ControlBitmaps::named(full);
        const QImage b = ControlBitmaps::named(empty);
        ASSERT_FALSE(a.isNull()) << full.toStdString();
        ASSERT_FALSE(b.isNull()) << empty.toStdString();
        EXPECT_EQ(a.size(), b.size()) << full.toStdString();
        // Caps of 11 need a middle to stretch.
        if (full.startsWith(QStringLiteral("BACK_PROGRESS"))) {
            // Two caps of 11 take 22 columns, so the image must be wider than that.
            EXPECT_GT(a.width(), 22) << full.toStdString();
        }
    }
    EXPECT_TRUE(ControlBitmaps::named(QStringLiteral("NoSuchImage")).isNull());
}

TEST_F(BarFixture, FullImageUpToTheValueAndEmptyImageAfterIt)
{
    view.setDoubleValue(50);
    const QImage image = render();
    // At value 50 the fill ends at 12 + 88 = 100. Column 60 therefore lies in the full part and
    // column 150 in the empty one.
    const int row = 7;
    // The middle of each image is the same in every column, so stretching keeps its pixels.
    EXPECT_TRUE(
        colourNear(pixel(image, 60, barTop + row), imagePixel("BACK_PROGRESS_FULL_BLUE", 60, row)));
    EXPECT_TRUE(colourNear(pixel(image, 150, barTop + row),
                           imagePixel("BACK_PROGRESS_EMPTY_WHITE", 60, row)));
    EXPECT_EQ(drawnBounds(image, ground), QRect(12, barTop, 176, 14));
}

TEST_F(BarFixture, AtTheMaximumTheWholeBarIsFullCapsIncluded)
{
    view.setDoubleValue(100);
    const QImage image = render();
    // The caps one to one, the middle stretched.
    const QList<QPair<int, int>> columns = {{13, 1}, {100, 60}, {186, 118}};
    // The bar covers x 12 to 187. Pixel 13 is image column 1, and pixel 186, one before the last,
    // matches column 118, one before the last of an image 120 wide.
    for (const auto& [x, column] : columns)
        EXPECT_TRUE(colourNear(pixel(image, x, barTop + 7),
                               imagePixel("BACK_PROGRESS_FULL_BLUE", column, 7)))
            << x;
}

TEST_F(BarFixture, ANegativeValueLeavesTheBarEmpty)
{
    view.setDoubleValue(-30);
    const QImage negative = render();
    view.setDoubleValue(0);
    // The whole pictures are compared, so a negative value must not change anything else in the
    // view either.
    EXPECT_EQ(negative, render());
    EXPECT_TRUE(
        colourNear(pixel(negative, 14, barTop + 7), imagePixel("BACK_PROGRESS_EMPTY_WHITE", 2, 7)));
}

TEST_F(BarFixture, AnEmptyRangeDrawsNothing)
{
    view.setMaxValue(0);
    // Not even the empty bar is drawn when the range has no width, as no share can be computed
    // from it.
    EXPECT_TRUE(drawnBounds(render(), ground).isNull());
}

TEST_F(BarFixture, ScaleLineAndTicksStandBelowTheBar)
{
    view.setTicksCount(5);
    const QImage image = render();
    // Ticks from y 0 to 4 above the bottom edge, the line at y 4.
    for (int x : {12, 55, 99, 143, 187})
        EXPECT_TRUE(colourNear(pixel(image, x, height - 2), Qt::white)) << x;
    // Column 30 lies between the ticks at 12 and 55: the ground shows through below the line, and
    // the line itself is there.
    EXPECT_TRUE(colourNear(pixel(image, 30, height - 2), ground));
    EXPECT_TRUE(colourNear(pixel(image, 30, height - 5), Qt::white));
    view.setTicksCount(1);
    // A single tick counts as none, and the scale line goes with it. Nothing is drawn below the
    // bar's last row.
    EXPECT_TRUE(drawnBounds(render(), ground).bottom() < barBottom);
}

TEST_F(BarFixture, TheCurrentValueMarkerPointsAtTheEndOfTheFill)
{
    view.setDisplayValueMarker(true);
    view.setDoubleValue(50);
    const QImage image = render();
    // Tip 4 above the bar, base 8 further up, 12 wide, at x 12 + 88.
    const int tip = barTop - 4;
    // The tip is at y 34 and the base at 26, with a half width that grows from 0 to 6. Seven rows
    // up it is about 5, so x 96 is inside. Two rows up it is 1.5, so x 94 is outside.
    EXPECT_TRUE(colourNear(pixel(image, 100, tip - 3), Qt::white));
    EXPECT_TRUE(colourNear(pixel(image, 96, tip - 7), Qt::white));
    EXPECT_TRUE(colourNear(pixel(image, 94, tip - 2), ground));
    EXPECT_TRUE(colourNear(pixel(image, 100, tip + 1), ground));
    // Its label stands above the base, in the label colour.
    const QRect drawn = drawnBounds(image, ground);
    EXPECT_LT(drawn.top(), tip - 8 - 2);
}

TEST_F(BarFixture, MarkersBelowTurnTheBarUpsideDown)
{
    view.setMarkersAtTop(false);
    EXPECT_TRUE(view.isFlipped());
    view.setDoubleValue(50);
    const QImage image = render();
    // The 8 rows of space now lie above the bar instead of below it.
    EXPECT_EQ(drawnBounds(image, ground), QRect(12, 8, 176, 14));
    // The images stay upright.
    EXPECT_TRUE(colourNear(pixel(image, 60, 8 + 2), imagePixel("BACK_PROGRESS_FULL_BLUE", 60, 2)));
}

TEST(ProgressVariants, IgnoreStripes)
{
    ZDProgressView2 variant;
    variant.resize(200, 60);
    variant.setDoubleValue(40);
    const QImage before = renderWidget(variant);
    // The setter has no effect on this variant: the flag stays false and the picture is unchanged.
    variant.setHasStripes(true);
    EXPECT_FALSE(variant.hasStripes());
    EXPECT_EQ(renderWidget(variant), before);

    ZDProgressView plain;
    plain.setHasStripes(true);
    EXPECT_TRUE(plain.hasStripes());
}

// Only the constructors have run here, so these are the values a view has before anything is set.
TEST(ProgressVariants, KeepTheirDefaults)
{
    ZDProgressViewThin thin;
    EXPECT_EQ(thin.ticksCount(), 0);
    EXPECT_FALSE(thin.displayValueMarker());
    EXPECT_FALSE(thin.markersAtTop());
    EXPECT_EQ(thin.leftCapWidth(), 8);
    ZDProgressViewBlocksGreen blocks;
    EXPECT_EQ(blocks.markerTitlePosition(), 1);
    EXPECT_EQ(blocks.leftCapWidth(), 0);
    ZDProgressView plain;
    EXPECT_EQ(plain.ticksCount(), 5);
    EXPECT_EQ(plain.unitString(), QStringLiteral("%"));
    EXPECT_TRUE(colourNear(plain.markersColor(), QColor(123, 181, 238)));
}

TEST(ProgressIPhone, FillIsAStubWithRoundEndsAtSmallValues)
{
    const QRectF bounds(0, 0, 200, 14);
    EXPECT_FALSE(ZDProgressViewiPhone::fillRect(bounds, 0.0009).has_value());
    // The ground is inset by 1, which leaves 198 by 12. One percent would be about 2 wide, so the
    // width is raised to the height of 12, enough for two round ends. Half gives 198 / 2 = 99.
    EXPECT_EQ(ZDProgressViewiPhone::fillRect(bounds, 0.01), QRectF(1, 1, 12, 12));
    EXPECT_EQ(ZDProgressViewiPhone::fillRect(bounds, 0.5), QRectF(1, 1, 99, 12));
}

TEST(ProgressIPhone, BelowAThousandthShowsOnlyItsGround)
{
    ZDProgressViewiPhone bar;
    bar.resize(200, 14);
    // The setter takes 0.05 of 100, which is a share of 0.0005 and so under the limit of 0.001.
    bar.setDoubleValue(0.05);
    const QImage empty = renderWidget(bar, ground);
    const QImage background = ControlBitmaps::named(QStringLiteral("BlackToGrayGradient"));
    const QImage fill = ControlBitmaps::named(QStringLiteral("iPhoneStyleProgressFill"));
    const auto scaled = [](const QImage& image, int y) {
        // Finds the image row that the centre of a bar row falls on when the image is scaled to 14
        // rows. The wider tolerance of 6 in the comparisons allows for blending between rows.
        return QColor::fromRgba(image.pixel(4, int((y + 0.5) * image.height() / 14)));
    };
    EXPECT_TRUE(colourNear(pixel(empty, 100, 3), scaled(background, 3), 6));
    bar.setDoubleValue(50);
    const QImage half = renderWidget(bar, ground);
    // At 50 the fill ends near x 100, so x 50 shows the fill and x 150 the ground.
    EXPECT_TRUE(colourNear(pixel(half, 50, 3), scaled(fill, 3), 6));
    EXPECT_TRUE(colourNear(pixel(half, 150, 3), scaled(background, 3), 6));
}

TEST_F(BarFixture, AMarkerLabelUnderTheCurrentValueLabelIsLeftOut)
{
    view.setDisplayValueMarker(true);
    // The value 49 puts its marker at about x 98, next to the middle one of three markers at x 99,
    // so their labels would overlap.
    view.setDoubleValue(49);
    const QImage alone = render();
    view.setMarkersCount(3);
    const QImage withMarkers = render();
    // The labels stand above the triangles' bases, 12 above the bar.
    const int labelsBottom = barTop - 12 - 2;
    // Only the area above the triangles is compared, since the middle marker may still draw its
    // triangle. A second label would change pixels here.
    for (int y = 0; y < labelsBottom; ++y)
        for (int x = 70; x < 130; ++x)
            ASSERT_EQ(withMarkers.pixel(x, y), alone.pixel(x, y)) << x << ", " << y;
    // The end markers keep their labels.
    EXPECT_FALSE(drawnBounds(withMarkers.copy(0, 0, 30, labelsBottom), ground).isNull());
}
