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
        LocalFile, // the local file is missing or unreadable
        Failed,    // anything else; curlCode and description tell what
    };

    Kind kind = Kind::Failed;
    int curlCode = 0; // CURLcode, 0 when curl was not the one to fail
    QString description;
    QUrl url;

    // The URL is stored without its password.
    static TransferError make(Kind kind, const QString& description, const QUrl& url,
                              int curlCode = 0);

    // "login refused", "server untrusted" and so on, for logs and tests.
    static QString kindName(Kind kind);
};
