#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// A peer program a test runs: started, waited for until it is ready (never by sleeping),
// killed with the object, whatever happens to the test.
class PeerProcess
{
public:
    ~PeerProcess();

    // Starts the program; stdinText, when given, is written to it and stdin stays open.
    // extraEnvironment ("NAME=value") is added to the test's own. When it cannot start,
    // output() says why, naming the program and its package.
    bool start(const QString& program, const QStringList& arguments,
               const QByteArray& stdinText = QByteArray(),
               const QStringList& extraEnvironment = {});
    // Reads the peer's output until a line holding marker arrives; that line, or empty when
    // the peer died or the time ran out.
    QString waitForLine(const QString& marker, int timeoutMs = 15000);
    // Polls until 127.0.0.1:port takes a connection.
    bool waitForPort(quint16 port, int timeoutMs = 15000);
    bool isRunning() const;
    QString output() const { return m_output; }
    void stop();

private:
    std::unique_ptr<QProcess> m_process;
    QString m_output;
};

// Runs a helper program to its end; true when it exited normally with 0.
bool runToEnd(const QString& program, const QStringList& arguments, const QByteArray& input = {});

// The system's python3 (the module is a Debian package) or else the one on PATH, whichever
// imports the module; empty when neither does.
QString pythonWithModule(const QString& module);
// Why pythonWithModule(module) found none, with the package that brings the module.
QString pythonModuleMissing(const QString& module);

// A port nobody listens on at the moment of asking, for peers that cannot pick their own.
quint16 freeLocalPort();
