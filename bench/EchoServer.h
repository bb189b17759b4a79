#pragma once

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <vector>

// A framed peer on a thread with its own event loop that answers every request of its one
// connection with the same bytes at once, and stops when that connection closes.
class EchoServer : public QThread
{
public:
    explicit EchoServer(int answerBytes) : m_answer(answerBytes, 'a') {}

    std::atomic<quint16> port{0};

    // Round trips of `body` to a new echo peer, one after another, each answered with
    // `answerBytes`: the time of each in microseconds, from the send to the answer's
    // completion on the calling thread's event loop.
    static std::vector<double> roundTrips(const QByteArray& body, bool compressed, int answerBytes,
                                          int trips);

protected:
    void run() override;

private:
    QByteArray m_answer;
};
