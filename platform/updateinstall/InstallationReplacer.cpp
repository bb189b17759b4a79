/*
 * Swaps in a new program in three steps: unpack the package, pick the file named like the
 * installed program, and stream it over the installed path. Each step returns a message, empty for
 * success, and replace() stops at the first one that is not empty. The installed path is therefore
 * touched only after the unpacked file has been found and checked. Tar packages go through the
 * system's tar program, zip packages through FolderZip.
 */
#include "InstallationReplacer.h"

#include "FolderZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace InstallationReplacer {

namespace {

constexpr int kUnpackTimeoutMs = 5 * 60 * 1000;
constexpr qint64 kCopyBlock = 1 << 20;

QString tr(const char* text)
{
    return QCoreApplication::translate("InstallationReplacer", text);
}

QString untar(const QString& packagePath, const QString& folder, bool gzip)
{
    QProcess tar;
    // Puts tar's error output into the same stream as the rest, so readAll() below can quote it in
    // the message.
    tar.setProcessChannelMode(QProcess::MergedChannels);
    tar.setWorkingDirectory(folder);
    // The two last options matter when this runs as root: files then belong to the running user
    // and get modes cut by its umask, not those stored in the archive.
    tar.start(QStringLiteral("tar"),
              {gzip ? QStringLiteral("-xzf") : QStringLiteral("-xf"), packagePath,
               QStringLiteral("-C"), folder, QStringLiteral("--no-same-owner"),
               QStringLiteral("--no-same-permissions")});
    // The wait also returns false when tar cannot be started, so a missing tar ends here as well
    // as a timeout.
    if (!tar.waitForFinished(kUnpackTimeoutMs) || tar.exitStatus() != QProcess::NormalExit ||
        tar.exitCode() != 0) {
        // After a timeout tar still runs; it is killed and waited for so that nothing writes to
        // the folder once this returns.
        tar.kill();
        tar.waitForFinished();
        return tr("The update could not be unpacked: %1")
            .arg(QString::fromLocal8Bit(tar.readAll()).trimmed());
    }
    return {};
}

QString unpack(const QString& packagePath, const QString& folder, const QString& programName)
{
    // The folder is closed to other users before anything is unpacked into it.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner))
        return tr("The folder %1 cannot be made.").arg(folder);
    // suffix() takes only what follows the last dot: "app.TGZ" gives "tgz", but "app.tar.gz" gives
    // "gz" and is refused below.
    const QString suffix = QFileInfo(packagePath).suffix().toLower();
    if (suffix == QLatin1String("tgz"))
        return untar(packagePath, folder, true);
    if (suffix == QLatin1String("tar"))
        return untar(packagePath, folder, false);
    if (suffix == QLatin1String("zip"))
        return FolderZip::unzipBundle(packagePath, folder, QFileInfo(programName).suffix()).error;
    return tr("%1 is not an update package.").arg(QFileInfo(packagePath).fileName());
}

// Copies item over target through a file beside it that is renamed when complete.
QString install(const QString& itemPath, const QString& targetPath)
{
    QFile item(itemPath);
    if (!item.open(QIODevice::ReadOnly))
        return item.errorString();
    // Every return before commit() destroys the QSaveFile, which discards its temporary file and
    // leaves the target alone.
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly))
        return tr("%1 cannot be replaced: %2").arg(targetPath, target.errorString());
    while (!item.atEnd()) {
        const QByteArray block = item.read(kCopyBlock);
        // An empty block alone does not tell a failed read from the end of the file; error() does.
        if (block.isEmpty() && item.error() != QFileDevice::NoError)
            return item.errorString();
        if (target.write(block) != block.size())
            return tr("%1 cannot be replaced: %2").arg(targetPath, target.errorString());
    }
    // Set before commit(), so the program is already executable when it appears under its final
    // name.
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther);
    if (!target.commit())
        return tr("%1 cannot be replaced: %2").arg(targetPath, target.errorString());
    return {};
}

} // namespace

QString replace(const QString& packagePath, const QString& unpackFolder,
                const QString& installedProgramPath)
{
    // A path ending in a slash, such as "/opt/app/", has an empty file name and is refused before
    // anything is unpacked.
    const QString programName = QFileInfo(installedProgramPath).fileName();
    if (programName.isEmpty())
        return tr("No installed program is given.");
    if (QString error = unpack(packagePath, unpackFolder, programName); !error.isEmpty())
        return error;
    const QFileInfo item(QDir(unpackFolder).filePath(programName));
    // isFile() follows links, so a link to a regular file would pass it; the link test comes first
    // to refuse that.
    if (item.isSymLink() || !item.isFile())
        return tr("The update holds no %1.").arg(programName);
    return install(item.filePath(), installedProgramPath);
}

} // namespace InstallationReplacer
