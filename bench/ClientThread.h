#pragma once

#include <QList>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <functional>
#include <future>
#include <memory>
#include <vector>

class CommandClient;
class EchoWatch;

// Clients on a thread with its own event loop, as if on machines of their own, so that their
// decoding keeps up with the server and none of it is the bench thread's. The clients are made,
// used and freed on that thread; the calls below hand the work over to it.
class ClientThread : public QThread
{
public:
    // Starts the thread.
    explicit ClientThread(EchoWatch& watch);
    // Frees the clients on the thread, which closes their connections, and waits for it.
    ~ClientThread() override;

    // Blocks until the accounts have logged in, each client with the task of the same index
    // (see LoginRound); the number of failed logins.
    int logIn(quint16 port, const QStringList& emails, const QList<QVariantMap>& tasks,
              const QString& password, int taskCount, int timeoutMs);
    size_t clientCount() const { return m_clientCount; }

    // These return at once; see CommandClient.
    void sendTitle(size_t client, const QString& title);
    void sendCommand(size_t client, const QString& command, const QVariant& object);
    void stream(size_t client, int window, int durationMs);
    // Blocks until every client of the thread watches, or does not.
    void setWatching(bool watching);

protected:
    void run() override;

private:
    void onThread(std::function<void()> work, bool wait);

    EchoWatch& m_watch;
    std::promise<QObject*> m_context;
    QObject* m_receiver = nullptr; // lives on the thread while it runs
    std::vector<std::unique_ptr<CommandClient>> m_clients;
    size_t m_clientCount = 0;
};
