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
    message += "Content-Transfer-Encoding: 8bit\r\n";
    message += "\r\n";
    message += crlfLines(body);
    if (!message.endsWith("\r\n"))
        message += "\r\n";
    return message;
}
