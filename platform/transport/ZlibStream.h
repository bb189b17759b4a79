#pragma once

#include <QByteArray>

#include <optional>

// One zlib stream (RFC 1950) per body.
namespace ZlibStream {

QByteArray deflate(const QByteArray& data);

// Stops as soon as the output would pass maxBytes; trusts no size the stream claims. None for
// a damaged or truncated stream, trailing bytes after it, or output past the limit.
std::optional<QByteArray> inflate(const QByteArray& data, qint64 maxBytes);

} // namespace ZlibStream
