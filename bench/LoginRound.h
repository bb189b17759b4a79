#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class MessageConnection;

// One round of logins to a server over TCP: a connection for each account, all opened at
// once, each sending the connection request with its e-mail and password. Runs an event loop
// on the calling thread until every reply is in or the time-out has passed.
struct LoginRound
{
    double receivedMs = 0; // from the first open() to the last reply in
    double decodedMs = 0;  // to the last reply decoded, when decoded on arrival
    qsizetype replyBytes = 0;
    int failures = 0; // logins not answered, refused, or whose reply lacks tasks

    // With `decodeOnArrival` each reply is decoded as it comes and inside the time, as a
    // client does; otherwise after the time, so that one thread decoding for every client
    // does not count against the server. Every reply is checked either way: no error, and
    // `taskCount` tasks in its document.
    //
    // The connections are closed at the end, unless `keepOpen` is given: it then receives
    // them, in the order of `emails`, still logged in and with no signal connected. `lastReply`,
    // when given, receives the body of the last reply in, as the transport handed it over.
    static LoginRound run(quint16 port, const QStringList& emails, const QString& password,
                          int taskCount, bool decodeOnArrival, int timeoutMs,
                          std::vector<std::unique_ptr<MessageConnection>>* keepOpen = nullptr,
                          QByteArray* lastReply = nullptr);
};
