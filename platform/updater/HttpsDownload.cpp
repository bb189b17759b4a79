/*
 * Runs a transfer on a worker thread and reports it back through queued signals. start() ends an
 * earlier transfer and launches run(), which sets up libcurl, stores each chunk and posts
 * progress, then finished() or failed(). The threads share one cancel flag per transfer: cancel()
 * sets it and joins the worker, which reads it before each post. Call start() and cancel() on the
 * owner's thread, since a worker cannot join itself.
 */
#include "HttpsDownload.h"

#include "CurlSession.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>

namespace {

constexpr long kConnectTimeoutSeconds = 30;
// A transfer slower than this many bytes a second for this long is given up.
constexpr long kLowSpeedBytes = 1;
constexpr long kLowSpeedSeconds = 60;
constexpr long kMaxRedirects = 5;

} // namespace

HttpsDownload::~HttpsDownload()
{
    cancel();
}

void HttpsDownload::cancel()
{
    m_cancelled->store(true);
    if (m_worker.joinable())
        m_worker.join();
}

void HttpsDownload::start(const QUrl& url, const Options& options)
{
    cancel();
    // A fresh flag, because the old one now stays true and would silence the new transfer. The
    // worker that used the old one has already been joined.
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { emit failed(tr("Only https addresses are accepted.")); },
            Qt::QueuedConnection);
        return;
    }
    m_worker = std::thread([this, url, options] { run(url, options); });
}

void HttpsDownload::run(QUrl url, Options options)
{
    const std::shared_ptr<std::atomic_bool> cancelled = m_cancelled;
    // Signals are posted to the owner's thread; a cancelled transfer posts nothing more.
    auto post = [this, cancelled](auto emitter) {
        if (!cancelled->load())
            QMetaObject::invokeMethod(this, emitter, Qt::QueuedConnection);
    };

    std::unique_ptr<QFile> file;
    if (!options.destinationPath.isEmpty()) {
        file = std::make_unique<QFile>(options.destinationPath);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QString error = file->errorString();
            post([this, error] { emit failed(error); });
            return;
        }
        file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    CurlSession session;
    QByteArray body;
    bool announced = false;
    QString writeError;
    qint64 total = 0;
    session.setCancelCheck([cancelled] { return cancelled->load(); });
    session.setDataSink([&](const char* data, size_t size) {
        if (!announced) {
            announced = true;
            // curl reports -1 for an unknown length, which becomes 0; a length of 2048 is passed
            // on as 2048.
            curl_off_t length = -1;
            curl_easy_getinfo(session.handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            const quint64 expected = length > 0 ? quint64(length) : 0;
            post([this, expected] { emit responseReceived(expected); });
        }
        // Counts the bytes that really arrive, whatever length was announced. With maxBytes 1024,
        // chunks of 1000 and 24 pass, and one more byte fails before it is stored.
        total += qint64(size);
        if (total > options.maxBytes) {
            writeError = tr("The server sent more than expected.");
            return false;
        }
        if (file) {
            if (file->write(data, qint64(size)) != qint64(size)) {
                writeError = file->errorString();
                return false;
            }
        } else {
            body.append(data, qsizetype(size));
        }
        const quint64 length = size;
        post([this, length] { emit chunkReceived(length); });
        return true;
    });

    CURL* curl = session.handle();
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects have a protocol list of their own; without this line curl would also follow one to
    // http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // A status of 400 or more fails the transfer, so an error page is not taken for the wanted
    // body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Straight to the server, as the document transfers go: no proxy from the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    const QByteArray caFile = QFile::encodeName(options.caFile);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());

    const CurlSession::Result result = session.perform();
    // Buffered bytes may fail only here, for instance on a full disk. An earlier write error is
    // kept, as it is the first cause.
    if (file && writeError.isEmpty() && !file->flush())
        writeError = file->errorString();
    if (file)
        file->close();
    // A write error is what made the sink stop the transfer, so it is reported rather than curl's
    // own text.
    if (result.code != CURLE_OK || !writeError.isEmpty()) {
        const QString error = !writeError.isEmpty() ? writeError : result.errorText;
        post([this, error] { emit failed(error); });
        return;
    }
    // An empty body never reaches the sink, so the response is announced here, still ahead of
    // finished().
    if (!announced)
        post([this] { emit responseReceived(0); });
    post([this, body] { emit finished(body); });
}
