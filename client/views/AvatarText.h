#pragma once

#include <QImage>
#include <QString>

// A member's avatar as the accounts carry it: PNG data in Base64 text with a carriage return
// and a line feed after every 64 characters.
namespace AvatarText {

constexpr int kMaxSide = 128;

QString base64WithLineBreaks(const QByteArray& data);
// Characters outside the Base64 alphabet, the line breaks among them, are skipped.
QByteArray decodeBase64(const QString& text);

// Scaled down to fit kMaxSide × kMaxSide keeping its proportions, only when it is larger.
QImage fitted(const QImage& image);
QString encode(const QImage& image);
// A null image when there is no readable image.
QImage decode(const QString& text);

} // namespace AvatarText
