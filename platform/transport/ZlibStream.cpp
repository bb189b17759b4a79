#include "ZlibStream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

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

SharedBeginning deflateShared(const QList<QByteArray>& pieces)
{
    z_stream stream{};
    [[maybe_unused]] const int status = deflateInit(&stream, 1);
    Q_ASSERT(status == Z_OK);
    qint64 total = 0;
    for (const QByteArray& piece : pieces)
        total += piece.size();
    // Room for every block and the flush; grown only if zlib ever asks for more.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(total)) + 64), Qt::Uninitialized);
    const auto run = [&](int flush) {
        do {
            if (stream.total_out == uLong(out.size()))
                out.resize(out.size() * 2);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
            stream.avail_out = uInt(std::min<qint64>(out.size() - qint64(stream.total_out),
                                                     std::numeric_limits<uInt>::max()));
            ::deflate(&stream, flush);
        } while (stream.avail_in > 0 || (flush != Z_NO_FLUSH && stream.avail_out == 0));
    };
    for (const QByteArray& piece : pieces) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        stream.avail_in = uInt(piece.size());
        run(Z_NO_FLUSH);
    }
    // A full flush ends the blocks on a byte boundary and forgets the window, so blocks made
    // by another stream may follow.
    run(Z_FULL_FLUSH);
    SharedBeginning beginning{out.left(qsizetype(stream.total_out)), quint32(stream.adler),
                              qint64(stream.total_in)};
    deflateEnd(&stream);
    return beginning;
}

QByteArray finishShared(const SharedBeginning& beginning, const QByteArray& end)
{
    z_stream stream{};
    // Raw blocks: the header came with the beginning, the checksum follows.
    [[maybe_unused]] int status = deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Q_ASSERT(status == Z_OK);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(end.size())) + 16), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(end.constData()));
    stream.avail_in = uInt(end.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    status = ::deflate(&stream, Z_FINISH);
    Q_ASSERT(status == Z_STREAM_END); // deflateBound guarantees room
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    const uLong whole = adler32_combine(
        beginning.adler,
        adler32(1, reinterpret_cast<const Bytef*>(end.constData()), uInt(end.size())),
        z_off_t(end.size()));
    const char checksum[4] = {char(whole >> 24), char(whole >> 16), char(whole >> 8), char(whole)};
    out.append(checksum, 4);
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
