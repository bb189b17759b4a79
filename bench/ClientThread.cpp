/*
 * Keeps a group of logged-in clients on one thread with its own event loop and lets another thread
 * drive them. Each public call is packed as a function and queued to an object living on that
 * thread, so the clients are touched only there. logIn() comes first, as the other calls pick
 * clients by their index.
 */
#include "ClientThread.h"

#include "CommandClient.h"
#include "LoginRound.h"
#include "MessageConnection.h"

ClientThread::ClientThread(EchoWatch& watch) : m_watch(watch)
{
    start();
    // Blocks until run() has handed over its receiver, so onThread() has a target from the start.
    m_receiver = m_context.get_future().get();
}

ClientThread::~ClientThread()
{
    quit();
    wait();
}

void ClientThread::run()
{
    QObject receiver;
    m_context.set_value(&receiver);
    exec();
    // The clients are destroyed on the thread that made them, before the destructor's wait()
    // returns.
    m_clients.clear();
}

// With `wait` it must not be called from this thread itself, which would deadlock.
void ClientThread::onThread(std::function<void()> work, bool wait)
{
    QMetaObject::invokeMethod(m_receiver, std::move(work),
                              wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

int ClientThread::logIn(quint16 port, const QStringList& emails, const QList<QVariantMap>& tasks,
                        const QString& password, int taskCount, int timeoutMs)
{
    int failures = 0;
    // Capturing by reference is sound only because this call waits.
    onThread(
        [&] {
            std::vector<std::unique_ptr<MessageConnection>> connections;
            failures =
                LoginRound::run(port, emails, password, taskCount, false, timeoutMs, &connections)
                    .failures;
            for (size_t i = 0; i < connections.size(); ++i)
                m_clients.push_back(std::make_unique<CommandClient>(
                    std::move(connections[i]), tasks[qsizetype(i)], emails[qsizetype(i)], m_watch));
        },
        true);
    m_clientCount = m_clients.size();
    return failures;
}

void ClientThread::sendTitle(size_t client, const QString& title)
{
    // Returns at once, hence the copies in the capture. `client` must be below the number of
    // clients logged in.
    onThread([this, client, title] { m_clients[client]->sendTitle(title); }, false);
}

void ClientThread::sendCommand(size_t client, const QString& command, const QVariant& object)
{
    onThread([this, client, command, object] { m_clients[client]->sendCommand(command, object); },
             false);
}

void ClientThread::stream(size_t client, int window, int durationMs)
{
    onThread([this, client, window, durationMs] { m_clients[client]->stream(window, durationMs); },
             false);
}

void ClientThread::setWatching(bool watching)
{
    onThread(
        [this, watching] {
            for (const std::unique_ptr<CommandClient>& client : m_clients)
                client->setWatching(watching);
        },
        true);
}
