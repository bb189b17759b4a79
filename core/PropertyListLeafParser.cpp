/*
 * Turns the text of a number, date or data element into a QVariant, or into none when any part of
 * it does not fit. Numbers and dates are trimmed first and must then match to their last
 * character, while data has its white space removed throughout before decoding. The functions
 * share no state and work on views of the caller's bytes, so they can be called in any order.
 */
#include "PropertyListLeafParser.h"

#include <QDateTime>
#include <QTimeZone>

#include <charconv>
#include <limits>

namespace {

// Gives -1 when a character is not a digit, so even a sign is refused. The range is not checked
// here: date() fixes the length at 20 before calling.
int digitsValue(QByteArrayView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

QByteArrayView PropertyListLeafParser::trimmed(QByteArrayView text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && isSpace(*begin))
        ++begin;
    while (end != begin && isSpace(end[-1]))
        --end;
    return QByteArrayView(begin, end - begin);
}

std::optional<QVariant> PropertyListLeafParser::integer(QByteArrayView text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    int base = 10;
    // A bare "0x" stays decimal; parsing then stops at the 'x' and the value is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text = text.sliced(2);
    }
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    quint64 magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, magnitude, base);
    // Overflow past 64 bits sets the error; trailing characters leave last short of end.
    if (error != std::errc() || last != end)
        return std::nullopt;
    if (!negative) {
        if (magnitude <= quint64(std::numeric_limits<qint64>::max()))
            return QVariant(qint64(magnitude));
        return QVariant(magnitude);
    }
    // One more than INT64_MAX is allowed, since -9223372036854775808 fits a qint64.
    if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
        return std::nullopt;
    // Unsigned subtraction wraps without overflow: 5 becomes 2^64 - 5, which converts to -5.
    return QVariant(qint64(0 - magnitude));
}

std::optional<QVariant> PropertyListLeafParser::real(QByteArrayView text)
{
    text = trimmed(text);
    if (!text.isEmpty() && text.front() == '+')
        text = text.sliced(1);
    if (text.isEmpty() || text.size() > 512)
        return std::nullopt;
    // from_chars also reads "nan(...)"; keep to plain forms.
    if (text.contains('('))
        return std::nullopt;
    const char* chars = text.data();
    const char* end = chars + text.size();
    double value = 0;
    const auto [last, error] = std::from_chars(chars, end, value);
    // Tested before the range error, because from_chars moves last past the whole number even when
    // it is out of range.
    if (last != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Magnitudes beyond double read as infinity, tiny ones as zero, as other readers do.
        value = chars[0] == '-' ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
        // The exponent's sign tells too large from too small: "-1e400" gives minus infinity,
        // "1e-400" gives 0.0.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (chars[i] == 'e' || chars[i] == 'E') {
                if (i + 1 < text.size() && chars[i + 1] == '-')
                    value = chars[0] == '-' ? -0.0 : 0.0;
                break;
            }
        }
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return QVariant(value);
}

std::optional<QVariant> PropertyListLeafParser::date(QByteArrayView text)
{
    text = trimmed(text);
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const int year = digitsValue(text, 0, 4), month = digitsValue(text, 5, 2),
              day = digitsValue(text, 8, 2), hour = digitsValue(text, 11, 2),
              minute = digitsValue(text, 14, 2), second = digitsValue(text, 17, 2);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // QDate accepts negative years, so the -1 of a malformed year needs its own test; a bad month,
    // day or time part is already invalid.
    if (year < 1 || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QVariant(QDateTime(date, time, Qt::UTC));
}

std::optional<QVariant> PropertyListLeafParser::data(QByteArrayView text)
{
    QByteArray base64;
    base64.reserve(text.size());
    // White space must go first, as the strict decoding below aborts on any character outside the
    // base64 alphabet.
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        if (uchar(c) > 0x7F)
            return std::nullopt;
        base64.append(c);
    }
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QVariant(decoded.decoded);
}
