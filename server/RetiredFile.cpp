#include "RetiredFile.h"

#include <QFile>
#include <QThreadPool>

#include <fcntl.h>
#include <unistd.h>

RetiredFile::~RetiredFile()
{
    release();
}

void RetiredFile::hold(const QString& path)
{
    release();
    // A path descriptor reads nothing, so it needs no permission and never blocks, even on
    // a device or a pipe standing where the file was.
    m_descriptor = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

namespace {

// One thread, so that the files are freed one after another, as they would be on the
// caller's thread.
QThreadPool& closer()
{
    static struct Closer
    {
        Closer() { pool.setMaxThreadCount(1); }
        QThreadPool pool;
    } closer;
    return closer.pool;
}

} // namespace

void RetiredFile::releaseInBackground()
{
    if (m_descriptor < 0)
        return;
    closer().start([descriptor = m_descriptor] { ::close(descriptor); });
    m_descriptor = -1;
}

void RetiredFile::waitForBackgroundReleases()
{
    closer().waitForDone();
}

void RetiredFile::release()
{
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor);
    m_descriptor = -1;
}
