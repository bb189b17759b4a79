#include "BlackButtonCell.h"

#include "BlackCellPaint.h"
#include "ControlFonts.h"
#include "DarkColors.h"
#include "PathDrawing.h"

#include <QPainter>
#include <QPainterPath>

// A frame of 100 x 32 at the origin gives a fill of 94 x 20 at (3, 1). The room left below holds
// the shaded lower edge.
QRectF BlackButtonCell::gradientRect(const QRectF& frame)
{
    return QRectF(frame.x() + 3, frame.y() + 1, frame.width() - 6, frame.height() - 12);
}

// Half a pixel outside the fill, so the outline of width 1 covers x 2 to 3 and ends where the fill
// begins. Painting the fill again in the interior step therefore leaves the straight parts of the
// outline intact.
QRectF BlackButtonCell::bezelRect(const QRectF& frame)
{
    return QRectF(frame.x() + 2.5, frame.y() + 0.5, frame.width() - 5, frame.height() - 11);
}

QRectF BlackButtonCell::titleRect(const QRectF& frame)
{
    return QRectF(frame.x() + 3, frame.y() + 2, frame.width() - 6, frame.height() - 12);
}

// An empty family stands for no font chosen; the title is bold in both cases.
QFont BlackButtonCell::titleFont(const State& state)
{
    QFont font = state.font.family().isEmpty() ? ControlFonts::controlDefault() : state.font;
    font.setBold(true);
    return font;
}

void BlackButtonCell::drawGradientWithFrame(QPainter& painter, const QRectF& frame,
                                            const State& state)
{
    const QRectF g = gradientRect(frame);
    // Half the height as radius makes the ends full semicircles.
    const double radius = g.height() / 2;
    // A disabled default button gets the ordinary darker grey, so it does not look ready for
    // Return.
    BlackCellPaint::fillBase(painter, g, radius, state.isDefault && state.enabled,
                             state.highlighted);
}

void BlackButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, const State& state)
{
    const QRectF b = bezelRect(frame);
    const double r = b.height() / 2;
    drawGradientWithFrame(painter, frame, state);
    BlackCellPaint::strokeBezel(painter, b, r, r, state.enabled);
}

void BlackButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame,
                                            const State& state)
{
    drawGradientWithFrame(painter, frame, state);
    const QRectF rect = titleRect(frame);
    const QFont font = titleFont(state);
    // Titles carry their mnemonic as "&": underline the letter, never draw the sign.
    const int flags = int(state.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                      Qt::TextSingleLine | Qt::TextShowMnemonic;
    painter.save();
    painter.setFont(font);
    PathDrawing::drawShadow(painter, rect, {DarkColors::grey(0), QPointF(0, -1), 4},
                            [&](QPainter& shadow) {
                                shadow.setFont(font);
                                shadow.setPen(Qt::black);
                                shadow.drawText(rect, flags, state.title);
                            });
    painter.setPen(state.titleColour.isValid() ? state.titleColour : QColor(Qt::white));
    painter.drawText(rect, flags, state.title);
    painter.restore();
}

void BlackButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, const State& state)
{
    drawBezelWithFrame(painter, frame, state);
    drawInteriorWithFrame(painter, frame, state);
}
