/*
 * Opens one login per e-mail at the same moment and measures how long the server takes to answer
 * them all. run() encodes the requests, holds its threads at a latch and releases them together;
 * each thread then runs logIn() with an event loop of its own and fills its own Outcome. Once the
 * threads have ended, the calling thread goes through the outcomes one by one, inflating, timing
 * and checking each answer and freeing its bytes before the next.
 */
#include "BareLogin.h"

#include "BenchTiming.h"
#include "FrameDecoder.h"
#include "FrameEncoder.h"
#include "LoginBenchLogging.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "TransportLimits.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QtEndian>
#include <QThread>
#include <QTimer>

#include <latch>
#include <memory>
#include <vector>

using namespace BenchTiming;

namespace {

struct Outcome
{
    // Stays -1 unless the whole frame arrived; inflate() and run() take a negative time as a
    // failure.
    double lastByteMs = -1;
    double inflateMs = -1;
    QByteArray wire;
    QByteArray body;
};

QByteArray loginFrame(const QString& email, const QString& password)
{
    const QByteArray body =
        PropertyListCoder::serializeToXMLData(
            {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}})
            .value_or(QByteArray());
    // The payload is compressed here, and the header's Compressed flag has to say the same.
    const FrameEncoder::Payload payload =
        FrameEncoder::payload(makeRequestProperties(kZDProtocolConnectionRequest), body, true);
    return FrameEncoder::header(Frame::Request, Frame::Compressed, 1, payload.size()) +
           payload.properties + payload.body;
}

// One login on the calling thread, timed from `clock`; the answer's frame is left as it came.
Outcome logIn(quint16 port, const QByteArray& request, const QElapsedTimer& clock, int timeoutMs)
{
    Outcome outcome;
    QTcpSocket socket;
    // Declared after the socket and so destroyed first: the connections, which have the loop as
    // their context, are gone before the socket's destructor can emit disconnected.
    QEventLoop loop;
    qint64 frameBytes = -1;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        outcome.wire.append(socket.readAll());
        // The first four bytes hold the big-endian length of what follows, not counting
        // themselves: a value of 100 means a frame of 104 bytes. They may arrive in pieces, so
        // nothing is read from them before all four are in.
        if (frameBytes < 0 && outcome.wire.size() >= 4) {
            frameBytes = 4 + qFromBigEndian<quint32>(outcome.wire.constData());
            outcome.wire.reserve(frameBytes);
        }
        if (frameBytes >= 0 && outcome.wire.size() >= frameBytes) {
            outcome.lastByteMs = millisSince(clock);
            loop.quit();
        }
    });
    // A connection closed early or the timeout below also ends the loop, with lastByteMs still -1.
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    if (outcome.lastByteMs >= 0)
        outcome.wire.truncate(frameBytes);
    return outcome;
}

// What the client's transport does before anyone sees the answer.
void inflate(Outcome& outcome)
{
    if (outcome.lastByteMs < 0)
        return;
    QElapsedTimer clock;
    clock.start();
    FrameDecoder decoder{TransportLimits()};
    decoder.append(outcome.wire);
    Frame frame;
    // Any result but Ready leaves inflateMs at -1, which run() counts as no answer.
    if (decoder.next(&frame) == FrameDecoder::Result::Ready) {
        outcome.inflateMs = millisSince(clock);
        outcome.body = std::move(frame.body);
    }
    outcome.wire = QByteArray();
}

// Returns an empty string for a good answer and otherwise the reason. A reply without a document
// falls through the empty maps and counts as 0 tasks.
QString checkAnswer(const QByteArray& body, int taskCount)
{
    const std::optional<QVariantMap> answer = PropertyListCoder::dictionnaryFromXMLData(body);
    if (!answer || !replyHasNoError(*answer))
        return QStringLiteral("refused or not a property list");
    const qsizetype tasks = answer->value(QStringLiteral("document"))
                                .toMap()
                                .value(QStringLiteral("tasks"))
                                .toList()
                                .size();
    return tasks == taskCount ? QString()
                              : QStringLiteral("%1 tasks, not %2").arg(tasks).arg(taskCount);
}

} // namespace

BareLogin BareLogin::run(quint16 port, const QStringList& emails, const QString& password,
                         int taskCount, int timeoutMs, std::atomic<bool>* allIn)
{
    const qsizetype count = emails.size();
    std::vector<Outcome> outcomes(static_cast<size_t>(count));
    // One place for each thread and one for the caller: 20 logins make a latch of 21.
    std::latch ready(count + 1);
    QElapsedTimer clock;
    std::vector<std::unique_ptr<QThread>> threads;
    for (qsizetype i = 0; i < count; ++i) {
        // The request is encoded in the capture, on the calling thread, so its cost stays out of
        // the time. The captured references hold because run() waits for the threads before it
        // returns.
        threads.emplace_back(QThread::create([&, i, request = loginFrame(emails[i], password)] {
            ready.arrive_and_wait();
            outcomes[size_t(i)] = logIn(port, request, clock, timeoutMs);
        }));
        threads.back()->start();
    }
    // The clock must start before the caller arrives at the latch; the threads read it as soon as
    // they are released.
    clock.start();
    ready.arrive_and_wait();
    for (const std::unique_ptr<QThread>& thread : threads)
        thread->wait();
    if (allIn)
        *allIn = true;

    BareLogin round;
    std::vector<double> inflates;
    // Answers of one version of the document share its bytes: one is decoded, the others
    // only compared, so that twenty decoded documents never fill the memory at once.
    QByteArray checked;
    for (qsizetype i = 0; i < count; ++i) {
        Outcome& outcome = outcomes[size_t(i)];
        round.lastByteMs = std::max(round.lastByteMs, outcome.lastByteMs);
        // Has to be read before inflate(), which drops the wire bytes.
        round.wireBytes = std::max(round.wireBytes, outcome.wire.size());
        inflate(outcome);
        if (outcome.inflateMs >= 0)
            inflates.push_back(outcome.inflateMs);
        // The bytes ahead of the top-level error key are what answers can share. If those of the
        // first good answer are 1000 long, a later one skips decoding only when its key also
        // stands at 1000 and it begins with the same 1000 bytes.
        const qsizetype documentEnd = outcome.body.indexOf("\n\t<key>error</key>");
        QString failure;
        if (outcome.inflateMs < 0)
            failure = QStringLiteral("no answer in time");
        else if (checked.isEmpty() || documentEnd != checked.size() ||
                 !outcome.body.startsWith(checked))
            failure = checkAnswer(outcome.body, taskCount);
        if (!failure.isEmpty()) {
            qCWarning(lcLoginBench).noquote() << "login of" << emails[i] << "failed:" << failure;
            ++round.failures;
        } else if (checked.isEmpty() && documentEnd > 0) {
            checked = outcome.body.left(documentEnd);
        }
        outcome.body = QByteArray();
    }
    round.inflateMs = inflates.empty() ? 0 : median(inflates);
    return round;
}
