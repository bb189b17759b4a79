/*
 * Copies one local file with plain POSIX calls, away from the thread that starts it. begin()
 * checks the scheme and posts copy(), which opens the source, then the temporary file, and moves
 * pieces between them until the end, an error or stop(). Each way out but a stop makes one report
 * to the client. stop() only sets a flag, which the loop reads between pieces, so a piece under
 * way is dealt with first.
 */
#include "LocalFileDownloadProtocol.h"

#include "RemoteScheme.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kDefaultPermissions = 0744;
constexpr size_t kChunk = 64 * 1024;

// Closes a descriptor when the copy ends, however it ends.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor number twice, perhaps after the system had given it
    // to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

bool writeAll(int fd, const char* data, size_t size)
{
    // write() may take less than it is given: of 65536 bytes it may take 40000, and the next round
    // then offers the remaining 25536 from where it stopped.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of nothing sets no errno, so one is put there for the caller, which builds
            // its error from errno.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

} // namespace

LocalFileDownloadProtocol::LocalFileDownloadProtocol(DownloadRequest request,
                                                     std::shared_ptr<DownloadProtocolClient> client,
                                                     int openingPermissions)
    : DownloadProtocol(std::move(request), std::move(client)),
      m_permissions(openingPermissions != 0 ? openingPermissions : kDefaultPermissions)
{}

bool LocalFileDownloadProtocol::canHandleURL(const QUrl& url)
{
    const auto scheme = RemoteScheme::forUrl(url);
    return scheme && scheme->family() == RemoteScheme::Family::Local;
}

void LocalFileDownloadProtocol::stop()
{
    m_cancelled = true;
}

void LocalFileDownloadProtocol::begin()
{
    if (!canHandleURL(request().url))
        qFatal("wrong URL scheme: %s", qPrintable(request().url.toDisplayString()));
    // The posted work owns a reference, so the object lives until copy() returns even if its other
    // owners let go.
    auto self = std::static_pointer_cast<LocalFileDownloadProtocol>(shared_from_this());
    m_queue.post([self] { self->copy(); });
}

TransferError LocalFileDownloadProtocol::errorForSystemError(int systemError, bool reading,
                                                             const QString& path)
{
    TransferError::Kind kind =
        reading ? TransferError::Kind::LocalFile : TransferError::Kind::CouldNotWrite;
    if (systemError == ENOENT)
        kind = TransferError::Kind::NotFound;
    else if (systemError == EACCES || systemError == EPERM)
        kind = TransferError::Kind::NoPermission;
    TransferError error = TransferError::make(
        kind,
        QStringLiteral("“%1”: %2").arg(path, QString::fromLocal8Bit(std::strerror(systemError))),
        QUrl::fromLocalFile(path));
    error.systemError = systemError;
    return error;
}

void LocalFileDownloadProtocol::copy()
{
    const QString sourcePath = request().url.toLocalFile();
    const Descriptor source(
        ::open(QFile::encodeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC));
    if (!source.isValid()) {
        client().protocolDidFail(this, errorForSystemError(errno, true, sourcePath));
        return;
    }
    // O_NOFOLLOW makes the open fail if the name is a symbolic link. The mode counts only when the
    // open creates the file; one already there keeps its own.
    const Descriptor target(::open(QFile::encodeName(localTempPath()).constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                                   static_cast<mode_t>(m_permissions)));
    if (!target.isValid()) {
        client().protocolDidFail(this, errorForSystemError(errno, false, localTempPath()));
        return;
    }
    char buffer[kChunk];
    while (!m_cancelled) {
        const ssize_t count = ::read(source.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            client().protocolDidFail(this, errorForSystemError(errno, true, sourcePath));
            return;
        }
        // Zero bytes from read() means end of file, so an empty source finishes at once with an
        // empty target.
        if (count == 0) {
            client().protocolDidFinish(this);
            return;
        }
        if (!writeAll(target.get(), buffer, size_t(count))) {
            client().protocolDidFail(this, errorForSystemError(errno, false, localTempPath()));
            return;
        }
    }
    // Stopped: the download has ended already and waits for no report.
}
