/*
 * Collects bytes in one buffer and cuts whole frames from its front. Bytes come in through
 * append() or readFrom(), and next() is then called until it stops returning Ready, since one read
 * may hold several frames or part of one. The offset marks how far decoding has got; decoded bytes
 * stay in the buffer until the next bytes arrive or the buffer itself is handed out as a body. The
 * first fault is kept in the error text, and from then on input is dropped and next() keeps
 * failing.
 */
#include "FrameDecoder.h"

#include "ZlibStream.h"

#include <QtEndian>

void FrameDecoder::compact()
{
    // Drop what was decoded before growing, so the buffer never holds more than one frame
    // and a read's worth of bytes.
    if (m_offset > 0 && (m_offset == m_buffer.size() || m_offset > 64 * 1024)) {
        // Removing a short decoded part each time would move the rest of the buffer for little
        // gain, so up to 64 KiB of it waits, unless nothing undecoded follows it.
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
}

void FrameDecoder::append(const QByteArray& bytes)
{
    if (!m_error.isEmpty())
        return;
    compact();
    if (m_buffer.isEmpty())
        m_buffer = bytes;
    else
        m_buffer.append(bytes);
}

void FrameDecoder::readFrom(QIODevice& device)
{
    const qint64 available = device.bytesAvailable();
    if (!m_error.isEmpty() || available <= 0) {
        // The bytes are still taken from the device after a fault, so they do not pile up there.
        device.skip(available);
        return;
    }
    compact();
    const qsizetype used = m_buffer.size();
    m_buffer.resize(used + qsizetype(available));
    const qint64 got = device.read(m_buffer.data() + used, available);
    // The read may give fewer bytes than announced, or -1 on an error; cutting back keeps
    // unwritten bytes from being decoded as input.
    m_buffer.resize(used + qsizetype(std::max<qint64>(got, 0)));
}

FrameDecoder::Result FrameDecoder::fail(const QString& reason)
{
    m_error = reason;
    m_buffer.clear();
    m_offset = 0;
    return Result::Failed;
}

FrameDecoder::Result FrameDecoder::next(Frame* frame)
{
    if (!m_error.isEmpty())
        return Result::Failed;
    const qsizetype available = m_buffer.size() - m_offset;
    if (available < 4)
        return Result::NeedMore;
    const uchar* start = reinterpret_cast<const uchar*>(m_buffer.constData()) + m_offset;
    const quint32 length = qFromBigEndian<quint32>(start);
    // The length is judged as soon as its four bytes are here, before more of the frame is
    // buffered.
    if (qint64(length) > m_limits.maxFrameBytes)
        return fail(QStringLiteral("frame of %1 bytes is over the limit of %2")
                        .arg(length)
                        .arg(m_limits.maxFrameBytes));
    // The length does not count its own four bytes, so the minimum is 10 - 4 + 2 = 8: kind, flags,
    // number and the property count. The fixed reads below rely on it.
    if (length < Frame::kHeaderBytes - 4 + 2)
        return fail(QStringLiteral("frame of %1 bytes is too short").arg(length));
    if (available < qsizetype(length) + 4) {
        // A large frame arrives in many reads: make room for all of it once, but only when
        // half of it is here, so a peer that only claims a large frame holds no more memory
        // than it has sent.
        if (available >= qsizetype(length) / 2 &&
            m_buffer.capacity() < m_offset + qsizetype(length) + 4)
            m_buffer.reserve(m_offset + qsizetype(length) + 4);
        return Result::NeedMore;
    }

    const uchar* p = start + 4;
    const uchar* end = p + length;
    const quint8 kind = p[0];
    const quint8 flags = p[1];
    if (kind != Frame::Request && kind != Frame::Reply)
        return fail(QStringLiteral("unknown frame kind %1").arg(kind));
    if (flags & ~Frame::kKnownFlags)
        return fail(QStringLiteral("unknown frame flags 0x%1").arg(flags, 2, 16, QLatin1Char('0')));
    if (kind == Frame::Reply && (flags & Frame::NoReply))
        return fail(QStringLiteral("reply frame marked as wanting no reply"));
    const quint32 number = qFromBigEndian<quint32>(p + 2);
    p += 6;

    const quint16 count = qFromBigEndian<quint16>(p);
    p += 2;
    QMap<QString, QString> properties;
    for (quint16 i = 0; i < count; ++i) {
        if (end - p < 2)
            return fail(QStringLiteral("properties overrun the frame"));
        const quint16 keyLength = qFromBigEndian<quint16>(p);
        p += 2;
        // Covers the key and the four bytes of the value's length after it, so both reads below
        // stay inside the frame.
        if (end - p < qsizetype(keyLength) + 4)
            return fail(QStringLiteral("properties overrun the frame"));
        QString key = QString::fromUtf8(reinterpret_cast<const char*>(p), keyLength);
        p += keyLength;
        const quint32 valueLength = qFromBigEndian<quint32>(p);
        p += 4;
        if (quint64(end - p) < valueLength)
            return fail(QStringLiteral("properties overrun the frame"));
        QString value = QString::fromUtf8(reinterpret_cast<const char*>(p), qsizetype(valueLength));
        p += valueLength;
        // A key that comes twice keeps its last value.
        properties.insert(std::move(key), std::move(value));
    }

    // Counted from the start of the buffer, not of the frame, and taken before the buffer is moved
    // away.
    const qsizetype bodyStart = p - reinterpret_cast<const uchar*>(m_buffer.constData());
    const qsizetype bodySize = end - p;
    m_offset += qsizetype(length) + 4;
    QByteArray body;
    if (m_offset == m_buffer.size() && bodySize > 4096) {
        // The frame ends the buffer: hand the buffer itself over rather than copying a large
        // body (dropping bytes at the front of a QByteArray moves no memory).
        body = std::move(m_buffer);
        body.remove(0, bodyStart);
        m_buffer = QByteArray();
        m_offset = 0;
    } else {
        // A real copy, because later frames or input still use the buffer.
        body = QByteArray(reinterpret_cast<const char*>(p), bodySize);
    }
    if (flags & Frame::Compressed) {
        std::optional<QByteArray> inflated = ZlibStream::inflate(body, m_limits.maxInflatedBytes);
        if (!inflated)
            return fail(QStringLiteral("compressed body is damaged or inflates past %1 bytes")
                            .arg(m_limits.maxInflatedBytes));
        body = std::move(*inflated);
    }

    // The caller's frame is written only once nothing can fail any more. The flags keep Compressed
    // although the body is now inflated.
    frame->kind = Frame::Kind(kind);
    frame->flags = flags;
    frame->number = number;
    frame->properties = std::move(properties);
    frame->body = std::move(body);
    return Result::Ready;
}
