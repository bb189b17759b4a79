#include "PropertyListStrictReader.h"

#include "PropertyListLeafParser.h"

#include <QVarLengthArray>

PropertyListStrictReader::PropertyListStrictReader(const QByteArray& data,
                                                   const PropertyListCoder::Limits& limits)
    : xml(data), limits(limits)
{
    xml.setNamespaceProcessing(false);
}

std::optional<QVariant> PropertyListStrictReader::readDocument()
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

// Up to and including the <plist> start tag.
bool PropertyListStrictReader::readProlog()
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
bool PropertyListStrictReader::nextElement()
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

bool PropertyListStrictReader::atEndTag() const
{
    return xml.tokenType() == QXmlStreamReader::EndElement && !xml.hasError();
}

// The text of a leaf element. A child element is an error, and so is an entity that the
// reader could not resolve (it would otherwise vanish from the text silently).
namespace {
// The characters XML 1.0 allows: tab, line ends, and U+0020 up, less the surrogates (unless
// paired) and U+FFFE, U+FFFF.
bool isXmlText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD) || c == 0x9 || c == 0xA ||
            c == 0xD)
            continue;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}
} // namespace

std::optional<QString> PropertyListStrictReader::leafText()
{
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            // The reader checks characters as it decodes UTF-8 but not every other encoding
            // (UTF-7 can spell a NUL), so what it hands over is checked again here.
            if (!isXmlText(xml.text()))
                return std::nullopt;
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
std::optional<QVariant> PropertyListStrictReader::readValue(int depth)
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
        return leaf(PropertyListLeafParser::integer, true);
    if (name == u"real")
        return leaf(PropertyListLeafParser::real, true);
    if (name == u"true" || name == u"false") {
        const bool value = name == u"true";
        auto text = leafText();
        if (!text || !text->trimmed().isEmpty())
            return std::nullopt;
        return QVariant(value);
    }
    if (name == u"date")
        return leaf(PropertyListLeafParser::date, true);
    if (name == u"data")
        return leaf(PropertyListLeafParser::data, false);
    return std::nullopt;
}

// The leaf parsers read ASCII. Numbers and dates may be padded with any Unicode white space,
// so that is trimmed here first; any other character outside ASCII makes the value invalid.
template <typename Parse>
std::optional<QVariant> PropertyListStrictReader::leaf(Parse parse, bool trim)
{
    auto text = leafText();
    if (!text)
        return std::nullopt;
    const QStringView view = trim ? QStringView(*text).trimmed() : QStringView(*text);
    QVarLengthArray<char, 256> ascii(view.size());
    for (qsizetype i = 0; i < view.size(); ++i) {
        const char16_t c = view[i].unicode();
        if (c > 0x7F)
            return std::nullopt;
        ascii[i] = char(c);
    }
    return parse(QByteArrayView(ascii.constData(), ascii.size()));
}

std::optional<QVariant> PropertyListStrictReader::readDict(int depth)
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

std::optional<QVariant> PropertyListStrictReader::readArray(int depth)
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
