/*
 * Runs requests on one curl handle and turns curl's C callbacks into calls on the session's sinks.
 * A request goes through reset, then options, headers, quote commands and an upload source, then
 * perform. While perform blocks, curl calls the static functions on the same thread with the
 * session as user pointer, and they fill m_result, feed the sinks and ask for cancellation. Sinks
 * and masker survive reset, but the lists and the upload source do not.
 */
#include "CurlSession.h"

#include <QIODevice>

#include <cstring>

CurlSession::CurlSession() : m_curl(curl_easy_init())
{
    m_errorBuffer[0] = '\0';
    reset();
}

CurlSession::~CurlSession()
{
    if (m_curl) {
        curl_easy_reset(m_curl);
        curl_easy_cleanup(m_curl);
    }
    // Freed last: the handle keeps pointers to these lists, not copies.
    freeLists();
}

void CurlSession::freeLists()
{
    curl_slist_free_all(m_headers);
    curl_slist_free_all(m_quote);
    curl_slist_free_all(m_postQuote);
    // Nulled so that a second call frees nothing twice and the next append starts a new list.
    m_headers = m_quote = m_postQuote = nullptr;
}

void CurlSession::reset()
{
    if (!m_curl)
        return;
    curl_easy_reset(m_curl);
    freeLists();
    m_upload = nullptr;
    m_errorBuffer[0] = '\0';
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    // Worker threads: curl must not use signals for its time-outs.
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &CurlSession::onDebug);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, this);
    // curl calls the progress function only with this option off, and that call is how a cancel
    // reaches a request that moves no data.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlSession::onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CurlSession::onWrite);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &CurlSession::onHeader);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_SSH_KEYFUNCTION, &CurlSession::onHostKey);
    curl_easy_setopt(m_curl, CURLOPT_SSH_KEYDATA, this);
}

void CurlSession::setUploadSource(QIODevice* device, qint64 size)
{
    m_upload = device;
    device->seek(0);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &CurlSession::onRead);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, this);
    // curl may have to rewind the body to send it again, for example after an authentication
    // round.
    curl_easy_setopt(m_curl, CURLOPT_SEEKFUNCTION, &CurlSession::onSeek);
    curl_easy_setopt(m_curl, CURLOPT_SEEKDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
}

void CurlSession::addHeader(const QByteArray& header)
{
    // The first append creates the list. curl does not copy it, so it must stay allocated until
    // the request is over.
    m_headers = curl_slist_append(m_headers, header.constData());
    curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
}

void CurlSession::addQuote(CURLoption option, const QByteArray& command)
{
    // Any option other than CURLOPT_POSTQUOTE lands in the list that runs before the transfer.
    curl_slist*& list = option == CURLOPT_POSTQUOTE ? m_postQuote : m_quote;
    list = curl_slist_append(list, command.constData());
    curl_easy_setopt(m_curl, option == CURLOPT_POSTQUOTE ? CURLOPT_POSTQUOTE : CURLOPT_QUOTE, list);
}

CurlSession::Result CurlSession::perform()
{
    // Emptied first because onHeader writes into it during the request.
    m_result = Result();
    if (!m_curl) {
        m_result.code = CURLE_FAILED_INIT;
        return m_result;
    }
    m_result.code = curl_easy_perform(m_curl);
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &m_result.responseCode);
    // The buffer has the more specific text but can be empty, and then curl's general text for the
    // code is used. That happens for CURLE_OK too, so success is told by the code and not by an
    // empty errorText.
    const QString error = QString::fromUtf8(m_errorBuffer).trimmed();
    m_result.errorText = m_masker.masked(
        error.isEmpty() ? QString::fromUtf8(curl_easy_strerror(m_result.code)) : error);
    return m_result;
}

int CurlSession::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self)
{
    auto* session = static_cast<CurlSession*>(self);
    TranscriptType transcriptType;
    switch (type) {
    case CURLINFO_TEXT:
        transcriptType = TranscriptType::Text;
        break;
    case CURLINFO_HEADER_IN:
        transcriptType = TranscriptType::Received;
        break;
    case CURLINFO_HEADER_OUT:
        transcriptType = TranscriptType::Sent;
        break;
    default:
        return 0; // payloads and TLS records are not part of the transcript
    }
    if (!session->m_transcript)
        return 0;
    const QByteArray block(data, static_cast<qsizetype>(size));
    for (const QString& line : session->m_masker.lines(block, transcriptType))
        session->m_transcript(line, transcriptType);
    return 0;
}

int CurlSession::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* session = static_cast<CurlSession*>(self);
    if (session->isCancelled())
        return 1;
    if (session->m_progress)
        session->m_progress(static_cast<qint64>(uploaded));
    return 0;
}

size_t CurlSession::onRead(char* buffer, size_t size, size_t count, void* self)
{
    auto* session = static_cast<CurlSession*>(self);
    if (!session->m_upload || session->isCancelled())
        return CURL_READFUNC_ABORT;
    // A result of 0 tells curl that the body has ended. A negative one has to abort, since as a
    // size_t it would become a huge count.
    const qint64 read = session->m_upload->read(buffer, static_cast<qint64>(size * count));
    if (read < 0)
        return CURL_READFUNC_ABORT;
    return static_cast<size_t>(read);
}

int CurlSession::onSeek(void* self, curl_off_t offset, int origin)
{
    auto* session = static_cast<CurlSession*>(self);
    // CANTSEEK lets curl look for another way to rewind, while FAIL ends the request.
    if (!session->m_upload || origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return session->m_upload->seek(static_cast<qint64>(offset)) ? CURL_SEEKFUNC_OK
                                                                : CURL_SEEKFUNC_FAIL;
}

size_t CurlSession::onWrite(char* data, size_t size, size_t count, void* self)
{
    auto* session = static_cast<CurlSession*>(self);
    // A cancelled transfer stops taking data.
    if (session->isCancelled())
        return 0;
    // A count other than the full size makes curl stop, so a body that no sink wants is still
    // reported as taken.
    if (session->m_data && !session->m_data(data, size * count))
        return 0;
    return size * count;
}

size_t CurlSession::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* session = static_cast<CurlSession*>(self);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new response (after a 100 Continue, say) starts the headers over.
        session->m_result.statusLine = QString::fromUtf8(line);
        session->m_result.authenticateHeaders.clear();
    } else if (line.toLower().startsWith("www-authenticate:")) {
        // Only the comparison is in lower case. The value is cut from the original line, so
        // "WWW-Authenticate: Basic realm=Files" is kept as "Basic realm=Files".
        session->m_result.authenticateHeaders
            << QString::fromUtf8(line.mid(int(std::strlen("www-authenticate:"))).trimmed());
    }
    return size * count;
}

int CurlSession::onHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match,
                           void* self)
{
    auto* session = static_cast<CurlSession*>(self);
    // A matching key needs no question. Any other is refused unless a sink is set, and the sink's
    // return value goes to curl as its CURLKHSTAT code.
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    if (!session->m_hostKey)
        return CURLKHSTAT_REJECT;
    return session->m_hostKey(found, match);
}
