#include "BlackPopUpButtonCell.h"

#include "BlackCellPaint.h"
#include "DarkColors.h"

#include <QPainter>

#include <cmath>

QRectF BlackPopUpButtonCell::gradientRect(const QRectF& frame)
{
    return frame.adjusted(3, 2.5, -3, -2.5);
}

QRectF BlackPopUpButtonCell::bezelRect(const QRectF& frame)
{
    return frame.adjusted(2.6, 2.6, -2.6, -2.6);
}

QRectF BlackPopUpButtonCell::titleRect(const QRectF& frame, ControlSize size)
{
    double reserved = 0;
    switch (size) {
    case Regular:
        reserved = 22;
        break;
    case Small:
        reserved = 18;
        break;
    case Mini:
        reserved = 14;
        break;
    case OtherSize:
        return frame;
    }
    // The inset is the frame height beyond the reserved one, rounded up and taken from both top
    // and bottom. A Regular frame 26 high gives ceil(26 - 22) = 4, so the title box runs from 4 to
    // 22.
    const double dy = std::ceil(frame.height() - reserved);
    return frame.adjusted(11, dy, -11, -dy);
}

QPolygonF BlackPopUpButtonCell::upArrow(const QRectF& frame)
{
    const double xr = frame.right() - 14;
    // Both arrows hang on a 14-high box centred on the frame. At height 26 it starts at 6: the up
    // arrow spans 7 to 11.5 and the down arrow 14.5 to 19, mirrored about the middle at 13.
    const double ym = frame.y() + frame.height() / 2 - 7;
    return QPolygonF(
        {QPointF(xr + 1, ym + 5.5), QPointF(xr + 3.5, ym + 1), QPointF(xr + 6, ym + 5.5)});
}

QPolygonF BlackPopUpButtonCell::downArrow(const QRectF& frame)
{
    const double xr = frame.right() - 14;
    const double ym = frame.y() + frame.height() / 2 - 7;
    return QPolygonF(
        {QPointF(xr + 1, ym + 8.5), QPointF(xr + 3.5, ym + 13), QPointF(xr + 6, ym + 8.5)});
}

void BlackPopUpButtonCell::drawGradientWithFrame(QPainter& painter, const QRectF& frame,
                                                 const State& state)
{
    const QRectF g = gradientRect(frame);
    // A disabled default button is filled as an ordinary one.
    BlackCellPaint::fillBase(painter, g, g.height() / 4, state.isDefault && state.enabled,
                             state.highlighted);
}

void BlackPopUpButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame,
                                              const State& state)
{
    const QRectF b = bezelRect(frame);
    drawGradientWithFrame(painter, frame, state);
    BlackCellPaint::strokeBezel(painter, b, b.height() / 2, b.height() / 4, state.enabled);
}

void BlackPopUpButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame,
                                                 const State& state)
{
    painter.save();
    painter.setFont(state.font);
    painter.setPen(state.titleColour.isValid() ? state.titleColour : QColor(Qt::white));
    painter.drawText(titleRect(frame, state.controlSize),
                     int(state.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                         Qt::TextSingleLine,
                     state.title);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DarkColors::grey(1, 0.9));
    painter.drawPolygon(upArrow(frame));
    painter.drawPolygon(downArrow(frame));
    painter.restore();
}

void BlackPopUpButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, const State& state)
{
    drawBezelWithFrame(painter, frame, state);
    drawInteriorWithFrame(painter, frame, state);
}
