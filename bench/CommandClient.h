#pragma once

#include "EchoWatch.h"

#include <QString>
#include <QVariantMap>

#include <deque>
#include <memory>

class MessageConnection;
struct ReceivedRequest;

// One logged-in client that retitles a task of its own with UpdateTask commands and watches
// the UpdateTask commands the server sends on. Lives on the thread of its connection.
class CommandClient
{
public:
    // `task` is the task's dictionary as the server holds it, the client's member among its
    // members; `name` marks the client's own updates in a stream.
    CommandClient(std::unique_ptr<MessageConnection> connection, QVariantMap task, QString name,
                  EchoWatch& watch);
    ~CommandClient();

    // Sends the task with that title, and tells the watch; a failure goes to the watch.
    void sendTitle(const QString& title);
    // Sends any user command as it stands; a failure goes to the watch.
    void sendCommand(const QString& command, const QVariant& object);
    // While watching (the default), every UpdateTask received is decoded and its title told to
    // the watch; otherwise the frames are only taken in (the transport inflates them).
    void setWatching(bool watching) { m_watching = watching; }
    // Keeps `window` updates unanswered until `durationMs` have passed, each echo of one
    // sending the next, then waits for the last echoes and reports to the watch.
    void stream(int window, int durationMs);

private:
    void onRequest(const ReceivedRequest& request);
    void onOwnEcho(const QString& title, EchoWatch::Clock::time_point at);
    void sendNextOfStream();

    std::unique_ptr<MessageConnection> m_connection;
    QVariantMap m_task;
    QString m_streamPrefix;
    EchoWatch& m_watch;
    bool m_watching = true;

    bool m_streaming = false;
    EchoWatch::Clock::time_point m_streamEnd;
    std::deque<QString> m_unanswered;
    StreamOutcome m_outcome;
};
