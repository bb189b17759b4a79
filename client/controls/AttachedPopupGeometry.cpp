/*
 * Works out where a popup goes on screen and the shape it is drawn in. layout() grows the content
 * by border, margin and arrow, picks a side, places the frame and records the arrow tip in frame
 * coordinates. outline() then rebuilds the body and arrow from that Layout, measuring back from
 * the tip, so it must be given the same look that layout() had. Nothing is kept between calls;
 * only client() reads outside state, the application palette.
 */
#include "AttachedPopupGeometry.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

// The colour is read from the palette at the time of the call, so a look that is kept does not
// follow a later palette change. The other fields stay at the defaults of the struct.
AttachedPopupLook AttachedPopupLook::client(Background background)
{
    AttachedPopupLook look;
    const QPalette palette = QApplication::palette();
    look.backgroundColor = background == Background::Control ? palette.color(QPalette::Button)
                                                             : palette.color(QPalette::Window);
    return look;
}

namespace {

bool isHorizontal(AttachedPopupSide side)
{
    return side == AttachedPopupSide::Left || side == AttachedPopupSide::Right;
}

// Rounds up so that a fractional margin or arrow never gets less room than it needs: 3.2 becomes
// 4.
int ceilOf(double value)
{
    return int(std::ceil(value));
}

} // namespace

// Takes the first of right, left, below and above that has room along its own axis; the other axis
// is not tested because layout() slides the frame along it. QRect::right() is the last pixel
// inside, hence the + 1: on a screen 1920 wide from 0, a popup 200 wide fits on the right at x
// 1720 but not at 1721. When no side has room the answer is Right, never Automatic.
AttachedPopupSide AttachedPopupGeometry::chooseSide(const QSize& size, const QPoint& point,
                                                    const QRect& screen)
{
    if (point.x() + size.width() <= screen.right() + 1)
        return AttachedPopupSide::Right;
    if (point.x() - size.width() >= screen.left())
        return AttachedPopupSide::Left;
    if (point.y() + size.height() <= screen.bottom() + 1)
        return AttachedPopupSide::Below;
    if (point.y() - size.height() >= screen.top())
        return AttachedPopupSide::Above;
    return AttachedPopupSide::Right;
}

AttachedPopupGeometry::Layout AttachedPopupGeometry::layout(const QSize& contentSize,
                                                            const QPoint& point,
                                                            const AttachedPopupLook& look,
                                                            const QRect& screen)
{
    // With the default look the inset is 3 + 1 = 4 a side, so content of 100 x 50 gives a body of
    // 108 x 58. The arrow and distance add 16 + 0 along the pointing axis: wide is 124 x 58 and
    // tall is 108 x 74.
    const int inset = ceilOf(look.viewMargin + look.borderWidth);
    const int arrow = look.hasArrow ? ceilOf(look.arrowHeight) : 0;
    const int distance = ceilOf(look.distance);
    const QSize body(contentSize.width() + 2 * inset, contentSize.height() + 2 * inset);
    const QSize wide(body.width() + arrow + distance, body.height());
    const QSize tall(body.width(), body.height() + arrow + distance);

    Layout result;
    result.side = look.side;
    if (result.side == AttachedPopupSide::Automatic) {
        // The side is chosen by the room the popup needs, which depends on the side only
        // through the arrow's direction: try the horizontal sides with the wide size.
        const AttachedPopupSide horizontal = chooseSide(wide, point, screen);
        result.side = isHorizontal(horizontal) ? horizontal : chooseSide(tall, point, screen);
    }
    const QSize size = isHorizontal(result.side) ? wide : tall;
    QPoint origin;
    // The frame touches the point with its facing edge and is centred on it along the other axis.
    // For Left, a point at (500, 300) and a size of 124 x 58 give the origin (376, 271). The
    // distance is part of the frame, so it is not subtracted here again.
    switch (result.side) {
    case AttachedPopupSide::Left:
        origin = QPoint(point.x() - size.width(), point.y() - size.height() / 2);
        break;
    case AttachedPopupSide::Above:
        origin = QPoint(point.x() - size.width() / 2, point.y() - size.height());
        break;
    case AttachedPopupSide::Below:
        origin = QPoint(point.x() - size.width() / 2, point.y());
        break;
    case AttachedPopupSide::Right:
    case AttachedPopupSide::Automatic:
        origin = QPoint(point.x(), point.y() - size.height() / 2);
        break;
    }
    // Slide along the arrow's edge to stay on screen; the arrow keeps pointing at the point.
    if (isHorizontal(result.side)) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. A popup taller than the screen is therefore pinned to the top and runs over at
        // the bottom.
        origin.setY(std::clamp(origin.y(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - size.height())));
    } else {
        origin.setX(std::clamp(origin.x(), screen.left(),
                               std::max(screen.left(), screen.right() + 1 - size.width())));
    }
    result.frame = QRect(origin, size);

    // Taken after the slide, so the point may no longer lie at the middle of the edge, and the
    // arrow moves by the same amount the frame did.
    const QPointF local = QPointF(point - origin);
    // Keeps the arrow's base clear of the rounded corners: 6 + 28 / 2 = 20, so on a frame 58 high
    // the tip stays between 20 and 38.
    const double lowest = look.cornerRadius + look.arrowBaseWidth / 2;
    QPoint contentOrigin(inset, inset);
    switch (result.side) {
    case AttachedPopupSide::Left:
        // The tip stops short of the frame's edge by the distance, which leaves that gap as an
        // empty strip inside the window.
        result.arrowTip =
            QPointF(size.width() - distance, std::clamp(local.y(), lowest, size.height() - lowest));
        break;
    case AttachedPopupSide::Above:
        result.arrowTip =
            QPointF(std::clamp(local.x(), lowest, size.width() - lowest), size.height() - distance);
        break;
    case AttachedPopupSide::Below:
        result.arrowTip = QPointF(std::clamp(local.x(), lowest, size.width() - lowest), distance);
        // Content shifts only for Below and Right, where the arrow's room comes before the body in
        // frame coordinates. For Left and Above it comes after, and the inset alone is enough.
        contentOrigin.ry() += arrow + distance;
        break;
    case AttachedPopupSide::Right:
    case AttachedPopupSide::Automatic:
        result.arrowTip = QPointF(distance, std::clamp(local.y(), lowest, size.height() - lowest));
        contentOrigin.rx() += arrow + distance;
        break;
    }
    result.contentRect = QRect(contentOrigin, contentSize);
    return result;
}

QPainterPath AttachedPopupGeometry::outline(const Layout& layout, const AttachedPopupLook& look)
{
    const double arrow = look.hasArrow ? look.arrowHeight : 0;
    // A stroke is centred on its path, so the body is drawn in by half the border to keep the
    // whole line within the frame.
    const double half = look.borderWidth / 2;
    QRectF body =
        QRectF(QPointF(0, 0), QSizeF(layout.frame.size())).adjusted(half, half, -half, -half);
    const QPointF tip = layout.arrowTip;
    const double base = look.arrowBaseWidth / 2;
    QPolygonF triangle;
    switch (layout.side) {
    case AttachedPopupSide::Left:
        // Only the edge facing the point is pulled back, to the foot of the arrow: a tip at x 124
        // with an arrow of 16 puts the body's right edge at 108.
        body.setRight(tip.x() - arrow);
        // The triangle's base lies 1 inside the body so that the two shapes overlap. If they only
        // touched, the union could leave a seam that the border would then trace.
        triangle << QPointF(body.right() - 1, tip.y() - base) << tip
                 << QPointF(body.right() - 1, tip.y() + base);
        break;
    case AttachedPopupSide::Above:
        body.setBottom(tip.y() - arrow);
        triangle << QPointF(tip.x() - base, body.bottom() - 1) << tip
                 << QPointF(tip.x() + base, body.bottom() - 1);
        break;
    case AttachedPopupSide::Below:
        body.setTop(tip.y() + arrow);
        triangle << QPointF(tip.x() - base, body.top() + 1) << tip
                 << QPointF(tip.x() + base, body.top() + 1);
        break;
    case AttachedPopupSide::Right:
    case AttachedPopupSide::Automatic:
        body.setLeft(tip.x() + arrow);
        triangle << QPointF(body.left() + 1, tip.y() - base) << tip
                 << QPointF(body.left() + 1, tip.y() + base);
        break;
    }
    QPainterPath path;
    path.addRoundedRect(body, look.cornerRadius, look.cornerRadius);
    if (look.hasArrow) {
        QPainterPath point;
        point.addPolygon(triangle);
        point.closeSubpath();
        // Uniting the shapes gives one outline, so the border runs around the arrow and not across
        // its base.
        path = path.united(point);
    }
    return path.simplified();
}
