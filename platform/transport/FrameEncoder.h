#pragma once

#include "Frame.h"

// Frames are written in two pieces so that one payload (properties and a body compressed once)
// can go to many connections, each with a header of its own.
namespace FrameEncoder {

// What follows a frame's header, in two pieces so that a large body is never copied.
struct Payload
{
    QByteArray properties; // the count and each key and value
    QByteArray body;       // compressed when asked, else shared with the caller's bytes
    bool valid = true;     // false when a count or a length does not fit its field

    qsizetype size() const { return properties.size() + body.size(); }
};

Payload payload(const QMap<QString, QString>& properties, const QByteArray& body, bool compress);

// The length field, kind, flags and number of a frame whose payload has that size.
QByteArray header(Frame::Kind kind, quint8 flags, quint32 number, qsizetype payloadBytes);

} // namespace FrameEncoder
