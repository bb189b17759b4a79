/*
 * Checks the frame encoder against bytes built by hand, the decoder against streams cut at several
 * sizes and against broken frames, and the zlib helpers on their own. frameBytes() joins the
 * encoder's header and payload into a complete frame, while HandMadeFrame builds frames without
 * the encoder, so that an error shared by encoder and decoder cannot hide. The decoder is driven
 * by append() followed by next() until no frame is ready.
 */
#include "FrameDecoder.h"
#include "FrameEncoder.h"
#include "ZlibStream.h"

#include <QtEndian>

#include "HandMadeFrame.h"

#include <gtest/gtest.h>

using HandMadeFrame::be16;
using HandMadeFrame::be32;

namespace {

QByteArray frameBytes(Frame::Kind kind, quint8 flags, quint32 number,
                      const QMap<QString, QString>& properties, const QByteArray& body)
{
    // The payload comes first because the header needs its size, which for a compressed body is
    // known only after packing.
    const auto payload = FrameEncoder::payload(properties, body, flags & Frame::Compressed);
    return FrameEncoder::header(kind, flags, number, payload.size()) + payload.properties +
           payload.body;
}

} // namespace

TEST(FrameCodec, EncoderWritesTheDocumentedBytes)
{
    // QMap hands out its keys sorted, while the hand-made frame keeps the order of its list. The
    // list must therefore name "action" before "version" for the bytes to agree.
    const QByteArray encoded = frameBytes(Frame::Request, Frame::NoReply, 7,
                                          {{"action", "go"}, {"version", "5.1"}}, "body");
    EXPECT_EQ(encoded, HandMadeFrame::frame(1, 2, 7, {{"action", "go"}, {"version", "5.1"}},
                                            QByteArray("body")));
    // The length field does not count its own four bytes. Here it is 8 for the fixed fields, 14
    // and 16 for the two properties and 4 for the body: 42 in a frame of 46 bytes.
    EXPECT_EQ(encoded.left(4), be32(quint32(encoded.size() - 4)));
}

TEST(FrameCodec, FramesSurviveAnySplit)
{
    const QByteArray body(3000, 'x');
    QByteArray stream;
    // Frame 2 is a reply and frame 3 is compressed. Each body ends in its frame's number, so
    // swapped or merged frames would show.
    for (quint32 n = 1; n <= 3; ++n)
        stream += frameBytes(n == 2 ? Frame::Reply : Frame::Request, n == 3 ? Frame::Compressed : 0,
                             n, {{"k\u00e9y", QString::number(n)}}, body + QByteArray::number(n));
    stream += frameBytes(Frame::Request, 0, 4, {}, QByteArray()); // empty everything

    // One byte at a time stops inside each field, and 7 stops inside the 12 bytes before the
    // properties. The first 4096 bytes hold all of frame 1, a little over 3000 bytes, and the
    // start of frame 2. The last size delivers all four frames in one append.
    for (int chunk : {1, 7, 4096, int(stream.size())}) {
        SCOPED_TRACE(chunk);
        FrameDecoder decoder;
        QList<Frame> frames;
        for (qsizetype at = 0; at < stream.size(); at += chunk) {
            decoder.append(stream.mid(at, chunk));
            Frame frame;
            FrameDecoder::Result result;
            // One append can complete several frames, so next() is called until it has none left.
            // It must then ask for more, even after the last chunk, and not fail.
            while ((result = decoder.next(&frame)) == FrameDecoder::Result::Ready)
                frames.append(frame);
            ASSERT_EQ(result, FrameDecoder::Result::NeedMore) << decoder.error().toStdString();
        }
        ASSERT_EQ(frames.size(), 4);
        for (quint32 n = 1; n <= 3; ++n) {
            const Frame& frame = frames[n - 1];
            EXPECT_EQ(frame.number, n);
            EXPECT_EQ(frame.kind, n == 2 ? Frame::Reply : Frame::Request);
            EXPECT_EQ(frame.properties.value(QStringLiteral("k\u00e9y")), QString::number(n));
            EXPECT_EQ(frame.body, body + QByteArray::number(n));
        }
        EXPECT_TRUE(frames[3].body.isEmpty() && frames[3].properties.isEmpty());
        EXPECT_EQ(decoder.bufferedBytes(), 0);
    }
}

TEST(FrameCodec, FaultsFailTheDecoderForGood)
{
    TransportLimits limits;
    limits.maxFrameBytes = 1000;
    limits.maxInflatedBytes = 2000;
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The first case sends just a length, 1001 against a limit of 1000, so it must be refused
    // before any content arrives. The replaced offsets follow the layout: the property count is at
    // 4+1+1+4 = 10, and the value's length at 12+2+1 = 15, behind the key "k". The 2001 zeros pack
    // far below the frame limit, so the inflated limit of 2000 is what stops them.
    const QList<Case> cases{
        {"frame over the limit", be32(1001)},
        {"frame too short", be32(3) + "abc"},
        {"unknown kind", HandMadeFrame::frame(3, 0, 1, {}, {})},
        {"kind zero", HandMadeFrame::frame(0, 0, 1, {}, {})},
        {"unknown flag", HandMadeFrame::frame(1, 4, 1, {}, {})},
        {"reply wanting no reply", HandMadeFrame::frame(2, 2, 1, {}, {})},
        {"property count overruns", HandMadeFrame::frame(1, 0, 1, {}, {}).replace(10, 2, be16(1))},
        {"key overruns", be32(10) + QByteArray("\x01\x00", 2) + be32(1) + be16(1) + be16(50)},
        {"value overruns",
         HandMadeFrame::frame(1, 0, 1, {{"k", "v"}}, {}).replace(15, 4, be32(0xFFFFFFFF))},
        {"damaged zlib", HandMadeFrame::frame(1, 1, 1, {}, "not zlib at all")},
        {"zlib with trailing bytes",
         HandMadeFrame::frame(1, 1, 1, {}, ZlibStream::deflate("abc") + "x")},
        {"inflates past the limit",
         HandMadeFrame::frame(1, 1, 1, {}, ZlibStream::deflate(QByteArray(2001, 0)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDecoder decoder(limits);
        decoder.append(c.bytes);
        Frame frame;
        EXPECT_EQ(decoder.next(&frame), FrameDecoder::Result::Failed);
        EXPECT_FALSE(decoder.error().isEmpty());
        // This frame is valid by itself. It must still be refused, because after a fault the
        // decoder cannot know where the next frame begins.
        decoder.append(HandMadeFrame::frame(1, 0, 2, {}, {}));
        EXPECT_EQ(decoder.next(&frame), FrameDecoder::Result::Failed);
    }
}

TEST(ZlibStream, InflateIsBoundedAndExact)
{
    const QByteArray data(100000, 'a');
    const QByteArray packed = ZlibStream::deflate(data);
    EXPECT_LT(packed.size(), 1000);
    EXPECT_EQ(ZlibStream::inflate(packed, data.size()), data) << "exactly at the limit";
    EXPECT_FALSE(ZlibStream::inflate(packed, data.size() - 1));
    // The missing byte belongs to the checksum that ends a zlib stream, so the data is all there
    // but unconfirmed. The limit of 1048576 is far above 100000, so it cannot be the cause of the
    // failure.
    EXPECT_FALSE(ZlibStream::inflate(packed.left(packed.size() - 1), 1 << 20)) << "truncated";
    // No data under a limit of zero must count as a result that is empty, not as a failure.
    EXPECT_EQ(ZlibStream::inflate(ZlibStream::deflate({}), 0), QByteArray());
}

TEST(ZlibStream, SharedBeginningsFinishAsOneStream)
{
    struct Case
    {
        const char* name;
        QList<QByteArray> beginning;
        QByteArray end;
    };
    // 16 characters repeated 50000 times make 800000 bytes, far more than zlib's 32 KB window.
    const QByteArray text = QByteArray("<key>task</key>\n").repeated(50000);
    const QList<Case> cases{
        {"one piece and an end", {text}, "<key>userID</key>"},
        {"many pieces", {text.left(1000), QByteArray(), text.mid(1000), "x"}, "end"},
        {"empty end", {text}, QByteArray()},
        {"empty beginning", {}, text},
        {"the end repeats the beginning", {text}, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZlibStream::SharedBeginning beginning = ZlibStream::deflateShared(c.beginning);
        const QByteArray whole = c.beginning.join() + c.end;
        // length counts the beginning before packing, not the bytes of its stream: 800000 in the
        // first case.
        EXPECT_EQ(beginning.length, whole.size() - c.end.size());
        const QByteArray stream = beginning.stream + ZlibStream::finishShared(beginning, c.end);
        // The limit is exactly the full text. The check after it allows one byte more, because
        // with an empty end the "b" makes the text longer than whole.
        EXPECT_EQ(ZlibStream::inflate(stream, whole.size()), whole);
        // The shared part is finished for each receiver without being made again.
        EXPECT_EQ(ZlibStream::inflate(beginning.stream + ZlibStream::finishShared(beginning, "b"),
                                      whole.size() + 1),
                  c.beginning.join() + "b");
    }
}
