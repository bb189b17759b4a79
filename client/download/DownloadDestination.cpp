/*
 * Puts a downloaded file at its final place by a rename, or by a copy and a rename when the two
 * places are on different file systems. moveIntoPlace checks the destination and tries the rename,
 * and copyIntoPlace takes over only when the system reports EXDEV. Failures come back as a
 * CouldNotWrite error that carries the errno value.
 */
#include "DownloadDestination.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TransferError failure(const QString& destination, const QString& why, int systemError)
{
    TransferError error =
        TransferError::make(TransferError::Kind::CouldNotWrite,
                            QStringLiteral("The file could not be put at “%1”: %2")
                                .arg(QDir::toNativeSeparators(destination), why),
                            QUrl::fromLocalFile(destination));
    error.systemError = systemError;
    return error;
}

TransferError systemFailure(const QString& destination, int systemError)
{
    return failure(destination, QString::fromLocal8Bit(std::strerror(systemError)), systemError);
}

// On false, errno tells the reason, so the caller must read it before any other system call.
bool copyAll(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        // write may take less than it was given: of 65536 bytes it may take 40000, and the next
        // round writes the other 25536 from that offset.
        for (ssize_t written = 0; written < count;) {
            const ssize_t step = ::write(to, buffer + written, size_t(count - written));
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0) {
                // A write of 0 bytes sets no errno, so one is set here; otherwise the caller would
                // report a stale value.
                if (step == 0)
                    errno = ENOSPC;
                return false;
            }
            written += step;
        }
    }
}

// Across file systems: a copy under a fresh name in the destination's folder, then the rename.
std::optional<TransferError> copyIntoPlace(const QString& downloadedPath,
                                           const QString& destination)
{
    const QByteArray source = QFile::encodeName(downloadedPath);
    const int from = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return systemFailure(destination, errno);
    struct stat sourceInfo = {};
    ::fstat(from, &sourceInfo);
    QByteArray pattern = QFile::encodeName(QFileInfo(destination).absolutePath() +
                                           QStringLiteral("/.Zelto-download-XXXXXX"));
    // mkstemp writes the chosen name into the pattern's own buffer, which the rename and the
    // unlink below then use. The file lies in the destination's folder because rename works only
    // within one file system.
    const int to = ::mkstemp(pattern.data());
    if (to < 0) {
        const int error = errno;
        ::close(from);
        return systemFailure(destination, error);
    }
    bool copied = copyAll(from, to);
    // Saved before the next close, which may change errno. It has a meaning only when copied is
    // false.
    int error = errno;
    ::close(from);
    // mkstemp makes the file readable by its owner only, so the copy is given the source's
    // permissions. The mask drops the file type: 0100644 becomes 0644.
    if (copied && ::fchmod(to, sourceInfo.st_mode & 07777) != 0) {
        copied = false;
        error = errno;
    }
    // close can be the first call to report a failed write, so its result counts. The file is
    // closed in either case, and an earlier error is kept.
    if (::close(to) != 0 && copied) {
        copied = false;
        error = errno;
    }
    if (copied &&
        std::rename(pattern.constData(), QFile::encodeName(destination).constData()) != 0) {
        copied = false;
        error = errno;
    }
    // Only the copy is removed; the destination has not been touched. The downloaded file stays
    // where it was, also after success.
    if (!copied) {
        ::unlink(pattern.constData());
        return systemFailure(destination, error);
    }
    return std::nullopt;
}

} // namespace

std::optional<TransferError> DownloadDestination::moveIntoPlace(const QString& downloadedPath,
                                                                const QString& destination,
                                                                bool createIntermediateDirectories)
{
    const QString folder = QFileInfo(destination).absolutePath();
    // mkpath also succeeds when the folder exists. It gives no system error of its own, so EIO
    // stands for it.
    if (createIntermediateDirectories && !QDir().mkpath(folder))
        return failure(destination, QStringLiteral("its folder could not be made"), EIO);

    const QByteArray target = QFile::encodeName(destination);
    struct stat existing = {};
    // lstat looks at a link itself and not at its target, so a link is refused here too. When
    // nothing is there, lstat fails and the move goes on.
    if (::lstat(target.constData(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return failure(destination, QStringLiteral("something other than a file is there"), EEXIST);

    // rename replaces the entry itself: a link put there meanwhile is replaced, never followed.
    if (std::rename(QFile::encodeName(downloadedPath).constData(), target.constData()) == 0)
        return std::nullopt;
    if (errno != EXDEV)
        return systemFailure(destination, errno);
    return copyIntoPlace(downloadedPath, destination);
}
