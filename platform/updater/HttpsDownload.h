#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <thread>

// One HTTPS GET through libcurl on a thread of its own, into memory or into a file. Only
// https is spoken, also for redirects (an http one fails the transfer), certificates are
// verified and the body is kept exactly as received (no content decoding). The signals arrive
// on the thread that owns the object; none comes after it is gone (its end cancels and waits).
class HttpsDownload : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Empty: the system's certificate authorities.
        QString caFile;
        // Empty: the body is collected and handed over by finished().
        QString destinationPath;
        // A longer body fails the transfer, so a hostile server cannot fill memory or disk.
        qint64 maxBytes = qint64(1) << 20;
    };

    explicit HttpsDownload(QObject* parent = nullptr) : QObject(parent) {}
    ~HttpsDownload() override;

    // Starts the transfer; a URL that is not https fails at once (through failed()).
    void start(const QUrl& url, const Options& options);
    // Stops the transfer; no further signal follows.
    void cancel();

signals:
    // The response's length, 0 when it gives none.
    void responseReceived(quint64 expectedSize);
    void chunkReceived(quint64 length);
    // body: what was collected (empty when saved to a file).
    void finished(const QByteArray& body);
    void failed(const QString& description);

private:
    void run(QUrl url, Options options);

    std::thread m_worker;
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
};
