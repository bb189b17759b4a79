#pragma once

#include "AuthenticationChallenge.h"
#include "CurlSession.h"
#include "RemoteFileOptions.h"
#include "RemoteScheme.h"
#include "TransferError.h"
#include "TransferRequest.h"

#include <QFile>

#include <memory>
#include <optional>

class RemoteFileManager;
class RemoteTransfer;

// Runs one transfer on the worker thread that calls run(): checks the request, then asks
// for logins and tries them until the server takes one, the delegate gives up or the
// attempts run out. The completion runs exactly once, at the end of run().
class TransferJob
{
public:
    TransferJob(RemoteFileManager* manager, TransferRequest request,
                std::shared_ptr<RemoteTransfer> transfer);

    void run();

private:
    // The outcome of one try with one login (or none).
    using Attempt = std::optional<TransferError>;

    std::optional<TransferError> execute();
    std::optional<TransferError> check();
    Attempt attempt(const std::optional<Credential>& credential);
    Attempt upload();
    Attempt download();
    Attempt remove();
    Attempt list();
    Attempt webDavRequest(const QByteArray& method, const QUrl& url, bool withBody);
    Attempt makeWebDavFolders();

    // Options every request of this transfer has: URL, protocol, login, TLS, host keys.
    void prepare(const QUrl& url);
    Attempt outcome(const CurlSession::Result& result);
    TransferError error(TransferError::Kind kind, const QString& description,
                        int curlCode = 0) const;

    AuthenticationChallenge::Answer ask(const std::shared_ptr<AuthenticationChallenge>& challenge);
    int onHostKey(const curl_khkey* found, curl_khmatch match);
    void onProgress(qint64 uploaded);
    bool onData(const char* data, size_t size);
    void closeDownloadFile();
    void appendToTranscript(const QString& line, TranscriptType type);
    ProtectionSpace protectionSpace() const;

    RemoteFileManager* const m_manager;
    const RemoteFileOptions m_options;
    TransferRequest m_request;
    std::shared_ptr<RemoteTransfer> m_transfer;
    std::optional<RemoteScheme> m_scheme;
    CurlSession m_session;
    QFile m_file;
    qint64 m_fileSize = -1;
    qint64 m_reported = 0;
    int m_downloadFd = -1;
    qint64 m_received = 0; // by the download's attempt under way
    int m_writeErrno = 0;  // of the write that stopped the download, else 0

    std::optional<Credential> m_credential; // of the attempt under way only
    QString m_realm;
    QString m_httpAuth;           // the scheme the server asked for: "basic" or "digest"
    QString m_trustedFingerprint; // trusted for this transfer by the delegate
};
