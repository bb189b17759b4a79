/*
 * Turns a QVariant tree into property-list XML in one growing byte buffer. An entry point sets up
 * a writer, and value() picks the element by the variant's type; map() and list() call back into
 * it one depth further in. Helpers take room for the most they may write, fill it through a raw
 * pointer, then commit what they used with advanceTo(). Elements open with their own line break
 * and indent, so parts written separately join by plain copying, which fragments, spans and lists
 * split over threads rely on. A refusal travels up as false, and the entry point then answers
 * none.
 */
#include "PropertyListWriter.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What each ASCII character becomes in text: itself, a reference, or a refusal (XML 1.0
// cannot hold most control characters). Carriage returns are legal but a reader folds them
// into line feeds, so they are written as a character reference.
enum AsciiKind : char
{
    // Must stay the first enumerator: kAscii starts zero-filled, so every character without an
    // entry of its own counts as Plain.
    Plain,
    Refused,
    Lt,
    Gt,
    Amp,
    Quot,
    Cr
};

constexpr auto kAscii = [] {
    std::array<AsciiKind, 128> kinds{};
    // Refuses the whole control range first; the lines after it take tab, line feed and carriage
    // return back out, so they must follow this loop.
    for (int c = 0; c < 0x20; ++c)
        kinds[c] = Refused;
    kinds['\t'] = kinds['\n'] = Plain;
    kinds['\r'] = Cr;
    kinds['<'] = Lt;
    kinds['>'] = Gt;
    kinds['&'] = Amp;
    kinds['"'] = Quot;
    return kinds;
}();

// Copies without a bounds check, so the caller must have taken enough room beforehand. Returns the
// place just after the copy, for chaining.
char* put(char* p, QByteArrayView bytes)
{
    std::memcpy(p, bytes.data(), bytes.size());
    return p + bytes.size();
}

// Holds for 0 to 99 only; a larger value would give a character that is no digit.
char* twoDigits(char* p, int value)
{
    p[0] = char('0' + value / 10);
    p[1] = char('0' + value % 10);
    return p + 2;
}

struct CivilDate
{
    qint64 year;
    int month;
    int day;
};

// Proleptic Gregorian date of a count of days since 1970-01-01 (H. Hinnant's algorithm); for
// years from 1 on it is QDate's calendar.
CivilDate civilFromDays(qint64 days)
{
    // Moves the origin so that years start on 1 March. The leap day then ends the year, and month
    // lengths follow one formula.
    days += 719468;
    // Rounds down for negative counts too, where plain division would round towards zero: -1 gives
    // era -1, not 0, which keeps dayOfEra from 0 to 146096.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. For 1970-01-01, days is 719468, era 4 and
    // dayOfEra 135080, so this is (135080 - 92 + 3 - 0) / 365 = 369.
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month counted from March as 0. Continuing the example, dayOfYear 306 gives 1532 / 153 = 10,
    // hence day 1 and month 1.
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February belong to the March-based year before, so they add one: 369 + 4 * 400 +
    // 1 = 1970.
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::optional<QByteArray> PropertyListWriter::document(const QVariantMap& dictionary)
{
    PropertyListWriter writer;
    writer.startDocument();
    if (!writer.map(dictionary, 1))
        return std::nullopt;
    return writer.finishDocument();
}

std::optional<QByteArray> PropertyListWriter::document(const QVariant& value)
{
    PropertyListWriter writer;
    writer.startDocument();
    if (!writer.value(value, 1))
        return std::nullopt;
    return writer.finishDocument();
}

// Writes the document as a list of byte ranges, so that large fragments are pointed at, not
// copied. The pieces own nothing: they stay valid only while the buffer is left alone and the
// fragments' bytes inside the value live. Calling again with the same buffer overwrites what
// earlier pieces show.
std::optional<QList<QByteArray>> PropertyListWriter::documentPieces(const QVariant& value,
                                                                    QByteArray& buffer)
{
    std::vector<Piece> spans;
    PropertyListWriter writer;
    writer.out = std::move(buffer);
    // The buffer was replaced behind the writer's back, so its base pointer has to follow. The
    // bytes already there serve as room to write in, not as content.
    writer.base = writer.out.data();
    writer.pieces = &spans;
    writer.startDocument();
    const bool written = writer.value(value, 1);
    if (written)
        writer.append("\n</plist>\n");
    // An empty fragment adds no piece of its own but closes the last span, which holds everything
    // written after the last real fragment.
    writer.fragmentBytes(QByteArray());
    // Handed back on failure too, so the caller keeps the allocation. Its size is the room, not
    // the document's length; the pieces alone tell which bytes count.
    buffer = std::move(writer.out);
    if (!written)
        return std::nullopt;
    QList<QByteArray> pieces;
    pieces.reserve(qsizetype(spans.size()));
    for (const Piece& span : spans) {
        // Text spans are kept as offsets because the buffer may move while it grows. They become
        // pointers only here, once it has its final place.
        if (span.fragment)
            pieces.append(QByteArray::fromRawData(span.fragment, span.length));
        else if (span.length > 0)
            pieces.append(QByteArray::fromRawData(buffer.constData() + span.offset, span.length));
    }
    return pieces;
}

// Adds bytes that are already XML, unchecked: copied into the buffer, or noted as a piece when
// pieces are gathered. With 120 bytes written, a fragment of 5000 and then 20 more bytes, the
// pieces are text 0 to 120, the fragment, and text 120 to 140.
void PropertyListWriter::fragmentBytes(const QByteArray& bytes)
{
    if (!pieces) {
        append(bytes);
        return;
    }
    // The span written since the last fragment, then the fragment itself.
    if (used > pieceStart)
        pieces->push_back({pieceStart, used - pieceStart, nullptr});
    // Moves on even when no span was added, so the next one starts after the fragment.
    pieceStart = used;
    if (!bytes.isEmpty())
        pieces->push_back({0, bytes.size(), bytes.constData()});
}

// The elements must fit one level below the array's own tags. They are joined with nothing between
// them, so each has to bring its leading line break and indent, as the output of fragment() does.
bool PropertyListWriter::fragmentArray(const PropertyListFragmentArray& array, int depth)
{
    if (array.nesting + 1 != depth)
        return false;
    if (array.elements.isEmpty()) {
        startLine(depth, "<array/>");
        return true;
    }
    startLine(depth, "<array>");
    for (const QByteArray& element : array.elements)
        fragmentBytes(element);
    startLine(depth, "</array>");
    return true;
}

// Codes one value for later use at the given nesting. The result starts with a line break and
// nesting + 1 tabs, which is why it fits at that depth alone and value() checks it there.
std::optional<PropertyListFragment> PropertyListWriter::fragment(const QVariant& value, int nesting)
{
    if (nesting < 0)
        return std::nullopt;
    PropertyListWriter writer;
    // Inside <plist>, the top level is one indent deep.
    if (!writer.value(value, nesting + 1))
        return std::nullopt;
    writer.out.resize(writer.used);
    // Fragments are kept by the thousand (a coding per record): none may hold the writer's
    // spare room.
    writer.out.squeeze();
    return PropertyListFragment{std::move(writer.out), nesting};
}

// Ends without a line break, since the first element brings its own through startLine().
void PropertyListWriter::startDocument()
{
    append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">");
}

// Moves the buffer out, so the writer is spent afterwards.
QByteArray PropertyListWriter::finishDocument()
{
    append("\n</plist>\n");
    out.resize(used);
    return std::move(out);
}

// The size of out is the room available, while used counts the bytes written. At least doubling
// keeps the copying in proportion to the output. The bytes may move, so a pointer obtained before
// is no longer good.
void PropertyListWriter::grow(qsizetype bytes)
{
    out.resize(std::max(2 * out.size(), used + bytes + 4096));
    base = out.data();
}

// A new line at the depth's indent, then the tag.
void PropertyListWriter::startLine(int depth, QByteArrayView tag)
{
    constexpr char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    constexpr int fixedTabs = sizeof tabs - 1;
    // Room for all 16 tabs even at depth 1, because the fixed-size copy below writes them
    // regardless.
    char* p = room(std::max(depth, fixedTabs) + tag.size() + 1);
    *p++ = '\n';
    // Shallow indents, the usual ones, as one fixed-size copy.
    if (depth <= fixedTabs)
        std::memcpy(p, tabs, fixedTabs);
    else
        std::memset(p, '\t', depth);
    // The tag goes over the surplus tabs: at depth 2 it starts after the second one. Any tabs left
    // beyond its end are not counted in used, and later output replaces them.
    advanceTo(put(p + depth, tag));
}

void PropertyListWriter::append(QByteArrayView bytes)
{
    advanceTo(put(room(bytes.size()), bytes));
}

// UTF-16 to escaped UTF-8 in one pass, refusing what XML 1.0 cannot hold: most control
// characters, lone surrogates, U+FFFE and U+FFFF.
bool PropertyListWriter::text(QStringView text)
{
    // At most 6 bytes per UTF-16 unit ("&quot;").
    char* p = room(text.size() * 6);
    const char16_t* it = text.utf16();
    const char16_t* const end = it + text.size();
    while (it != end) {
#if defined(__SSE2__)
        // Most text is plain ASCII: eight units at a time while no unit needs a second look.
        if (end - it >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(it));
            // True for units below 0x80, which have no bit of 0xFF80 set.
            const __m128i ascii = _mm_cmpeq_epi16(
                _mm_and_si128(units, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
            // Also catches tab and line feed, which the table below then passes as plain. The
            // comparison is signed, so units from 0x8000 on match too; they are special in any
            // case.
            __m128i special = _mm_cmplt_epi16(units, _mm_set1_epi16(0x20));
            special = _mm_or_si128(special, _mm_cmpeq_epi16(units, _mm_set1_epi16('<')));
            special = _mm_or_si128(special, _mm_cmpeq_epi16(units, _mm_set1_epi16('>')));
            special = _mm_or_si128(special, _mm_cmpeq_epi16(units, _mm_set1_epi16('&')));
            special = _mm_or_si128(special, _mm_cmpeq_epi16(units, _mm_set1_epi16('"')));
            special = _mm_or_si128(special, _mm_andnot_si128(ascii, _mm_set1_epi16(-1)));
            // Two mask bits per unit, hence the halving below. For "abc<defg" the lowest set bit
            // is 6, so three units are kept and the loop below handles the '<'.
            const unsigned mask = unsigned(_mm_movemask_epi8(special));
            // All eight bytes are stored; room holds them, and only the plain ones count.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(units, units));
            const int plain = mask ? std::countr_zero(mask) / 2 : 8;
            it += plain;
            p += plain;
            // With fewer than eight plain units, the next one is known to need the slow path, so
            // control falls through to it.
            if (plain == 8)
                continue;
        }
#endif
        const char16_t c = *it++;
        if (c < 0x80) {
            switch (kAscii[c]) {
            case Plain:
                *p++ = char(c);
                continue;
            case Refused:
                return false;
            case Lt:
                p = put(p, "&lt;");
                continue;
            case Gt:
                p = put(p, "&gt;");
                continue;
            case Amp:
                p = put(p, "&amp;");
                continue;
            case Quot:
                p = put(p, "&quot;");
                continue;
            case Cr:
                p = put(p, "&#13;");
                continue;
            }
        }
        // Two bytes up to U+07FF, three for the rest of the 16-bit range, four for a surrogate
        // pair.
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Refuses a low surrogate that comes first, and a high one at the end of the text or
            // without a low one after it.
            if (c > 0xDBFF || it == end || *it < 0xDC00 || *it > 0xDFFF)
                return false;
            // Consumes the second half as well. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600.
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (*it++ - 0xDC00);
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (c >= 0xFFFE) {
            return false;
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    // Reached only when the whole text was accepted; after a refusal the bytes written so far stay
    // uncounted.
    advanceTo(p);
    return true;
}

// The end tag follows the text directly: a line break before it would become part of the string
// when read back.
bool PropertyListWriter::textElement(int depth, QByteArrayView start, QByteArrayView end,
                                     QStringView value)
{
    startLine(depth, start);
    if (!text(value))
        return false;
    append(end);
    return true;
}

// Keys and values both go one level deeper, each on its own line. Stops at the first key or value
// that cannot be written.
template <typename Map> bool PropertyListWriter::map(const Map& map, int depth)
{
    if (map.isEmpty()) {
        startLine(depth, "<dict/>");
        return true;
    }
    startLine(depth, "<dict>");
    if constexpr (std::is_same_v<Map, QVariantHash>) {
        // Hash order is not stable; sort so equal dictionaries give equal bytes.
        QStringList keys = map.keys();
        keys.sort();
        for (const QString& key : keys) {
            if (!textElement(depth + 1, "<key>", "</key>", key) ||
                !value(map.value(key), depth + 1))
                return false;
        }
    } else {
        // A QVariantMap already iterates in key order, the same order the sort above gives, so a
        // map and a hash with equal entries are written alike.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!textElement(depth + 1, "<key>", "</key>", it.key()) ||
                !value(it.value(), depth + 1))
                return false;
        }
    }
    startLine(depth, "</dict>");
    return true;
}

template <typename List> bool PropertyListWriter::list(const List& list, int depth)
{
    if (list.isEmpty()) {
        startLine(depth, "<array/>");
        return true;
    }
    startLine(depth, "<array>");
    // While pieces are gathered, the elements stay with this writer: the writers of the other
    // parts would copy fragments into their own buffers instead of pointing at them.
    if (list.size() >= kParallelElements && !pieces) {
        if (!elementsInParallel(list, depth + 1))
            return false;
    } else {
        for (qsizetype index = 0; index < list.size(); ++index) {
            if (!element(list, index, depth + 1))
                return false;
        }
    }
    startLine(depth, "</array>");
    return true;
}

// A QStringList holds bare strings, so its elements are written directly, without wrapping each in
// a QVariant.
template <typename List>
bool PropertyListWriter::element(const List& list, qsizetype index, int depth)
{
    if constexpr (std::is_same_v<List, QStringList>)
        return textElement(depth, "<string>", "</string>", list.at(index));
    else
        return value(list.at(index), depth);
}

// Splits the list into runs of neighbouring elements, writes them side by side and joins them in
// list order, so the bytes equal those of the plain loop. The depth is that of the elements, not
// of the array.
template <typename List> bool PropertyListWriter::elementsInParallel(const List& list, int depth)
{
    // hardware_concurrency() may answer 0 when it does not know; that counts as one part, and this
    // thread then writes the whole list.
    const qsizetype parts =
        std::clamp<qsizetype>(qsizetype(std::thread::hardware_concurrency()), 1, 4);
    const qsizetype size = list.size();
    // Start of a part, with bound(parts) equal to the size. Ten elements in four parts start at 0,
    // 2, 5 and 7, so no element is lost or written twice.
    const auto bound = [&](qsizetype part) {
        return size * part / parts;
    };
    // Only reads of the values, which are not changed meanwhile: safe on several threads.
    const auto writePart = [&list, depth](qsizetype begin, qsizetype end) {
        PropertyListWriter writer;
        for (qsizetype index = begin; index < end; ++index) {
            if (!writer.element(list, index, depth))
                return std::optional<QByteArray>();
        }
        writer.out.resize(writer.used);
        return std::optional<QByteArray>(std::move(writer.out));
    };
    // The threads read the list through a reference, so they must end before this function does. A
    // future from std::async waits in its destructor, which ensures this even when an exception
    // leaves the function.
    std::vector<std::future<std::optional<QByteArray>>> others;
    try {
        for (qsizetype part = 1; part < parts; ++part)
            others.push_back(
                std::async(std::launch::async, writePart, bound(part), bound(part + 1)));
    } catch (const std::system_error&) {
        // No thread to be had: the parts not started are written here.
    }
    // Parts start in order, so those running are exactly 1 to started, and what remains is one run
    // at the end of the list.
    const qsizetype started = qsizetype(others.size());
    bool written = true;
    // The first part here, straight into this writer, while the others run.
    for (qsizetype index = 0; written && index < bound(1); ++index)
        written = element(list, index, depth);
    // Waits for every part, even after a failure, and appends in part order whichever finishes
    // first. Once one part has failed, nothing more is appended.
    for (std::future<std::optional<QByteArray>>& other : others) {
        const std::optional<QByteArray> bytes = other.get();
        written = written && bytes.has_value();
        if (written)
            append(*bytes);
    }
    // The parts whose thread could not be started.
    for (qsizetype index = bound(started + 1); written && index < size; ++index)
        written = element(list, index, depth);
    return written;
}

template <typename Integer> void PropertyListWriter::integer(int depth, Integer value)
{
    startLine(depth, "<integer>");
    // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters, so
    // the conversion cannot run out of room.
    char* p = room(24);
    advanceTo(std::to_chars(p, p + 24, value).ptr);
    append("</integer>");
}

void PropertyListWriter::real(int depth, double value)
{
    startLine(depth, "<real>");
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308.
    char* p = room(32);
    // The special values are spelled out in words that PropertyListLeafParser::real reads. The
    // sign of a NaN is not kept.
    if (std::isnan(value)) {
        p = put(p, "nan");
    } else if (std::isinf(value)) {
        p = put(p, value > 0 ? QByteArrayView("+infinity") : QByteArrayView("-infinity"));
    } else {
        // The shortest text that reads back as the same double, sign of zero included.
        p = std::to_chars(p, p + 32, value).ptr;
    }
    advanceTo(p);
    append("</real>");
}

// Whole seconds in UTC; the fraction is dropped, as the format has none.
bool PropertyListWriter::date(int depth, const QDateTime& value)
{
    if (!value.isValid())
        return false;
    constexpr qint64 msPerDay = 86400000;
    const qint64 msecs = value.toMSecsSinceEpoch();
    // Rounds down to the day for times before 1970. At -1 ms the division gives 0 and the
    // correction makes it -1, leaving msOfDay 86399999: 1969-12-31T23:59:59.
    const qint64 days = msecs / msPerDay - (msecs % msPerDay < 0);
    const int msOfDay = int(msecs - days * msPerDay);
    const CivilDate civil = civilFromDays(days);
    // The format has exactly four digits for the year, and twoDigits() relies on this range as
    // well.
    if (civil.year < 1 || civil.year > 9999)
        return false;
    const int secondOfDay = msOfDay / 1000;
    startLine(depth, "<date>");
    // Exactly the length of YYYY-MM-DDTHH:MM:SSZ.
    char* p = room(20);
    p = twoDigits(p, int(civil.year / 100));
    p = twoDigits(p, int(civil.year % 100));
    *p++ = '-';
    p = twoDigits(p, civil.month);
    *p++ = '-';
    p = twoDigits(p, civil.day);
    *p++ = 'T';
    p = twoDigits(p, secondOfDay / 3600);
    *p++ = ':';
    p = twoDigits(p, secondOfDay / 60 % 60);
    *p++ = ':';
    p = twoDigits(p, secondOfDay % 60);
    *p++ = 'Z';
    advanceTo(p);
    append("</date>");
    return true;
}

// Base64 with padding and no line breaks, as QByteArray::toBase64() writes it.
void PropertyListWriter::data(int depth, const QByteArray& bytes)
{
    startLine(depth, "<data>");
    // Four characters for every three bytes begun: 4 bytes need 8 characters, and none need 0.
    char* p = room((bytes.size() + 2) / 3 * 4);
    const uchar* in = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* const end = in + bytes.size();
    for (; end - in >= 3; in += 3) {
        const quint32 group = quint32(in[0]) << 16 | quint32(in[1]) << 8 | in[2];
        *p++ = kBase64[group >> 18];
        *p++ = kBase64[(group >> 12) & 0x3F];
        *p++ = kBase64[(group >> 6) & 0x3F];
        *p++ = kBase64[group & 0x3F];
    }
    // One or two bytes are left over; the missing ones count as zero bits and show as padding. The
    // bytes of "Ma" become "TWE=", and "M" alone becomes "TQ==".
    if (end - in > 0) {
        const quint32 group = quint32(in[0]) << 16 | (end - in > 1 ? quint32(in[1]) << 8 : 0);
        *p++ = kBase64[group >> 18];
        *p++ = kBase64[(group >> 12) & 0x3F];
        *p++ = end - in > 1 ? kBase64[(group >> 6) & 0x3F] : '=';
        *p++ = '=';
    }
    advanceTo(p);
    append("</data>");
}

// Writes any supported value at the given depth, 1 being directly inside <plist>. The casts of
// constData() rely on the case having matched the exact stored type.
bool PropertyListWriter::value(const QVariant& value, int depth)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        if (*static_cast<const bool*>(value.constData()))
            startLine(depth, "<true/>");
        else
            startLine(depth, "<false/>");
        return true;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
        // Narrower signed types are widened here, so they share one integer instantiation with
        // qlonglong.
        integer(depth, value.toLongLong());
        return true;
    case QMetaType::LongLong:
        integer(depth, *static_cast<const qlonglong*>(value.constData()));
        return true;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
        integer(depth, value.toULongLong());
        return true;
    case QMetaType::ULongLong:
        integer(depth, *static_cast<const qulonglong*>(value.constData()));
        return true;
    case QMetaType::Float:
        // Written with the digits of the widened double: 0.1f comes out as 0.10000000149011612.
        real(depth, value.toDouble());
        return true;
    case QMetaType::Double:
        real(depth, *static_cast<const double*>(value.constData()));
        return true;
    case QMetaType::QString:
        return textElement(depth, "<string>", "</string>",
                           *static_cast<const QString*>(value.constData()));
    case QMetaType::QDateTime:
        return date(depth, *static_cast<const QDateTime*>(value.constData()));
    case QMetaType::QByteArray:
        data(depth, *static_cast<const QByteArray*>(value.constData()));
        return true;
    case QMetaType::QVariantList:
        return list(*static_cast<const QVariantList*>(value.constData()), depth);
    case QMetaType::QStringList:
        return list(*static_cast<const QStringList*>(value.constData()), depth);
    case QMetaType::QVariantMap:
        return map(*static_cast<const QVariantMap*>(value.constData()), depth);
    case QMetaType::QVariantHash:
        return map(*static_cast<const QVariantHash*>(value.constData()), depth);
    // The fragment types get their ids at run time, so they are compared here instead of having
    // cases.
    default:
        if (value.userType() == qMetaTypeId<PropertyListFragment>()) {
            const auto* fragment = static_cast<const PropertyListFragment*>(value.constData());
            // A fragment has its indents built in, so it is refused at any other depth: one with
            // nesting 1 fits directly inside the top-level container, at depth 2.
            if (fragment->nesting + 1 != depth)
                return false;
            fragmentBytes(fragment->xml);
            return true;
        }
        if (value.userType() == qMetaTypeId<PropertyListFragmentArray>())
            return fragmentArray(*static_cast<const PropertyListFragmentArray*>(value.constData()),
                                 depth);
        // Any other type, an invalid QVariant included, makes the whole writing fail; nothing is
        // skipped silently.
        return false;
    }
}
