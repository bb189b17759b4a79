#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

// Draws a dark check box or radio button into a frame: a white outlined box with a shaded lower
// edge and a tick, or a ring with a dot, beside a white title; light grey when disabled.
class BlackCheckBoxButtonCell
{
public:
    enum ImagePosition
    {
        ImageLeft,
        ImageRight,
        ImageOnly,
        NoImage
    };
    enum
    {
        Mixed = -1,
        Off = 0,
        On = 1
    };

    struct State
    {
        QString title;
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool radio = false;
        int state = Off;
        bool enabled = true;
        bool highlighted = false;
        ImagePosition imagePosition = ImageLeft;
        // In a table a click shows no pressed tick.
        bool inTableView = false;
        // The title's and the mark's colour; unset: white, light grey while disabled.
        QColor textColour = QColor();
    };

    // The box side (check box) or diameter (radio button), from the font's size.
    static float markSize(const State& state);
    static QRectF boxRect(const QRectF& frame, const State& state);
    // Where the title stands for a title of the given height.
    static QRectF titleRect(const QRectF& frame, const State& state, double titleHeight);
    static QPainterPath tickPath(const QRectF& box);

    static void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const State& state);

private:
    static void drawCheckBox(QPainter& painter, const QRectF& frame, const State& state);
    static void drawRadioButton(QPainter& painter, const QRectF& frame, const State& state);
    static void drawTitle(QPainter& painter, const QRectF& frame, const State& state);
};
