#pragma once

#include "PathShadow.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QWidget>

// A rounded, shaded panel behind information: a pale blue-grey gradient with a hard step in the
// middle, a grey inner line, an inner shadow at the top and a faint drop shadow below.
class InformationBox : public QWidget
{
    Q_OBJECT
public:
    // Made on the first drawing of any information box and shared by all of them.
    struct Look
    {
        PathShadow dropShadow;
        PathShadow innerShadow;
        QColor strokeColour;
        QGradientStops gradientStops;
    };

    explicit InformationBox(QWidget* parent = nullptr);

    static const Look& look();
    // The rounded box: all but the bottom point row, which the drop shadow keeps.
    static QPainterPath boxPath(const QRectF& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;
};
