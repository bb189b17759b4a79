#include "DataFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace DataFile {

std::optional<QString> ensureFolderFor(const QString& filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("Expected a folder to store application data, found a file (%1).")
            .arg(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        return QStringLiteral("Could not create the application data folder %1.").arg(folder);
    return std::nullopt;
}

std::optional<QString> writeAtomically(const QString& filePath, const QByteArray& bytes,
                                       bool ownerOnly)
{
    if (std::optional<QString> error = ensureFolderFor(filePath))
        return error;
    QSaveFile file(filePath);
    // The mode is set on the temporary file before any byte is in it, and kept by the rename.
    // commit() flushes the file to disk before it renames it.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         (!ownerOnly || ::fchmod(file.handle(), 0600) == 0) &&
                         file.write(bytes) == bytes.size() && file.commit();
    if (written)
        return std::nullopt;
    const QString reason = file.errorString();
    file.cancelWriting();
    return QStringLiteral("Could not write %1: %2.").arg(filePath, reason);
}

std::optional<QString> moveAside(const QString& filePath)
{
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmss"));
    const QString base = filePath + QStringLiteral(".unreadable-") + stamp;
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(filePath, aside))
        return std::nullopt;
    return aside;
}

} // namespace DataFile
