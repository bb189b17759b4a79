/*
 * Turns colours into luminances and two luminances into a ratio that ignores alpha, so a
 * translucent colour has to go through composited before between can judge it as drawn.
 */
#include "ContrastRatio.h"

#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve of a channel from 0 to 1, straight near black; 0.5 gives about 0.214.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double ContrastRatio::relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double ContrastRatio::between(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ContrastRatio::composited(const QColor& over, const QColor& under)
{
    const QColor top = over.toRgb();
    const QColor bottom = under.toRgb();
    const double alpha = top.alphaF();
    const auto mix = [alpha](double a, double b) {
        return a * alpha + b * (1 - alpha);
    };
    // The result is opaque, and the alpha of `under` is ignored.
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())),
                            float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())));
}

QColor ContrastRatio::readableOn(const QColor& background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // A tie goes to black; the switch lies near luminance 0.18, not 0.5.
    return between(black, background) >= between(white, background) ? black : white;
}

bool ContrastRatio::isLargeText(const QFont& font)
{
    // Points as the screen shows them: pixel sizes count at 96 pixels an inch.
    const QFontInfo info(font);
    const double points = info.pixelSize() * 72.0 / 96.0;
    // 24 pixels make 18 points; bold passes at 19 pixels (14.25 points) but not at 18 (13.5).
    return points >= 18 || (info.bold() && points >= 14);
}

double ContrastRatio::neededFor(const QFont& font)
{
    return isLargeText(font) ? kLargeText : kText;
}
