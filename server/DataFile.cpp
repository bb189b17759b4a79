/*
 * Replaces data files so that their name leads to either the whole old content or the whole new
 * one, and sets unreadable files aside under a new name. writeAtomically runs the full chain: make
 * the folder, fill and flush a temporary file, rename it over the target, flush the folder.
 * Callers with several files to put in place together run writeComplete for each first and
 * putInPlace afterwards. In the writing functions an empty optional means success; in moveAside it
 * means the file is still where it was.
 */
#include "DataFile.h"

#include "RetiredFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <vector>

namespace DataFile {

namespace {

// moveAside builds names with this marker and wasMovedAside searches for it, so files set aside
// under another marker would no longer be found.
const QString kUnreadable = QStringLiteral(".unreadable-");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString failure(const QString& what, const QString& path, int error)
{
    // The three values go in with one arg call, so a "%1" inside a path is not taken for a place
    // to fill.
    return QStringLiteral("Could not %1 %2: %3.").arg(what, path, systemError(error));
}

// The mode a new file gets from the process's umask, read once.
mode_t defaultMode()
{
    // The umask can only be read by setting it, so it is changed for a moment and put back. A
    // umask of 027, for example, gives 0666 & ~027 = 0640.
    static const mode_t mode = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

// Every byte of the pieces, in order; writev takes at most IOV_MAX at a time and may write
// less than asked.
bool writeAll(int fd, const QList<QByteArray>& pieces, int* error)
{
    // Empty pieces are left out, so a return of 0 from writev means no progress rather than
    // nothing to do. With no bytes at all the loop is skipped and the file is validly empty.
    std::vector<iovec> vectors;
    vectors.reserve(size_t(pieces.size()));
    for (const QByteArray& piece : pieces) {
        if (!piece.isEmpty())
            vectors.push_back({const_cast<char*>(piece.constData()), size_t(piece.size())});
    }
    size_t next = 0;
    // `next` is the first vector not yet fully written; those before it are done.
    while (next < vectors.size()) {
        const int count = int(std::min<size_t>(vectors.size() - next, IOV_MAX));
        const ssize_t written = ::writev(fd, vectors.data() + next, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        // A return of 0 sets no errno, and trying again could go on for ever, so it is reported as
        // a full disk.
        if (written == 0) {
            *error = ENOSPC;
            return false;
        }
        // Steps past what was written. With pieces of 10, 20 and 30 bytes and 15 written, the
        // first is used up, 5 are left over, and the second then starts 5 bytes further on with 15
        // to go.
        size_t left = size_t(written);
        while (next < vectors.size() && left >= vectors[next].iov_len) {
            left -= vectors[next].iov_len;
            ++next;
        }
        if (left > 0) {
            vectors[next].iov_base = static_cast<char*>(vectors[next].iov_base) + left;
            vectors[next].iov_len -= left;
        }
    }
    return true;
}

std::optional<QString> syncFolder(const QString& filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failure(QStringLiteral("open the folder"), folder, errno);
    const bool synced = ::fsync(fd) == 0;
    // Saved before close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    if (!synced)
        return failure(QStringLiteral("flush the folder"), folder, error);
    return std::nullopt;
}

} // namespace

std::optional<QString> ensureFolderFor(const QString& filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    const QFileInfo info(folder);
    // mkpath would fail here too, but this names the real obstacle: a file where the folder should
    // be.
    if (info.exists() && !info.isDir())
        return QStringLiteral("Expected a folder to store application data, found a file (%1).")
            .arg(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        return QStringLiteral("Could not create the application data folder %1.").arg(folder);
    return std::nullopt;
}

std::optional<QString> writeComplete(const QString& temporaryPath, const QList<QByteArray>& pieces,
                                     bool ownerOnly)
{
    const QByteArray path = QFile::encodeName(temporaryPath);
    // The mode is the file's before any byte is in it, and the rename keeps it.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          ownerOnly ? 0600 : defaultMode());
    if (fd < 0)
        return failure(QStringLiteral("create"), temporaryPath, errno);
    int error = 0;
    // A temporary file left by a crash may have had another mode.
    bool written = true;
    if (ownerOnly && ::fchmod(fd, 0600) != 0) {
        error = errno;
        written = false;
    }
    written = written && writeAll(fd, pieces, &error);
    // Nothing counts as written before it is on the disk.
    if (written && ::fdatasync(fd) != 0) {
        error = errno;
        written = false;
    }
    // The descriptor is closed on every path, but an error from close counts only when nothing
    // failed before it, so the first cause is the one reported.
    if (::close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    if (!written) {
        ::unlink(path.constData());
        return failure(QStringLiteral("write"), temporaryPath, error);
    }
    return std::nullopt;
}

std::optional<QString> putInPlace(const QString& temporaryPath, const QString& filePath,
                                  RetiredFile* replaced)
{
    // Must come before the rename: afterwards the path names the new file, and the old one can no
    // longer be reached by it.
    if (replaced)
        replaced->hold(filePath);
    if (::rename(QFile::encodeName(temporaryPath).constData(),
                 QFile::encodeName(filePath).constData()) != 0) {
        // Kept before the clean-up calls below, which may change errno.
        const int error = errno;
        ::unlink(QFile::encodeName(temporaryPath).constData());
        if (replaced)
            replaced->release();
        return failure(QStringLiteral("replace"), filePath, error);
    }
    // The rename itself lasts only once the folder is on the disk.
    return syncFolder(filePath);
}

std::optional<QString> writeAtomically(const QString& filePath, const QList<QByteArray>& pieces,
                                       bool ownerOnly, RetiredFile* replaced)
{
    if (std::optional<QString> error = ensureFolderFor(filePath))
        return error;
    // A link stays a link: the file it names is replaced, beside itself.
    const QFileInfo info(filePath);
    // Renaming over the link itself would turn it into a plain file. The temporary file goes
    // beside the real target because rename works only within one file system.
    const QString target = info.isSymLink() ? info.symLinkTarget() : filePath;
    // The name is fixed, so a file left by a crash is overwritten by the next save. Two writes of
    // the same target must therefore not overlap.
    const QString temporary = target + QStringLiteral(".saving");
    if (std::optional<QString> error = writeComplete(temporary, pieces, ownerOnly))
        return error;
    return putInPlace(temporary, target, replaced);
}

std::optional<QString> moveAside(const QString& filePath)
{
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmss"));
    const QString base = filePath + kUnreadable + stamp;
    // A second file set aside within the same second gets "-2", a third "-3". QFile::rename
    // refuses an existing name, so an earlier copy is not overwritten even if the name is taken
    // after this check.
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(filePath, aside))
        return std::nullopt;
    return aside;
}

bool wasMovedAside(const QString& filePath)
{
    const QFileInfo info(filePath);
    return !QDir(info.absolutePath())
                .entryList({info.fileName() + kUnreadable + QLatin1Char('*')}, QDir::Files)
                .isEmpty();
}

} // namespace DataFile
