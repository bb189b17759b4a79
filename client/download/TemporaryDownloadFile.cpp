#include "TemporaryDownloadFile.h"

#include "PeerFileName.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// 1 January 2001, 00:00 UTC, in seconds since 1970.
constexpr qint64 kReferenceDate = 978307200;

} // namespace

TemporaryDownloadFile::TemporaryDownloadFile(const QString& remoteName)
{
    // mkdtemp makes the folder with mode 0700 and fails rather than take one that exists.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/Zelto-XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        const int failure = errno;
        m_error = TransferError::make(
            TransferError::Kind::CouldNotWrite,
            QStringLiteral("No temporary folder could be made for the download: %1")
                .arg(QString::fromLocal8Bit(std::strerror(failure))),
            QUrl());
        m_error->systemError = failure;
        return;
    }
    m_folder = QFile::decodeName(pattern);
    m_path = m_folder + QLatin1Char('/') + fileName(remoteName, QDateTime::currentDateTimeUtc());
}

TemporaryDownloadFile::~TemporaryDownloadFile()
{
    // A failure to clean up is of no consequence to the download.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

QString TemporaryDownloadFile::fileName(const QString& remoteName, const QDateTime& now)
{
    const qint64 seconds = now.toSecsSinceEpoch() - kReferenceDate;
    return QStringLiteral("Zelto-%1-%2").arg(seconds).arg(PeerFileName::lastComponent(remoteName));
}
