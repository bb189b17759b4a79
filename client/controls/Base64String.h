#pragma once

#include <QString>

// Text to and from Base64 of its UTF-8 bytes.
namespace Base64String {
QString stringFromBase64String(const QString& base64Text);
QString base64EncodedString(const QString& text);
} // namespace Base64String
