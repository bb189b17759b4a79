/*
 * Logs a set of accounts in at once from a single event loop, one connection each, and times how
 * long their answers take to arrive. run() opens the connections, sends each login once its
 * connection is open, and blocks until every account has settled or the timeout ends the loop.
 * Replies are either decoded and checked as they arrive, or kept as bytes and checked after the
 * connections are closed, so that decoding does not delay the timing of later arrivals. Failures
 * from opening, sending, the timeout and the checks add up in one count, and each is logged with
 * its email.
 */
#include "LoginRound.h"

#include "LoginBenchLogging.h"
#include "MessageConnection.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

double millisSince(const QElapsedTimer& clock)
{
    // Dividing nanoseconds keeps the fraction: 1,500,000 ns gives 1.5 ms.
    return clock.nsecsElapsed() / 1e6;
}

// Empty when the reply is a successful login carrying the whole document.
QString checkReply(const std::optional<QVariantMap>& reply, int taskCount)
{
    if (!reply)
        return QStringLiteral("the reply is not a property-list dictionary");
    std::optional<QString> error;
    if (!replyHasNoError(*reply, &error))
        return QStringLiteral("the reply says %1").arg(error.value_or(QStringLiteral("nothing")));
    // A missing document or task list converts to an empty one, so it counts as 0 tasks and fails
    // the comparison below unless 0 were expected.
    const QVariantMap document = reply->value(QStringLiteral("document")).toMap();
    const qsizetype tasks = document.value(QStringLiteral("tasks")).toList().size();
    if (tasks != taskCount)
        return QStringLiteral("the reply holds %1 tasks, not %2").arg(tasks).arg(taskCount);
    return QString();
}

void logFailure(const QString& email, const QString& failure)
{
    qCWarning(lcLoginBench).noquote() << "login of" << email << "failed:" << failure;
}

// Where the document ends in a login answer: the answer's own fields follow it.
qsizetype documentEnd(const QByteArray& reply)
{
    // The newline and single tab match the key only at the top level of the dictionary, since
    // nested keys are indented further. The result is -1 when there is no such key.
    return reply.indexOf("\n\t<key>error</key>");
}

// The first reply is decoded and checked; the others, which share its document's bytes when
// they hold the same version, only have those bytes compared, and are decoded one at a time
// when they do not: twenty decoded replies of a large document would fill the machine.
int countFailedReplies(const std::vector<QByteArray>& replies, const QStringList& emails,
                       int taskCount)
{
    int failures = 0;
    // A view into one of `replies`, which must stay unchanged while the loop runs. It is set from
    // the first reply that passes the full check, so a failed reply never becomes the standard for
    // the others.
    QByteArrayView document;
    for (size_t i = 0; i < replies.size(); ++i) {
        const QByteArray& reply = replies[i];
        // An empty entry is an account that got no answer; run() has already counted it.
        if (reply.isEmpty())
            continue;
        const qsizetype end = documentEnd(reply);
        // With twenty answers of the same version, one is decoded and nineteen stop here. The part
        // after the document differs by member, so it is searched only for the success code.
        if (!document.isEmpty() && end == document.size() &&
            QByteArrayView(reply).first(end) == document &&
            reply.indexOf("<string>kZDProtocolNoError</string>", end) > 0)
            continue;
        const QString failure =
            checkReply(PropertyListCoder::dictionnaryFromXMLData(reply), taskCount);
        if (!failure.isEmpty()) {
            logFailure(emails[qsizetype(i)], failure);
            ++failures;
        } else if (document.isEmpty() && end > 0) {
            document = QByteArrayView(reply).first(end);
        }
    }
    return failures;
}

} // namespace

LoginRound LoginRound::run(quint16 port, const QStringList& emails, const QString& password,
                           int taskCount, bool decodeOnArrival, int timeoutMs,
                           std::vector<std::unique_ptr<MessageConnection>>* keepOpen,
                           QByteArray* lastReply)
{
    const qsizetype count = emails.size();
    std::vector<std::unique_ptr<MessageConnection>> connections;
    for (qsizetype i = 0; i < count; ++i)
        connections.push_back(
            std::make_unique<MessageConnection>(QStringLiteral("127.0.0.1"), port));
    std::vector<QByteArray> replies(count);
    // Tells the accounts that have ended, well or badly, from those still waiting when the timeout
    // strikes.
    std::vector<bool> settled(count, false);

    LoginRound round;
    QEventLoop loop;
    QElapsedTimer clock;
    qsizetype outstanding = count;
    const auto settle = [&](qsizetype i, const QString& failure) {
        if (!failure.isEmpty()) {
            logFailure(emails[i], failure);
            ++round.failures;
        }
        settled[i] = true;
        if (--outstanding == 0)
            loop.quit();
    };
    const auto completion = [&](qsizetype i) {
        return [&, i](const TransportReply& reply) {
            if (!reply.ok()) {
                settle(i, reply.error);
                return;
            }
            // Each arrival overwrites the last, so after the round this is the time of the latest
            // answer.
            round.receivedMs = millisSince(clock);
            QString failure;
            if (decodeOnArrival) {
                const std::optional<QVariantMap> decoded =
                    PropertyListCoder::dictionnaryFromXMLData(reply.body);
                // Taken before checkReply(), so the checking is not part of the decoding time.
                round.decodedMs = millisSince(clock);
                failure = checkReply(decoded, taskCount);
            } else {
                replies[i] = reply.body;
            }
            round.replyBytes = reply.body.size();
            if (lastReply)
                *lastReply = reply.body;
            settle(i, failure);
        };
    };

    // Started before the first open(), so the times include connecting.
    clock.start();
    for (qsizetype i = 0; i < count; ++i) {
        MessageConnection* connection = connections[i].get();
        QObject::connect(connection, &MessageConnection::failedToOpen, connection,
                         [&, i](const QString& error) { settle(i, error); });
        QObject::connect(connection, &MessageConnection::opened, connection, [&, i, connection] {
            const std::optional<QByteArray> body = PropertyListCoder::serializeToXMLData(
                {{QStringLiteral("email"), emails[i]}, {QStringLiteral("password"), password}});
            if (!body ||
                !connection->sendRequest(makeRequestProperties(kZDProtocolConnectionRequest), *body,
                                         true, true, connection, completion(i)))
                settle(i, QStringLiteral("the request was not sent"));
        });
        connection->open();
    }
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // quit() has no effect on a loop that is not yet running: with no emails, or if all had
    // settled during open(), exec() would sit out the whole timeout.
    if (outstanding > 0)
        loop.exec();

    for (qsizetype i = 0; i < count; ++i) {
        if (!settled[i]) {
            logFailure(emails[i], QStringLiteral("no reply in time"));
            ++round.failures;
        }
    }
    if (keepOpen) {
        // The handlers above refer to this frame.
        for (const std::unique_ptr<MessageConnection>& connection : connections)
            connection->disconnect();
        *keepOpen = std::move(connections);
    }
    // Closing the connections first lets the server take its goodbyes while we decode.
    connections.clear();
    // Runs after the clock was last read, so its cost shows in no figure.
    if (!decodeOnArrival)
        round.failures += countFailedReplies(replies, emails, taskCount);
    return round;
}
