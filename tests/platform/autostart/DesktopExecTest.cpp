/*
 * Checks the coding of a desktop entry's Exec value in both directions and the reading of keys
 * from a whole entry file. One table runs through encode and decode, so a path must survive the
 * round trip; a second feeds decode looser spellings; the last test parses a complete text.
 */
#include "DesktopExec.h"
#include "DesktopEntryFile.h"

#include <gtest/gtest.h>

namespace {

struct ExecCase
{
    const char* name;
    // `path` is the raw argument, `encoded` the exact text in the file with both escaping levels
    // applied. A percent sign is doubled instead, since a single one starts a field code.
    QString path;
    QString encoded;
};

TEST(DesktopExecTest, PathsAreQuotedAndEscapedBothWays)
{
    const ExecCase cases[] = {
        {"plain", QStringLiteral("/opt/zelto/ZeltoServer"),
         QStringLiteral(R"("/opt/zelto/ZeltoServer")")},
        {"spaces", QStringLiteral("/home/a b/My Apps/Zelto Server"),
         QStringLiteral(R"("/home/a b/My Apps/Zelto Server")")},
        {"quote", QStringLiteral(R"(/tmp/say "hi"/z)"), QStringLiteral(R"("/tmp/say \\"hi\\"/z")")},
        // The quoting rule's backslash, then the string rule's: four in the file.
        {"backslash", QStringLiteral(R"(/tmp/back\slash)"),
         QStringLiteral(R"("/tmp/back\\\\slash")")},
        {"dollar and backtick", QStringLiteral("/tmp/$HOME/`x`"),
         QStringLiteral(R"("/tmp/\\$HOME/\\`x\\`")")},
        {"percent", QStringLiteral("/tmp/100%/z"), QStringLiteral(R"("/tmp/100%%/z")")},
    };
    for (const ExecCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopExec::encode({c.path}), c.encoded);
        // The one-element list also proves that spaces inside quotes do not split the path.
        EXPECT_EQ(DesktopExec::decode(c.encoded), QStringList{c.path});
    }
}

TEST(DesktopExecTest, ValuesWrittenByOthersAreRead)
{
    // `%U` is a field code and yields no argument. `\s` becomes a space before splitting, so that
    // value gives two arguments, while a quoted empty string stays as an empty one.
    const struct
    {
        QString value;
        // Empty both for an empty value and for one whose quote is not closed.
        QStringList arguments;
    } cases[] = {
        {QStringLiteral("/usr/bin/zelto --hidden %U"),
         {QStringLiteral("/usr/bin/zelto"), QStringLiteral("--hidden")}},
        {QStringLiteral("zelto"), {QStringLiteral("zelto")}},
        {QStringLiteral(R"(/opt/a\sb/z)"), {QStringLiteral("/opt/a"), QStringLiteral("b/z")}},
        {QStringLiteral(R"("/opt/a b/z" "")"), {QStringLiteral("/opt/a b/z"), QString()}},
        // A single backslash before a quote, as many writers leave it.
        {QStringLiteral(R"("/tmp/say \"hi\"/z")"), {QStringLiteral(R"(/tmp/say "hi"/z)")}},
        {QStringLiteral(R"("/opt/unclosed)"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(DesktopExec::decode(c.value), c.arguments);
    }
}

TEST(DesktopExecTest, OnlyTheDesktopEntryGroupCounts)
{
    // The action group's Exec comes first, so a reader that ignored groups would return
    // /bin/other.
    const DesktopEntryFile entry = DesktopEntryFile::parse(
        "# comment\n[Desktop Action x]\nExec=/bin/other\n[Desktop Entry]\nType=Application\n"
        "Exec = /bin/zelto \nHidden=true\nHidden=false\nX-Flag=maybe\n");
    ASSERT_TRUE(entry.isValid());
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("/bin/zelto"));
    // Of two Hidden lines the first wins; the default is false, so true must come from the file.
    EXPECT_TRUE(entry.boolValue(QStringLiteral("Hidden"), false));
    // "maybe" is no boolean, so the default passed in comes back.
    EXPECT_TRUE(entry.boolValue(QStringLiteral("X-Flag"), true));
    EXPECT_FALSE(DesktopEntryFile::parse("Exec=/bin/zelto\n").isValid());
}

} // namespace
