/*
 * Encodes an image as PNG and then as Base64 text cut into 64-character lines.
 */
#include "AvatarText.h"

#include "ImageResize.h"

namespace AvatarText {

namespace {

constexpr int kLineLength = 64;

} // namespace

QString base64WithLineBreaks(const QByteArray& data)
{
    const QString plain = QString::fromLatin1(data.toBase64());
    QString text;
    text.reserve(plain.size() + plain.size() / kLineLength * 2);
    for (qsizetype start = 0; start < plain.size(); start += kLineLength) {
        // The break goes before each line but the first, so 132 characters give lines of 64, 64
        // and 4 with no break at the end.
        if (start > 0)
            text += QStringLiteral("\r\n");
        text += plain.mid(start, kLineLength);
    }
    return text;
}

QString encode(const QImage& image)
{
    return base64WithLineBreaks(ImageResize::pngRepresentation(image));
}

} // namespace AvatarText
