/*
 * Both directions go through UTF-8 bytes; decoding skips characters outside the Base64 alphabet
 * instead of reporting an error.
 */
#include "Base64String.h"

#include <QByteArray>

namespace Base64String {

QString stringFromBase64String(const QString& base64Text)
{
    return QString::fromUtf8(QByteArray::fromBase64(base64Text.toLatin1()));
}

QString base64EncodedString(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace Base64String
