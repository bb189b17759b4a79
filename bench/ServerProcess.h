#pragma once

#include <QProcess>
#include <QString>

#include <memory>

// A document server in a process of its own, as a team runs it, so that its memory can be
// read apart from the clients': the benchmark starts its own executable again with
// "--serve FOLDER USERS", which serves FOLDER/document.xml with the accounts of FOLDER/USERS on
// 127.0.0.1 and prints the port it listens on. main() hands those arguments to serve().
class ServerProcess
{
public:
    // Starts the server and waits until it listens (loading a large document takes seconds).
    ServerProcess(const QString& folder, const QString& usersFile);
    // Ends the process.
    ~ServerProcess();

    // 0 when it did not start or does not listen.
    quint16 port() const { return m_port; }
    QString pid() const;

    // Its resident memory now, and the peak since the last resetPeak(), in KiB (-1: unknown).
    qint64 residentKiB() const;
    qint64 peakKiB() const;
    bool resetPeak() const;

    // For main(): when the arguments ask for a server, serves until ended and gives the exit
    // status; none otherwise.
    static std::optional<int> serveIfAsked();

private:
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
};
