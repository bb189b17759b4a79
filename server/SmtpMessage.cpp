#include "SmtpMessage.h"

#include <QLocale>

namespace {

// RFC 2047 keeps an encoded word within 75 characters: "=?UTF-8?B?" and "?=" leave 63 for
// base64, which is 45 bytes of text.
constexpr qsizetype kBytesPerWord = 45;
// Long ASCII subjects are encoded too, so that no header line passes the 78 characters
// RFC 5322 recommends.
constexpr qsizetype kLongestPlainSubject = 60;

bool isPrintableAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// A UTF-8 continuation byte cannot start a word: a character is never split.
bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
}

QByteArray crlfLines(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray bytes = lines.toUtf8();
    bytes.replace("\n", "\r\n");
    return bytes;
}

// RFC 5322: a line holds at most 998 octets before its CR LF.
constexpr qsizetype kLongestLine = 998;
// Quoted-printable lines stay within 76 characters, the soft break's "=" included.
constexpr qsizetype kLongestEncodedLine = 76;

bool hasOverlongLine(const QByteArray& crlfText)
{
    qsizetype start = 0;
    while (start <= crlfText.size()) {
        qsizetype end = crlfText.indexOf("\r\n", start);
        if (end < 0)
            end = crlfText.size();
        if (end - start > kLongestLine)
            return true;
        start = end + 2;
    }
    return false;
}

// RFC 2045 quoted-printable of CR LF text: the hard line ends stay, long lines get soft breaks,
// so the reader gets every line back whole.
QByteArray quotedPrintable(const QByteArray& crlfText)
{
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray encoded;
    encoded.reserve(crlfText.size() * 3 / 2);
    qsizetype lineLength = 0;
    const auto put = [&](const QByteArray& piece) {
        if (lineLength + piece.size() > kLongestEncodedLine - 1) {
            encoded += "=\r\n";
            lineLength = 0;
        }
        encoded += piece;
        lineLength += piece.size();
    };
    for (qsizetype i = 0; i < crlfText.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(crlfText[i]);
        if (c == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n') {
            encoded += "\r\n";
            lineLength = 0;
            ++i;
            continue;
        }
        const bool lineEndsHere = i + 1 == crlfText.size() || crlfText[i + 1] == '\r';
        const bool literal =
            (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEndsHere);
        if (literal)
            put(QByteArray(1, char(c)));
        else {
            const char escaped[] = {'=', kHex[c >> 4], kHex[c & 0xf]};
            put(QByteArray(escaped, 3));
        }
    }
    return encoded;
}

} // namespace

bool SmtpMessage::isSafeAddress(const QString& address)
{
    for (const QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') ||
            c == QLatin1Char('>'))
            return false;
    }
    return true;
}

QByteArray SmtpMessage::encodedSubject(const QString& subject)
{
    QString line = subject;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    if (isPrintableAscii(line) && line.size() <= kLongestPlainSubject)
        return line.toLatin1();
    const QByteArray utf8 = line.toUtf8();
    QByteArray encoded;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + kBytesPerWord, utf8.size());
        while (end < utf8.size() && end > start + 1 && !startsCharacter(utf8[end]))
            --end;
        if (!encoded.isEmpty())
            encoded += "\r\n ";
        encoded += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return encoded;
}

QByteArray SmtpMessage::compose(const QDateTime& date) const
{
    QByteArray message;
    message += "Date: " +
               QLocale::c()
                   .toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
                   .toLatin1() +
               " +0000\r\n";
    message += "From: <" + from.toUtf8() + ">\r\n";
    message += "To: <" + to.toUtf8() + ">\r\n";
    message += "Subject: " + encodedSubject(subject) + "\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "Content-Type: text/plain; charset=UTF-8\r\n";
    QByteArray text = crlfLines(body);
    // A line over the limit would be cut or refused by a relay: such a body goes encoded.
    const bool encode = hasOverlongLine(text);
    message += encode ? "Content-Transfer-Encoding: quoted-printable\r\n"
                      : "Content-Transfer-Encoding: 8bit\r\n";
    message += "\r\n";
    message += encode ? quotedPrintable(text) : text;
    if (!message.endsWith("\r\n"))
        message += "\r\n";
    return message;
}
