// Round trips and throughput of the framed transport on loopback, against a raw TCP
// ping-pong of the same sizes (plain blocking sockets, no framing) measured in the same run.

#include "EchoServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// The outcome of one series of round trips. A megabyte here is 1,000,000 bytes, not 1 MiB.
struct Figures
{
    double perSecond = 0;
    double medianMicros = 0;
    double p99Micros = 0;
    double megabytesPerSecond = 0;
};

// Needs at least one sample. The vector is taken by value because it is sorted here. Rates come
// from the sum of the trip times, so whatever happens between two trips does not count.
Figures summarise(std::vector<double> micros, qint64 bytesPerTrip)
{
    std::sort(micros.begin(), micros.end());
    double total = 0;
    for (double m : micros)
        total += m;
    Figures f;
    // The total is in microseconds: 4 trips of 250 us make 1000 us, or 0.001 s, which gives 4000
    // trips per second.
    f.perSecond = micros.size() / (total / 1e6);
    // With an even count this is the upper of the two middle values: index 150 of 300.
    f.medianMicros = micros[micros.size() / 2];
    // For 300 samples the index is 297, the third slowest trip; for 20,000 it is 19,800.
    f.p99Micros = micros[std::min(micros.size() - 1, size_t(micros.size() * 0.99))];
    // bytesPerTrip is the request alone, so answers are not counted. Trips of 1 MiB taking 2000 us
    // each give about 524 MB/s.
    f.megabytesPerSecond = double(bytesPerTrip) * micros.size() / (total / 1e6) / 1e6;
    return f;
}

// ---- Raw TCP -------------------------------------------------------------------------------

bool writeAll(int fd, const char* data, size_t size)
{
    // send() may take only part of the data, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which would end
    // the process.
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool readAll(int fd, char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        // A result of 0 means that the peer has closed the connection; it counts as failure
        // because the requested bytes can no longer arrive.
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The raw peer reads a 4-byte size, then that many bytes, and answers with `answerBytes`.
Figures rawPingPong(size_t requestBytes, size_t answerBytes, int trips)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one; getsockname() below writes it back into
    // `address`, which the client then connects to.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    // The socket is already listening, so the client's connect can succeed even before this thread
    // reaches accept().
    std::thread server([listener, answerBytes] {
        const int fd = ::accept(listener, nullptr, nullptr);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::vector<char> buffer;
        const std::vector<char> answer(answerBytes, 'a');
        quint32 size = 0;
        // The size travels in the host's byte order, which is enough because both ends are in this
        // process. The loop ends when the client closes its socket.
        while (readAll(fd, reinterpret_cast<char*>(&size), 4)) {
            buffer.resize(size);
            if (!readAll(fd, buffer.data(), size) || !writeAll(fd, answer.data(), answer.size()))
                break;
        }
        ::close(fd);
    });

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Turns off Nagle's algorithm, which could hold back small writes until earlier data is
    // acknowledged and so distort the latency.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Size and body share one buffer, so a request needs no separate send for its prefix: 200
    // bytes of body make a buffer of 204. The figures count the 200.
    std::vector<char> request(requestBytes + 4, 'r');
    const quint32 size = quint32(requestBytes);
    memcpy(request.data(), &size, 4);
    std::vector<char> answer(answerBytes);
    std::vector<double> micros;
    QElapsedTimer timer;
    for (int i = 0; i < trips; ++i) {
        timer.start();
        writeAll(fd, request.data(), request.size());
        readAll(fd, answer.data(), answer.size());
        micros.push_back(timer.nsecsElapsed() / 1000.0);
    }
    ::close(fd);
    // The client's socket has to be closed by now: that ends the server's readAll(), and without
    // it the join would wait forever.
    server.join();
    ::close(listener);
    return summarise(micros, qint64(requestBytes));
}

// ---- Plain Qt sockets ----------------------------------------------------------------------

// The same ping-pong on QTcpSocket and event loops, as the framed transport runs: this is the
// floor for any layer that must deliver its events on an event loop.
class QtPingServer : public QThread
{
public:
    // The requests carry no size, so both ends must agree beforehand on the length of request and
    // answer.
    QtPingServer(qsizetype requestBytes, int answerBytes)
        : m_requestBytes(requestBytes), m_answer(answerBytes, 'a')
    {}
    // Written on the server's thread and polled by qtPingPong(); 0 means not listening yet.
    std::atomic<quint16> port{0};

protected:
    void run() override
    {
        // Created inside run() so that the server and its sockets belong to this thread and are
        // served by its event loop.
        QTcpServer server;
        qsizetype received = 0;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* socket = server.nextPendingConnection();
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                received += socket->readAll().size();
                // TCP keeps no message boundaries, so bytes are counted across signals: a 200-byte
                // request arriving as 150 and 50 is answered at the second. Subtracting, instead
                // of resetting to 0, keeps surplus bytes for the next request.
                if (received >= m_requestBytes) {
                    received -= m_requestBytes;
                    socket->write(m_answer);
                }
            });
            // The client's disconnect ends exec(), which lets the wait() in qtPingPong() return.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { quit(); });
        });
        server.listen(QHostAddress::LocalHost, 0);
        port = server.serverPort();
        exec();
    }

private:
    qsizetype m_requestBytes;
    QByteArray m_answer;
};

Figures qtPingPong(const QByteArray& request, int answerBytes, int trips)
{
    QtPingServer server(request.size(), answerBytes);
    server.start();
    while (server.port == 0)
        QThread::msleep(1);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port);
    socket.waitForConnected();
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QEventLoop loop;
    qsizetype received = 0;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        received += socket.readAll().size();
        if (received >= answerBytes) {
            received -= answerBytes;
            loop.quit();
        }
    });
    std::vector<double> micros;
    QElapsedTimer timer;
    for (int i = 0; i < trips; ++i) {
        timer.start();
        socket.write(request);
        // write() only queues the request; this loop sends it and runs until the handler above has
        // counted a whole answer.
        loop.exec();
        micros.push_back(timer.nsecsElapsed() / 1000.0);
    }
    socket.disconnectFromHost();
    server.wait();
    return summarise(micros, request.size());
}

// ---- Framed transport ----------------------------------------------------------------------

Figures framed(const QByteArray& body, bool compressed, int answerBytes, int trips)
{
    // The size is that of the body as passed in, with or without compression, so both kinds of row
    // count the same bytes.
    return summarise(EchoServer::roundTrips(body, compressed, answerBytes, trips), body.size());
}

QByteArray plistLikeBody(qsizetype size)
{
    // Property-list text with varied values compresses about as well as real documents.
    QByteArray out;
    // The fixed seed gives the same text each time, so results of separate runs can be compared.
    QRandomGenerator generator(7);
    while (out.size() < size)
        out += "\t\t<key>title</key>\n\t\t<string>Task " +
               QByteArray::number(generator.bounded(100000)) + "</string>\n\t\t<integer>" +
               QByteArray::number(generator.generate64()) + "</integer>\n";
    // The last piece usually overshoots, so the text is cut to the exact size, possibly in the
    // middle of an element.
    out.truncate(size);
    return out;
}

void printRow(const char* name, const Figures& f)
{
    std::printf("%-36s %10.0f/s %9.1f us %9.1f us %9.1f MB/s\n", name, f.perSecond, f.medianMicros,
                f.p99Micros, f.megabytesPerSecond);
}

// Throughput is divided the other way round from latency, so that above 1 means slower in both:
// 300 us against 200 us is x1.50, and 500 MB/s against 1000 MB/s is x2.00.
void printRatios(const char* name, const Figures& ours, const Figures& raw, const Figures& qt)
{
    std::printf("%-36s latency x%.2f of raw, x%.2f of Qt; throughput x%.2f of raw, x%.2f of Qt\n",
                name, ours.medianMicros / raw.medianMicros, ours.medianMicros / qt.medianMicros,
                raw.megabytesPerSecond / ours.megabytesPerSecond,
                qt.megabytesPerSecond / ours.megabytesPerSecond);
}

// Expects a ratio where lower is better; one equal to the goal still meets it.
void printGoal(const char* what, double ratio, double goal)
{
    std::printf("goal: %s within %.1fx: x%.2f %s\n", what, goal, ratio,
                ratio <= goal ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Line buffering lets each row appear when it is printed, even if the output goes to a pipe or
    // a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int smallTrips = 20000;
    // A large trip carries about 5,000 times the bytes of a small one, so far fewer are made.
    const int largeTrips = 300;
    const QByteArray small = plistLikeBody(200);
    const QByteArray large = plistLikeBody(1 << 20);

    std::printf("Transport on loopback; ratios are ours / reference (below 1 = ours faster)\n");
    std::printf("%-36s %12s %12s %12s %14s\n", "", "trips", "median", "p99", "throughput");
    const Figures rawSmall = rawPingPong(small.size(), 64, smallTrips);
    const Figures qtSmall = qtPingPong(small, 64, smallTrips);
    const Figures smallPlain = framed(small, false, 64, smallTrips);
    const Figures smallCompressed = framed(small, true, 64, smallTrips);
    printRow("raw blocking sockets, 200 B", rawSmall);
    printRow("plain QTcpSocket, 200 B", qtSmall);
    printRow("framed, 200 B plain", smallPlain);
    printRow("framed, 200 B compressed", smallCompressed);

    const Figures rawLarge = rawPingPong(large.size(), 64, largeTrips);
    const Figures qtLarge = qtPingPong(large, 64, largeTrips);
    const Figures largePlain = framed(large, false, 64, largeTrips);
    const Figures largeCompressed = framed(large, true, 64, largeTrips);
    printRow("raw blocking sockets, 1 MiB", rawLarge);
    printRow("plain QTcpSocket, 1 MiB", qtLarge);
    printRow("framed, 1 MiB plain", largePlain);
    printRow("framed, 1 MiB compressed", largeCompressed);

    printRatios("200 B plain", smallPlain, rawSmall, qtSmall);
    printRatios("200 B compressed", smallCompressed, rawSmall, qtSmall);
    printRatios("1 MiB plain", largePlain, rawLarge, qtLarge);
    printRatios("1 MiB compressed", largeCompressed, rawLarge, qtLarge);
    printGoal("small round-trip latency of raw blocking sockets",
              smallPlain.medianMicros / rawSmall.medianMicros, 1.5);
    printGoal("small round-trip latency of plain QTcpSocket",
              smallPlain.medianMicros / qtSmall.medianMicros, 1.5);
    printGoal("1 MiB plain throughput of raw blocking sockets",
              rawLarge.megabytesPerSecond / largePlain.megabytesPerSecond, 2.0);
    // Missed goals show only in the printed text; the exit code stays 0.
    return 0;
}
