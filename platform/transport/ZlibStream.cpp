#include "ZlibStream.h"

#include <zlib.h>

#include <algorithm>

namespace ZlibStream {

QByteArray deflate(const QByteArray& data)
{
    // Bodies are small XML most of the time; the fastest level keeps latency low and still
    // shrinks property lists several times.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int status =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 1);
    Q_ASSERT(status == Z_OK); // compressBound guarantees room; nothing else can fail here
    Q_UNUSED(status);
    out.truncate(qsizetype(size));
    return out;
}

std::optional<QByteArray> inflate(const QByteArray& data, qint64 maxBytes)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());

    QByteArray out;
    // Start from a guess and grow; a size the sender claims is never trusted.
    qint64 capacity = std::min<qint64>(std::max<qint64>(qint64(data.size()) * 4, 4096), maxBytes);
    int status = Z_OK;
    while (true) {
        if (out.size() == capacity) {
            if (capacity >= maxBytes) {
                // Full: the stream may only end here, without one more byte.
                Bytef probe;
                stream.next_out = &probe;
                stream.avail_out = 1;
                status = ::inflate(&stream, Z_NO_FLUSH);
                if (status != Z_STREAM_END || stream.avail_out == 0)
                    status = Z_BUF_ERROR;
                break;
            }
            capacity = std::min<qint64>(capacity * 2, maxBytes);
        }
        const qsizetype used = out.size();
        out.resize(qsizetype(capacity));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = uInt(capacity - used);
        status = ::inflate(&stream, Z_NO_FLUSH);
        out.resize(qsizetype(capacity - stream.avail_out));
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_out == 0))
            break;
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR; // truncated stream
            break;
        }
    }
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete)
        return std::nullopt;
    return out;
}

} // namespace ZlibStream
