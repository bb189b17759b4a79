/*
 * Checks the frame arithmetic of a source list row and of the text cell that draws its badge,
 * mostly without painting. Row frame, margins and flags go in, and icon, text and badge frames
 * come out. The badge frame is then handed to the badge cell's textBox, which places capsule and
 * text inside it. The last test paints a whole row to show that the computed badge frame is where
 * the colour lands.
 */
#include "ZDSourceListCell.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Alignment = ZDSimpleTextFieldCell::Alignment;

const QRectF kRow(0, 0, 200, 24);

TEST(SourceListCell, WorkedBadgeOfOneDigit)
{
    ZDSourceListCell cell;
    // "5" in the bold small font measures about 7 x 14.
    EXPECT_EQ(cell.badgeFrameForTextSize(kRow, {7, 14}), QRectF(160, 4, 40, 16));
    // The frame ends at the row's right edge, 200 - 40 = 160. The capsule is centred in it, 160 +
    // (40 - 24) / 2 = 168, and the text in the capsule, 168 + (24 - 7) / 2 = 176.5.
    const auto box = cell.badgeCell().textBox(QRectF(160, 4, 40, 16), {7, 14});
    EXPECT_TRUE(box.capsule);
    EXPECT_EQ(box.box, QRectF(168, 5, 24, 14));
    EXPECT_EQ(box.text, QRectF(176.5, 5, 7, 14));
}

TEST(SourceListCell, WideBadgeStopsAtEightyAndItsCapsuleFillsTheFrame)
{
    ZDSourceListCell cell;
    // A text of 120 would need more than the limit, so the frame stops at 80 wide and starts at
    // 200 - 80 = 120. The text box is cut to that width too.
    const QRectF frame = cell.badgeFrameForTextSize(kRow, {120, 14});
    EXPECT_EQ(frame, QRectF(120, 4, 80, 16));
    const auto box = cell.badgeCell().textBox(frame, {120, 14});
    EXPECT_EQ(box.box.width(), 80);
    EXPECT_EQ(box.text.width(), 80);
}

TEST(SourceListCell, FramesFollowMarginsAndFlags)
{
    struct Case
    {
        const char* name;
        ZDSourceListCell::Margins margins;
        bool icon;
        bool badge;
        QRectF frame;
        QRectF iconFrame;
        QRectF textFrame;
    };
    const ZDSourceListCell::Margins plain;
    const ZDSourceListCell::Margins header{0, 0, -5, 0, 3, 3};
    const ZDSourceListCell::Margins roomy{4, 2, 6, 8, 3, 3};
    // With the icon, text starts after left margin, icon and gap, 6 + 24 + 3 = 33 for the roomy
    // margins, and is 200 - 33 - 8 - 3 = 156 wide. Without it, text starts at the left margin
    // itself, so -5 widens it to 200 + 5 - 3 = 202.
    const Case cases[] = {
        {"no icon, no badge", plain, false, false, kRow, {0, 0, 24, 24}, {0, 0, 197, 24}},
        {"header margins", header, false, false, kRow, {-5, 0, 24, 24}, {-5, 0, 202, 24}},
        {"icon only", plain, true, false, kRow, {0, 0, 24, 24}, {27, 0, 170, 24}},
        {"vertical margins", roomy, true, false, kRow, {6, 4, 24, 18}, {33, 4, 156, 18}},
        {"low row", plain, true, false, QRectF(0, 10, 200, 12), {0, 10, 24, 12}, {27, 10, 170, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZDSourceListCell cell;
        cell.setMargins(c.margins);
        cell.setDrawsIcon(c.icon);
        cell.setDrawsBadge(c.badge);
        EXPECT_EQ(cell.iconFrameWithFrame(c.frame), c.iconFrame);
        EXPECT_EQ(cell.textFrameWithFrame(c.frame), c.textFrame);
    }
}

TEST(SourceListCell, LowRowShrinksTheBadgeAndKeepsItCentred)
{
    ZDSourceListCell cell;
    ZDSourceListCell::Margins margins;
    margins.top = 2;
    margins.bottom = 2;
    cell.setMargins(margins);
    // The margins leave 14 - 2 - 2 = 10 for the height. The width shrinks along with it, from 40
    // at height 16 to 34 at height 10.
    EXPECT_EQ(cell.badgeFrameForTextSize(QRectF(0, 0, 100, 14), {7, 14}), QRectF(66, 2, 34, 10));
    // Unflipped, the bottom margin is the one above.
    margins.bottom = 4;
    cell.setMargins(margins);
    EXPECT_EQ(cell.iconFrameWithFrame(QRectF(0, 0, 100, 30), false), QRectF(0, 4, 24, 24));
    EXPECT_EQ(cell.iconFrameWithFrame(QRectF(0, 0, 100, 30), true), QRectF(0, 2, 24, 24));
}

TEST(SimpleTextFieldCell, AlignmentPlacesTheBox)
{
    struct Case
    {
        Alignment alignment;
        double x;
    };
    // Justified and Natural are placed like Right, at 10 + 100 - 30 = 80.
    const Case cases[] = {{Alignment::Left, 10},
                          {Alignment::Center, 10 + (100 - 30) / 2.0},
                          {Alignment::Right, 80},
                          {Alignment::Justified, 80},
                          {Alignment::Natural, 80}};
    for (const Case& c : cases) {
        ZDSimpleTextFieldCell cell;
        cell.setAlignment(c.alignment);
        const auto box = cell.textBox(QRectF(10, 0, 100, 20), {30, 14});
        EXPECT_EQ(box.box, QRectF(c.x, 3, 30, 14));
        EXPECT_FALSE(box.hasBackground);
    }
    // A border alone brings a background but no capsule, and the box keeps the text's width.
    ZDSimpleTextFieldCell square;
    square.setBordered(true);
    const auto box = square.textBox(QRectF(0, 0, 100, 20), {30, 14});
    EXPECT_TRUE(box.hasBackground);
    EXPECT_FALSE(box.capsule);
    EXPECT_EQ(box.box.width(), 30);
}

TEST(SimpleTextFieldCell, NullTextIsEmptyAndCentringCannotBeTurnedOff)
{
    ZDSimpleTextFieldCell cell;
    cell.setStringValue(QString());
    EXPECT_FALSE(cell.stringValue().isNull());
    EXPECT_TRUE(cell.stringValue().isEmpty());
    EXPECT_TRUE(cell.verticallyCentered());
}

TEST(SourceListCell, DrawsItsBadgeInTheBadgeColour)
{
    ZDSourceListCell cell;
    cell.setDrawsIcon(false);
    cell.badgeCell().setStringValue(QStringLiteral("5"));
    cell.badgeCell().setBackgroundColor(Qt::blue);
    QImage image(200, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        cell.drawWithFrame(painter, kRow);
    }
    const QRectF badge = cell.badgeFrameWithFrame(kRow);
    // Eight left of the centre is beside a digit about 7 wide yet inside a capsule 24 wide, so the
    // pixel shows background and not text.
    EXPECT_EQ(QColor(image.pixel(int(badge.center().x()) - 8, int(badge.center().y()))),
              QColor(Qt::blue));
}

} // namespace
