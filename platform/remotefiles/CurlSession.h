#pragma once

#include "TranscriptMasker.h"
#include "TranscriptType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <curl/curl.h>

#include <functional>

class QIODevice;

// One curl easy handle and its callbacks, for the requests of one transfer. Each request
// starts from reset(), so nothing of the one before (method, body, login) carries over;
// the destructor resets the handle again before freeing it, so curl keeps no copy of a
// password longer than the transfer.
class CurlSession
{
public:
    using TranscriptSink = std::function<void(const QString& line, TranscriptType type)>;
    // Called often during a request with the bytes sent so far.
    using ProgressSink = std::function<void(qint64 uploaded)>;
    // Asked as often; true aborts the request.
    using CancelCheck = std::function<bool()>;
    using HostKeySink = std::function<int(const curl_khkey* found, curl_khmatch match)>;
    // Takes a piece of the body received; false stops the request (CURLE_WRITE_ERROR).
    using DataSink = std::function<bool(const char* data, size_t size)>;

    struct Result
    {
        CURLcode code = CURLE_OK;
        long responseCode = 0;
        QString statusLine;              // HTTP only, "HTTP/1.1 409 Conflict"
        QString errorText;               // masked
        QStringList authenticateHeaders; // HTTP only, the values of WWW-Authenticate
    };

    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    bool isValid() const { return m_curl != nullptr; }
    CURL* handle() const { return m_curl; }
    TranscriptMasker& masker() { return m_masker; }

    void setTranscriptSink(TranscriptSink sink) { m_transcript = std::move(sink); }
    void setProgressSink(ProgressSink sink) { m_progress = std::move(sink); }
    void setHostKeySink(HostKeySink sink) { m_hostKey = std::move(sink); }
    void setCancelCheck(CancelCheck check) { m_isCancelled = std::move(check); }
    // Without one, bodies (listings, replies) are dropped.
    void setDataSink(DataSink sink) { m_data = std::move(sink); }

    // Clears every option and sets the callbacks again.
    void reset();
    // The request body, read from the device's start.
    void setUploadSource(QIODevice* device, qint64 size);
    void addHeader(const QByteArray& header);
    void addQuote(CURLoption option, const QByteArray& command);

    Result perform();

private:
    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);
    static size_t onRead(char* buffer, size_t size, size_t count, void* self);
    static int onSeek(void* self, curl_off_t offset, int origin);
    static size_t onWrite(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static int onHostKey(CURL*, const curl_khkey* known, const curl_khkey* found,
                         curl_khmatch match, void* self);
    void freeLists();
    bool isCancelled() const { return m_isCancelled && m_isCancelled(); }

    CURL* m_curl;
    curl_slist* m_headers = nullptr;
    curl_slist* m_quote = nullptr;
    curl_slist* m_postQuote = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE];
    TranscriptMasker m_masker;
    TranscriptSink m_transcript;
    ProgressSink m_progress;
    HostKeySink m_hostKey;
    CancelCheck m_isCancelled;
    DataSink m_data;
    QIODevice* m_upload = nullptr;
    Result m_result;
};
