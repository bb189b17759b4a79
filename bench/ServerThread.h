#pragma once

#include "DocumentServer.h"

#include <QThread>

#include <functional>
#include <future>

// A document server on a thread with its own event loop, as in a process of its own, so that
// the clients of a benchmark and the server do not take each other's time. The server is made
// and freed on that thread; the setup's store, settings and uploader must outlive it and are
// not to be used elsewhere while it runs.
class ServerThread : public QThread
{
public:
    explicit ServerThread(DocumentServerSetup setup);
    // Stops the server and waits for the thread.
    ~ServerThread() override;

    // Blocks until the server has loaded its document and listens; 0 when it does not listen.
    quint16 startServer();

    // Blocks until the server has dropped every connection; false after the time-out.
    bool waitUntilIdle(int timeoutMs);

    // Runs the work on the server's thread, between two of its events, and blocks until it is
    // done. Only while the server runs.
    void onServer(const std::function<void(DocumentServer&)>& work);

protected:
    void run() override;

private:
    size_t clientCount();

    DocumentServerSetup m_setup;
    DocumentServer* m_server = nullptr;
    std::promise<quint16> m_port;
};
