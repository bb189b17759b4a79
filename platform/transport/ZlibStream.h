#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// One zlib stream (RFC 1950) per body.
namespace ZlibStream {

QByteArray deflate(const QByteArray& data);

// The beginning of streams that many bodies share (a large document before each receiver's own
// few fields), deflated once: the stream's header and blocks, flushed to a byte boundary and
// with no reference to what comes after, and the checksum and length of what it holds.
struct SharedBeginning
{
    QByteArray stream;
    quint32 adler = 1;
    qint64 length = 0;
};
SharedBeginning deflateShared(const QList<QByteArray>& pieces);
// What follows beginning.stream to make the one stream of beginning and `end`: the end's
// blocks, the last one final, and the checksum of the whole. It inflates as deflate() of the
// two joined would.
QByteArray finishShared(const SharedBeginning& beginning, const QByteArray& end);

// Stops as soon as the output would pass maxBytes; trusts no size the stream claims. None for
// a damaged or truncated stream, trailing bytes after it, or output past the limit.
std::optional<QByteArray> inflate(const QByteArray& data, qint64 maxBytes);

} // namespace ZlibStream
