#pragma once

#include <QColor>

class QFont;

// How well one colour reads on another, as the common accessibility rule measures it: the
// relative luminances of the two sRGB colours, lighter plus 0.05 over darker plus 0.05, from
// 1 (the same) to 21 (black on white).
class ContrastRatio
{
public:
    // What text needs against what it is drawn on, and what large bold headings and the
    // outlines of controls need.
    static constexpr double kText = 4.5;
    static constexpr double kLargeText = 3.0;
    static constexpr double kOutline = 3.0;

    // 0 for black to 1 for white; alpha is not looked at.
    static double relativeLuminance(const QColor& colour);
    // At least 1; the order of the colours does not matter.
    static double between(const QColor& first, const QColor& second);
    // `over` drawn with its alpha on the opaque `under`.
    static QColor composited(const QColor& over, const QColor& under);
    // Black or white, whichever reads better on `background`.
    static QColor readableOn(const QColor& background);
    // Text large enough to need only kLargeText: 18 points, or 14 points and bold.
    static bool isLargeText(const QFont& font);
    // kText, or kLargeText for large text.
    static double neededFor(const QFont& font);
};
