/*
 * Checks contrast arithmetic against worked values: the ratio of two colours, a translucent colour
 * laid on an opaque one, the choice of black or white text, and the ratio a font needs. No widget
 * is shown, but the font test starts from the application's font, so a QGuiApplication has to
 * exist before it runs.
 */
#include "ContrastRatio.h"

#include <QFont>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(ContrastRatioTest, RatiosOfKnownPairs)
{
    // The expected ratios follow (lighter + 0.05) / (darker + 0.05) on relative luminance: white
    // on black gives 1.05 / 0.05 = 21, in either order.
    const struct
    {
        QColor first;
        QColor second;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(119, 119, 119), Qt::white, 4.48},
        {QColor(118, 118, 118), Qt::white, 4.54},
        {QColor(128, 128, 128), QColor(128, 128, 128), 1.0},
        // What was measured on the information palette and the editor's assignee token.
        {QColor(250, 250, 250), QColor(230, 230, 230), 1.19},
        {Qt::white, QColor(223, 233, 247), 1.22},
        {Qt::black, QColor(41, 41, 41), 1.44},
        {Qt::red, Qt::white, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.name().toStdString() + " on " + c.second.name().toStdString());
        // A tolerance of 0.01 still tells 4.48 from 4.54, the two greys on either side of the 4.5
        // limit.
        EXPECT_NEAR(ContrastRatio::between(c.first, c.second), c.ratio, 0.01);
    }
    EXPECT_DOUBLE_EQ(ContrastRatio::relativeLuminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(ContrastRatio::relativeLuminance(Qt::white), 1.0);
}

TEST(ContrastRatioTest, CompositingAndTheReadableColour)
{
    EXPECT_EQ(ContrastRatio::composited(QColor(255, 255, 255, 0), Qt::black), QColor(Qt::black));
    EXPECT_EQ(ContrastRatio::composited(QColor(0, 0, 0, 255), Qt::white), QColor(Qt::black));
    // Half of 255 is 127.5, so the channel must round up to 128 and not be cut to 127.
    EXPECT_EQ(ContrastRatio::composited(QColor::fromRgbF(1, 1, 1, 0.5f), Qt::black).red(), 128);
    // The count badges: the system's orange and red take black and white text.
    EXPECT_EQ(ContrastRatio::readableOn(QColor(0xff, 0x95, 0x00)), QColor(Qt::black));
    EXPECT_EQ(ContrastRatio::readableOn(QColor(20, 60, 160)), QColor(Qt::white));
    EXPECT_EQ(ContrastRatio::readableOn(Qt::white), QColor(Qt::black));
}

TEST(ContrastRatioTest, LargeTextNeedsLess)
{
    // At 19 pixels bold text needs 3.0 while regular text still needs 4.5; 24 pixels bring regular
    // text down to 3.0.
    const struct
    {
        int pixels;
        bool bold;
        double needed;
    } cases[] = {
        {13, false, 4.5}, {13, true, 4.5}, {19, true, 3.0}, {19, false, 4.5}, {24, false, 3.0}};
    for (const auto& c : cases) {
        QFont font = QGuiApplication::font();
        font.setPixelSize(c.pixels);
        font.setBold(c.bold);
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(ContrastRatio::neededFor(font), c.needed);
    }
}

} // namespace
