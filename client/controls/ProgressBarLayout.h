#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The geometry of an image-based progress bar, free of widgets. Coordinates are the bar's own:
// y grows away from the edge where the scale is; the widget maps them onto the screen.
class ProgressBarLayout
{
public:
    // Where labels stand relative to their marker.
    enum LabelPosition
    {
        CentredBeyondBase = 0,
        LeftOfMarker = 1,
        RightOfMarker = 2
    };

    // One image drawn from a part of itself into a part of the bar.
    struct ImagePiece
    {
        bool full = false;
        QRectF source;
        QRectF target;
        bool operator==(const ImagePiece&) const = default;
    };

    struct Marker
    {
        double x = 0;
        double value = 0;
        bool operator==(const Marker&) const = default;
    };

    // 12 points in from the left and right; as high as the images; 8 points from the scale's
    // edge for centred labels, 2 otherwise.
    static QRectF barRect(const QRectF& bounds, double imageHeight, int labelPosition);
    // The filled width for a value; never below zero.
    static double fillWidth(double value, double minValue, double maxValue, double barWidth);
    // The empty and full image parts in drawing order: end caps kept at their own width, the
    // middles stretched.
    static QList<ImagePiece> pieces(const QRectF& bar, const QSizeF& imageSize, double leftCap,
                                    double rightCap, double fillWidth);
    // x of every tick mark; none below two ticks.
    static QList<double> tickPositions(double barLeft, double barWidth, int ticks);
    // Labelled markers spread over the bar; a single one stands at the right end.
    static QList<Marker> markers(double barLeft, double barWidth, int count, double minValue,
                                 double maxValue);
    // The current value's marker: at the end of the fill, no further than the right cap.
    static double currentMarkerX(const QRectF& bar, double fillWidth, double rightCap);
    // A marker's triangle: tip 4 points beyond the bar's outer edge, base 8 further out.
    static QPolygonF markerTriangle(double x, double barOuterEdge);
    // Where a label of the given size stands for a marker at x with its base at baseY.
    static QRectF labelRect(int labelPosition, double x, double baseY, const QSizeF& labelSize,
                            const QRectF& bounds);

    static QString labelText(double value, const QString& unit);
    static QString currentValueLabel(double value, double maxValue, const QString& unit,
                                     bool displayPercentage);
};
