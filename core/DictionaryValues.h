#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Typed reading of dictionary forms, which come from files and the network: a value of the
// wrong kind reads like a missing one, and numbers are read by their value whatever kind of
// number is stored (a boolean counts as the number 0 or 1).
namespace DictionaryValues {

bool isNumber(const QVariant& value);

// Absent or not a number: the fallback.
bool toBool(const QVariant& value, bool fallback = false);
quint64 toUInt64(const QVariant& value);
float toFloat(const QVariant& value);

// Absent or not of that kind: an empty or invalid value.
QString toString(const QVariant& value);
QDateTime toDate(const QVariant& value);
QVariantList toList(const QVariant& value);
QVariantMap toMap(const QVariant& value);

// Entries of another kind are skipped.
QList<quint64> toUInt64List(const QVariant& value);
QStringList toStringList(const QVariant& value);

// Written as plain lists, the kind the coder reads back, so forms compare equal after a trip.
QVariantList fromUInt64List(const QList<quint64>& identifiers);
QVariantList fromStringList(const QStringList& strings);

inline bool readBool(const QVariantMap& map, const QString& key, bool fallback = false)
{
    return toBool(map.value(key), fallback);
}
inline quint64 readUInt64(const QVariantMap& map, const QString& key)
{
    return toUInt64(map.value(key));
}
inline QString readString(const QVariantMap& map, const QString& key)
{
    return toString(map.value(key));
}
inline QDateTime readDate(const QVariantMap& map, const QString& key)
{
    return toDate(map.value(key));
}

} // namespace DictionaryValues
