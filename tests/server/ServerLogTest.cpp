/*
 * Checks with a table that text from outside stays on one visible log line: control characters,
 * line separators and backslashes become escapes, while printable text, percent signs and
 * non-ASCII letters pass unchanged.
 */
#include "ServerLog.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerLogTest, PlainEscapesWhatCouldForgeOrHideALine)
{
    const struct
    {
        // Doubling the backslash keeps the result unambiguous: a real line break gives \n, a typed
        // backslash and n give \\n.
        QString value;
        QString plain;
    } cases[] = {
        {QStringLiteral("ann@example.com"), QStringLiteral("ann@example.com")},
        {QStringLiteral("a\nUser b has logged in"), QStringLiteral("a\\nUser b has logged in")},
        {QStringLiteral("cr\rtab\t"), QStringLiteral("cr\\rtab\\t")},
        {QStringLiteral("esc\x1b[2J"), QStringLiteral("esc\\x1b[2J")},
        {QStringLiteral("back\\slash"), QStringLiteral("back\\\\slash")},
        {QString(QChar(0x2028)) + QStringLiteral("x"), QStringLiteral("\\x2028x")},
        {QString(QChar(0x85)), QStringLiteral("\\x85")},
        {QStringLiteral("%1 %n %@"), QStringLiteral("%1 %n %@")},
        {QStringLiteral("Zoë 東京"), QStringLiteral("Zoë 東京")},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ServerLog::plain(test.value), test.plain) << test.value.toStdString();
}

} // namespace
