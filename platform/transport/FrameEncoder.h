#pragma once

#include "Frame.h"

// Frames are written in two pieces so that one payload (properties and a body compressed once)
// can go to many connections, each with a header of its own.
namespace FrameEncoder {

// Properties and body, the body compressed when asked.
QByteArray payload(const QMap<QString, QString>& properties, const QByteArray& body, bool compress);

// The length field, kind, flags and number of a frame whose payload has that size.
QByteArray header(Frame::Kind kind, quint8 flags, quint32 number, qsizetype payloadBytes);

} // namespace FrameEncoder
