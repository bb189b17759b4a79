/*
 * Feeds blocks of protocol text to a masker that knows one password and compares the lines that
 * come back. Two rules are checked: login commands and authorization headers lose their argument
 * whatever it is, and the password itself is replaced wherever it stands. The direction of the
 * block matters too, since a received line is not treated as a login command.
 */
#include "TranscriptMasker.h"

#include <gtest/gtest.h>

// No secret may reach a transcript, whatever the line it hides in.

namespace {

struct MaskCase
{
    const char* name;
    QByteArray block;
    TranscriptType type;
    QStringList expected;
};

} // namespace

TEST(TranscriptMasker, MasksLoginsAndSplitsLines)
{
    const QString password = QStringLiteral("s3cr#t pw");
    const MaskCase cases[] = {
        {"PASS command", "PASS s3cr#t pw\r\n", TranscriptType::Sent, {"PASS ####"}},
        {"PASS in lower case", "pass anything\r\n", TranscriptType::Sent, {"PASS ####"}},
        {"HTTP headers",
         "PUT /x HTTP/1.1\r\nAuthorization: Basic dXNlcjpwdw==\r\n"
         "proxy-authorization: Digest abc\r\n\r\n",
         TranscriptType::Sent,
         {"PUT /x HTTP/1.1", "Authorization: ####", "proxy-authorization: ####"}},
        {"password echoed by the server",
         "530 Login s3cr#t pw refused\r\n",
         TranscriptType::Received,
         {"530 Login #### refused"}},
        {"password in curl's text", "* user s3cr#t pw\n", TranscriptType::Text, {"* user ####"}},
        {"a received PASS line stays (it is not ours)",
         "PASSIVE mode\r\n",
         TranscriptType::Received,
         {"PASSIVE mode"}},
        {"plain lines", "USER zelto\r\n", TranscriptType::Sent, {"USER zelto"}},
    };
    TranscriptMasker masker;
    masker.setPassword(password);
    for (const MaskCase& c : cases) {
        // Names the table row in a failure message.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(masker.lines(c.block, c.type), c.expected);
    }
}

TEST(TranscriptMasker, CatchesAPasswordSplitOverLines)
{
    TranscriptMasker masker;
    masker.setPassword(QStringLiteral("two\nlines"));
    // The password spans the line break, so masking has to come before splitting: two input lines
    // come out as one.
    const QStringList lines = masker.lines("x two\nlines y\n", TranscriptType::Received);
    EXPECT_EQ(lines, QStringList{QStringLiteral("x #### y")});
}
