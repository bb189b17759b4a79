// The pieces of a mail that need no relay: the settings read from "smtpInfo", the texts, and
// the message as it goes over the wire.

#include "SmtpMessage.h"
#include "NotificationText.h"
#include "SmtpSettings.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

TEST(SmtpSettingsTest, SenderAddressAndUrl)
{
    // Holds neither a port nor a sender, so each row adds just the one setting it is about.
    const QVariantMap base{{QStringLiteral("useEmailService"), true},
                           {QStringLiteral("smtpServerAddress"), QStringLiteral("mail.example")},
                           {QStringLiteral("smtpServerUsername"), QStringLiteral("login@x")}};
    struct Case
    {
        const char* name;
        QVariantMap extra;
        // An absent sender falls back to the login, but a sender that is present and empty stays
        // empty.
        QString from;
        // A port above zero is appended, and 465 also changes the scheme to smtps. A port stored
        // as the string "25" is ignored, not converted, so the address has no port.
        QString url;
    };
    const Case cases[] = {
        {"NoFromSendsFromTheLogin",
         {},
         QStringLiteral("login@x"),
         QStringLiteral("smtp://mail.example")},
        {"EmptyFromIsKept",
         {{QStringLiteral("smtpServerFrom"), QString()}},
         QString(),
         QStringLiteral("smtp://mail.example")},
        {"FromWins",
         {{QStringLiteral("smtpServerFrom"), QStringLiteral("team@x")}},
         QStringLiteral("team@x"),
         QStringLiteral("smtp://mail.example")},
        {"PortAboveZero",
         {{QStringLiteral("smtpServerPort"), 2525}},
         QStringLiteral("login@x"),
         QStringLiteral("smtp://mail.example:2525")},
        {"Port465IsImplicitTls",
         {{QStringLiteral("smtpServerPort"), 465}},
         QStringLiteral("login@x"),
         QStringLiteral("smtps://mail.example:465")},
        {"PortOfTheWrongKind",
         {{QStringLiteral("smtpServerPort"), QStringLiteral("25")}},
         QStringLiteral("login@x"),
         QStringLiteral("smtp://mail.example")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QVariantMap info = base;
        info.insert(test.extra);
        const SmtpSettings settings = SmtpSettings::fromInfo(info);
        EXPECT_TRUE(settings.enabled);
        EXPECT_EQ(settings.from, test.from);
        EXPECT_EQ(settings.url(), test.url);
    }
    // With no settings at all, mail is off.
    EXPECT_FALSE(SmtpSettings::fromInfo({}).enabled);
}

TEST(NotificationTextTest, TheSixMails)
{
    // The title holds a format placeholder on purpose: it must come out as typed and not be taken
    // as a place to fill in.
    const QString title = QStringLiteral("Report %@");
    const QString name = QStringLiteral("Ann");
    struct Case
    {
        MailKind kind;
        const char* subject;
        const char* body;
    };
    const Case cases[] = {
        {MailKind::Assigned, "Zelto5 - You've been assigned to task \"Report %@\"",
         "Ann assigned you to task \"Report %@\""},
        {MailKind::Completed, "Zelto5 - \"Report %@\" task completed",
         "Ann has completed the task \"Report %@\""},
        {MailKind::Rescheduled, "Zelto5 - \"Report %@\" task reschedule",
         "Ann has rescheduled the task \"Report %@\""},
        {MailKind::Edited, "Zelto5 - \"Report %@\" task edited",
         "Ann has edited the task \"Report %@\""},
        {MailKind::Removed, "Zelto5 - You've been removed from task \"Report %@\"",
         "Ann removed you you from task \"Report %@\""},
        {MailKind::Comment, "Zelto5 - New comment on task \"Report %@\"",
         "Ann added a comment to the task \"Report %@\""},
    };
    for (const Case& test : cases) {
        // The subject is built from the title alone; the name of the person who acted appears only
        // in the body.
        EXPECT_EQ(NotificationText::subject(test.kind, title), QString::fromUtf8(test.subject));
        EXPECT_EQ(NotificationText::body(test.kind, name, title), QString::fromUtf8(test.body));
    }
}

TEST(SmtpMessageTest, SubjectHeader)
{
    struct Case
    {
        const char* name;
        QString subject;
        // An encoded word may have 75 characters. Its frame takes 12, which leaves room for 60 of
        // base64, or 45 bytes. 44 letters and a two-byte character make 46, so the character moves
        // whole to a second word on a folded line.
        QByteArray header;
    };
    // In the second row the CR and LF characters go and the rest joins up, so "Bcc:" stays inside
    // the subject and cannot begin a header of its own.
    const Case cases[] = {
        {"PlainAscii", QStringLiteral("Zelto5 - \"a\" task edited"), "Zelto5 - \"a\" task edited"},
        {"LineBreaksStripped", QStringLiteral("a\r\nBcc: x@y\nz\r"), "aBcc: x@yz"},
        {"NonAscii", QStringLiteral("Café"), "=?UTF-8?B?Q2Fmw6k=?="},
        // 44 ASCII bytes and a two-byte character: the character starts the second word.
        {"CharacterNeverSplit", QString(44, QLatin1Char('a')) + QStringLiteral("é"),
         "=?UTF-8?B?" + QByteArray(44, 'a').toBase64() + "?=\r\n =?UTF-8?B?w6k=?="},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(SmtpMessage::encodedSubject(test.subject), test.header);
    }
}

TEST(SmtpMessageTest, ComposedMessage)
{
    const SmtpMessage message{QStringLiteral("from@x"), QStringLiteral("to@y"),
                              QStringLiteral("Hi"), QStringLiteral("one\ntwo")};
    // A fixed time in UTC makes the Date header exact, whatever the zone of the machine.
    const QByteArray bytes =
        message.compose(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10), QTimeZone::utc()));
    // The body's bare line feed becomes CR LF, and a final CR LF is added although the text ends
    // without one.
    EXPECT_EQ(bytes, "Date: Tue, 05 Mar 2024 08:09:10 +0000\r\n"
                     "From: <from@x>\r\n"
                     "To: <to@y>\r\n"
                     "Subject: Hi\r\n"
                     "MIME-Version: 1.0\r\n"
                     "Content-Type: text/plain; charset=UTF-8\r\n"
                     "Content-Transfer-Encoding: 8bit\r\n"
                     "\r\n"
                     "one\r\ntwo\r\n");
    // An empty address passes, in line with the settings test above, where an empty sender is
    // kept.
    EXPECT_TRUE(SmtpMessage::isSafeAddress(QString()));
    // The ">" would close the address and the line break would start a second SMTP command.
    EXPECT_FALSE(SmtpMessage::isSafeAddress(QStringLiteral("a@x>\r\nRCPT TO:<b@y")));
}

// Reads quoted-printable back as a mail reader does: soft breaks joined, escapes decoded.
QByteArray fromQuotedPrintable(const QByteArray& encoded)
{
    QByteArray decoded;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '=') {
            decoded += encoded[i];
        } else if (encoded.mid(i + 1, 2) == "\r\n") {
            // Two steps here and one from the loop pass over "=" and the line break, and nothing
            // is added to the output.
            i += 2;
        } else {
            // The two hexadecimal digits give one byte: "=3D" becomes "=". A character of two
            // bytes, such as é, comes back as two escapes, so the result is UTF-8 bytes and not
            // text.
            decoded += char(encoded.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return decoded;
}

TEST(SmtpMessageTest, ALongLineGoesQuotedPrintableAndComesBackWhole)
{
    const struct
    {
        qsizetype length;
        bool encoded;
    } cases[] = {{998, false}, {999, true}, {5000, true}};
    // 998 octets is the longest line a mail may have without its CR LF, so the first row is the
    // last length sent as it is.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.length);
        QString line;
        while (line.size() < entry.length)
            line += QStringLiteral("a=b é ");
        // The pattern has 6 characters, so 999 are 166 whole patterns and "a=b". Each é takes two
        // octets, which makes 1165 octets: this row lies well past the limit, not one above it.
        // The "=" signs have to be escaped as well.
        line.truncate(entry.length);
        // The limit counts UTF-8 octets: only ASCII makes it exact. A space ends the line, which
        // quoted-printable must keep.
        if (!entry.encoded)
            line = QString(entry.length, QLatin1Char('x'));
        else
            line[line.size() - 1] = QLatin1Char(' ');
        SmtpMessage message{QStringLiteral("from@x"), QStringLiteral("to@y"), QStringLiteral("Hi"),
                            QStringLiteral("first\n") + line + QStringLiteral("\nlast")};
        const QByteArray bytes = message.compose(QDateTime::currentDateTimeUtc());
        // The first blank line ends the headers; the 4 skips its two line breaks.
        const qsizetype bodyStart = bytes.indexOf("\r\n\r\n") + 4;
        const QByteArray body = bytes.mid(bodyStart);
        EXPECT_EQ(bytes.contains("Content-Transfer-Encoding: quoted-printable\r\n"), entry.encoded);
        // Splitting at the line feed leaves the CR on each piece. A quoted-printable line of at
        // most 76 characters thus measures 77, and the plain line of 998 measures 999.
        for (const QByteArray& wire : bytes.split('\n'))
            EXPECT_LE(wire.size(), entry.encoded ? 77 : 1000);
        // The encoded body is decoded before it is compared, so soft breaks may fall anywhere, but
        // the space at the end of the long line must survive.
        const QByteArray expected = ("first\r\n" + line + "\r\nlast\r\n").toUtf8();
        EXPECT_EQ(entry.encoded ? fromQuotedPrintable(body) : body, expected);
    }
}

} // namespace
