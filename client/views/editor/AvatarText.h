#pragma once

#include <QImage>
#include <QString>

// A member's avatar as the accounts store it: PNG data in Base64 text with a carriage return
// and a line feed after every 64 characters but the last. Reading it back is the controls'
// Base64StringToNSImage, which skips the line breaks.
namespace AvatarText {

constexpr int kMaxSide = 128;

QString base64WithLineBreaks(const QByteArray& data);
QString encode(const QImage& image);

} // namespace AvatarText
