#pragma once

// Value equality for the fuzz targets, stricter than QVariant's ==, which equates numbers of
// different kinds, null and empty strings, and never a NaN with itself: a round trip must give
// back the same kind and value, keep the sign of zero and tell "missing" from "empty".

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace StrictVariant {

inline bool same(const QVariant& a, const QVariant& b);

inline bool sameList(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i]))
            return false;
    }
    return true;
}

inline bool sameMap(const QVariantMap& a, const QVariantMap& b)
{
    if (a.size() != b.size())
        return false;
    for (auto ia = a.cbegin(), ib = b.cbegin(); ia != a.cend(); ++ia, ++ib) {
        if (ia.key() != ib.key() || ia.key().isNull() != ib.key().isNull() ||
            !same(ia.value(), ib.value()))
            return false;
    }
    return true;
}

inline bool same(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case QMetaType::QString: {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        return x == y && x.isNull() == y.isNull();
    }
    case QMetaType::QByteArray: {
        const QByteArray& x = *static_cast<const QByteArray*>(a.constData());
        const QByteArray& y = *static_cast<const QByteArray*>(b.constData());
        return x == y && x.isNull() == y.isNull();
    }
    case QMetaType::QDateTime: {
        const QDateTime& x = *static_cast<const QDateTime*>(a.constData());
        const QDateTime& y = *static_cast<const QDateTime*>(b.constData());
        return x == y && x.timeSpec() == y.timeSpec() && x.offsetFromUtc() == y.offsetFromUtc();
    }
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return a == b;
    case QMetaType::QVariantList:
        return sameList(*static_cast<const QVariantList*>(a.constData()),
                        *static_cast<const QVariantList*>(b.constData()));
    case QMetaType::QVariantMap:
        return sameMap(*static_cast<const QVariantMap*>(a.constData()),
                       *static_cast<const QVariantMap*>(b.constData()));
    default:
        // The coder and the records give no other kind.
        return false;
    }
}

} // namespace StrictVariant
