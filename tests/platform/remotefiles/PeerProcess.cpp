/*
 * Starts helper programs for tests, watches them until they are ready and ends them. start()
 * launches the peer, then waitForLine() or waitForPort() blocks until it can be used, and stop()
 * or the destructor ends it. What is read from the peer gathers in m_output, so a failed start can
 * be explained. The free functions run one-off helpers and find a suitable Python.
 */
#include "PeerProcess.h"

#include "FreePort.h"
#include "NeededProgram.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTcpSocket>

PeerProcess::~PeerProcess()
{
    stop();
}

bool PeerProcess::start(const QString& program, const QStringList& arguments,
                        const QByteArray& stdinText, const QStringList& extraEnvironment)
{
    m_process = std::make_unique<QProcess>();
    // Error output joins the normal output, so a peer's last complaint ends up in output().
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    if (!extraEnvironment.isEmpty())
        m_process->setEnvironment(QProcess::systemEnvironment() + extraEnvironment);
    m_process->start(program, arguments);
    if (const QString why = NeededProgram::whyNotStarted(*m_process); !why.isEmpty()) {
        m_output = why;
        return false;
    }
    if (!stdinText.isEmpty())
        m_process->write(stdinText);
    return true;
}

// Consumes lines as it goes: a later call sees only newer ones, while output() keeps them all.
QString PeerProcess::waitForLine(const QString& marker, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_process && !deadline.hasExpired()) {
        // Reads all complete lines before looking at the state, so a marker written just before
        // the peer exited is still found.
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
            m_output += line + QLatin1Char('\n');
            if (line.contains(marker))
                return line;
        }
        if (m_process->state() != QProcess::Running) {
            m_output += QString::fromUtf8(m_process->readAll());
            return {};
        }
        // Waits in slices of at most 200 ms; with 50 ms left it waits only 50.
        m_process->waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
    }
    return {};
}

bool PeerProcess::waitForPort(quint16 port, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!isRunning()) {
            m_output += QString::fromUtf8(m_process->readAll());
            return false;
        }
        // A new socket for every attempt, so nothing is left over from a refused one.
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (socket.waitForConnected(200))
            return true;
        m_process->waitForFinished(50); // gives the peer time, returns early if it dies
    }
    return false;
}

bool PeerProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

// Can be called repeatedly, and keeps the gathered output.
void PeerProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

quint16 freeLocalPort()
{
    return portForALaterServer();
}

bool runToEnd(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    process.write(input);
    // Signals end of input; a helper that reads to the end would otherwise never finish.
    process.closeWriteChannel();
    // A timeout, a crash and a nonzero exit code all count as failure.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString pythonWithModule(const QString& module)
{
    for (const QString& candidate :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (candidate.isEmpty())
            continue;
        // Tries the import for real. An interpreter that does not exist gives a negative result,
        // so the loop moves on to the next candidate.
        if (QProcess::execute(candidate,
                              {QStringLiteral("-c"), QStringLiteral("import ") + module}) == 0)
            return candidate;
    }
    return {};
}

QString pythonModuleMissing(const QString& module)
{
    return QStringLiteral("python3 cannot import %1: install the Debian package %2")
        .arg(module, NeededProgram::packageOf(QStringLiteral("python3:") + module));
}
