#include "BlackCheckBoxButtonCell.h"

#include "DarkColors.h"
#include "PathDrawing.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QColor textColour(const BlackCheckBoxButtonCell::State& state)
{
    if (state.textColour.isValid())
        return state.textColour;
    return state.enabled ? QColor(Qt::white) : DarkColors::lightGray();
}

QColor pressedOverlay()
{
    return DarkColors::grey(0.3, 0.4);
}

// A disabled control never looks pressed, even if it is highlighted.
bool pressed(const BlackCheckBoxButtonCell::State& state)
{
    return state.highlighted && state.enabled;
}

// A flat bar in the middle of the box: with a side of 14 the insets are 2.8 and 4.9, which leaves
// 8.4 x 4.2.
QRectF mixedRect(const QRectF& box, float s)
{
    return box.adjusted(0.2 * s, 0.35 * s, -0.2 * s, -0.35 * s);
}

} // namespace

float BlackCheckBoxButtonCell::markSize(const State& state)
{
    // QFontInfo gives the size in pixels even for a font set in points, where QFont::pixelSize()
    // would be -1. At 13 pixels a check box is 14 wide and a radio button 12.
    const float size = float(QFontInfo(state.font).pixelSize());
    return state.radio ? size - 1 : size + 1;
}

QRectF BlackCheckBoxButtonCell::boxRect(const QRectF& frame, const State& state)
{
    const float s = markSize(state);
    // Rounded to whole pixels so that the thin lines do not blur: a mark of 14 in a frame 21 high
    // moves down 4, not 3.5.
    const double dy = std::round((frame.height() - s) / 2);
    QRectF box(frame.x() + 1, frame.y() + dy, s, s);
    // Only check boxes heed the image position here; a radio button stays at the left.
    if (!state.radio && state.imagePosition == ImageOnly)
        box.moveLeft(frame.x() + std::floor((frame.width() - s) / 2));
    else if (!state.radio && state.imagePosition == ImageRight)
        box.moveLeft(frame.right() - s);
    return box;
}

QRectF BlackCheckBoxButtonCell::titleRect(const QRectF& frame, const State& state,
                                          double titleHeight)
{
    // For a mark of 14 the title starts at 23.24, which leaves about 8 after the box, whose right
    // edge is at 15. The width shrinks by the same amount on either side, so a title before a
    // right-hand box ends short of it.
    const float t = 1.66f * markSize(state);
    const double dy = std::round((frame.height() - titleHeight) / 2);
    const double x =
        !state.radio && state.imagePosition == ImageRight ? frame.x() - 2 : frame.x() + t;
    return QRectF(x, frame.y() + dy, frame.width() - t, frame.height() - dy);
}

// For a box of side 14 at the origin the tick runs from (3.64, 4.2) down to (7, 8.4) and up to
// (12.88, -1), so its long arm rises past the top edge.
QPainterPath BlackCheckBoxButtonCell::tickPath(const QRectF& b)
{
    const double s = b.width();
    QPainterPath tick(QPointF(b.x() + 0.26 * s, b.y() + 0.3 * s));
    tick.lineTo(b.x() + 0.5 * s, b.y() + 0.6 * s);
    tick.lineTo(b.x() + 0.92 * s, b.y() - 1);
    return tick;
}

void BlackCheckBoxButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame,
                                                    const State& state)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (state.radio)
        drawRadioButton(painter, frame, state);
    else
        drawCheckBox(painter, frame, state);
    painter.restore();
}

void BlackCheckBoxButtonCell::drawTitle(QPainter& painter, const QRectF& frame, const State& state)
{
    // The font's height, not that of the text, centres the title, so titles with and without
    // descenders share a baseline.
    const double height = QFontMetricsF(state.font).height();
    painter.setFont(state.font);
    painter.setPen(textColour(state));
    painter.drawText(titleRect(frame, state, height),
                     int(state.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                         Qt::TextSingleLine | Qt::TextShowMnemonic,
                     state.title);
}

void BlackCheckBoxButtonCell::drawCheckBox(QPainter& painter, const QRectF& frame,
                                           const State& state)
{
    if (state.imagePosition != ImageOnly)
        drawTitle(painter, frame, state);
    if (state.imagePosition == NoImage)
        return;
    const QRectF b = boxRect(frame, state);
    const float s = markSize(state);
    const QColor t = textColour(state);

    // Reaches 0.8 below the box and is drawn before the outline, which then covers the overlap.
    QPainterPath lowerEdge(QPointF(b.right() - 1, b.bottom() - 1.2));
    PathDrawing::appendArc(lowerEdge, QPointF(b.right() - 1.5, b.bottom() - 0.2), 1, 0, 90);
    PathDrawing::appendArc(lowerEdge, QPointF(b.x() + 1.5, b.bottom() - 0.2), 1, 90, 180);
    painter.strokePath(lowerEdge, QPen(DarkColors::grey(0, 0.5), 1.2));

    // Four separate lines that stop short of the corners, which makes the box look slightly
    // rounded. The flat caps matter, since square or round ones would fill the corners again.
    QPainterPath outline;
    outline.moveTo(b.right() - 0.5, b.bottom() - 0.8);
    outline.lineTo(b.right() - 0.5, b.y() + 0.8);
    outline.moveTo(b.right() - 0.8, b.y() + 0.5);
    outline.lineTo(b.x() + 0.8, b.y() + 0.5);
    outline.moveTo(b.x() + 0.5, b.y() + 0.8);
    outline.lineTo(b.x() + 0.5, b.bottom() - 0.8);
    outline.moveTo(b.x() + 0.8, b.bottom() - 0.5);
    outline.lineTo(b.right() - 0.8, b.bottom() - 0.5);
    painter.strokePath(outline, QPen(t, 0.8, Qt::SolidLine, Qt::FlatCap));

    const QPainterPath tick = tickPath(b);
    const auto strokeTick = [&](const QColor& colour) {
        painter.strokePath(tick, QPen(colour, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    };
    // The table setting affects check boxes only; drawRadioButton() does not look at it.
    const bool pressedOutsideTable = pressed(state) && !state.inTableView;
    switch (state.state) {
    case Mixed: {
        QPainterPath mark;
        mark.addRoundedRect(mixedRect(b, s), 1, 1);
        painter.strokePath(mark, QPen(t, 1));
        break;
    }
    case Off:
        // Pressing an empty box already shows the tick, with the same overlay as a pressed box
        // that is on.
        if (pressedOutsideTable) {
            strokeTick(t);
            strokeTick(pressedOverlay());
        }
        break;
    case On:
        strokeTick(t);
        if (pressedOutsideTable)
            strokeTick(pressedOverlay());
        break;
    // A value other than the three states leaves the box empty.
    default:
        break;
    }
}

void BlackCheckBoxButtonCell::drawRadioButton(QPainter& painter, const QRectF& frame,
                                              const State& state)
{
    // A radio button draws its title and ring whatever the image position says.
    drawTitle(painter, frame, state);
    const QRectF b = boxRect(frame, state);
    const float s = markSize(state);
    const QColor t = textColour(state);
    // The ring must stay hollow, so any brush set by the caller is cleared first.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(t, 1));
    painter.drawEllipse(b);
    painter.setPen(Qt::NoPen);
    // An inset of 0.24 a side leaves a dot about half as wide as the ring: 6.24 for a mark of 12.
    const QRectF dot = b.adjusted(0.24 * s, 0.24 * s, -0.24 * s, -0.24 * s);
    const auto fillDot = [&](const QColor& colour) {
        painter.setBrush(colour);
        painter.drawEllipse(dot);
    };
    switch (state.state) {
    case Mixed:
        // The pen is off by now, so the mixed bar is solid here, while the check box only outlines
        // it.
        painter.setBrush(t);
        painter.drawRoundedRect(mixedRect(b, s), 1, 1);
        break;
    case Off:
        if (pressed(state)) {
            fillDot(t);
            fillDot(pressedOverlay());
        }
        break;
    case On:
        fillDot(t);
        if (pressed(state))
            fillDot(pressedOverlay());
        break;
    default:
        break;
    }
}
