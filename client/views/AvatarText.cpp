/*
 * Converts avatars between images and line-broken Base64 text. Encoding writes the image as PNG in
 * memory and wraps its text, and decoding filters the text before reading the image. Scaling is a
 * separate step that encode does not perform, so callers apply fitted themselves.
 */
#include "AvatarText.h"

#include <QBuffer>

namespace AvatarText {

namespace {

constexpr int kLineLength = 64;

bool inAlphabet(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('/') || c == QLatin1Char('=');
}

} // namespace

QString base64WithLineBreaks(const QByteArray& data)
{
    const QString plain = QString::fromLatin1(data.toBase64());
    QString text;
    // Room for the text and its breaks, rounded up: 128 characters reserve 132 and use 130.
    text.reserve(plain.size() + plain.size() / kLineLength * 2);
    for (qsizetype start = 0; start < plain.size(); start += kLineLength) {
        // Breaks stand between lines only, so 128 characters give two lines, one break and none at
        // the end.
        if (start > 0)
            text += QStringLiteral("\r\n");
        text += plain.mid(start, kLineLength);
    }
    return text;
}

QByteArray decodeBase64(const QString& text)
{
    QByteArray clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        if (inAlphabet(c))
            clean.append(char(c.unicode()));
    }
    return QByteArray::fromBase64(clean);
}

QImage fitted(const QImage& image)
{
    if (image.width() <= kMaxSide && image.height() <= kMaxSide)
        return image;
    // The longer side becomes 128: 256 × 64 turns into 128 × 32.
    return image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString encode(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return base64WithLineBreaks(png);
}

QImage decode(const QString& text)
{
    if (text.isEmpty())
        return {};
    return QImage::fromData(decodeBase64(text));
}

} // namespace AvatarText
