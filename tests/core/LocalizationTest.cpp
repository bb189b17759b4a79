/*
 * Checks the two text helpers of Localization with GoogleTest. One test feeds printf-style formats
 * and QVariant lists to formatted and compares the whole result; the other two look keys up with
 * localizedString. The launch texts depend on the application name, which QCoreApplication holds
 * for the whole process, so that test changes it and puts it back at the end.
 */
#include "Localization.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using Localization::formatted;
using Localization::localizedString;

namespace {

TEST(LocalizationTest, FormatsEveryPlaceholderTheProgramsUse)
{
    // Reals are rounded to the digits asked for: 2.4 gives 2 and 2.6 gives 3, while 1.005 gives
    // 1.00 because the nearest double lies just below 1.005. The values 1 << 40 and
    // 18446744073709551615 do not fit in 32 bits, so a format narrowed to int would show up.
    const struct
    {
        const char* format;
        QVariantList values;
        const char* expected;
    } cases[] = {
        {"%@ edtited a task", {QStringLiteral("Ann")}, "Ann edtited a task"},
        {"%@ assigned you to task \"%@\"",
         {QStringLiteral("Ann"), QStringLiteral("Paint")},
         "Ann assigned you to task \"Paint\""},
        {"%ld", {qint64(10000)}, "10000"},
        {"%d", {-3}, "-3"},
        {"%d%%", {66}, "66%"},
        {"%0.0f%@", {2.4, QStringLiteral(" MB")}, "2 MB"},
        {"%0.0f%@", {2.6, QStringLiteral("%")}, "3%"},
        {"%@_%lld",
         {QStringLiteral("ann@example.com"), qint64(1) << 40},
         "ann@example.com_1099511627776"},
        {"%llu", {QVariant::fromValue(quint64(18446744073709551615ULL))}, "18446744073709551615"},
        {"%0.2f", {1.005}, "1.00"},
        // A value that holds a placeholder is not filled again.
        {"%@ and %@", {QStringLiteral("%@"), QStringLiteral("%d")}, "%@ and %d"},
        // More placeholders than values: the rest stays as written.
        {"%@ to %@", {QStringLiteral("Ann")}, "Ann to %@"},
        // More values than placeholders: the rest is not used.
        {"done", {QStringLiteral("Ann")}, "done"},
        // A lone or unknown percent sign stays.
        {"50% off %x", {}, "50% off %x"},
        {"100%", {}, "100%"},
        {"", {QStringLiteral("Ann")}, ""},
    };
    // The format is printed on failure because all rows fail on the same source line.
    for (const auto& test : cases)
        EXPECT_EQ(formatted(QString::fromUtf8(test.format), test.values),
                  QString::fromUtf8(test.expected))
            << test.format;
}

TEST(LocalizationTest, LaunchTextsNameTheRunningProgram)
{
    const QString saved = QCoreApplication::applicationName();
    // Two names are tried so that a text with one fixed program name in it would fail.
    for (const char* program : {"ZeltoServer", "ZeltoClient"}) {
        QCoreApplication::setApplicationName(QString::fromLatin1(program));
        EXPECT_EQ(localizedString(QStringLiteral("Launch subject")),
                  QStringLiteral("%1 is not installed").arg(QLatin1String(program)));
        EXPECT_TRUE(
            localizedString(QStringLiteral("Launch message")).contains(QLatin1String(program)));
    }
    QCoreApplication::setApplicationName(saved);
}

TEST(LocalizationTest, ProtocolErrorsReadAsTextAndOtherKeysAsThemselves)
{
    for (const char* error : {"kZDProtocolError", "kZDProtocolNoError", "kZDProtocolVersionError",
                              "kZDProtocolUnknownRequestError", "kZDProtocolWrongLoginError",
                              "kZDProtocolWrongPrivilege"}) {
        const QString text = localizedString(QString::fromLatin1(error));
        EXPECT_FALSE(text.isEmpty());
        // An unknown key comes back unchanged, so a protocol error without a text of its own would
        // still start with kZD here.
        EXPECT_FALSE(text.startsWith(QLatin1String("kZD"))) << error;
    }
    EXPECT_EQ(localizedString(QStringLiteral("Can't connect to server")),
              QStringLiteral("Can't connect to server"));
}

} // namespace
