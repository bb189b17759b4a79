/*
 * Gives blocks of protocol text to a TranscriptMasker and compares the list of lines that comes
 * back. setPassword() comes first, then lines() splits a block and puts #### where a credential
 * stood in sent lines and in curl's text. Received lines must come back unchanged, whatever the
 * password is.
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
    // "pass anything" does not hold the password set below, so the command alone must cause the
    // masking, and it comes back in capitals. The header block ends with a blank line that yields
    // no entry: three lines are expected.
    const MaskCase cases[] = {
        {"PASS command", "PASS s3cr#t pw\r\n", TranscriptType::Sent, {"PASS ####"}},
        {"PASS in lower case", "pass anything\r\n", TranscriptType::Sent, {"PASS ####"}},
        {"HTTP headers",
         "PUT /x HTTP/1.1\r\nAuthorization: Basic dXNlcjpwdw==\r\n"
         "proxy-authorization: Digest abc\r\n\r\n",
         TranscriptType::Sent,
         {"PUT /x HTTP/1.1", "Authorization: ####", "proxy-authorization: ####"}},
        {"a received line is kept as it came, the password in it too",
         "530 Login s3cr#t pw refused\r\n",
         TranscriptType::Received,
         {"530 Login s3cr#t pw refused"}},
        {"the password sent in any line",
         "SITE s3cr#t pw\r\n",
         TranscriptType::Sent,
         {"SITE ####"}},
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
        SCOPED_TRACE(c.name);
        EXPECT_EQ(masker.lines(c.block, c.type), c.expected);
    }
}

TEST(TranscriptMasker, CatchesAPasswordSplitOverLines)
{
    TranscriptMasker masker;
    masker.setPassword(QStringLiteral("two\nlines"));
    // The password must be found before the block is split. Afterwards "x two" and "lines y" would
    // each hold half of it, and neither would match.
    const QStringList lines = masker.lines("x two\nlines y\n", TranscriptType::Sent);
    EXPECT_EQ(lines, QStringList{QStringLiteral("x #### y")});
}

TEST(TranscriptMasker, ReceivedLinesAreNeverChangedWhateverThePassword)
{
    // A short password is in many replies: a size reply must still read as one.
    const struct
    {
        const char* password;
        QByteArray received;
        QStringList expected;
    } cases[] = {
        {"1", "213 1048576\r\n", {"213 1048576"}},
        {"2",
         "229 Entering Extended Passive Mode (|||2121|)\r\n",
         {"229 Entering Extended Passive Mode (|||2121|)"}},
        {"PASS", "331 PASS required\r\n", {"331 PASS required"}},
        {"ftp",
         "220 ftp ready\r\n230 ftp user logged in\r\n",
         {"220 ftp ready", "230 ftp user logged in"}},
    };
    // Masking the password "1" here would turn "213 1048576" into "2####3 ####048576", and the
    // size would be lost.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        TranscriptMasker masker;
        masker.setPassword(QString::fromLatin1(c.password));
        EXPECT_EQ(masker.lines(c.received, TranscriptType::Received), c.expected);
    }
}
