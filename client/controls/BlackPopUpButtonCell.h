#pragma once

#include <QColor>
#include <QFont>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class QPainter;

// Draws a dark pop-up button into a frame: the push button's greys with quarter-round corners,
// the selected item's title in white and a double arrow at the right end.
class BlackPopUpButtonCell
{
public:
    enum ControlSize
    {
        Regular,
        Small,
        Mini,
        OtherSize
    };

    struct State
    {
        QString title;
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft;
        ControlSize controlSize = Regular;
        bool isDefault = false;
        bool enabled = true;
        bool highlighted = false;
        // The title's colour; unset: white.
        QColor titleColour = QColor();
    };

    static QRectF gradientRect(const QRectF& frame);
    static QRectF bezelRect(const QRectF& frame);
    static QRectF titleRect(const QRectF& frame, ControlSize size);
    // The up and the down triangle.
    static QPolygonF upArrow(const QRectF& frame);
    static QPolygonF downArrow(const QRectF& frame);

    static void drawGradientWithFrame(QPainter& painter, const QRectF& frame, const State& state);
    static void drawBezelWithFrame(QPainter& painter, const QRectF& frame, const State& state);
    static void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const State& state);
    static void drawWithFrame(QPainter& painter, const QRectF& frame, const State& state);
};
