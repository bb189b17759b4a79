/*
 * Pins the protocol's constant texts and the exact maps that the message builders return. Builder
 * results are mostly compared as whole maps, so an extra or missing key fails, and the reply check
 * runs over a table of good, refused and malformed replies.
 */
#include "ProtocolMessages.h"
#include "ProtocolConstants.h"

#include <gtest/gtest.h>

TEST(ProtocolConstants, TextEqualsNameAndVersionIs51)
{
    // The version is the exception here: the other constants checked hold their own names as text.
    // Such texts travel inside messages, so editing one changes the protocol although the code
    // still compiles.
    EXPECT_EQ(kZDProtocolVersion, QStringLiteral("5.1"));
    EXPECT_EQ(kZDProtocolNoError, QStringLiteral("kZDProtocolNoError"));
    EXPECT_EQ(kZDZeltoProtocol_UpdateTask, QStringLiteral("kZDZeltoProtocol_UpdateTask"));
    EXPECT_EQ(kUserRightsCanEditAllTask, QStringLiteral("kUserRightsCanEditAllTask"));
    EXPECT_EQ(kZeltoTaskEditedAttribute, QStringLiteral("kZeltoTaskEditedAttribute"));
}

TEST(ProtocolMessages, RequestPropertiesHoldActionAndVersionOnly)
{
    const RequestProperties properties = makeRequestProperties(kZDProtocolResetServer);
    EXPECT_EQ(properties,
              (RequestProperties{{"action", "kZDProtocolResetServer"}, {"version", "5.1"}}));
}

TEST(ProtocolMessages, ErrorReplyAndUserCommand)
{
    EXPECT_EQ(makeErrorReply(kZDProtocolWrongPrivilege),
              (QVariantMap{{"error", "kZDProtocolWrongPrivilege"}}));

    // The number 0 is a payload, not a missing one.
    const QVariantMap withZero = makeUserCommand(kZDZeltoProtocol_DeleteTask, quint64(0));
    // A missing key would also read as 0 on the next line, so its presence is checked first.
    ASSERT_TRUE(withZero.contains("object"));
    EXPECT_EQ(withZero.value("object").toULongLong(), 0u);
    EXPECT_EQ(withZero.value("command").toString(), kZDZeltoProtocol_DeleteTask);

    // Without a payload the map has no "object" key at all, not one with an empty value.
    EXPECT_EQ(makeUserCommand(kZDZeltoProtocol_UserLoggedOut),
              (QVariantMap{{"command", "kZDZeltoProtocol_UserLoggedOut"}}));
}

TEST(ProtocolMessages, ReplyHasNoErrorJudgesTheExactValue)
{
    struct Case
    {
        const char* name;
        QVariantMap reply;
        bool ok;
        std::optional<QString> error;
    };
    const QList<Case> cases{
        {"success", {{"error", "kZDProtocolNoError"}}, true, QStringLiteral("kZDProtocolNoError")},
        {"refused",
         {{"error", "kZDProtocolWrongLoginError"}},
         false,
         QStringLiteral("kZDProtocolWrongLoginError")},
        {"no error key", {}, false, std::nullopt},
        {"other case",
         {{"error", "kzdprotocolnoerror"}},
         false,
         QStringLiteral("kzdprotocolnoerror")},
        {"not a string", {{"error", 0}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a leftover text to show that the function resets it. With no "error" key, or
        // with the number 0 there, the result must be nullopt and not "stale".
        std::optional<QString> error = QStringLiteral("stale");
        EXPECT_EQ(replyHasNoError(c.reply, &error), c.ok);
        EXPECT_EQ(error, c.error);
        // The output argument is optional, and leaving it out must not change the verdict.
        EXPECT_EQ(replyHasNoError(c.reply), c.ok);
    }
}
