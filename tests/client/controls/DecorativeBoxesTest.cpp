/*
 * Renders each box into an image and checks single pixels against the colours its gradient, lines
 * or background image should give there. Boxes of fixed size make row numbers stand for positions
 * in the gradient. Where the platform draws part of the box, a plain QGroupBox rendered the same
 * way serves as the reference, so no platform colours are written down.
 */
#include "ControlBitmaps.h"
#include "GradientBox.h"
#include "InformationBox.h"
#include "LightGradientBox.h"
#include "RenderSupport.h"
#include "ZDBlackShineBox.h"
#include "ZDImageBackgroundBox.h"
#include "ZDStandardGradientBox.h"

#include <QGroupBox>

#include <gtest/gtest.h>

using namespace RenderSupport;

TEST(GradientBoxTest, LightAtTheTopDarkerAtTheBottom)
{
    GradientBox box;
    box.resize(50, 100);
    const QImage image = renderWidget(box);
    EXPECT_TRUE(colourNear(pixel(image, 25, 0), grey(0.96)));
    EXPECT_TRUE(colourNear(pixel(image, 25, 99), grey(0.84)));
    // The middle is the mean of the ends, (0.96 + 0.84) / 2 = 0.90, so the gradient runs evenly.
    EXPECT_TRUE(colourNear(pixel(image, 25, 50), grey(0.90)));
}

TEST(LightGradientBoxTest, LightGreyLinesAlongTopAndBottom)
{
    LightGradientBox box;
    box.resize(50, 100);
    const QImage image = renderWidget(box);
    EXPECT_TRUE(colourNear(pixel(image, 25, 0), grey(2.0 / 3)));
    EXPECT_TRUE(colourNear(pixel(image, 25, 99), grey(2.0 / 3)));
    // Between the two lines the brightness falls from white in row 1 to 0.9 in row 89 and rises
    // again to 0.96 in row 98.
    EXPECT_TRUE(colourNear(pixel(image, 25, 1), Qt::white));
    EXPECT_TRUE(colourNear(pixel(image, 25, 89), grey(0.9)));
    EXPECT_TRUE(colourNear(pixel(image, 25, 98), grey(0.96)));
}

TEST(ImageBackgroundBox, PaintsItsImageReplacingWhatLiesBelowAndStaysOpaque)
{
    // Without an image only the platform's box.
    QGroupBox plain;
    ZDImageBackgroundBox box;
    for (QGroupBox* each : {&plain, static_cast<QGroupBox*>(&box)})
        each->resize(40, 40);
    // The request is ignored: the box still reports that it isn't transparent.
    box.setTransparent(true);
    EXPECT_FALSE(box.isTransparent());
    EXPECT_EQ(renderWidget(box, Qt::red), renderWidget(plain, Qt::red));

    // A single pixel is enough, because the box stretches its image: the colour has to reach the
    // point 20, 20.
    const auto solid = [](const QColor& colour) {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    };
    box.setBackgroundImage(solid(QColor(0, 200, 0)));
    EXPECT_TRUE(colourNear(pixel(renderWidget(box, Qt::red), 20, 20), QColor(0, 200, 0)));
    // A clear image clears the red below it; the platform's box draws over the clear ground.
    box.setBackgroundImage(solid(Qt::transparent));
    EXPECT_EQ(pixel(renderWidget(box, Qt::red), 20, 20),
              pixel(renderWidget(plain, Qt::transparent), 20, 20));
}

TEST(ImageBackgroundBox, TheNamedBoxesPickTheirImages)
{
    EXPECT_EQ(ZDBlackShineBox().backgroundImage(),
              ControlBitmaps::named(QStringLiteral("ZDBlackShineBox")));
    EXPECT_EQ(ZDStandardGradientBox().backgroundImage(),
              ControlBitmaps::named(QStringLiteral("ZDStandardGradientBox")));
    // Two null images compare equal, so the comparison alone would also pass for a missing image.
    EXPECT_FALSE(ZDBlackShineBox().backgroundImage().isNull());
}

TEST(InformationBoxTest, AHardStepInTheMiddleAndTheBottomRowLeftToTheShadow)
{
    InformationBox box;
    // With 61 rows the step lies between rows 29 and 30, halfway down the 60 rows.
    box.resize(100, 61);
    const QImage image = renderWidget(box);
    // The gradient runs over the 60 rows above the free bottom one.
    EXPECT_TRUE(colourNear(pixel(image, 50, 29), QColor::fromRgbF(0.871f, 0.894f, 0.918f)));
    EXPECT_TRUE(colourNear(pixel(image, 50, 30), QColor::fromRgbF(0.831f, 0.851f, 0.867f)));
    // The inner shadow darkens the top; the inner line frames the sides.
    EXPECT_LT(pixel(image, 50, 1).red(), 0.957 * 255 - 20);
    const int side = pixel(image, 0, 30).red();
    EXPECT_LE(side, qRound(0.569 * 255));
    // The side pixel may range from 70 to 145, that is from 48 percent of the line colour up to
    // the full line colour.
    EXPECT_GE(side, qRound(0.569 * 255 * 0.48));
    EXPECT_LT(side, pixel(image, 10, 30).red());
    // Only the faint drop shadow below the box.
    const QColor below = pixel(image, 50, 60);
    EXPECT_GT(below.alpha(), 0);
    EXPECT_LT(below.alpha(), 200);
    // Each call must return the same object.
    EXPECT_EQ(&InformationBox::look(), &InformationBox::look());
}
