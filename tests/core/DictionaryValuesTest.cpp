/*
 * Checks how loosely typed QVariant values are read into plain types. One table reads each input
 * both as an integer and as a boolean, then a second test passes values of the wrong kind and
 * expects the result's own empty form.
 */
#include "DictionaryValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace DictionaryValues;

TEST(DictionaryValues, NumbersReadByValueWhateverTheirKind)
{
    struct Case
    {
        const char* name;
        QVariant value;
        quint64 asUInt64;
        bool asBool;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Truth follows the value, not its integer form: 0.25 truncates to 0 yet is true, while NaN is
    // 0 and false. Infinity clamps to the largest quint64, but -inf gives the bits of the smallest
    // qint64, as negative numbers pass through the signed range.
    const QList<Case> cases{
        {"bool", true, 1, true},
        {"int", 7, 7, true},
        {"zero", qint64(0), 0, false},
        {"uint64 max", std::numeric_limits<quint64>::max(), std::numeric_limits<quint64>::max(),
         true},
        {"negative wraps", qint64(-1), std::numeric_limits<quint64>::max(), true},
        {"real", 5.9, 5, true},
        {"small real", 0.25, 0, true},
        {"nan", std::nan(""), 0, false},
        {"inf", inf, std::numeric_limits<quint64>::max(), true},
        {"-inf", -inf, quint64(std::numeric_limits<qint64>::min()), true},
        {"negative real", -2.0, quint64(-2), true},
        {"string", QStringLiteral("12"), 0, false},
        {"list", QVariantList{1}, 0, false},
        {"missing", QVariant(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toUInt64(c.value), c.asUInt64);
        EXPECT_EQ(toBool(c.value), c.asBool);
    }
    EXPECT_TRUE(toBool(QStringLiteral("1"), true)) << "not a number: the fallback";
    EXPECT_EQ(toFloat(qint64(3)), 3.0f);
    EXPECT_EQ(toFloat(1e300), std::numeric_limits<float>::infinity()) << "beyond float's range";
    EXPECT_EQ(toFloat(-1e300), -std::numeric_limits<float>::infinity());
}

TEST(DictionaryValues, WrongKindsReadAsAbsent)
{
    EXPECT_TRUE(toString(42).isNull());
    EXPECT_FALSE(toString(QStringLiteral("")).isNull());
    EXPECT_FALSE(toDate(QStringLiteral("2026-01-01")).isValid());
    EXPECT_TRUE(toMap(QVariantList{1}).isEmpty());
    EXPECT_TRUE(toList(QVariantMap{{"a", 1}}).isEmpty());
    // The text element is dropped rather than read as 0, so four elements give three and the real
    // 0 stays.
    EXPECT_EQ(toUInt64List(QVariantList{1, QStringLiteral("x"), 0, 2.0}),
              (QList<quint64>{1, 0, 2}));
    EXPECT_EQ(toStringList(QVariantList{QStringLiteral("a"), 1, QStringLiteral("b")}),
              (QStringList{"a", "b"}));
    EXPECT_TRUE(toUInt64List(QStringLiteral("1,2")).isEmpty());
}
