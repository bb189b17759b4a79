#pragma once

#include <QString>
#include <QUrl>

// Why a transfer did not succeed. Never holds a password: the URL has none, and the
// description is made from curl's text after masking.
struct TransferError
{
    enum class Kind
    {
        LoginRefused,         // the server refused every login it was given
        HostKeyRefused,       // an SSH host key that is unknown or changed was not trusted
        CertificateUntrusted, // a TLS certificate that does not verify
        Cancelled,
        BadUrl,
        UnsupportedScheme,
        LocalFile,     // the local file is missing or unreadable
        NotFound,      // the file asked for is not there (on the server or on this machine)
        NoPermission,  // this machine's file system refused access
        CouldNotWrite, // a downloaded file could not be written or put in its place
        Failed,        // anything else; curlCode, responseCode and description tell what
    };

    Kind kind = Kind::Failed;
    int curlCode = 0;     // CURLcode, 0 when curl was not the one to fail
    int responseCode = 0; // the server's HTTP status of a failed WebDAV request, else 0
    int systemError = 0;  // errno of a failed file operation on this machine, else 0
    QString description;
    QUrl url;

    // The URL is stored without its password.
    static TransferError make(Kind kind, const QString& description, const QUrl& url,
                              int curlCode = 0);

    // "login refused", "server untrusted" and so on, for logs and tests.
    static QString kindName(Kind kind);
};
