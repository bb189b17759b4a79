/*
 * Runs both ends of a server in a child process. The constructor starts this same executable with
 * kServe and two more arguments; in the child, serveIfAsked() recognises them, sets up the server
 * and prints its port as one line on standard output, which the constructor reads back. The memory
 * figures are then looked up by the child's process ID.
 */
#include "ServerProcess.h"

#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "PeakMemory.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "SilentLog.h"
#include "UserManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

#include <cstdio>

namespace {

const QString kServe = QStringLiteral("--serve");
constexpr int kStartTimeoutMs = 300000;

} // namespace

ServerProcess::ServerProcess(const QString& folder, const QString& usersFile)
    : m_process(std::make_unique<QProcess>())
{
    // Only errors are passed through; standard output stays readable here for the port.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QCoreApplication::applicationFilePath(), {kServe, folder, usersFile});
    if (!m_process->waitForStarted())
        return;
    // Output may arrive in pieces, so this waits for a whole line. If the child exits or stays
    // silent for five minutes, m_port keeps its 0.
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(kStartTimeoutMs))
            return;
    }
    m_port = quint16(m_process->readLine().trimmed().toUInt());
}

ServerProcess::~ServerProcess()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->kill();
    m_process->waitForFinished();
}

QString ServerProcess::pid() const
{
    return QString::number(m_process->processId());
}

qint64 ServerProcess::residentKiB() const
{
    return PeakMemory::residentKiB(pid());
}

qint64 ServerProcess::peakKiB() const
{
    return PeakMemory::peakKiB(pid());
}

bool ServerProcess::resetPeak() const
{
    return PeakMemory::reset(pid());
}

std::optional<int> ServerProcess::serveIfAsked()
{
    const QStringList arguments = QCoreApplication::arguments();
    // The program's own path counts as the first of the four.
    if (arguments.size() != 4 || arguments[1] != kServe)
        return std::nullopt;
    const QDir folder(arguments[2]);
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.*.debug=false"));
    SilentLog silent;
    ServerLog::setReceiver(&silent);
    // Named after the accounts file: users.xml gives settings-users.xml.ini.
    ServerSettings settings(folder.filePath(QStringLiteral("settings-%1.ini").arg(arguments[3])));
    // Port 0 lets the system pick a free one, hence the printing below.
    settings.setServerPort(0);
    // Checks use the cost each stored hash carries; this one is only for new accounts.
    UserManager accounts(folder.filePath(arguments[3]),
                         folder.filePath(QStringLiteral("none.storedata")),
                         PasswordHasher::Limits::minimum());
    DocumentUploader uploader{HostedStorageAccount{}};
    DocumentServerSetup setup;
    setup.settings = &settings;
    setup.accounts = &accounts;
    setup.uploader = &uploader;
    setup.documentFilePath = folder.filePath(QStringLiteral("document.xml"));
    setup.listenAddress = QHostAddress::LocalHost;
    DocumentServer server(setup);
    if (!server.isListening())
        return 1;
    std::printf("%u\n", unsigned(server.port()));
    // A pipe is buffered in blocks: without the flush the parent would wait for the line until its
    // time-out.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
