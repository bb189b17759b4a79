// Feeds hostile byte streams to the frame decoder, split at points the input chooses, and
// checks that any split gives the same frames and the same verdict as one whole append.

#include "FrameDecoder.h"
#include "FrameEncoder.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "frame_fuzzer: %s\n", what);
    std::abort();
}

struct Outcome
{
    QList<Frame> frames;
    bool failed = false;
};

bool sameFrame(const Frame& a, const Frame& b)
{
    return a.kind == b.kind && a.flags == b.flags && a.number == b.number &&
           a.properties == b.properties && a.body == b.body;
}

template <typename Feed> Outcome decode(const TransportLimits& limits, Feed feed)
{
    FrameDecoder decoder(limits);
    Outcome outcome;
    auto drain = [&] {
        Frame frame;
        FrameDecoder::Result result;
        while ((result = decoder.next(&frame)) == FrameDecoder::Result::Ready)
            outcome.frames.append(frame);
        if (result == FrameDecoder::Result::Failed)
            outcome.failed = true;
    };
    feed(decoder, drain);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // Small limits so that the fuzzer reaches every one of them with small inputs.
    TransportLimits limits;
    limits.maxFrameBytes = 4096;
    limits.maxInflatedBytes = 16384;
    const uint8_t step = data[0] ? data[0] : 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const Outcome whole = decode(limits, [&](FrameDecoder& decoder, auto drain) {
        decoder.append(stream);
        drain();
    });
    const Outcome split = decode(limits, [&](FrameDecoder& decoder, auto drain) {
        for (qsizetype at = 0; at < stream.size() && decoder.error().isEmpty(); at += step) {
            decoder.append(stream.mid(at, step));
            drain();
        }
    });
    if (whole.failed != split.failed || whole.frames.size() != split.frames.size())
        fail("a split changed the outcome");
    for (qsizetype i = 0; i < whole.frames.size(); ++i) {
        if (!sameFrame(whole.frames[i], split.frames[i]))
            fail("a split changed a frame");
        // What was decoded encodes back to a stream that decodes the same.
        const Frame& frame = whole.frames[i];
        const auto payload =
            FrameEncoder::payload(frame.properties, frame.body, frame.flags & Frame::Compressed);
        const QByteArray again =
            FrameEncoder::header(frame.kind, frame.flags, frame.number, payload.size()) +
            payload.properties + payload.body;
        TransportLimits roomy;
        const Outcome back = decode(roomy, [&](FrameDecoder& decoder, auto drain) {
            decoder.append(again);
            drain();
        });
        if (back.failed || back.frames.size() != 1 || !sameFrame(back.frames[0], frame))
            fail("a decoded frame does not survive encoding");
    }
    return 0;
}
