#include "PropertyListFastReader.h"

#include "PropertyListLeafParser.h"

#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cstring>

namespace {

// Bytes that end a run of plain character data: markup and references, carriage returns
// (folded by XML), '>' (for "]]>"), control characters XML cannot hold, and the start of a
// multi-byte UTF-8 sequence.
constexpr auto kStopsText = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 0x20; ++c)
        stops[c] = c != '\t' && c != '\n';
    for (int c = 0x80; c < 0x100; ++c)
        stops[c] = true;
    stops['<'] = stops['&'] = stops['>'] = true;
    return stops;
}();

// The length of the UTF-8 sequence at p if it is well formed (shortest form, no surrogate, at
// most U+10FFFF) and a character XML holds (not U+FFFE or U+FFFF); 0 otherwise.
bool continuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

int xmlCharacterLength(const uchar* p, const uchar* end)
{
    const uchar lead = p[0];
    if (lead >= 0xC2 && lead <= 0xDF)
        return end - p >= 2 && continuation(p[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (end - p < 3 || !continuation(p[1]) || !continuation(p[2]))
            return 0;
        if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F))
            return 0;
        if (lead == 0xEF && p[1] == 0xBF && p[2] >= 0xBE)
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
            return 0;
        if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(QByteArray* out, char32_t c)
{
    char bytes[4];
    int n;
    if (c < 0x80) {
        bytes[0] = char(c);
        n = 1;
    } else if (c < 0x800) {
        bytes[0] = char(0xC0 | (c >> 6));
        bytes[1] = char(0x80 | (c & 0x3F));
        n = 2;
    } else if (c < 0x10000) {
        bytes[0] = char(0xE0 | (c >> 12));
        bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = char(0x80 | (c & 0x3F));
        n = 3;
    } else {
        bytes[0] = char(0xF0 | (c >> 18));
        bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
        bytes[2] = char(0x80 | ((c >> 6) & 0x3F));
        bytes[3] = char(0x80 | (c & 0x3F));
        n = 4;
    }
    out->append(bytes, n);
}

// The character of a reference "#65" or "#x41" (between '&' and ';'), if it names one XML
// holds. Long runs of leading zeros are left to the strict reader.
std::optional<char32_t> characterReference(QByteArrayView name)
{
    if (name.size() < 2 || name.size() > 9 || name[0] != '#')
        return std::nullopt;
    const bool hex = name[1] == 'x';
    const qsizetype first = hex ? 2 : 1;
    if (first == name.size())
        return std::nullopt;
    char32_t value = 0;
    for (qsizetype i = first; i < name.size(); ++i) {
        const char c = name[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    if (!isXmlCharacter(value))
        return std::nullopt;
    return value;
}

bool allSpace(QByteArrayView text)
{
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

// Text from validated UTF-8; a present string is never null.
QString toString(QByteArrayView bytes)
{
    return bytes.isEmpty() ? QStringLiteral("") : QString::fromUtf8(bytes);
}

constexpr int kKeySlots = 256;
constexpr qsizetype kLongestCachedKey = 64;

} // namespace

struct PropertyListFastReader::CachedKey
{
    QByteArrayView bytes;
    QString key;
};

PropertyListFastReader::PropertyListFastReader(QByteArrayView data,
                                               const PropertyListCoder::Limits& limits)
    : p(data.data()), end(data.data() + data.size()), limits(limits)
{}

PropertyListFastReader::~PropertyListFastReader() = default;

std::optional<QVariant> PropertyListFastReader::readDocument()
{
    if (p == end || end - p > limits.maxBytes || !readProlog())
        return std::nullopt;
    skipSpace();
    std::optional<QVariant> root = readValue(1);
    if (!root)
        return std::nullopt;
    skipSpace();
    if (!take("</plist>"))
        return std::nullopt;
    skipSpace();
    if (p != end)
        return std::nullopt;
    return root;
}

// Only the exact prolog forms that writers use: our own, Apple's and plistlib's declaration
// and DOCTYPE (external identifier only, no internal subset), both optional, and <plist> with
// at most version="1.0".
bool PropertyListFastReader::readProlog()
{
    if (take("<?xml ")) {
        if (!take("version=\"1.0\" encoding=\"UTF-8\"?>") &&
            !take("version=\"1.0\" encoding=\"utf-8\"?>") && !take("version=\"1.0\"?>"))
            return false;
        skipSpace();
    }
    if (take("<!DOCTYPE plist PUBLIC ")) {
        if (!take("\"-//Apple//DTD PLIST 1.0//EN\" ") &&
            !take("\"-//Apple Computer//DTD PLIST 1.0//EN\" "))
            return false;
        if (!take("\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"))
            return false;
        skipSpace();
    }
    return take("<plist version=\"1.0\">") || take("<plist>");
}

bool PropertyListFastReader::take(QByteArrayView literal)
{
    if (end - p < literal.size() || std::memcmp(p, literal.data(), literal.size()) != 0)
        return false;
    p += literal.size();
    return true;
}

// XML white space between elements.
void PropertyListFastReader::skipSpace()
{
    while (p != end && (*p == '\n' || *p == '\t' || *p == ' ' || *p == '\r'))
        ++p;
}

// At a start tag; moves past the value's end tag.
std::optional<QVariant> PropertyListFastReader::readValue(int depth)
{
    if (depth > limits.maxDepth || end - p < 2 || *p != '<')
        return std::nullopt;
    switch (p[1]) {
    case 'd':
        if (take("<dict>"))
            return readDict(depth);
        if (take("<dict/>"))
            return QVariant(QVariantMap());
        if (take("<date>"))
            return leaf("</date>", PropertyListLeafParser::date);
        if (take("<data>"))
            return leaf("</data>", PropertyListLeafParser::data);
        if (take("<data/>"))
            return PropertyListLeafParser::data({});
        return std::nullopt;
    case 'a':
        if (take("<array>"))
            return readArray(depth);
        if (take("<array/>"))
            return QVariant(QVariantList());
        return std::nullopt;
    case 's':
        if (take("<string>")) {
            const std::optional<Text> text = leafText("</string>");
            if (!text)
                return std::nullopt;
            return QVariant(toString(text->bytes));
        }
        if (take("<string/>"))
            return QVariant(QStringLiteral(""));
        return std::nullopt;
    case 'i':
        if (take("<integer>"))
            return leaf("</integer>", PropertyListLeafParser::integer);
        return std::nullopt;
    case 'r':
        if (take("<real>"))
            return leaf("</real>", PropertyListLeafParser::real);
        return std::nullopt;
    case 't':
    case 'f': {
        const bool value = p[1] == 't';
        if (take(value ? "<true/>" : "<false/>"))
            return QVariant(value);
        if (!take(value ? "<true>" : "<false>"))
            return std::nullopt;
        const std::optional<Text> text = leafText(value ? "</true>" : "</false>");
        if (!text || !allSpace(text->bytes))
            return std::nullopt;
        return QVariant(value);
    }
    default:
        return std::nullopt;
    }
}

// Numbers, dates and data are ASCII once trimmed; other text, padding with Unicode spaces
// included, is left to the strict reader.
template <typename Parse>
std::optional<QVariant> PropertyListFastReader::leaf(QByteArrayView endTag, Parse parse)
{
    const std::optional<Text> text = leafText(endTag);
    if (!text || !text->ascii)
        return std::nullopt;
    return parse(text->bytes);
}

std::optional<PropertyListFastReader::Text> PropertyListFastReader::leafText(QByteArrayView endTag)
{
    std::optional<Text> text = scanText();
    if (!text || !take(endTag))
        return std::nullopt;
    return text;
}

// Character data up to the next '<', which must start an end tag (no comment, CDATA or
// element inside). References and line ends are resolved as XML does.
std::optional<PropertyListFastReader::Text> PropertyListFastReader::scanText()
{
    const uchar* q = reinterpret_cast<const uchar*>(p);
    const uchar* const start = q;
    const uchar* const stop = reinterpret_cast<const uchar*>(end);
    bool ascii = true, raw = true;
    for (;;) {
        while (q != stop && !kStopsText[*q])
            ++q;
        if (q == stop)
            return std::nullopt;
        const uchar c = *q;
        if (c == '<')
            break;
        if (c >= 0x80) {
            const int length = xmlCharacterLength(q, stop);
            if (length == 0)
                return std::nullopt;
            ascii = false;
            q += length;
        } else if (c == '&' || c == '\r') {
            raw = false;
            ++q;
        } else if (c == '>') {
            if (q - start >= 2 && q[-1] == ']' && q[-2] == ']')
                return std::nullopt;
            ++q;
        } else {
            return std::nullopt;
        }
    }
    const char* from = p;
    p = reinterpret_cast<const char*>(q);
    if (end - p < 2 || p[1] != '/')
        return std::nullopt;
    if (raw)
        return Text{QByteArrayView(from, p - from), ascii, true};
    if (!decodeText(from, p, &ascii))
        return std::nullopt;
    return Text{QByteArrayView(scratch), ascii, false};
}

// Resolves the references and folds "\r\n" and lone "\r" into "\n" (a "\r" from &#13; stays)
// into scratch. The bytes were checked by scanText, apart from the references.
bool PropertyListFastReader::decodeText(const char* from, const char* to, bool* ascii)
{
    scratch.clear();
    scratch.reserve(to - from);
    while (from != to) {
        const char* special = from;
        while (special != to && *special != '&' && *special != '\r')
            ++special;
        scratch.append(from, special - from);
        if (special == to)
            break;
        if (*special == '\r') {
            scratch.append('\n');
            from = special + 1;
            if (from != to && *from == '\n')
                ++from;
            continue;
        }
        const char* semicolon = special + 1;
        while (semicolon != to && semicolon - special <= 10 && *semicolon != ';')
            ++semicolon;
        if (semicolon == to || *semicolon != ';')
            return false;
        const QByteArrayView name(special + 1, semicolon - special - 1);
        from = semicolon + 1;
        if (name == "lt") {
            scratch.append('<');
        } else if (name == "gt") {
            scratch.append('>');
        } else if (name == "amp") {
            scratch.append('&');
        } else if (name == "quot") {
            scratch.append('"');
        } else if (name == "apos") {
            scratch.append('\'');
        } else if (const std::optional<char32_t> c = characterReference(name)) {
            *ascii = *ascii && *c < 0x80;
            appendUtf8(&scratch, *c);
        } else {
            return false;
        }
    }
    return true;
}

QString PropertyListFastReader::key(const Text& text)
{
    const QByteArrayView bytes = text.bytes;
    if (!text.raw || bytes.size() > kLongestCachedKey)
        return toString(bytes);
    // FNV-1a: keys are short, and a collision only costs an allocation.
    quint32 hash = 2166136261u;
    for (const char c : bytes)
        hash = (hash ^ uchar(c)) * 16777619u;
    if (!keys)
        keys = std::make_unique<CachedKey[]>(kKeySlots);
    CachedKey& slot = keys[hash % kKeySlots];
    if (slot.key.isNull() || slot.bytes != bytes) {
        slot.bytes = bytes;
        slot.key = toString(bytes);
    }
    return slot.key;
}

std::optional<QVariant> PropertyListFastReader::readDict(int depth)
{
    QVariantMap map;
    for (;;) {
        skipSpace();
        if (take("</dict>"))
            return QVariant(std::move(map));
        QString name;
        if (take("<key>")) {
            const std::optional<Text> text = leafText("</key>");
            if (!text)
                return std::nullopt;
            name = key(*text);
        } else if (take("<key/>")) {
            name = QStringLiteral("");
        } else {
            return std::nullopt;
        }
        skipSpace();
        std::optional<QVariant> value = readValue(depth + 1);
        if (!value)
            return std::nullopt;
        // Writers sort their keys, so appending at the end is the usual case.
        map.insert(map.cend(), name, std::move(*value));
    }
}

std::optional<QVariant> PropertyListFastReader::readArray(int depth)
{
    QVariantList list;
    for (;;) {
        skipSpace();
        if (take("</array>"))
            return QVariant(std::move(list));
        std::optional<QVariant> value = readValue(depth + 1);
        if (!value)
            return std::nullopt;
        list.append(std::move(*value));
    }
}
