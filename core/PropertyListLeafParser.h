#pragma once

#include <QByteArrayView>
#include <QVariant>

#include <optional>

// The values of <integer>, <real>, <date> and <data> from their text, shared by both readers
// of PropertyListCoder so that they cannot disagree on a value. The text is the element's
// character data with references resolved; it must be ASCII: callers refuse (or hand over)
// anything else, since no such value holds a character outside ASCII once trimmed. Leading
// and trailing white space (tab, line feed, vertical tab, form feed, carriage return, space)
// is ignored for numbers and dates, and any space, tab, line feed or carriage return for data.
class PropertyListLeafParser
{
public:
    // qint64, or quint64 above INT64_MAX; decimal or 0x-prefixed hexadecimal, with a sign.
    static std::optional<QVariant> integer(QByteArrayView text);
    // double; "nan", "inf", "infinity" with a sign; out-of-range magnitudes read as an
    // infinity or a zero.
    static std::optional<QVariant> real(QByteArrayView text);
    // QDateTime in UTC from exactly "YYYY-MM-DDTHH:MM:SSZ".
    static std::optional<QVariant> date(QByteArrayView text);
    // QByteArray from base64.
    static std::optional<QVariant> data(QByteArrayView text);

    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static QByteArrayView trimmed(QByteArrayView text);
};
