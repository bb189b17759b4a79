/*
 * Checks the fast plist reader against hand-written values and against the coder and the strict
 * reader. Documents are built as byte arrays, often by wrapping one value in a fixed prolog and
 * dictionary, and small helpers run one reader on them and return an empty optional when it gives
 * no result. An empty result from the fast reader can mean a valid document left to the strict
 * reader or an invalid one, so the table tests ask the coder too and thereby tell the two apart.
 * Values are compared by one recursive helper that is stricter than QVariant's own equality. The
 * last test feeds the coder's own output to both readers.
 */
#include "PropertyListFastReader.h"
#include "PropertyListCoder.h"
#include "PropertyListStrictReader.h"

#include <QDateTime>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The prolog ends in a newline, so whitespace stands between the doctype and the root element in
// each document built on it.
const char* const kProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// A dictionary holding one value under "a", in our prolog.
QByteArray entry(const char* value)
{
    // The leading QByteArray makes each + join bytes. Since value is a C string, it ends at its
    // first NUL, so a case that needs a NUL byte has to append it as a QByteArray of its own.
    return QByteArray(kProlog) + "<plist version=\"1.0\"><dict><key>a</key>" + value +
           "</dict></plist>\n";
}

// An empty optional says only that the reader stepped aside, not why. The caller has to ask the
// coder whether the document is valid.
std::optional<QVariant> fast(const QByteArray& bytes,
                             const PropertyListCoder::Limits& limits = PropertyListCoder::Limits())
{
    return PropertyListFastReader(bytes, limits).readDocument();
}

// Runs the strict reader directly under the default limits, so its result can serve as a reference
// that does not depend on the fast reader.
std::optional<QVariant> strict(const QByteArray& bytes)
{
    const PropertyListCoder::Limits limits;
    return PropertyListStrictReader(bytes, limits).readDocument();
}

// Kinds matter: QVariant's == equates numbers of different kinds and null with empty strings.
void expectSame(const QVariant& got, const QVariant& want)
{
    // An ASSERT macro returns from the current call only, which is also why this function must
    // return void. A type mismatch inside a container therefore ends the comparison of that one
    // element, while the enclosing calls go on with its siblings.
    ASSERT_EQ(got.typeId(), want.typeId()) << got.typeName() << " vs " << want.typeName();
    switch (want.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap a = got.toMap(), b = want.toMap();
        // QVariantMap keeps its keys sorted, so equal key lists mean the same set of keys. The
        // lookup by key below then cannot yield the default value of a missing entry.
        ASSERT_EQ(a.keys(), b.keys());
        for (auto it = b.cbegin(); it != b.cend(); ++it) {
            // Traces stack up through the recursion, so a failure deep inside nested maps prints
            // the chain of keys that leads to it.
            SCOPED_TRACE(it.key().toStdString());
            expectSame(a.value(it.key()), it.value());
        }
        break;
    }
    case QMetaType::QVariantList: {
        const QVariantList a = got.toList(), b = want.toList();
        // The sizes must match before the loop starts, because b is indexed up to the length of a.
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i)
            expectSame(a[i], b[i]);
        break;
    }
    case QMetaType::Double: {
        const double a = got.toDouble(), b = want.toDouble();
        // NaN is unequal even to itself, so it needs its own branch. In the other branch 0.0 ==
        // -0.0 holds, so the sign bits are compared as well: a -0.0 read back as 0.0 passes the
        // first half and fails the second.
        if (std::isnan(b))
            EXPECT_TRUE(std::isnan(a));
        else
            EXPECT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << a << " vs " << b;
        break;
    }
    case QMetaType::QString:
        EXPECT_EQ(got.toString(), want.toString());
        // When an empty string is wanted, a null one would pass the line above, because QString's
        // == treats the two as equal. The reader must deliver a string that is not null.
        EXPECT_FALSE(got.toString().isNull());
        break;
    case QMetaType::QDateTime:
        EXPECT_EQ(got.toDateTime(), want.toDateTime());
        // QDateTime's == compares instants, so a local time for the same moment would pass the
        // line above. This line pins the result to UTC.
        EXPECT_EQ(got.toDateTime().timeSpec(), Qt::UTC);
        break;
    default:
        // Booleans, integers and byte arrays end up here. The type check at the top has already
        // ruled out a match across kinds, but a null and an empty QByteArray still count as equal.
        EXPECT_EQ(got, want);
    }
}

QByteArray utf16WithBom(const QByteArray& utf8)
{
    // The encoding name in the declaration has to change along with the bytes, or the two would
    // contradict each other. Each "UTF-8" in the document is replaced, so a value containing that
    // text would change too.
    const QString text =
        QString::fromUtf8(utf8).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
    // The encoder writes a byte order mark only when the flag asks for it. In little-endian order
    // the output then starts with FF FE.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder(text);
}

} // namespace

// Documents the coder accepts, with the value of "a" they hold, and whether the fast reader
// takes them itself or leaves them to the strict reader. Either way the result is the same.
TEST(PropertyListFastReader, TakesThePlainFormAndLeavesTheRestWithTheSameResult)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QVariant value;
        bool fastTakes;
    };
    // In text, CR LF and a lone CR both become one LF, but &#13; stays a CR because references are
    // resolved after folding. 0x1F is 16 + 15 = 31. The largest unsigned value does not fit a
    // qint64 and is expected as quint64, the other integers as qint64. Base64 skips line breaks
    // and tabs: AAEC gives 00 01 02 and Aw== gives 03. One literal is split after \xa0, because
    // the hex escape would otherwise swallow the digits 12 that follow.
    const QList<Case> cases{
        // Taken.
        {"our form", entry("<string>x</string>"), QStringLiteral("x"), true},
        {"no prolog", "<plist><dict><key>a</key><true/></dict></plist>", true, true},
        {"declaration only",
         "<?xml version=\"1.0\"?><plist><dict><key>a</key><true/></dict></plist>", true, true},
        {"older Apple doctype",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple "
         "Computer//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\"><dict><key>a</key><false/></dict></plist>",
         false, true},
        {"predefined entities", entry("<string>&lt;&gt;&amp;&quot;&apos;</string>"),
         QStringLiteral("<>&\"'"), true},
        {"numeric references", entry("<string>&#13;&#x263A;&#x1F600;&#65;</string>"),
         QStringLiteral("\r\u263A\U0001F600A"), true},
        {"line ends folded in text", entry("<string>one\r\ntwo\rthree\r</string>"),
         QStringLiteral("one\ntwo\nthree\n"), true},
        {"line ends folded in keys", entry("<dict><key>b\r\nc\r</key><true/></dict>"),
         QVariantMap{{"b\nc\n", true}}, true},
        {"line ends between elements",
         "<plist>\r\n<dict>\r\n<key>a</key>\r<integer>1</integer>\r\n</dict>\r\n</plist>\r\n",
         qint64(1), true},
        {"'>' alone and ']]' in text", entry("<string>a > b ]] c</string>"),
         QStringLiteral("a > b ]] c"), true},
        {"non-ASCII text", entry("<string>caf\xc3\xa9 \xf0\x9f\x98\x80 \xc2\x85</string>"),
         QStringLiteral("caf\u00e9 \U0001F600 \u0085"), true},
        {"empty-element forms", entry("<string/>"), QStringLiteral(""), true},
        {"empty data", entry("<data/>"), QByteArray(""), true},
        {"true with content", entry("<true> \n</true>"), true, true},
        {"padded hex integer", entry("<integer> 0x1F\n</integer>"), qint64(31), true},
        {"unsigned integer", entry("<integer>18446744073709551615</integer>"),
         std::numeric_limits<quint64>::max(), true},
        {"folded base64", entry("<data>\n\tAAEC\r\n\tAw==\n</data>"),
         QByteArray("\x00\x01\x02\x03", 4), true},
        {"reference in a number", entry("<integer>&#49;2</integer>"), qint64(12), true},
        // Left to the strict reader.
        {"comment between elements", entry("<!-- c --><string>x</string>"), QStringLiteral("x"),
         false},
        {"comment in text", entry("<string>x<!-- c -->y</string>"), QStringLiteral("xy"), false},
        {"processing instruction", entry("<?pi x?><true/>"), true, false},
        {"CDATA", entry("<string><![CDATA[<raw> & ]]></string>"), QStringLiteral("<raw> & "),
         false},
        {"bare doctype", "<!DOCTYPE plist><plist><dict><key>a</key><true/></dict></plist>", true,
         false},
        {"empty internal subset",
         "<!DOCTYPE plist []><plist><dict><key>a</key><true/></dict></plist>", true, false},
        {"other declaration",
         "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><plist><dict><key>a</key>"
         "<true/></dict></plist>",
         true, false},
        {"latin-1 encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict><key>a</key><string>caf"
         "\xe9</string></dict></plist>",
         QStringLiteral("caf\u00e9"), false},
        {"UTF-8 byte order mark", "\xef\xbb\xbf" + entry("<true/>"), true, false},
        {"UTF-16 with byte order mark", utf16WithBom(entry("<string>caf\xc3\xa9</string>")),
         QStringLiteral("caf\u00e9"), false},
        {"attribute on a value", entry("<string id=\"1\">x</string>"), QStringLiteral("x"), false},
        {"space inside tags", "<plist ><dict ><key>a</key ><true /></dict></plist >", true, false},
        {"single-quoted version", "<plist version='1.0'><dict><key>a</key><true/></dict></plist>",
         true, false},
        {"references with long zeros", entry("<string>&#x0000000041;</string>"),
         QStringLiteral("A"), false},
        {"number padded with Unicode space",
         entry("<integer>\xc2\xa0"
               "12</integer>"),
         qint64(12), false},
        {"comment after the end", entry("<true/>") + "<!-- end -->", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = PropertyListCoder::dictionnaryFromXMLData(c.bytes);
        // Stops the whole test at the first refused document, since dereferencing an empty
        // optional below would be undefined.
        ASSERT_TRUE(decoded);
        const QVariant want = QVariantMap{{"a", c.value}};
        expectSame(QVariant(*decoded), want);
        const auto quick = fast(c.bytes);
        // Works in both directions: a reader that starts to take a form listed as left to the
        // strict reader fails here too, even when its value is right. Such a change needs the
        // table updated.
        EXPECT_EQ(quick.has_value(), c.fastTakes);
        if (quick)
            expectSame(*quick, want);
    }
}

// The fast reader never refuses, but neither does it accept what the coder refuses.
TEST(PropertyListFastReader, StepsAsideOnWhatTheCoderRefuses)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The byte cases are malformed UTF-8 or encode values XML forbids. C0 BC is a two-byte form of
    // '<', which fits in one byte; E2 82 lacks its third byte; ED A0 80 would decode to the
    // surrogate D800; F4 90 80 80 would decode to 110000, one past the last code point. XML 1.0
    // forbids most control characters even when written as references, so &#1; fails like the raw
    // byte 07.
    const QList<Case> cases{
        {"']]>' in text", entry("<string>a]]>b</string>")},
        {"control character", entry("<string>bell \x07</string>")},
        {"reference to a control character", entry("<string>&#1;</string>")},
        {"reference to a surrogate", entry("<string>&#xD800;</string>")},
        {"reference to U+FFFE", entry("<string>&#xFFFE;</string>")},
        {"reference beyond Unicode", entry("<string>&#x110000;</string>")},
        {"upper-case hex reference", entry("<string>&#X41;</string>")},
        {"unknown entity", entry("<string>&foo;</string>")},
        {"bare ampersand", entry("<string>a & b</string>")},
        {"U+FFFF", entry("<string>\xef\xbf\xbf</string>")},
        {"encoded surrogate", entry("<string>\xed\xa0\x80</string>")},
        {"overlong form", entry("<string>\xc0\xbc</string>")},
        {"truncated sequence", entry("<string>\xe2\x82</string>")},
        {"beyond U+10FFFF", entry("<string>\xf4\x90\x80\x80</string>")},
        {"text between elements", entry("x<true/>")},
        {"mismatched end tag", entry("<string>x</integer>")},
        {"element in text", entry("<string><b/></string>")},
        {"bad integer", entry("<integer>12x</integer>")},
        {"empty integer", entry("<integer/>")},
        {"bad date", entry("<date>2026-02-30T00:00:00Z</date>")},
        {"bad base64", entry("<data>A*==</data>")},
        {"text in true", entry("<true>yes</true>")},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"unknown version", "<plist version=\"2.0\"><dict/></plist>"},
        {"declaration after space", " <?xml version=\"1.0\"?><plist><dict/></plist>"},
        {"trailing garbage", entry("<true/>") + "x"},
        {"nul after the end", entry("<true/>") + QByteArray(1, '\0')},
        {"unclosed", "<plist><dict>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both must refuse. A document the coder accepts belongs in the table of the test above,
        // with fastTakes false if the fast reader leaves it.
        EXPECT_FALSE(PropertyListCoder::dictionnaryFromXMLData(c.bytes));
        EXPECT_FALSE(fast(c.bytes));
    }

    // The depth limit bites at the same level as in the strict reader: the root is at depth 1.
    PropertyListCoder::Limits limits;
    limits.maxDepth = 3;
    // The dictionary is at depth 1, the outer array at 2 and the inner array at 3, which just
    // meets the limit. The other document differs only by a <true/> in the inner array, at depth
    // 4, so plain values count as a level too.
    const QByteArray deepest = "<plist><dict><key>a</key><array><array/></array></dict></plist>";
    const QByteArray tooDeep =
        "<plist><dict><key>a</key><array><array><true/></array></array></dict></plist>";
    EXPECT_TRUE(fast(deepest, limits));
    EXPECT_TRUE(PropertyListCoder::dictionnaryFromXMLData(deepest, limits));
    EXPECT_FALSE(fast(tooDeep, limits));
    EXPECT_FALSE(PropertyListCoder::dictionnaryFromXMLData(tooDeep, limits));
}

// The speed comes from the fast reader, so our own output must never fall back.
TEST(PropertyListFastReader, TakesEverythingOurWriterWrites)
{
    // The values are chosen to break a careless writer. A raw CR in text or in the key "k\r" would
    // be folded to LF on reading, "]]>" is not allowed in text, and 5e-324 is the smallest
    // positive double. Minus zero, NaN and the infinities need exact spellings that the reader
    // knows.
    const QVariantMap in{
        {"bool", true},
        {"int64min", std::numeric_limits<qint64>::min()},
        {"uint64max", std::numeric_limits<quint64>::max()},
        {"reals", QVariantList{0.1, -0.0, 5e-324, 1e300, std::nan(""),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}},
        {"text", QStringLiteral("<&>\"' caf\u00e9 \U0001F600 one\r\ntwo\rthree\n\t]]> \u0085")},
        {"empty", QStringLiteral("")},
        {"date", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"empty data", QByteArray()},
        {"containers", QVariantList{QVariantList{}, QVariantMap{}, QVariantMap{{"k\r", 1}}}},
        {"key <&> \u00e9", QStringLiteral("v")},
    };
    const auto bytes = PropertyListCoder::serializeToXMLData(in);
    ASSERT_TRUE(bytes);
    const auto quick = fast(*bytes);
    ASSERT_TRUE(quick);
    const auto sure = strict(*bytes);
    ASSERT_TRUE(sure);
    // The reference is the strict reader's result and not the input map, because kinds may change
    // on the way: the plain int 1 under "k\r" comes back in the kind the readers use for integers.
    expectSame(*quick, *sure);
}
