/*
 * Computes a priority's colour as a piecewise ramp in components, which transformedValue only
 * wraps in a QColor.
 */
#include "ZDTodoPriorityToColorTransformer.h"

namespace {

// Strings are not listed, so even the text "5" counts as no number and becomes transparent.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

ZDTodoPriorityToColorTransformer::Components
ZDTodoPriorityToColorTransformer::components(const QVariant& priority)
{
    if (!isNumber(priority))
        return {};
    const float p = priority.toFloat();
    if (p == 0)
        return {1, 1, 1, 1};
    // The quotients are single precision and the products double, as the ramp was first made.
    if (p < 6)
        return {0.9 * double(p / 6.0f), 0.9, 0, 1};
    // Both branches meet in the same yellow at 6, where green is 0.9; 8 gives green 0.45 and 10
    // gives 0.
    return {0.9, 0.9 * double((p - 6.0f) * -0.25f + 1.0f), 0, 1};
}

QColor ZDTodoPriorityToColorTransformer::transformedValue(const QVariant& priority)
{
    const Components c = components(priority);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}
