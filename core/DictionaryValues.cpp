/*
 * Turns loosely typed variants into fixed types without ever failing: each reader checks the
 * stored type first and gives a fallback, zero or empty value when it does not fit. isNumber is
 * the shared test behind the numeric readers, and the list readers apply the same checks entry by
 * entry. The two writers build the plain lists that the list readers accept.
 */
#include "DictionaryValues.h"

#include <cmath>
#include <limits>

namespace DictionaryValues {

// Text such as "12" is not a number here, though QVariant itself would convert it. The numeric
// readers rely on this test to keep such conversions out.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool toBool(const QVariant& value, bool fallback)
{
    if (!isNumber(value))
        return fallback;
    // Fractions are tested as doubles, because 0.3 would become 0 as an integer and read as false.
    // NaN reads as false.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        return d != 0 && !std::isnan(d);
    }
    return value.toULongLong() != 0;
}

// Fractions are cut off, so 3.9 gives 3. Anything that is not a number gives 0, which callers
// cannot tell from a stored 0.
quint64 toUInt64(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double: {
        // Converting an out-of-range double is undefined, so clamp first. Negative values
        // wrap like negative integers do.
        const double d = value.toDouble();
        if (std::isnan(d))
            return 0;
        // The limit is 2^64, the first double too large for the type; larger values and infinity
        // give the maximum.
        if (d >= 18446744073709551616.0)
            return std::numeric_limits<quint64>::max();
        // Going through the signed type makes -1.0 read as 18446744073709551615, the same as the
        // integer -1. Values at or below -2^63 stop at that bound.
        if (d < 0) {
            if (d <= -9223372036854775808.0)
                return quint64(std::numeric_limits<qint64>::min());
            return quint64(qint64(d));
        }
        return quint64(d);
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return isNumber(value) ? value.toULongLong() : 0;
    }
}

float toFloat(const QVariant& value)
{
    if (!isNumber(value))
        return 0.0f;
    // Converting a double beyond float's range is undefined; it reads as infinity.
    const double d = value.toDouble();
    // 1e39 becomes infinity. NaN fails both comparisons and stays NaN.
    if (d > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return float(d);
}

QString toString(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return QString();
    // A present string is never null, so "empty" and "missing" stay apart.
    QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

QDateTime toDate(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
}

QVariantList toList(const QVariant& value)
{
    // A string list is accepted too and comes back as a list of variants.
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return value.toList();
    default:
        return {};
    }
}

QVariantMap toMap(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return value.toMap();
    default:
        return {};
    }
}

// Order and repeats are kept. Only a variant list is read, so a string list gives an empty result.
QList<quint64> toUInt64List(const QVariant& value)
{
    QList<quint64> identifiers;
    if (value.typeId() != QMetaType::QVariantList)
        return identifiers;
    // The type check above makes this cast valid; the list is read in place.
    const QVariantList& list = *static_cast<const QVariantList*>(value.constData());
    identifiers.reserve(list.size());
    for (const QVariant& entry : list) {
        if (isNumber(entry))
            identifiers.append(toUInt64(entry));
    }
    return identifiers;
}

QStringList toStringList(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    QStringList strings;
    if (value.typeId() != QMetaType::QVariantList)
        return strings;
    const QVariantList& list = *static_cast<const QVariantList*>(value.constData());
    strings.reserve(list.size());
    // Entries are skipped, not converted: "a", 3, "b" gives "a", "b", so positions may shift.
    for (const QVariant& entry : list) {
        if (entry.typeId() == QMetaType::QString)
            strings.append(entry.toString());
    }
    return strings;
}

QVariantList fromUInt64List(const QList<quint64>& identifiers)
{
    QVariantList list;
    list.reserve(identifiers.size());
    for (quint64 identifier : identifiers)
        list.append(QVariant(identifier));
    return list;
}

QVariantList fromStringList(const QStringList& strings)
{
    QVariantList list;
    list.reserve(strings.size());
    for (const QString& string : strings)
        list.append(QVariant(string));
    return list;
}

} // namespace DictionaryValues
