/*
 * Builds the bytes of a frame in the layout the decoder reads, with big-endian numbers. The
 * payload is made first, because the header needs its size; the same payload can then follow
 * several headers.
 */
#include "FrameEncoder.h"

#include "ZlibStream.h"

#include <QtEndian>

namespace FrameEncoder {
namespace {
void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}
} // namespace

Payload payload(const QMap<QString, QString>& properties, const QByteArray& body, bool compress)
{
    QByteArray out;
    // A count or length too large for its field is still written, cut short, so a payload must not
    // be sent unless valid is true.
    bool valid = properties.size() <= 0xFFFF;
    out.reserve(64 * properties.size() + 2);
    put16(out, quint16(properties.size()));
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QByteArray key = it.key().toUtf8();
        const QByteArray value = it.value().toUtf8();
        valid = valid && key.size() <= 0xFFFF && quint64(value.size()) <= 0xFFFFFFFFull;
        put16(out, quint16(key.size()));
        out.append(key);
        put32(out, quint32(value.size()));
        out.append(value);
    }
    return Payload{out, compress ? ZlibStream::deflate(body) : body, valid};
}

QByteArray header(Frame::Kind kind, quint8 flags, quint32 number, qsizetype payloadBytes)
{
    QByteArray out;
    out.reserve(Frame::kHeaderBytes);
    // An empty payload is just the two-byte count, giving 2 + 10 - 4 = 8, the smallest length the
    // decoder accepts.
    put32(out, quint32(payloadBytes + Frame::kHeaderBytes - 4));
    out.append(char(kind));
    out.append(char(flags));
    put32(out, number);
    return out;
}

} // namespace FrameEncoder
