/*
 * Decodes the text to bytes and lets Qt recognise the image format from them, giving a null image
 * when a step fails.
 */
#include "Base64StringToNSImage.h"

#include <QByteArray>

QImage Base64StringToNSImage::transformedValue(const QVariant& base64Text)
{
    if (base64Text.typeId() != QMetaType::QString)
        return {};
    const QByteArray bytes = QByteArray::fromBase64(base64Text.toString().toLatin1());
    if (bytes.isEmpty())
        return {};
    return QImage::fromData(bytes);
}
