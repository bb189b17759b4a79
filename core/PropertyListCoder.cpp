#include "PropertyListCoder.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// ---- Writing ------------------------------------------------------------------------------

// XML 1.0 cannot carry most control characters, lone surrogates or U+FFFE/U+FFFF, so a
// string holding one cannot be coded at all. Carriage returns are legal but a reader folds
// them into line feeds, so they are written as character references.
bool isXmlText(const QString& text)
{
    const char16_t* it = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = it + text.size();
    for (; it != end; ++it) {
        const char16_t c = *it;
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c == 0x9 || c == 0xA || c == 0xD)
            continue;
        if (c >= 0xE000 && c <= 0xFFFD)
            continue;
        if (c >= 0xD800 && c <= 0xDBFF && it + 1 != end && it[1] >= 0xDC00 && it[1] <= 0xDFFF) {
            ++it;
            continue;
        }
        return false;
    }
    return true;
}

class Writer
{
public:
    explicit Writer(QByteArray* out) : xml(out)
    {
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(-1);
    }

    bool writeDocument(const QVariantMap& dictionary)
    {
        xml.writeStartDocument();
        xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        xml.writeStartElement(QStringLiteral("plist"));
        xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        if (!writeMap(dictionary))
            return false;
        xml.writeEndElement();
        xml.writeEndDocument();
        return !xml.hasError();
    }

private:
    bool writeText(const QString& element, const QString& text)
    {
        if (!isXmlText(text))
            return false;
        xml.writeStartElement(element);
        if (text.contains(QLatin1Char('\r'))) {
            qsizetype from = 0;
            for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0;
                 cr = text.indexOf(QLatin1Char('\r'), from)) {
                xml.writeCharacters(text.mid(from, cr - from));
                xml.writeEntityReference(QStringLiteral("#13"));
                from = cr + 1;
            }
            xml.writeCharacters(text.mid(from));
        } else {
            xml.writeCharacters(text);
        }
        xml.writeEndElement();
        return true;
    }

    template <typename Map> bool writeMap(const Map& map)
    {
        if (map.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("dict"));
            return true;
        }
        xml.writeStartElement(QStringLiteral("dict"));
        if constexpr (std::is_same_v<Map, QVariantHash>) {
            // Hash order is not stable; sort so equal dictionaries give equal bytes.
            QStringList keys = map.keys();
            keys.sort();
            for (const QString& key : keys) {
                if (!writeText(kKey, key) || !writeValue(map.value(key)))
                    return false;
            }
        } else {
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!writeText(kKey, it.key()) || !writeValue(it.value()))
                    return false;
            }
        }
        xml.writeEndElement();
        return true;
    }

    template <typename List> bool writeList(const List& list)
    {
        if (list.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("array"));
            return true;
        }
        xml.writeStartElement(QStringLiteral("array"));
        for (const auto& value : list) {
            if (!writeValue(QVariant(value)))
                return false;
        }
        xml.writeEndElement();
        return true;
    }

    bool writeReal(double value)
    {
        QString text;
        if (std::isnan(value)) {
            text = QStringLiteral("nan");
        } else if (std::isinf(value)) {
            text = value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        } else {
            // The shortest text that reads back as the same double, sign of zero included.
            char chars[32];
            const auto result = std::to_chars(chars, chars + sizeof chars, value);
            text = QString::fromLatin1(chars, result.ptr - chars);
        }
        xml.writeTextElement(QStringLiteral("real"), text);
        return true;
    }

    bool writeDate(const QDateTime& date)
    {
        if (!date.isValid())
            return false;
        const QDateTime utc = date.toUTC();
        const int year = utc.date().year();
        if (year < 1 || year > 9999)
            return false;
        xml.writeTextElement(QStringLiteral("date"),
                             utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
        return true;
    }

    bool writeValue(const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::Bool:
            xml.writeEmptyElement(value.toBool() ? QStringLiteral("true")
                                                 : QStringLiteral("false"));
            return true;
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
            xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
            return true;
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
            return true;
        case QMetaType::Float:
        case QMetaType::Double:
            return writeReal(value.toDouble());
        case QMetaType::QString:
            return writeText(QStringLiteral("string"), value.toString());
        case QMetaType::QDateTime:
            return writeDate(value.toDateTime());
        case QMetaType::QByteArray:
            xml.writeTextElement(QStringLiteral("data"),
                                 QString::fromLatin1(value.toByteArray().toBase64()));
            return true;
        case QMetaType::QVariantList:
            return writeList(value.toList());
        case QMetaType::QStringList:
            return writeList(value.toStringList());
        case QMetaType::QVariantMap:
            return writeMap(value.toMap());
        case QMetaType::QVariantHash:
            return writeMap(value.toHash());
        default:
            return false;
        }
    }

    const QString kKey = QStringLiteral("key");
    QXmlStreamWriter xml;
};

// ---- Reading ------------------------------------------------------------------------------

std::optional<QVariant> parseInteger(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    char digits[64];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            return std::nullopt;
        digits[i] = char(c);
    }
    quint64 magnitude = 0;
    const auto [end, error] = std::from_chars(digits, digits + text.size(), magnitude, base);
    if (error != std::errc() || end != digits + text.size())
        return std::nullopt;
    if (!negative) {
        if (magnitude <= quint64(std::numeric_limits<qint64>::max()))
            return QVariant(qint64(magnitude));
        return QVariant(magnitude);
    }
    if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
        return std::nullopt;
    return QVariant(qint64(0 - magnitude));
}

std::optional<QVariant> parseReal(QStringView text)
{
    text = text.trimmed();
    if (!text.isEmpty() && text.front() == u'+')
        text = text.mid(1);
    if (text.isEmpty() || text.size() > 512)
        return std::nullopt;
    char chars[512];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // from_chars also reads "nan(...)"; keep to plain forms.
        if (c > 0x7F || c == u'(')
            return std::nullopt;
        chars[i] = char(c);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(chars, chars + text.size(), value);
    if (end != chars + text.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Magnitudes beyond double read as infinity, tiny ones as zero, as other readers do.
        value = chars[0] == '-' ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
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

int digitsValue(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Exactly "YYYY-MM-DDTHH:MM:SSZ", a real calendar date and time of day.
std::optional<QVariant> parseDate(QStringView text)
{
    text = text.trimmed();
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' ||
        text[13] != u':' || text[16] != u':' || text[19] != u'Z')
        return std::nullopt;
    const int year = digitsValue(text, 0, 4), month = digitsValue(text, 5, 2),
              day = digitsValue(text, 8, 2), hour = digitsValue(text, 11, 2),
              minute = digitsValue(text, 14, 2), second = digitsValue(text, 17, 2);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (year < 1 || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QVariant(QDateTime(date, time, Qt::UTC));
}

std::optional<QVariant> parseData(QStringView text)
{
    QByteArray base64;
    base64.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r')
            continue;
        if (u > 0x7F)
            return std::nullopt;
        base64.append(char(u));
    }
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QVariant(decoded.decoded);
}

class Reader
{
public:
    Reader(const QByteArray& data, const PropertyListCoder::Limits& limits)
        : xml(data), limits(limits)
    {
        xml.setNamespaceProcessing(false);
    }

    std::optional<QVariant> readDocument()
    {
        if (!readProlog())
            return std::nullopt;
        // Only the version this coder speaks is accepted, or none.
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const QXmlStreamAttribute& attribute : attributes) {
            if (attribute.qualifiedName() != u"version" || attribute.value() != u"1.0")
                return std::nullopt;
        }
        if (!nextElement())
            return std::nullopt;
        std::optional<QVariant> root = readValue(1);
        if (!root)
            return std::nullopt;
        if (nextElement() || !atEndTag() || xml.name() != u"plist")
            return std::nullopt;
        // After </plist> only comments, processing instructions and white space may follow.
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::EndDocument:
                break;
            case QXmlStreamReader::Characters:
                if (!xml.isWhitespace())
                    return std::nullopt;
                break;
            default:
                return std::nullopt;
            }
        }
        if (xml.hasError())
            return std::nullopt;
        return root;
    }

private:
    // Up to and including the <plist> start tag.
    bool readProlog()
    {
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::DTD:
                // A property list needs no entity of its own; refusing them rules out
                // expansion tricks and external references.
                if (xml.dtdName() != u"plist" || !xml.entityDeclarations().isEmpty())
                    return false;
                break;
            case QXmlStreamReader::Characters:
                if (!xml.isWhitespace())
                    return false;
                break;
            case QXmlStreamReader::StartElement:
                return xml.name() == u"plist";
            default:
                return false;
            }
        }
        return false;
    }

    // Moves to the next start or end tag, skipping white space, comments and processing
    // instructions. Returns true on a start tag, false on an end tag or anything else (other
    // text, an error), leaving the token for the caller to inspect.
    bool nextElement()
    {
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::Characters:
                if (!xml.isWhitespace())
                    return false;
                break;
            default:
                return false;
            }
        }
        return false;
    }

    bool atEndTag() const
    {
        return xml.tokenType() == QXmlStreamReader::EndElement && !xml.hasError();
    }

    // The text of a leaf element. A child element is an error, and so is an entity that the
    // reader could not resolve (it would otherwise vanish from the text silently).
    std::optional<QString> leafText()
    {
        QString text;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::Characters:
                text += xml.text();
                break;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::EndElement:
                // A present string is never null, so "empty" and "missing" stay apart.
                return text.isNull() ? QStringLiteral("") : text;
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Called on a start tag; leaves the reader on the value's end tag.
    std::optional<QVariant> readValue(int depth)
    {
        if (depth > limits.maxDepth)
            return std::nullopt;
        const QStringView name = xml.name();
        if (name == u"dict")
            return readDict(depth);
        if (name == u"array")
            return readArray(depth);
        if (name == u"string") {
            auto text = leafText();
            return text ? std::optional<QVariant>(QVariant(*text)) : std::nullopt;
        }
        if (name == u"integer")
            return leaf(parseInteger);
        if (name == u"real")
            return leaf(parseReal);
        if (name == u"true" || name == u"false") {
            const bool value = name == u"true";
            auto text = leafText();
            if (!text || !text->trimmed().isEmpty())
                return std::nullopt;
            return QVariant(value);
        }
        if (name == u"date")
            return leaf(parseDate);
        if (name == u"data")
            return leaf(parseData);
        return std::nullopt;
    }

    template <typename Parse> std::optional<QVariant> leaf(Parse parse)
    {
        auto text = leafText();
        if (!text)
            return std::nullopt;
        return parse(QStringView(*text));
    }

    std::optional<QVariant> readDict(int depth)
    {
        QVariantMap map;
        while (nextElement()) {
            if (xml.name() != u"key")
                return std::nullopt;
            auto key = leafText();
            if (!key || !nextElement())
                return std::nullopt;
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            // Writers sort their keys, so appending at the end is the usual case.
            map.insert(map.cend(), *key, std::move(*value));
        }
        if (!atEndTag())
            return std::nullopt;
        return QVariant(std::move(map));
    }

    std::optional<QVariant> readArray(int depth)
    {
        QVariantList list;
        while (nextElement()) {
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            list.append(std::move(*value));
        }
        if (!atEndTag())
            return std::nullopt;
        return QVariant(std::move(list));
    }

    QXmlStreamReader xml;
    const PropertyListCoder::Limits& limits;
};

} // namespace

std::optional<QByteArray> PropertyListCoder::serializeToXMLData(const QVariantMap& dictionary)
{
    QByteArray bytes;
    Writer writer(&bytes);
    if (!writer.writeDocument(dictionary))
        return std::nullopt;
    return bytes;
}

std::optional<QVariant> PropertyListCoder::valueFromXMLData(const QByteArray& data,
                                                            const Limits& limits)
{
    if (data.isEmpty() || data.size() > limits.maxBytes)
        return std::nullopt;
    Reader reader(data, limits);
    return reader.readDocument();
}

std::optional<QVariantMap> PropertyListCoder::dictionnaryFromXMLData(const QByteArray& data,
                                                                     const Limits& limits)
{
    std::optional<QVariant> value = valueFromXMLData(data, limits);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

std::optional<QVariantMap> PropertyListCoder::dictionnaryFromXMLData(const QByteArray& data)
{
    return dictionnaryFromXMLData(data, Limits());
}
