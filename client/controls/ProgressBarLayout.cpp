/*
 * Turns values and sizes into rectangles, positions and label texts, each function working from
 * its arguments alone. The results build on one another: barRect gives the bar, fillWidth turns
 * the value into a length on it, and that length feeds both pieces and currentMarkerX. Markers and
 * ticks share one spacing rule, so equal counts of two or more line up.
 */
#include "ProgressBarLayout.h"

#include <algorithm>
#include <cmath>

QRectF ProgressBarLayout::barRect(const QRectF& bounds, double imageHeight, int labelPosition)
{
    const double inset = labelPosition == CentredBeyondBase ? 8 : 2;
    return QRectF(bounds.x() + 12, bounds.y() + inset, bounds.width() - 24, imageHeight);
}

double ProgressBarLayout::fillWidth(double value, double minValue, double maxValue, double barWidth)
{
    // The range must not be empty, as its size is the divisor. Value 30 in 0 to 120 on a bar 200
    // wide fills 50; a value above maxValue gives more than barWidth.
    return std::max(0.0, (value - minValue) / (maxValue - minValue) * barWidth);
}

QList<ProgressBarLayout::ImagePiece> ProgressBarLayout::pieces(const QRectF& barRect,
                                                               const QSizeF& imageSize,
                                                               double leftCap, double rightCap,
                                                               double fillWidth)
{
    // With a bar 100 wide, caps of 10 and a fill of 95, the left cap takes 10 and leaves 85. The
    // right cap starts 80 into the remaining 90, so it shows 5 full, and the middle gets the last
    // 80.
    QList<ImagePiece> drawn;
    QRectF bar = barRect;
    QRectF source(QPointF(0, 0), imageSize);
    double fill = fillWidth;
    double fillX = bar.x();
    const double h = bar.height();
    const double sh = source.height();

    if (leftCap > 0) {
        drawn.append({false, QRectF(0, 0, leftCap, sh), QRectF(bar.x(), bar.y(), leftCap, h)});
        if (fill > 0) {
            const double w = std::min(fill, leftCap);
            drawn.append({true, QRectF(0, 0, w, sh), QRectF(bar.x(), bar.y(), w, h)});
        }
        // A fill shorter than the left cap goes negative here, which keeps the full middle from
        // being drawn.
        fill -= leftCap;
        fillX += leftCap;
        bar.setLeft(bar.left() + leftCap);
        source.setLeft(source.left() + leftCap);
    }
    if (rightCap > 0) {
        const double capX = bar.right() - rightCap;
        const double capSourceX = source.right() - rightCap;
        drawn.append(
            {false, QRectF(capSourceX, 0, rightCap, sh), QRectF(capX, bar.y(), rightCap, h)});
        // The right cap has a full part when the fill reaches past the middle; that part is taken
        // off so the middle is not overfilled.
        if (bar.width() - rightCap < fill) {
            const double w = rightCap - (bar.width() - fill);
            drawn.append({true, QRectF(capSourceX, 0, w, sh), QRectF(capX, bar.y(), w, h)});
            fill -= w;
        }
        bar.setRight(bar.right() - rightCap);
        source.setRight(source.right() - rightCap);
    }
    drawn.append({false, source, bar});
    if (fill > 0) {
        // The source is cut in the same proportion as the target, so the full image is stretched
        // just like the empty one beneath it.
        const double sourceWidth = fill / bar.width() * source.width();
        drawn.append(
            {true, QRectF(source.x(), 0, sourceWidth, sh), QRectF(fillX, bar.y(), fill, h)});
    }
    return drawn;
}

QList<double> ProgressBarLayout::tickPositions(double barLeft, double barWidth, int ticks)
{
    QList<double> positions;
    // The test for two ticks also keeps the divisor above zero. Five ticks on a width of 101 stand
    // at 0, 25, 50, 75 and 100 from the left.
    for (int i = 0; ticks >= 2 && i < ticks; ++i)
        positions.append(barLeft + std::floor(i * (barWidth - 1) / (ticks - 1)));
    return positions;
}

QList<ProgressBarLayout::Marker> ProgressBarLayout::markers(double barLeft, double barWidth,
                                                            int count, double minValue,
                                                            double maxValue)
{
    QList<Marker> placed;
    if (count <= 0)
        return placed;
    // A single marker is laid out as the second of two, which puts it at the right end with
    // maxValue. Three markers over 0 to 120 carry 0, 60 and 120.
    const int n = std::max(count, 2);
    for (int i = count == 1 ? 1 : 0; i < n; ++i)
        placed.append({barLeft + std::floor(i * (barWidth - 1) / (n - 1)),
                       minValue + i * (maxValue - minValue) / (n - 1)});
    return placed;
}

double ProgressBarLayout::currentMarkerX(const QRectF& bar, double fillWidth, double rightCap)
{
    return std::min(bar.left() + fillWidth, bar.right() - rightCap);
}

QPolygonF ProgressBarLayout::markerTriangle(double x, double barOuterEdge)
{
    const double tip = barOuterEdge + 4;
    const double base = tip + 8;
    return QPolygonF({QPointF(x, tip), QPointF(x + 6, base), QPointF(x - 6, base)});
}

QRectF ProgressBarLayout::labelRect(int labelPosition, double x, double baseY,
                                    const QSizeF& labelSize, const QRectF& bounds)
{
    const double w = labelSize.width();
    const double h = labelSize.height();
    QPointF at;
    switch (labelPosition) {
    case CentredBeyondBase:
        at = QPointF(x - w / 2, baseY + 2);
        if (at.x() + w > bounds.right())
            at.setX(bounds.right() - w);
        if (at.x() < bounds.left())
            at.setX(0);
        break;
    case LeftOfMarker:
        // baseY is the triangle's base and the triangle is 8 high, so baseY - 4 centres the label
        // on it. Without room on the left, the label moves to the right side.
        at = QPointF(x - 8 - w, baseY - 4 - h / 2);
        if (at.x() < bounds.left())
            at.setX(x + 8);
        break;
    case RightOfMarker:
        at = QPointF(x + 8, baseY - 4 - h / 2);
        // The label flips to the left when it would pass the right edge, and returns to the right
        // if it fits on neither side.
        if (at.x() + w > bounds.right()) {
            at.setX(x - 8 - w);
            if (at.x() < bounds.left())
                at.setX(x + 8);
        }
        break;
    default:
        at = QPointF(x + 6, baseY);
        break;
    }
    return QRectF(at, labelSize);
}

QString ProgressBarLayout::labelText(double value, const QString& unit)
{
    const double whole = std::floor(value);
    const double fraction = value - whole;
    // Values within a tenth of a whole number lose their decimal: 5.05 gives 5, 5.5 stays 5.5 and
    // 5.95 gives 6.
    if (fraction < 0.1)
        return QString::asprintf("%0.0f", whole) + unit;
    if (fraction <= 0.9)
        return QString::asprintf("%0.1f", value) + unit;
    return QString::asprintf("%0.0f", std::ceil(value)) + unit;
}

QString ProgressBarLayout::currentValueLabel(double value, double maxValue, const QString& unit,
                                             bool displayPercentage)
{
    const QString text = labelText(value, unit);
    if (!displayPercentage)
        return text;
    // The share is taken of maxValue: 30 out of 120 adds (25%).
    return text + QString::asprintf(" (%0.0f%%)", value * 100 / maxValue);
}
