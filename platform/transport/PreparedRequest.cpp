/*
 * Builds a request's payload and flag byte in the constructor, so later sends reuse both.
 */
#include "PreparedRequest.h"

#include "Frame.h"
#include "FrameEncoder.h"

// compressed() and wantsReply() test the bits 0x1 and 0x2 directly, so Frame::Compressed and
// Frame::NoReply must keep those values.
PreparedRequest::PreparedRequest(const QMap<QString, QString>& properties, const QByteArray& body,
                                 bool compressed, bool wantsReply)
    : m_properties(properties), m_body(body),
      m_payload(FrameEncoder::payload(properties, body, compressed)),
      m_flags(quint8((compressed ? Frame::Compressed : 0) | (wantsReply ? 0 : Frame::NoReply)))
{}
