/*
 * Tests how the dark scrollers are laid out and painted. A scroller is described by a set of
 * rectangles, from which the geometry functions derive knob, shine and arrows and the drawing
 * paints them; a rectangle left unset means that part is absent. The last test goes through the
 * style with a real scroll bar.
 */
#include "BlackScroller.h"
#include "BlackStyle.h"
#include "BlackTableViewScroller.h"
#include "RenderSupport.h"

#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace RenderSupport;

namespace {

ScrollerParts vertical(bool knob, bool arrows)
{
    ScrollerParts parts;
    // The arrows take 15 points at each end and the slot the 170 between them. The slot keeps that
    // place even when the arrows are left out.
    parts.bounds = QRectF(0, 0, 15, 200);
    parts.knobSlot = QRectF(0, 15, 15, 170);
    if (knob)
        parts.knob = QRectF(0, 40, 15, 60);
    if (arrows) {
        parts.decrementArrow = QRectF(0, 0, 15, 15);
        parts.incrementArrow = QRectF(0, 185, 15, 15);
    }
    return parts;
}

QImage draw(const ScrollerParts& parts)
{
    return paintInto(parts.bounds.size().toSize(),
                     [&](QPainter& painter) { BlackScroller::draw(painter, parts); });
}

} // namespace

TEST(BlackScrollerGeometry, KnobShineAndArrowsFollowTheOrientation)
{
    const ScrollerParts parts = vertical(true, true);
    // The knob is inset 1.5 on all sides, 15 - 3 = 12 by 60 - 3 = 57, and its radius is half the
    // shorter side. The shine starts a further 1.5 in and 4.5 down, so its height is 57 - 9 = 48.
    EXPECT_EQ(BlackScroller::knobRect(parts), QRectF(1.5, 41.5, 12, 57));
    EXPECT_DOUBLE_EQ(BlackScroller::knobRadius(parts), 6);
    EXPECT_EQ(BlackScroller::shineRect(parts), QRectF(3, 46, 0.29 * 12, 48));
    EXPECT_DOUBLE_EQ(BlackScroller::arrowSide(parts), 15);
    const QPolygonF up = BlackScroller::arrow(parts, false);
    EXPECT_EQ(up, QPolygonF({QPointF(3.3, 11.25), QPointF(7.5, 3), QPointF(11.7, 11.25)}));
    const QPolygonF down = BlackScroller::arrow(parts, true);
    EXPECT_EQ(down[1], QPointF(7.5, 185 + 12));

    // No orientation is stated; it has to come from the rectangles. The arrow is the same shape
    // turned, with its tip at 0.2 * 15 = 3, and the unset increment arrow yields an empty polygon.
    ScrollerParts horizontal;
    horizontal.bounds = QRectF(0, 0, 200, 15);
    horizontal.knob = QRectF(40, 0, 60, 15);
    horizontal.decrementArrow = QRectF(0, 0, 15, 15);
    EXPECT_DOUBLE_EQ(BlackScroller::knobRadius(horizontal), 6);
    EXPECT_EQ(BlackScroller::arrow(horizontal, false)[1], QPointF(3, 7.5));
    EXPECT_TRUE(BlackScroller::arrow(horizontal, true).isEmpty());
}

TEST(BlackScrollerDrawing, KnobTrackAndArrowsInTheirGreys)
{
    const QImage image = draw(vertical(true, true));
    // The ground outside the slot's rounded ends.
    EXPECT_TRUE(colourNear(pixel(image, 0, 16), grey(0.2), 12));
    // The shine on the knob, the track between the arrows, the arrows.
    EXPECT_GT(pixel(image, 4, 70).red(), 230);
    EXPECT_TRUE(colourNear(pixel(image, 7, 150), grey(0.23), 4));
    EXPECT_TRUE(colourNear(pixel(image, 7, 8), grey(0.88), 4));
    EXPECT_TRUE(colourNear(pixel(image, 7, 191), grey(0.88), 4));
}

TEST(BlackScrollerDrawing, WithoutKnobOrArrowsOnlyTheTrack)
{
    // The same spots that show the shine's knob and the arrows in the full drawing now show track
    // and bare ground.
    const QImage image = draw(vertical(false, false));
    EXPECT_TRUE(colourNear(pixel(image, 7, 70), grey(0.23), 4));
    EXPECT_TRUE(colourNear(pixel(image, 7, 8), grey(0.2)));
    EXPECT_TRUE(colourNear(pixel(image, 7, 191), grey(0.2)));
}

TEST(BlackTableScroller, TrackIsInsetAndRounded)
{
    const QRectF bounds(0, 0, 15, 200);
    EXPECT_EQ(BlackTableViewScroller::trackRect(bounds), QRectF(1, 2, 12, 196));
    const QImage image = paintInto(QSize(15, 200), [&](QPainter& painter) {
        BlackTableViewScroller::drawTrack(painter, bounds);
    });
    EXPECT_TRUE(colourNear(pixel(image, 0, 0), grey(0.2)));
    EXPECT_TRUE(colourNear(pixel(image, 14, 100), grey(0.2)));
    EXPECT_TRUE(colourNear(pixel(image, 7, 100), grey(0.23), 4));
}

TEST(BlackStyleScrollers, TableScrollersDrawNoArrows)
{
    BlackStyle style;
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    bar.setRange(0, 100);
    bar.resize(15, 200);
    const QColor arrowGrey = grey(0.88);
    EXPECT_TRUE(colourNear(pixel(renderWidget(bar), 7, 8), arrowGrey, 4));
    // The style looks the property up when it paints, so the same bar loses its arrows without
    // being given the style again.
    bar.setProperty(BlackStyle::tableScrollerProperty(), true);
    EXPECT_FALSE(colourNear(pixel(renderWidget(bar), 7, 8), arrowGrey, 30));
}
