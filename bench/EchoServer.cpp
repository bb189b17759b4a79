/*
 * Times request round trips over loopback. run() serves on its own thread and answers each request
 * with the same m_answer, while roundTrips() connects a client from the calling thread and sends
 * the next request only after the previous answer. Closing the client ends the server's event loop
 * through the closed signal, which lets the final wait return.
 */
#include "EchoServer.h"

#include "MessageConnection.h"
#include "MessageListener.h"

#include <QElapsedTimer>
#include <QEventLoop>

void EchoServer::run()
{
    MessageListener listener;
    QObject::connect(&listener, &MessageListener::accepted, [this](MessageConnection* c) {
        QObject::connect(c, &MessageConnection::receivedRequest, c,
                         [this, c](const ReceivedRequest& r) {
                             c->respond(r.number, m_answer, QStringLiteral("application/xml"));
                         });
        // Runs on this thread: the QThread object itself lives on the waiting main thread.
        QObject::connect(c, &MessageConnection::closed, c, [this] { quit(); });
    });
    listener.open(0, QHostAddress::LocalHost);
    port = listener.port();
    exec();
}

std::vector<double> EchoServer::roundTrips(const QByteArray& body, bool compressed, int answerBytes,
                                           int trips)
{
    EchoServer server(answerBytes);
    server.start();
    // The port stays 0 until run() has opened its listener, so this waits for the server to be
    // reachable.
    while (server.port == 0)
        QThread::msleep(1);

    MessageConnection client(QStringLiteral("127.0.0.1"), server.port);
    QEventLoop loop;
    QObject::connect(&client, &MessageConnection::opened, &loop, &QEventLoop::quit);
    client.open();
    loop.exec();

    const QMap<QString, QString> properties{{"action", "kZDProtocolUserCommand"},
                                            {"version", "5.1"}};
    std::vector<double> micros;
    QElapsedTimer timer;
    for (int i = 0; i < trips; ++i) {
        timer.start();
        bool answered = false;
        client.sendRequest(properties, body, compressed, true, nullptr, [&](const TransportReply&) {
            answered = true;
            loop.quit();
        });
        // If the answer came during sendRequest(), quit() hit a loop not yet running, and exec()
        // would then wait for good.
        if (!answered)
            loop.exec();
        // Nanoseconds to microseconds: 250000 becomes 250.0.
        micros.push_back(timer.nsecsElapsed() / 1000.0);
    }
    client.close();
    server.wait();
    return micros;
}
