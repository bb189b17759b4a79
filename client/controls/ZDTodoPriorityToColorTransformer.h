#pragma once

#include <QColor>
#include <QVariant>

// Task priority to colour: white at 0, green towards yellow below 6, yellow towards red from 6
// on. The one place where the ramp is defined; the calendar's task boxes colour by it too.
class ZDTodoPriorityToColorTransformer
{
public:
    struct Components
    {
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 0;
        bool operator==(const Components&) const = default;
    };

    // Unclamped: a priority above 10 gives a negative green, a negative one a negative red.
    // A value that is not a number gives all four components 0 (fully transparent).
    static Components components(const QVariant& priority);
    // The same as a colour; components outside 0 to 1 give an extended-range colour.
    static QColor transformedValue(const QVariant& priority);
    static QColor colorForPriority(double priority) { return transformedValue(priority); }
    static bool allowsReverseTransformation() { return false; }
};
