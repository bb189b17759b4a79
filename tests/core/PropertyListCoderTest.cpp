/*
 * Tests PropertyListCoder from both ends: values are written to XML and read back, written bytes
 * are compared with literal text, and foreign or broken documents are fed to the reader. Results
 * come as optionals, so a bare EXPECT_TRUE or EXPECT_FALSE on a call asks whether there is a
 * result, not what it holds. The small helpers wrap a body in the standard header, decode it, or
 * make the full round trip. The last tests cover fragments, which are values coded ahead for one
 * nesting depth and later copied into a larger document.
 */
#include "PropertyListCoder.h"

#include <QDateTime>
#include <QSize>
#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The body follows the opening plist tag directly, with no line break between them, and a newline
// comes after the closing tag. Callers that compare exact bytes must therefore bring the line
// breaks around the body themselves.
QByteArray plist(const char* body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">") +
           body + "</plist>\n";
}

std::optional<QVariantMap> decode(const char* body)
{
    return PropertyListCoder::dictionnaryFromXMLData(plist(body));
}

// Failures are recorded without stopping the caller: when writing or reading gives none, an empty
// map comes back and the caller's own checks then fail as well. The written XML is printed if it
// cannot be read again.
QVariantMap roundTrip(const QVariantMap& in)
{
    const auto bytes = PropertyListCoder::serializeToXMLData(in);
    EXPECT_TRUE(bytes.has_value());
    if (!bytes)
        return {};
    const auto out = PropertyListCoder::dictionnaryFromXMLData(*bytes);
    EXPECT_TRUE(out.has_value()) << bytes->constData();
    return out.value_or(QVariantMap());
}

// Months and days count from 1, as in QDate. The milliseconds let tests hand in a fraction that
// the format has no room for.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

} // namespace

TEST(PropertyListCoder, EveryKindRoundTripsWithItsKind)
{
    // The integers sit on the edges of the two 64-bit types: 9223372036854775807 is the last
    // signed value, and adding 1 as unsigned gives 9223372036854775808, which must come back
    // unsigned. The reals are the smallest and largest finite doubles among others. The line ends
    // include a bare carriage return, which an XML reader would turn into a newline if it were
    // written as it is.
    const QVariantMap in{
        {"true", true},
        {"false", false},
        {"zero", qint64(0)},
        {"negative", qint64(-42)},
        {"int64min", std::numeric_limits<qint64>::min()},
        {"int64max", std::numeric_limits<qint64>::max()},
        {"above int64", quint64(std::numeric_limits<qint64>::max()) + 1},
        {"uint64max", std::numeric_limits<quint64>::max()},
        {"real", 3.25},
        {"tiny real", 5e-324},
        {"huge real", 1.7976931348623157e308},
        {"pi", 3.141592653589793},
        {"string", QStringLiteral("caf\u00e9 <&> \"quoted\" 'single' \U0001F600")},
        {"empty string", QStringLiteral("")},
        {"line ends", QStringLiteral("one\r\ntwo\rthree\n\tfour ")},
        {"date", utc(2026, 12, 18, 10, 0, 0)},
        {"early date", utc(1, 1, 1, 0, 0, 0)},
        {"data", QByteArray("\x00\x01\xff binary", 10)},
        {"empty data", QByteArray()},
        {"array", QVariantList{qint64(1), QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {"dict", QVariantMap{{"nested", QVariantMap{{"deeper", true}}}}},
        {"", QStringLiteral("empty key")},
    };
    const QVariantMap out = roundTrip(in);
    EXPECT_EQ(out, in);
    // Map equality is not enough, because QVariant treats numbers of different types as equal when
    // their values match. This pass compares the stored types, so a boolean that came back as the
    // integer 1 would fail.
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariant& back = out.value(it.key());
        if (it.value().typeId() == QMetaType::ULongLong) {
            EXPECT_EQ(back.typeId(), QMetaType::ULongLong);
            EXPECT_EQ(back.toULongLong(), it.value().toULongLong());
        } else if (it.value().typeId() == QMetaType::LongLong) {
            EXPECT_EQ(back.typeId(), QMetaType::LongLong);
            EXPECT_EQ(back.toLongLong(), it.value().toLongLong());
        } else {
            EXPECT_EQ(back.typeId(), it.value().typeId());
        }
    }
    // QDateTime equality compares instants, so a date returned in local time would have passed the
    // checks above.
    EXPECT_EQ(out.value("date").toDateTime().timeSpec(), Qt::UTC);
}

TEST(PropertyListCoder, WrittenFormIsTheStandardOne)
{
    // The keys are given as b, a but expected as a, b, because QVariantMap keeps its keys sorted.
    // This makes the output independent of insertion order.
    const auto bytes = PropertyListCoder::serializeToXMLData(
        {{"b", QVariantList{true}}, {"a", quint64(18446744073709551615ull)}});
    ASSERT_TRUE(bytes);
    // Indentation is one tab per level, with the top dictionary already at one tab. Its keys and
    // values stand at two tabs, and the elements of an array held by it at three.
    EXPECT_EQ(*bytes, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                 "<plist version=\"1.0\">\n"
                                 "\t<dict>\n"
                                 "\t\t<key>a</key>\n"
                                 "\t\t<integer>18446744073709551615</integer>\n"
                                 "\t\t<key>b</key>\n"
                                 "\t\t<array>\n"
                                 "\t\t\t<true/>\n"
                                 "\t\t</array>\n"
                                 "\t</dict>\n"
                                 "</plist>\n"));
}

TEST(PropertyListCoder, OtherWritableKindsAreCoded)
{
    QVariantHash hash{{"z", 1}, {"a", 2}};
    // These kinds have no element of their own and come back as the nearest kind the format has: a
    // hash as a map, a string list as a plain list, a float as a double. 0.5f is used since it is
    // exact in both widths, so the comparison needs no tolerance.
    const QVariantMap out = roundTrip({{"hash", hash},
                                       {"strings", QStringList{"x", "y"}},
                                       {"float", 0.5f},
                                       {"uint", 7u},
                                       {"int", -7}});
    EXPECT_EQ(out.value("hash").toMap(), (QVariantMap{{"a", qint64(2)}, {"z", qint64(1)}}));
    EXPECT_EQ(out.value("strings").toList(), (QVariantList{"x", "y"}));
    EXPECT_EQ(out.value("float").toDouble(), 0.5);
    EXPECT_EQ(out.value("uint").toULongLong(), 7u);
    EXPECT_EQ(out.value("int").toLongLong(), -7);
}

TEST(PropertyListCoder, RealsKeepTheirValueAndSpecials)
{
    const QVariantMap out = roundTrip({{"nan", std::nan("")},
                                       {"inf", std::numeric_limits<double>::infinity()},
                                       {"-inf", -std::numeric_limits<double>::infinity()},
                                       {"-0", -0.0},
                                       {"float", double(0.1f)}});
    // NaN is unequal even to itself, so it is asked for with isnan rather than compared.
    EXPECT_TRUE(std::isnan(out.value("nan").toDouble()));
    EXPECT_EQ(out.value("inf").toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(out.value("-inf").toDouble(), -std::numeric_limits<double>::infinity());
    // -0.0 == 0.0 holds, so a lost sign would go unnoticed without looking at the sign bit.
    EXPECT_TRUE(std::signbit(out.value("-0").toDouble()));
    EXPECT_EQ(out.value("float").toDouble(), double(0.1f));
}

TEST(PropertyListCoder, DatesLoseTheirFractionAndComeBackInUtc)
{
    // Paris is two hours ahead of UTC in June, so 12:30:15.987 there becomes 10:30:15 UTC. The
    // fraction is cut off, not rounded: 987 ms does not lift the second to 16, and 5.999 seconds
    // stays at 5.
    const QDateTime local =
        QDateTime(QDate(2026, 6, 1), QTime(12, 30, 15, 987), QTimeZone(QByteArray("Europe/Paris")));
    const QVariantMap out = roundTrip({{"ms", utc(2026, 12, 18, 10, 0, 5, 999)}, {"local", local}});
    EXPECT_EQ(out.value("ms").toDateTime(), utc(2026, 12, 18, 10, 0, 5));
    EXPECT_EQ(out.value("local").toDateTime(), utc(2026, 6, 1, 10, 30, 15));
}

TEST(PropertyListCoder, ValuesTheFormatCannotCarryGiveNone)
{
    // XML 1.0 has no place for the control characters, U+FFFE or a lone surrogate, even in escaped
    // form. One second after the end of 9999 needs a five-digit year. The QSize sits inside a list
    // and the last control character inside a key, so a failure deep in the value must reach the
    // caller instead of leaving a gap in the output.
    const QList<QVariant> cases{
        QVariant(),
        QVariant(QStringLiteral("bell \a")),
        QVariant(QString(QChar(0xFFFE))),
        QVariant(QString(QChar(0xD800))),
        QVariant(QDateTime()),
        QVariant(utc(9999, 12, 31, 23, 59, 59).addSecs(1)),
        QVariant(QVariantList{QVariant(QSize(1, 1))}),
        QVariant(QVariantMap{{QStringLiteral("key \x01"), 1}}),
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(PropertyListCoder::serializeToXMLData({{"value", cases[i]}}));
    }
    // An empty dictionary is a valid document, not a failure.
    EXPECT_TRUE(PropertyListCoder::serializeToXMLData({}));
}

TEST(PropertyListCoder, ReadsWhatOtherWritersProduce)
{
    // Comments, CDATA, entities, hex integers, empty-element containers, padded numbers and
    // base64 broken over lines, as hand-edited or foreign files hold them.
    const auto out = decode("<!-- a comment --><dict>\n"
                            "<key>s</key><string>a &amp; b <![CDATA[<raw>]]> &#x263A;</string>\n"
                            "<key>hex</key><integer>0x1F</integer>\n"
                            "<key>plus</key><integer>+5</integer>\n"
                            "<key>padded</key><integer> 12 </integer>\n"
                            "<key>d</key><dict/><key>a</key><array/>\n"
                            "<key>empty</key><string/>\n"
                            "<key>real</key><real>1E3</real>\n"
                            "<key>cf inf</key><real>-infinity</real>\n"
                            "<key>data</key><data>\n\tAAEC\n\tAw==\n</data>\n"
                            "<key>dup</key><integer>1</integer><key>dup</key><integer>2</integer>\n"
                            "</dict>");
    ASSERT_TRUE(out);
    // Plain text, entity, CDATA section and character reference must join into one string. Inside
    // CDATA the angle brackets are ordinary characters, so <raw> is not an element.
    EXPECT_EQ(out->value("s").toString(), QStringLiteral("a & b <raw> \u263A"));
    // 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(out->value("hex").toLongLong(), 31);
    EXPECT_EQ(out->value("plus").toLongLong(), 5);
    EXPECT_EQ(out->value("padded").toLongLong(), 12);
    EXPECT_EQ(out->value("d").typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(out->value("a").typeId(), QMetaType::QVariantList);
    EXPECT_EQ(out->value("empty").typeId(), QMetaType::QString);
    // An empty element must give an empty string that is not null, since QString tells the two
    // apart.
    EXPECT_FALSE(out->value("empty").toString().isNull());
    EXPECT_EQ(out->value("real").toDouble(), 1000.0);
    EXPECT_EQ(out->value("cf inf").toDouble(), -std::numeric_limits<double>::infinity());
    // The line breaks and tabs inside the element are skipped: AAEC holds the bytes 0, 1, 2 and
    // Aw== the byte 3. The expected array needs its length because it starts with a zero byte.
    EXPECT_EQ(out->value("data").toByteArray(), QByteArray("\x00\x01\x02\x03", 4));
    // With a repeated key the later value wins.
    EXPECT_EQ(out->value("dup").toLongLong(), 2);
    // The XML declaration, the doctype and the version attribute may be missing.
    EXPECT_TRUE(PropertyListCoder::dictionnaryFromXMLData("<plist><dict/></plist>"));
}

TEST(PropertyListCoder, MalformedInputDecodesToNone)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The refused integers lie one step outside the ranges: 18446744073709551616 is one above the
    // largest quint64 and -9223372036854775809 one below the smallest qint64. Declared entities
    // are refused along with undeclared ones. The row with a zero byte passes its length, 14 + 1 +
    // 8 = 23, since a plain literal would end at that byte and test a different document.
    const QList<Case> cases{
        {"empty input", QByteArray()},
        {"not xml", "hello"},
        {"top-level array", plist("<array/>")},
        {"top-level string", plist("<string>x</string>")},
        {"no value", plist("")},
        {"two values", plist("<dict/><dict/>")},
        {"trailing garbage", plist("<dict/>") + "garbage"},
        {"trailing element", plist("<dict/>") + "<dict/>"},
        {"unclosed", "<plist><dict>"},
        {"wrong root", "<plsit><dict/></plsit>"},
        {"unknown version", "<plist version=\"2.0\"><dict/></plist>"},
        {"unknown attribute", "<plist foo=\"1\"><dict/></plist>"},
        {"integer with letters", plist("<dict><key>a</key><integer>12x</integer></dict>")},
        {"empty integer", plist("<dict><key>a</key><integer></integer></dict>")},
        {"integer above uint64",
         plist("<dict><key>a</key><integer>18446744073709551616</integer></dict>")},
        {"integer below int64",
         plist("<dict><key>a</key><integer>-9223372036854775809</integer></dict>")},
        {"double sign", plist("<dict><key>a</key><integer>--1</integer></dict>")},
        {"real with letters", plist("<dict><key>a</key><real>1.5q</real></dict>")},
        {"real nan payload", plist("<dict><key>a</key><real>nan(1)</real></dict>")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><string>a</string></dict>")},
        {"two keys", plist("<dict><key>a</key><key>b</key><true/></dict>")},
        {"text in dict", plist("<dict>text<key>a</key><true/></dict>")},
        {"text in array", plist("<dict><key>a</key><array>text</array></dict>")},
        {"element in string", plist("<dict><key>a</key><string><b/></string></dict>")},
        {"element in key", plist("<dict><key><b/></key><true/></dict>")},
        {"text in true", plist("<dict><key>a</key><true>yes</true></dict>")},
        {"unknown element", plist("<dict><key>a</key><uid>1</uid></dict>")},
        {"impossible date", plist("<dict><key>a</key><date>2026-02-30T00:00:00Z</date></dict>")},
        {"date without zone", plist("<dict><key>a</key><date>2026-02-03T00:00:00</date></dict>")},
        {"date hour 24", plist("<dict><key>a</key><date>2026-02-03T24:00:00Z</date></dict>")},
        {"year zero", plist("<dict><key>a</key><date>0000-01-01T00:00:00Z</date></dict>")},
        {"bad base64", plist("<dict><key>a</key><data>A*==</data></dict>")},
        {"undeclared entity", plist("<dict><key>a</key><string>&foo;</string></dict>")},
        {"declared entity", "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaa\">]>"
                            "<plist><dict><key>a</key><string>&a;</string></dict></plist>"},
        {"other doctype", "<!DOCTYPE html><plist><dict/></plist>"},
        {"mismatched tags", plist("<dict><key>a</key><string>x</integer></dict>")},
        {"invalid utf-8", plist("<dict><key>a</key><string>\xff\xfe</string></dict>")},
        {"nul byte", QByteArray("<plist><dict/>\0</plist>", 23)},
        {"utf-7 spelling a lone surrogate",
         "<?xml version=\"1.0\" encoding=\"UTF-7\"?><plist><dict><key>a</key><string>+2AA-"
         "</string></dict></plist>"},
    };
    // The row's name goes into the failure message, as the loop gives no other hint which document
    // was accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PropertyListCoder::dictionnaryFromXMLData(c.bytes));
    }
}

TEST(PropertyListCoder, LimitsBoundSizeAndNesting)
{
    // Starts from the default limits, and the test then tightens one field at a time on the same
    // object.
    PropertyListCoder::Limits limits;
    limits.maxDepth = 8;
    // Builds depth dictionaries inside one another, counting the outermost. The first opening tag
    // stands before the loop, so that loop runs depth - 1 times and the closing one depth times:
    // nested(2) is a dictionary whose key k holds an empty dictionary.
    auto nested = [](int depth) {
        QByteArray body = "<dict>";
        for (int i = 1; i < depth; ++i)
            body += "<key>k</key><dict>";
        for (int i = 0; i < depth; ++i)
            body += "</dict>";
        return plist(body.constData());
    };
    // The limit is inclusive: with maxDepth 8, eight levels are read and the ninth is refused.
    EXPECT_TRUE(PropertyListCoder::dictionnaryFromXMLData(nested(8), limits));
    EXPECT_FALSE(PropertyListCoder::dictionnaryFromXMLData(nested(9), limits));

    // The default depth holds against a deep attack without exhausting the stack.
    EXPECT_FALSE(PropertyListCoder::dictionnaryFromXMLData(nested(100000)));

    const QByteArray small = plist("<dict/>");
    // The byte limit is inclusive too: a document of exactly maxBytes is read, and one byte less
    // room refuses it.
    limits.maxBytes = small.size();
    EXPECT_TRUE(PropertyListCoder::dictionnaryFromXMLData(small, limits));
    limits.maxBytes = small.size() - 1;
    EXPECT_FALSE(PropertyListCoder::dictionnaryFromXMLData(small, limits));
}

TEST(PropertyListCoder, EveryTruncationOfAValidListIsRefused)
{
    const auto bytes = PropertyListCoder::serializeToXMLData(
        {{"list", QVariantList{qint64(1), QStringLiteral("two"), utc(2020, 1, 2, 3, 4, 5)}},
         {"data", QByteArray("abc")}});
    ASSERT_TRUE(bytes);
    // The prefixes stop before the closing plist tag, so the longest one tried holds a complete
    // dictionary but no end of the root element. A reader that returned as soon as the top value
    // was finished would fail there.
    const qsizetype end = bytes->lastIndexOf("</plist>");
    // The loop ends at the first prefix that is accepted and prints its length.
    for (qsizetype length = 0; length < end; ++length)
        ASSERT_FALSE(PropertyListCoder::dictionnaryFromXMLData(bytes->left(length))) << length;
}

TEST(PropertyListCoder, EachValueHasItsWrittenForm)
{
    // Despite its name this encodes nothing: it wraps the raw bytes in a QVariant, and the coder
    // under test produces the base64. The length comes from the terminating zero, so the bytes
    // must not contain one.
    const auto base64 = [](const char* bytes) {
        return QVariant(QByteArray(bytes));
    };
    struct Case
    {
        const char* name;
        QVariant value;
        // The expected XML of the value alone, as it stands two tabs deep. Any further lines of it
        // must carry their own full indent.
        QByteArray element;
    };
    // The carriage return is written as &#13; because XML readers fold a literal one into a
    // newline. Dates round down, also before 1970: -1500 ms is 23:59:58.5 and gives second 58,
    // where cutting toward zero would give 59. The Paris date is one hour ahead of UTC in winter,
    // so 00:30 on 1 March becomes 23:30 on 28 February. The float shows the digits of 0.1f after
    // widening to double.
    const QList<Case> cases{
        {"escapes", QStringLiteral("a<b>&\"'\r\n\t]]>"),
         "<string>a&lt;b&gt;&amp;&quot;'&#13;\n\t]]&gt;</string>"},
        {"empty string", QStringLiteral(""), "<string></string>"},
        {"non-ASCII", QStringLiteral("\u00e9\u0800\u20ac\uFFFD\U0001F600\U0010FFFF"),
         "<string>\xc3\xa9\xe0\xa0\x80\xe2\x82\xac\xef\xbf\xbd\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"
         "</string>"},
        {"long plain text", QStringLiteral("0123456789abcdefghij<0123456789>"),
         "<string>0123456789abcdefghij&lt;0123456789&gt;</string>"},
        {"negative integer", qint64(-5), "<integer>-5</integer>"},
        {"int", -7, "<integer>-7</integer>"},
        {"unsigned char", QVariant::fromValue<uchar>(200), "<integer>200</integer>"},
        {"int64 min", std::numeric_limits<qint64>::min(),
         "<integer>-9223372036854775808</integer>"},
        {"real", 0.1, "<real>0.1</real>"},
        {"large real", 1e300, "<real>1e+300</real>"},
        {"negative zero", -0.0, "<real>-0</real>"},
        {"nan", std::nan(""), "<real>nan</real>"},
        {"infinity", std::numeric_limits<double>::infinity(), "<real>+infinity</real>"},
        {"minus infinity", -std::numeric_limits<double>::infinity(), "<real>-infinity</real>"},
        {"float", 0.1f, "<real>0.10000000149011612</real>"},
        {"date", utc(2026, 12, 18, 10, 0, 5, 999), "<date>2026-12-18T10:00:05Z</date>"},
        {"date before 1970", QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC),
         "<date>1969-12-31T23:59:58Z</date>"},
        {"first year", utc(1, 1, 1, 0, 0, 0), "<date>0001-01-01T00:00:00Z</date>"},
        {"last second", utc(9999, 12, 31, 23, 59, 59), "<date>9999-12-31T23:59:59Z</date>"},
        {"leap day", utc(2024, 2, 29, 23, 0, 0), "<date>2024-02-29T23:00:00Z</date>"},
        {"other zone",
         QDateTime(QDate(2026, 3, 1), QTime(0, 30), QTimeZone(QByteArray("Europe/Paris"))),
         "<date>2026-02-28T23:30:00Z</date>"},
        {"data", base64("abcd"), "<data>YWJjZA==</data>"},
        {"data of two bytes", base64("ab"), "<data>YWI=</data>"},
        {"data of three bytes", base64("\xff\xfe\xfd"), "<data>//79</data>"},
        {"empty data", QByteArray(), "<data></data>"},
        {"true", true, "<true/>"},
        {"false", false, "<false/>"},
        {"empty list", QVariantList(), "<array/>"},
        {"empty dictionary", QVariantMap(), "<dict/>"},
        {"string list", QStringList{"x"}, "<array>\n\t\t\t<string>x</string>\n\t\t</array>"},
        {"hash", QVariantHash{{"b", 1}, {"a", 2}},
         "<dict>\n\t\t\t<key>a</key>\n\t\t\t<integer>2</integer>\n\t\t\t<key>b</key>\n\t\t\t"
         "<integer>1</integer>\n\t\t</dict>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = PropertyListCoder::serializeToXMLData({{"v", c.value}});
        ASSERT_TRUE(bytes);
        // Rebuilds the document around the element, with the leading and trailing line breaks that
        // plist does not add.
        const QByteArray body = "\n\t<dict>\n\t\t<key>v</key>\n\t\t" + c.element + "\n\t</dict>\n";
        EXPECT_EQ(*bytes, plist(body.constData()));
    }

    // Indents deeper than any document holds are written in full too.
    QVariant nested = true;
    // Wraps the value in 20 lists. The outermost stands at two tabs as the value of v, so the
    // innermost stands at 21 and the true inside it at 22.
    for (int i = 0; i < 20; ++i)
        nested = QVariantList{nested};
    const auto bytes = PropertyListCoder::serializeToXMLData({{"v", nested}});
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->contains("\n" + QByteArray(22, '\t') + "<true/>\n" + QByteArray(21, '\t') +
                                "</array>\n"));
}

TEST(PropertyListCoder, TopLevelValuesOtherThanDictionariesRoundTrip)
{
    const QVariantList records{QVariantMap{{"name", QStringLiteral("Ann")}},
                               QVariantMap{{"name", QStringLiteral("Zoe")}, {"n", qint64(2)}}};
    const auto bytes = PropertyListCoder::serializeValueToXMLData(records);
    ASSERT_TRUE(bytes.has_value());
    // The empty braces stand for a default Limits. Unlike the dictionary reader, this entry point
    // accepts an array at the top.
    EXPECT_EQ(PropertyListCoder::valueFromXMLData(*bytes, {}), QVariant(records));
    EXPECT_FALSE(PropertyListCoder::dictionnaryFromXMLData(*bytes)) << "an array is no dictionary";

    const auto empty = PropertyListCoder::serializeValueToXMLData(QVariantList());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->contains("<array/>"));
    EXPECT_EQ(PropertyListCoder::valueFromXMLData(*empty, {}), QVariant(QVariantList()));

    // The dictionary form is the same bytes whichever entry point writes it.
    EXPECT_EQ(PropertyListCoder::serializeValueToXMLData(records[1]),
              PropertyListCoder::serializeToXMLData(records[1].toMap()));
    // The null value is nested here and on its own in the next line; both make the whole call give
    // none.
    EXPECT_FALSE(PropertyListCoder::serializeValueToXMLData(QVariantList{QVariant()}));
    EXPECT_FALSE(PropertyListCoder::serializeValueToXMLData(QVariant()));
}

TEST(PropertyListCoder, PiecesAndFragmentArraysWriteTheSameDocument)
{
    const QVariantList records{
        QVariantMap{{QStringLiteral("ID"), 1}},
        QVariantMap{{QStringLiteral("ID"), 2}, {QStringLiteral("t"), "x<y"}}};
    // Each record coded once, for its place inside the top dictionary's array.
    PropertyListFragmentArray coded{{}, 1};
    // Depth 0 is the document's top value, 1 a value in the top dictionary and 2 an element of an
    // array held there. The array itself is marked with 1, so its elements have to be coded for 2.
    for (const QVariant& record : records)
        coded.elements.append(PropertyListCoder::serializeFragment(record, 2)->xml);
    // The same record is coded for 1 this time, because it becomes a direct value of the top
    // dictionary.
    const PropertyListFragment one = *PropertyListCoder::serializeFragment(records[1], 1);
    // Both maps of a row describe the same document, one with plain values and one with parts
    // coded ahead. The plain one supplies the expected bytes.
    const struct
    {
        const char* name;
        QVariantMap plain;
        QVariantMap spliced;
    } cases[] = {
        {"no fragment", {{"a", 1}, {"b", "two"}}, {{"a", 1}, {"b", "two"}}},
        {"an array of fragments",
         {{"a", 1}, {"records", records}, {"z", true}},
         {{"a", 1}, {"records", QVariant::fromValue(coded)}, {"z", true}}},
        {"an empty array of fragments",
         {{"records", QVariantList()}},
         {{"records", QVariant::fromValue(PropertyListFragmentArray{{}, 1})}}},
        {"a fragment", {{"one", records[1]}}, {{"one", QVariant::fromValue(one)}}},
    };
    // Declared outside the loop so that content left from one case meets the next; a call that did
    // not reset it would spoil the later comparisons.
    QByteArray buffer;
    for (const auto& test : cases) {
        const QByteArray expected = PropertyListCoder::serializeToXMLData(test.plain).value();
        QVariantMap spliced = test.spliced;
        if (QByteArrayView(test.name) == "a fragment")
            spliced.insert(
                "one", QVariant::fromValue(*PropertyListCoder::serializeFragment(records[1], 1)));
        EXPECT_EQ(PropertyListCoder::serializeToXMLData(spliced), expected) << test.name;
        // The same buffer for every case, as a server keeps it from save to save.
        const std::optional<QList<QByteArray>> pieces =
            PropertyListCoder::serializeDocumentPieces(spliced, buffer);
        ASSERT_TRUE(pieces) << test.name;
        // The split into pieces is left open: what counts is that they give the whole document
        // when joined in order.
        EXPECT_EQ(pieces->join(), expected) << test.name;
    }
    // A fragment array made for another place is refused.
    EXPECT_FALSE(PropertyListCoder::serializeToXMLData(
        {{"records", QVariant::fromValue(PropertyListFragmentArray{coded.elements, 0})}}));
}

TEST(PropertyListCoder, FragmentsAreCopiedWhereTheyWereMadeFor)
{
    // The string holds a newline and a tab of its own. They belong to the value, so they must
    // survive the copying apart from the indentation around them.
    const QVariantMap inner{{QStringLiteral("tasks"), QVariantList{1, QStringLiteral("a\n\tb")}},
                            {QStringLiteral("none"), QVariantMap()}};
    const QVariantMap whole{{QStringLiteral("document"), inner},
                            {QStringLiteral("error"), QStringLiteral("kZDProtocolNoError")}};

    // Coded for depth 1, the place of the document entry in the top dictionary.
    const std::optional<PropertyListFragment> nested =
        PropertyListCoder::serializeFragment(inner, 1);
    ASSERT_TRUE(nested);
    QVariantMap spliced = whole;
    // Replaces the plain map under the same key, so the two documents differ in how that entry is
    // supplied and not in what it says.
    spliced.insert(QStringLiteral("document"), QVariant::fromValue(*nested));
    EXPECT_EQ(PropertyListCoder::serializeToXMLData(spliced),
              PropertyListCoder::serializeToXMLData(whole));

    // The same value coded for depth 0 can stand as a document by itself and needs just the header
    // and the root element around it.
    const std::optional<PropertyListFragment> top = PropertyListCoder::serializeFragment(inner, 0);
    ASSERT_TRUE(top);
    EXPECT_EQ(PropertyListCoder::serializeFragmentDocument(*top),
              PropertyListCoder::serializeToXMLData(inner));

    // Anywhere else its indents would be wrong: refused rather than written crooked.
    EXPECT_FALSE(PropertyListCoder::serializeFragmentDocument(*nested));
    // The extra dictionary moves the entry from depth 1 to depth 2, while the fragment still
    // carries the indents for 1.
    QVariantMap deeper{{QStringLiteral("outer"),
                        QVariantMap{{QStringLiteral("document"), QVariant::fromValue(*nested)}}}};
    EXPECT_FALSE(PropertyListCoder::serializeToXMLData(deeper));
    // A value the format cannot carry makes no fragment.
    EXPECT_FALSE(PropertyListCoder::serializeFragment(QVariant::fromValue(QSize(1, 2)), 0));
}
