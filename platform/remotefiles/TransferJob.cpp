/*
 * Carries out one transfer on a worker thread. check() refuses what cannot work, execute() repeats
 * attempts while logins are refused, and attempt() picks the operation; an empty Attempt means
 * success throughout. Each curl request begins with prepare(), which resets the session, so
 * settings for a single request must come after it. While curl runs, it calls back through the
 * sinks set in execute() for data, progress, cancellation, host keys and transcript. What a 401
 * answer teaches is kept in m_realm and m_httpAuth for the next challenge and login.
 */
#include "TransferJob.h"

#include "RemoteFileDelegate.h"
#include "RemoteFileManager.h"
#include "RemoteFilesLogging.h"
#include "RemoteTransfer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A delegate that keeps answering with logins the server refuses cannot keep the transfer
// going for ever.
constexpr int kMaxLoginAttempts = 5;

using Kind = TransferError::Kind;

// curl has one ECDSA type for all curves, so that name carries no curve. The name only describes
// the key; onHostKey() recognises a key by its fingerprint.
QString keyTypeName(int type)
{
    switch (type) {
    case CURLKHTYPE_RSA1:
        return QStringLiteral("rsa1");
    case CURLKHTYPE_RSA:
        return QStringLiteral("ssh-rsa");
    case CURLKHTYPE_DSS:
        return QStringLiteral("ssh-dss");
    case CURLKHTYPE_ECDSA:
        return QStringLiteral("ecdsa-sha2");
    case CURLKHTYPE_ED25519:
        return QStringLiteral("ssh-ed25519");
    default:
        return QStringLiteral("unknown");
    }
}

QString fingerprintOf(const curl_khkey* key)
{
    // curl passes a raw key with its length, or a base64 string with length 0. Both must come down
    // to the same raw bytes, or one key would have two fingerprints. The 32 hash bytes give 43
    // base64 characters once the padding is dropped, the form OpenSSH prints.
    const QByteArray blob = key->len > 0 ? QByteArray(key->key, static_cast<qsizetype>(key->len))
                                         : QByteArray::fromBase64(QByteArray(key->key));
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::OmitTrailingEquals));
}

// The URL of the folder an item is in, and the item's name.
QUrl folderOf(const QUrl& url)
{
    // Works on the encoded path, so a %2F inside a name is not taken for a separator. For
    // "/a/b.txt" the last slash is at 2 and the path is cut to 3 characters, "/a/".
    QString path = url.path(QUrl::FullyEncoded);
    path.truncate(path.lastIndexOf(QLatin1Char('/')) + 1);
    QUrl folder = url;
    // TolerantMode takes the percent sequences as encoding. The default mode would read them as
    // plain text and encode each percent sign again.
    folder.setPath(path, QUrl::TolerantMode);
    return folder;
}

// Decodes only after cutting, so "/pub/a%2Fb" gives "a/b" and not "b". "/pub/" gives an empty
// name, by which check() tells a folder from a file.
QString nameOf(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    return QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
}

// curl lists a folder over FTP or SFTP only when the URL ends in a slash; without it, the last
// part is fetched as a file.
QUrl withTrailingSlash(const QUrl& url)
{
    QString path = url.path(QUrl::FullyEncoded);
    if (path.endsWith(QLatin1Char('/')))
        return url;
    QUrl folder = url;
    folder.setPath(path + QLatin1Char('/'), QUrl::TolerantMode);
    return folder;
}

// A path for an sftp quote command, where a name may hold spaces and quotes.
QByteArray quotedSftpPath(const QString& path)
{
    QByteArray quoted = path.toUtf8();
    // Backslashes go first. In the other order, the backslash put before a quote would itself be
    // doubled, and the quote would end the path early.
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

bool isHttpSuccess(long code)
{
    return code >= 200 && code < 300;
}

} // namespace

TransferJob::TransferJob(RemoteFileManager* manager, TransferRequest request,
                         std::shared_ptr<RemoteTransfer> transfer)
    : m_manager(manager), m_options(manager->options()), m_request(std::move(request)),
      m_transfer(std::move(transfer))
{}

// Every outcome passes through here, including those check() refuses. The completion comes last,
// after the session is reset and the files are closed, so it may open, move or delete the local
// file.
void TransferJob::run()
{
    const QString where = m_request.url.toDisplayString(QUrl::RemovePassword);
    std::optional<TransferError> result = execute();
    // Nothing of a login outlives the transfer, in curl or here.
    m_credential.reset();
    m_session.masker().clear();
    m_session.reset();
    m_file.close();
    closeDownloadFile();
    if (result)
        qCDebug(lcRemoteFiles).noquote()
            << "transfer of" << where << "ended:" << TransferError::kindName(result->kind)
            << result->description;
    else
        qCDebug(lcRemoteFiles).noquote() << "transfer of" << where << "done";
    if (m_request.completion)
        m_request.completion(result);
}

TransferError TransferJob::error(Kind kind, const QString& description, int curlCode) const
{
    return TransferError::make(kind, description, m_request.url, curlCode);
}

// The later steps rely on what this sets up: m_scheme is dereferenced without a test, and uploads
// read from the opened m_file. Cancellation is tested first, so a transfer cancelled while it was
// queued touches no file.
std::optional<TransferError> TransferJob::check()
{
    const QUrl& url = m_request.url;
    if (m_transfer->isCancelled())
        return error(Kind::Cancelled, QStringLiteral("The transfer was cancelled."));
    m_scheme = RemoteScheme::forUrl(url);
    const auto operation = m_request.operation;
    const bool scpCannot = m_scheme && m_scheme->family() == RemoteScheme::Family::Scp &&
                           (operation == TransferRequest::Operation::Remove ||
                            operation == TransferRequest::Operation::TestConnection);
    if (!m_scheme || m_scheme->family() == RemoteScheme::Family::Local || scpCannot)
        return error(Kind::UnsupportedScheme,
                     QStringLiteral("Transfers over “%1” are not supported.").arg(url.scheme()));
    // The server path is computed here only to see whether it exists. remove() dereferences it
    // later without asking again.
    if (!url.isValid() || url.host().isEmpty() || !m_scheme->serverPath(url))
        return error(Kind::BadUrl, QStringLiteral("The URL is not valid."));

    // A connection test works on a folder, so only there may the last part of the path be empty.
    const bool namesItem = m_request.operation != TransferRequest::Operation::TestConnection;
    if (namesItem && nameOf(url).isEmpty())
        return error(Kind::BadUrl, QStringLiteral("The URL names a folder, not a file."));

    if (m_request.operation == TransferRequest::Operation::Upload) {
        const QFileInfo info(m_request.localPath);
        m_file.setFileName(m_request.localPath);
        if (!info.isFile() || !m_file.open(QIODevice::ReadOnly))
            return error(Kind::LocalFile,
                         QStringLiteral("The file “%1” cannot be read.").arg(m_request.localPath));
        // The size taken here is the length announced for the upload and the total that progress
        // reports, on each try.
        m_fileSize = m_file.size();
    }
    if (m_request.operation == TransferRequest::Operation::Download &&
        m_request.localPath.isEmpty())
        return error(Kind::CouldNotWrite, QStringLiteral("No file to download into was given."));
    if (!m_session.isValid())
        return error(Kind::Failed, QStringLiteral("The transfer could not be set up."));
    return std::nullopt;
}

// Only LoginRefused leads to another round; success and other errors return at once. An FTP server
// that refuses all logins is asked about five times, with failures going from 0 to 4. A WebDAV
// server gets its first try without a question, which leaves four.
std::optional<TransferError> TransferJob::execute()
{
    if (auto problem = check())
        return problem;

    // The sinks are set once, while prepare() resets the session before each request, so
    // CurlSession::reset() has to leave them in place.
    m_session.setTranscriptSink(
        [this](const QString& line, TranscriptType type) { appendToTranscript(line, type); });
    m_session.setProgressSink([this](qint64 uploaded) { onProgress(uploaded); });
    m_session.setCancelCheck([this] { return m_transfer->isCancelled(); });
    m_session.setHostKeySink(
        [this](const curl_khkey* found, curl_khmatch match) { return onHostKey(found, match); });
    m_session.setDataSink([this](const char* data, size_t size) { return onData(data, size); });

    // FTP and SSH servers always want a login, so it is asked for before the first try;
    // a WebDAV server is first tried without one and says when it wants one.
    bool asking = m_scheme->family() != RemoteScheme::Family::WebDav;
    bool triedWithout = false;
    int failures = 0;
    std::optional<Credential> proposed;
    std::optional<TransferError> refusal;
    for (int attemptCount = 1;; ++attemptCount) {
        m_credential.reset();
        if (asking) {
            auto challenge =
                AuthenticationChallenge::makeLogin(protectionSpace(), failures, proposed, refusal);
            switch (ask(challenge)) {
            case AuthenticationChallenge::Answer::UseCredential:
                m_credential = challenge->takeCredential();
                break;
            case AuthenticationChallenge::Answer::ContinueWithoutCredential:
                // Going on without a credential makes sense once. If that was tried already, or a
                // login was refused, the last refusal is the result.
                if (failures > 0 || triedWithout)
                    return refusal;
                break;
            default:
                return error(Kind::Cancelled, QStringLiteral("The login was cancelled."));
            }
        }
        if (!m_credential)
            triedWithout = true;

        Attempt result = attempt(m_credential);
        if (!result || result->kind != Kind::LoginRefused)
            return result;
        refusal = result;
        if (attemptCount >= kMaxLoginAttempts)
            return refusal;
        // Only attempts that followed a question count as failures. The first WebDAV try does not,
        // so its first challenge still shows 0.
        if (asking)
            ++failures;
        asking = true;
        // The refused login goes into the next challenge as the proposal. It is empty if the
        // attempt had none.
        proposed = m_credential;
    }
}

TransferJob::Attempt TransferJob::attempt(const std::optional<Credential>& credential)
{
    // Set before the first request of the attempt, so the transcript is masked with the password
    // now in use and not with that of the attempt before.
    m_session.masker().setPassword(credential ? credential->password : QString());
    switch (m_request.operation) {
    case TransferRequest::Operation::Upload:
        return upload();
    case TransferRequest::Operation::Remove:
        return remove();
    case TransferRequest::Operation::Download:
        return download();
    case TransferRequest::Operation::TestConnection:
        break;
    }
    return list();
}

// Sets what all requests share, starting from a reset handle so that nothing of the request
// before, such as a custom method, carries over. curl copies the strings it is given, so the local
// byte arrays may go out of scope.
void TransferJob::prepare(const QUrl& url)
{
    CURL* curl = m_session.handle();
    m_session.reset();
    const QByteArray curlUrl = m_scheme->curlUrl(url);
    curl_easy_setopt(curl, CURLOPT_URL, curlUrl.constData());
    // Exactly this transfer's protocol, and no redirect anywhere else.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, m_scheme->curlProtocol());
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, m_scheme->curlProtocol());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Logins go to the server named and nowhere else: no proxy from the environment,
    // no .netrc.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(m_options.connectTimeoutMs));
    if (m_request.idleTimeoutSeconds > 0) {
        // Less than a byte a second for that long counts as a stalled server.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                         static_cast<long>(m_request.idleTimeoutSeconds));
    }

    // The first option checks the certificate's chain. The value 2 in the second also requires
    // that the certificate names the host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_options.caBundlePath.isEmpty()) {
        const QByteArray caBundle = QFile::encodeName(m_options.caBundlePath);
        curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle.constData());
    }
    // The URL given to curl says plain ftp for ftpes, so this option is what brings TLS in. With
    // CURLUSESSL_ALL the transfer fails if the server does not offer it, rather than sending the
    // login in clear text.
    if (m_scheme->requiresTlsUpgrade())
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // The value joins a lowest and a highest version, so TLS on FTP links is exactly 1.2. On a
    // link without TLS it has no effect.
    if (m_scheme->family() == RemoteScheme::Family::Ftp)
        // Over TLS 1.3, servers send session tickets on each data connection; curl closes the
        // connection without reading them, which such servers (vsftpd) take as a reset in the
        // middle of the upload and fail it. TLS 1.2 sends none there.
        curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                         long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));

    // curlUrl() strips the user name, so it is read from the URL here. A name in the credential
    // takes precedence. An FTP request without a credential gets no name at all, and curl then
    // logs in as anonymous.
    QByteArray user = url.userName(QUrl::FullyDecoded).toUtf8();
    if (m_scheme->usesSsh()) {
        const QByteArray knownHosts = QFile::encodeName(m_options.knownHostsPath);
        curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
        // Only the login given: no key files or agent of the user's own.
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES,
                         static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    }
    if (m_credential) {
        if (!m_credential->user.isEmpty())
            user = m_credential->user.toUtf8();
        QByteArray password = m_credential->password.toUtf8();
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // Wipes this local copy, which curl no longer needs. m_credential keeps its own until the
        // next round or the end of run().
        password.fill('\0');
        if (m_scheme->family() == RemoteScheme::Family::WebDav)
            curl_easy_setopt(curl, CURLOPT_HTTPAUTH,
                             m_httpAuth == QLatin1String("digest") ? CURLAUTH_DIGEST
                                                                   : CURLAUTH_BASIC);
    } else if (m_scheme->usesSsh()) {
        // SSH has no anonymous login; the account is still named.
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    }
}

// Turns curl's result into an error or, for CURLE_OK, into success. An HTTP error status is not
// judged here: curl counts such an answer as a completed request, and webDavRequest() looks at the
// status afterwards.
TransferJob::Attempt TransferJob::outcome(const CurlSession::Result& result)
{
    if (result.code == CURLE_OK)
        return std::nullopt;
    const int code = static_cast<int>(result.code);
    // Tested before the code, since an interrupted transfer can end with various curl codes.
    // CURLE_OK has already returned above, so a cancel that comes after the end does not undo a
    // success.
    if (m_transfer->isCancelled())
        return error(Kind::Cancelled, QStringLiteral("The transfer was cancelled."), code);
    switch (result.code) {
    case CURLE_LOGIN_DENIED:
        return error(Kind::LoginRefused, result.errorText, code);
    // curl uses one code for a rejected SSH host key and for a TLS certificate that does not
    // verify; the scheme tells them apart.
    case CURLE_PEER_FAILED_VERIFICATION:
        if (m_scheme->usesSsh())
            return error(Kind::HostKeyRefused, result.errorText, code);
        return error(Kind::CertificateUntrusted, result.errorText, code);
    case CURLE_REMOTE_FILE_NOT_FOUND:
        // What a download asked for is not there; for the others the folder may be missing.
        if (m_request.operation == TransferRequest::Operation::Download)
            return error(Kind::NotFound, result.errorText, code);
        return error(Kind::Failed, result.errorText, code);
    case CURLE_WRITE_ERROR:
        // onData() leaves the errno of a failed write here. With 0 the write error did not come
        // from the local file.
        if (m_writeErrno != 0) {
            TransferError failed =
                error(Kind::CouldNotWrite,
                      QStringLiteral("The downloaded data could not be written: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(m_writeErrno))),
                      code);
            failed.systemError = m_writeErrno;
            return failed;
        }
        return error(Kind::Failed, result.errorText, code);
    case CURLE_URL_MALFORMAT:
        return error(Kind::BadUrl, result.errorText, code);
    case CURLE_UNSUPPORTED_PROTOCOL:
        return error(Kind::UnsupportedScheme, result.errorText, code);
    // The data curl reads is the local file being uploaded, so a read error is about that file and
    // not the server.
    case CURLE_READ_ERROR:
        return error(Kind::LocalFile, result.errorText, code);
    default:
        return error(Kind::Failed, result.errorText, code);
    }
}

TransferJob::Attempt TransferJob::upload()
{
    if (m_scheme->family() != RemoteScheme::Family::WebDav) {
        prepare(m_request.url);
        m_session.setUploadSource(&m_file, m_fileSize);
        // curl makes the missing folders itself. The RETRY value has it try to enter a folder
        // again after a failed creation, which helps when another connection has just made it.
        if (m_request.createIntermediateDirectories)
            curl_easy_setopt(m_session.handle(), CURLOPT_FTP_CREATE_MISSING_DIRS,
                             static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
        Attempt result = outcome(m_session.perform());
        // Brings the progress up to the full size if curl's last report fell short. For an empty
        // file 0 < 0 is false, and no progress is reported.
        if (!result && m_reported < m_fileSize)
            onProgress(m_fileSize);
        return result;
    }

    Attempt result = webDavRequest("PUT", m_request.url, true);
    // A missing parent collection is 409 Conflict for a PUT (RFC 4918, 9.7.1).
    if (result && result->kind == Kind::Failed && result->curlCode == 0 &&
        m_request.createIntermediateDirectories) {
        // A Failed result with curl code 0 means that the server did answer, so the handle still
        // holds the status of that answer.
        long status = 0;
        curl_easy_getinfo(m_session.handle(), CURLINFO_RESPONSE_CODE, &status);
        if (status == 409) {
            // A refused login while making folders goes back to execute(), which asks and then
            // starts the whole upload over.
            if (Attempt folders = makeWebDavFolders())
                return folders;
            result = webDavRequest("PUT", m_request.url, true);
        }
    }
    if (!result && m_reported < m_fileSize)
        onProgress(m_fileSize);
    return result;
}

TransferJob::Attempt TransferJob::download()
{
    // Every try writes the file from its start: what a refused attempt left goes.
    closeDownloadFile();
    m_received = 0;
    m_writeErrno = 0;
    const QByteArray path = QFile::encodeName(m_request.localPath);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile. The process's umask
    // narrows 0666.
    m_downloadFd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (m_downloadFd < 0) {
        // Saved at once, because building the message may itself change errno.
        const int failure = errno;
        TransferError failed =
            error(Kind::CouldNotWrite,
                  QStringLiteral("“%1” cannot be written: %2")
                      .arg(m_request.localPath, QString::fromLocal8Bit(std::strerror(failure))));
        failed.systemError = failure;
        return failed;
    }
    Attempt result;
    if (m_scheme->family() == RemoteScheme::Family::WebDav) {
        result = webDavRequest("GET", m_request.url, false);
    } else {
        prepare(m_request.url);
        result = outcome(m_session.perform());
    }
    // The descriptor is set to -1 before it is closed, so closeDownloadFile() cannot close it a
    // second time. Closing may bring out a write error held back until now; it counts only if the
    // transfer had succeeded, otherwise the earlier error is kept.
    if (::close(std::exchange(m_downloadFd, -1)) != 0 && !result) {
        const int failure = errno;
        TransferError failed = error(Kind::CouldNotWrite,
                                     QStringLiteral("The downloaded data could not be written: %1")
                                         .arg(QString::fromLocal8Bit(std::strerror(failure))));
        failed.systemError = failure;
        return failed;
    }
    return result;
}

// Returning false makes curl stop with a write error, which outcome() explains by m_writeErrno.
// Returning true for data that is dropped lets the request go on to its end.
bool TransferJob::onData(const char* data, size_t size)
{
    if (m_request.operation != TransferRequest::Operation::Download)
        return true; // listings and replies are not kept
    CURL* curl = m_session.handle();
    if (m_scheme->family() == RemoteScheme::Family::WebDav) {
        // The headers come before the body, so the status is already known at the first piece.
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (!isHttpSuccess(status))
            return true; // an error page is not the file
    }
    // write() may take less than it is offered: of 16384 bytes it may store 10000, and the next
    // round offers the remaining 6384. An interrupted call is repeated without moving on.
    for (size_t written = 0; written < size;) {
        const ssize_t count = ::write(m_downloadFd, data + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // A count of 0 sets no errno, so ENOSPC stands in; a 0 here would keep outcome() from
            // seeing a local write failure.
            m_writeErrno = count < 0 ? errno : ENOSPC;
            return false;
        }
        written += size_t(count);
    }
    m_received += qint64(size);
    if (m_request.progress) {
        // A server that announces no size leaves this at -1, which goes on to the progress
        // callback.
        curl_off_t expected = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        m_request.progress(qint64(size), m_received, expected >= 0 ? qint64(expected) : -1);
    }
    return true;
}

void TransferJob::closeDownloadFile()
{
    if (m_downloadFd >= 0)
        ::close(std::exchange(m_downloadFd, -1));
}

// For /a/b/c.txt the list is /a/b/ and /a/. If neither exists, MKCOL on /a/b/ gives 409 and on /a/
// 201, so existing is 1, and the second loop then makes /a/b/.
TransferJob::Attempt TransferJob::makeWebDavFolders()
{
    QStringList components =
        m_request.url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // check() has refused URLs without a file name, so there is a last component to remove.
    components.removeLast();
    // The folders on the way, deepest first.
    QList<QUrl> folders;
    for (qsizetype count = components.size(); count > 0; --count) {
        QUrl folder = m_request.url;
        folder.setPath(QLatin1Char('/') + components.mid(0, count).join(QLatin1Char('/')) +
                           QLatin1Char('/'),
                       QUrl::TolerantMode);
        folders << folder;
    }
    // Up until a folder exists (405: it was there) or could be made (201), then down again.
    qsizetype existing = 0;
    for (; existing < folders.size(); ++existing) {
        Attempt made = webDavRequest("MKCOL", folders[existing], false);
        if (!made)
            break;
        long status = 0;
        curl_easy_getinfo(m_session.handle(), CURLINFO_RESPONSE_CODE, &status);
        if (status == 405)
            break;
        // Only 409, a missing parent, sends the search one level up. Other results end it,
        // including a 401, whose LoginRefused makes execute() ask for a login.
        if (status != 409)
            return made;
    }
    // Also reached when the file lies directly below the root: the list is then empty, and there
    // is no folder to make.
    if (existing == folders.size())
        return error(Kind::Failed, QStringLiteral("No folder on the way to the file exists."));
    for (qsizetype level = existing - 1; level >= 0; --level) {
        if (Attempt made = webDavRequest("MKCOL", folders[level], false))
            return made;
    }
    return std::nullopt;
}

// The body decides the method first: with an upload source curl sends a PUT, and without one its
// default is GET. Other methods have to be named. The method string also appears in the error
// text.
TransferJob::Attempt TransferJob::webDavRequest(const QByteArray& method, const QUrl& url,
                                                bool withBody)
{
    prepare(url);
    if (withBody)
        m_session.setUploadSource(&m_file, m_fileSize); // a PUT
    else if (method != "GET")
        curl_easy_setopt(m_session.handle(), CURLOPT_CUSTOMREQUEST, method.constData());
    // Asks about the folder itself and not about its contents, which keeps the answer small.
    if (method == "PROPFIND")
        m_session.addHeader("Depth: 0");
    const CurlSession::Result result = m_session.perform();
    if (Attempt failed = outcome(result))
        return failed;
    if (isHttpSuccess(result.responseCode))
        return std::nullopt;
    if (result.responseCode == 401) {
        // The server's offer decides how the next login is sent; Digest when offered.
        static const QRegularExpression realm(QStringLiteral("realm=\"([^\"]*)\""),
                                              QRegularExpression::CaseInsensitiveOption);
        // Starts from Basic at each 401, so the choice follows the latest offers and not those of
        // an earlier answer.
        m_httpAuth = QStringLiteral("basic");
        // With offers of Basic realm="a" and Digest realm="b", the realm ends as "b" and the login
        // as digest, in either order: Digest overwrites the realm, while another scheme only fills
        // an empty one.
        for (const QString& offer : result.authenticateHeaders) {
            const QString scheme = offer.section(QLatin1Char(' '), 0, 0).toLower();
            if (scheme == QLatin1String("digest") || m_realm.isEmpty())
                m_realm = realm.match(offer).captured(1);
            if (scheme == QLatin1String("digest"))
                m_httpAuth = scheme;
        }
        return error(Kind::LoginRefused,
                     QStringLiteral("The server wants a login (%1).").arg(result.statusLine));
    }
    // curlCode stays 0 here, by which upload() recognises an answer from the server.
    TransferError failed =
        error(Kind::Failed, QStringLiteral("The server answered “%1” to %2.")
                                .arg(result.statusLine, QString::fromLatin1(method)));
    failed.responseCode = int(result.responseCode);
    return failed;
}

TransferJob::Attempt TransferJob::remove()
{
    switch (m_scheme->family()) {
    case RemoteScheme::Family::Ftp:
        // After the CWD into the folder, so the name alone is enough.
        prepare(folderOf(m_request.url));
        // No listing is fetched; curl only connects, logs in and runs the quoted command.
        curl_easy_setopt(m_session.handle(), CURLOPT_NOBODY, 1L);
        // check() refuses paths with a line break, so the decoded name stays within one command.
        m_session.addQuote(CURLOPT_POSTQUOTE, "DELE " + nameOf(m_request.url).toUtf8());
        return outcome(m_session.perform());
    case RemoteScheme::Family::Sftp:
        prepare(folderOf(m_request.url));
        curl_easy_setopt(m_session.handle(), CURLOPT_NOBODY, 1L);
        // Unlike DELE above, this runs before curl turns to the folder, so it needs the item's
        // whole path and not just its name.
        m_session.addQuote(CURLOPT_QUOTE,
                           "rm " + quotedSftpPath(*m_scheme->serverPath(m_request.url)));
        return outcome(m_session.perform());
    case RemoteScheme::Family::Scp: // refused by check()
    case RemoteScheme::Family::Local:
        return error(Kind::UnsupportedScheme, QStringLiteral("Files cannot be removed this way."));
    case RemoteScheme::Family::WebDav:
        break;
    }
    return webDavRequest("DELETE", m_request.url, false);
}

// The listing only proves that the login and the folder work; onData() drops its content. A
// PROPFIND succeeds with 207, which lies within the range isHttpSuccess() accepts.
TransferJob::Attempt TransferJob::list()
{
    const QUrl folder = withTrailingSlash(m_request.url);
    if (m_scheme->family() == RemoteScheme::Family::WebDav)
        return webDavRequest("PROPFIND", folder, false);
    prepare(folder);
    curl_easy_setopt(m_session.handle(), CURLOPT_DIRLISTONLY, 1L);
    return outcome(m_session.perform());
}

ProtectionSpace TransferJob::protectionSpace() const
{
    ProtectionSpace space;
    space.host = m_request.url.host();
    // A port in the URL wins; otherwise the scheme's default is used, such as 990 for ftps.
    space.port = m_request.url.port(m_scheme->defaultPort());
    space.protocol = m_scheme->protectionProtocol();
    space.realm = m_realm;
    return space;
}

// Blocks the transfer's thread until the challenge is answered, cancelled or timed out. The
// challenge is registered before the delegate sees it, so a cancel() from another thread always
// has something to answer. A delegate may answer during the call or later from another thread.
AuthenticationChallenge::Answer
TransferJob::ask(const std::shared_ptr<AuthenticationChallenge>& challenge)
{
    if (!m_transfer->beginWaiting(challenge))
        return AuthenticationChallenge::Answer::Cancel;
    if (RemoteFileDelegate* delegate = m_manager->delegate())
        delegate->fileManagerDidReceiveAuthenticationChallenge(m_manager, challenge);
    else if (challenge->type() == AuthenticationChallenge::Type::Login)
        challenge->continueWithoutCredential();
    else
        challenge->cancel();
    const AuthenticationChallenge::Answer answer =
        challenge->waitForAnswer(m_options.questionTimeoutMs);
    m_transfer->endWaiting();
    return answer;
}

// curl calls this while connecting, so the connection waits as long as the question does. FINE
// accepts the key for this connection, FINE_ADD_TO_FILE has curl also record it, and REJECT ends
// the connection, which outcome() reports as HostKeyRefused or, after a cancel(), as Cancelled.
int TransferJob::onHostKey(const curl_khkey* found, curl_khmatch match)
{
    HostKey key;
    key.match = match == CURLKHMATCH_MISMATCH ? HostKey::Match::Mismatch : HostKey::Match::Missing;
    key.keyType = keyTypeName(found->keytype);
    key.fingerprint = fingerprintOf(found);
    // A login retry connects again; the key trusted a moment ago is not asked about twice.
    if (key.fingerprint == m_trustedFingerprint)
        return CURLKHSTAT_FINE;

    switch (ask(AuthenticationChallenge::makeHostKey(protectionSpace(), key))) {
    case AuthenticationChallenge::Answer::TrustForThisConnection:
        m_trustedFingerprint = key.fingerprint;
        return CURLKHSTAT_FINE;
    case AuthenticationChallenge::Answer::TrustPermanently: {
        // A changed key is at most trusted for one connection: writing it to the file would
        // vouch for a server that may be someone else's.
        if (key.match == HostKey::Match::Mismatch)
            return CURLKHSTAT_REJECT;
        m_trustedFingerprint = key.fingerprint;
        const QFileInfo file(m_options.knownHostsPath);
        const QString folder = file.absolutePath();
        // curl writes the known hosts file but does not make its folder. The parents get default
        // permissions, the folder itself is open to its owner only.
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(QFileInfo(folder).absolutePath());
            QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return CURLKHSTAT_FINE_ADD_TO_FILE;
    }
    default:
        return CURLKHSTAT_REJECT;
    }
}

// Keeps the reported total from going backwards. If a first try reached 600 of 1000 bytes, a
// retry's 200 is ignored and its 700 is reported as a step of 100, so the steps still add up to
// the file's size.
void TransferJob::onProgress(qint64 uploaded)
{
    // A retried upload starts again from the first byte; what was reported stays reported.
    if (m_request.operation != TransferRequest::Operation::Upload || uploaded <= m_reported)
        return;
    const qint64 delta = uploaded - m_reported;
    m_reported = uploaded;
    if (m_request.progress)
        m_request.progress(delta, uploaded, m_fileSize);
}

// The delegate is looked up for each line, so one set during the transfer gets the lines from then
// on. Without a delegate the line is dropped.
void TransferJob::appendToTranscript(const QString& line, TranscriptType type)
{
    if (RemoteFileDelegate* delegate = m_manager->delegate())
        delegate->fileManagerAppendStringToTranscript(m_manager, line, type);
}
