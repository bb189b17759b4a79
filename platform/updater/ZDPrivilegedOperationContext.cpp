/*
 * Starts the updater's helper as root through pkexec and gathers what it prints. A context comes
 * only from the factory function, which first runs the harmless "check" operation, so a caller
 * that holds one has already passed the prompt. Later operations go through launchCommand, which
 * starts a new process each time and blocks until it ends. Its result tells a helper that never
 * started from one that ran and failed.
 */
#include "ZDPrivilegedOperationContext.h"

#include "UpdaterLogging.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

ZDPrivilegedOperationContext::Launcher ZDPrivilegedOperationContext::Launcher::standard()
{
    Launcher launcher;
    launcher.elevator = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    const QString helper = QStringLiteral(ZELTO_UPDATE_HELPER);
    if (QFileInfo(helper).isExecutable())
        launcher.helper = helper;
    return launcher;
}

std::unique_ptr<ZDPrivilegedOperationContext>
ZDPrivilegedOperationContext::privilegedOperationContextWithIconPath(const QString& iconPath,
                                                                     const QString& prompt,
                                                                     const Launcher& launcher)
{
    Q_UNUSED(iconPath);
    Q_UNUSED(prompt);
    if (!launcher.isAvailable())
        return nullptr;
    std::unique_ptr<ZDPrivilegedOperationContext> context(
        new ZDPrivilegedOperationContext(launcher));
    // A launch that never started leaves exitStatus at -1, so the one test for non-zero covers
    // that case as well as a refusal.
    const LaunchResult asked = context->launchCommand({QStringLiteral("check")});
    if (asked.exitStatus != 0) {
        // pkexec: 126 when the prompt was dismissed, 127 when the right was refused.
        qCInfo(lcUpdater) << "administrator rights not granted, status" << asked.exitStatus;
        return nullptr;
    }
    return context;
}

ZDPrivilegedOperationContext::LaunchResult
ZDPrivilegedOperationContext::launchCommand(const QStringList& arguments, QString* output)
{
    LaunchResult result;
    if (arguments.isEmpty())
        return result;
    QProcess process;
    // The helper's error output goes to this process's own error stream, so `output` holds
    // standard output alone.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(m_launcher.elevator, QStringList{m_launcher.helper} + arguments);
    if (!process.waitForStarted(-1))
        return result;
    result.started = true;
    // The helper sees end of input at once and cannot hang waiting for data.
    process.closeWriteChannel();
    // Bytes are collected whole and decoded once, so a character split between two chunks
    // arrives intact.
    QByteArray bytes;
    char chunk[kReadChunk];
    for (;;) {
        const qint64 read = process.read(chunk, kReadChunk);
        if (read > 0) {
            bytes.append(chunk, qsizetype(read));
            continue;
        }
        if (process.state() == QProcess::NotRunning || !process.waitForReadyRead(-1)) {
            // The process may end with bytes still buffered; going round again empties the buffer
            // before the loop is left.
            if (process.bytesAvailable() > 0)
                continue;
            break;
        }
    }
    process.waitForFinished(-1);
    if (output)
        output->append(QString::fromUtf8(bytes));
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitStatus = process.exitCode();
    return result;
}
