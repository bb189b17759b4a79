#pragma once

#include "Frame.h"
#include "TransportLimits.h"

#include <QIODevice>
#include <QString>

// Cuts a byte stream into frames. Bytes may arrive in any split; a frame is handed out once
// whole. The first fault ends decoding for good: a connection cannot resync after it.
class FrameDecoder
{
public:
    explicit FrameDecoder(const TransportLimits& limits = TransportLimits()) : m_limits(limits) {}

    void append(const QByteArray& bytes);
    // Appends what the device has, read straight into the buffer.
    void readFrom(QIODevice& device);

    enum class Result
    {
        NeedMore,
        Ready,
        Failed
    };
    // Ready fills *frame (body inflated); Failed leaves the reason in error().
    Result next(Frame* frame);

    // Bounds for the frames still to come (a server lowers them until a peer has logged in).
    void setInboundLimits(qint64 maxFrameBytes, qint64 maxInflatedBytes)
    {
        m_limits.maxFrameBytes = maxFrameBytes;
        m_limits.maxInflatedBytes = maxInflatedBytes;
    }

    const QString& error() const { return m_error; }
    qsizetype bufferedBytes() const { return m_buffer.size() - m_offset; }

private:
    Result fail(const QString& reason);
    void compact();

    TransportLimits m_limits;
    QByteArray m_buffer;
    qsizetype m_offset = 0; // start of the first undecoded byte in m_buffer
    QString m_error;
};
