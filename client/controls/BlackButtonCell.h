#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Draws a dark push button into a frame: a grey capsule, lighter for the default button, with a
// darkening gradient, a shaded lower edge, a light outline (faint while disabled) and a bold
// shadowed title, white unless the state says otherwise.
class BlackButtonCell
{
public:
    struct State
    {
        QString title;
        // An unset family draws in the controls' default font.
        QFont font = QFont(QString());
        Qt::Alignment alignment = Qt::AlignHCenter;
        // The button that Return presses.
        bool isDefault = false;
        bool enabled = true;
        // Pressed.
        bool highlighted = false;
        // The title's colour; unset: white.
        QColor titleColour = QColor();
    };

    // The capsule that the fill and gradient cover.
    static QRectF gradientRect(const QRectF& frame);
    static QRectF bezelRect(const QRectF& frame);
    static QRectF titleRect(const QRectF& frame);
    static QFont titleFont(const State& state);

    static void drawGradientWithFrame(QPainter& painter, const QRectF& frame, const State& state);
    static void drawBezelWithFrame(QPainter& painter, const QRectF& frame, const State& state);
    static void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const State& state);
    static void drawWithFrame(QPainter& painter, const QRectF& frame, const State& state);
};
