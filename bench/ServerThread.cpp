/*
 * Keeps a DocumentServer on the stack of run(), so it lives as long as the thread's event loop,
 * and hands it work from other threads. startServer() comes first: it waits for the promise that
 * run() fulfils.
 */
#include "ServerThread.h"

#include <QDeadlineTimer>

ServerThread::ServerThread(DocumentServerSetup setup) : m_setup(std::move(setup)) {}

ServerThread::~ServerThread()
{
    quit();
    wait();
}

quint16 ServerThread::startServer()
{
    start();
    return m_port.get_future().get();
}

bool ServerThread::waitUntilIdle(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (clientCount() > 0) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

void ServerThread::run()
{
    DocumentServer server(m_setup);
    m_server = &server;
    // Fulfilled after m_server is set, so whoever the future releases finds the pointer in place.
    m_port.set_value(server.isListening() ? server.port() : 0);
    exec();
    m_server = nullptr;
}

void ServerThread::onServer(const std::function<void(DocumentServer&)>& work)
{
    // Blocking keeps the captured references valid until the work is done; called from the
    // server's own thread it would deadlock.
    QMetaObject::invokeMethod(
        m_server, [this, &work] { work(*m_server); }, Qt::BlockingQueuedConnection);
}

size_t ServerThread::clientCount()
{
    // The client list belongs to the server's thread: it is read there.
    size_t count = 0;
    onServer([&count](DocumentServer& server) { count = server.clients().size(); });
    return count;
}
