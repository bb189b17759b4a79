/*
 * Builds transfer errors and names their kinds for logs. make() fills the fields common to all
 * errors; responseCode and systemError stay 0 until the caller sets them on the result.
 */
#include "TransferError.h"

TransferError TransferError::make(Kind kind, const QString& description, const QUrl& url,
                                  int curlCode)
{
    TransferError error;
    error.kind = kind;
    error.curlCode = curlCode;
    error.description = description;
    // The user name stays in the URL; only the password goes.
    error.url = url.adjusted(QUrl::RemovePassword);
    return error;
}

QString TransferError::kindName(Kind kind)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // kind added without a name.
    switch (kind) {
    case Kind::LoginRefused:
        return QStringLiteral("login refused");
    case Kind::HostKeyRefused:
        return QStringLiteral("server untrusted (host key)");
    case Kind::CertificateUntrusted:
        return QStringLiteral("server untrusted (certificate)");
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    case Kind::BadUrl:
        return QStringLiteral("bad URL");
    case Kind::UnsupportedScheme:
        return QStringLiteral("unsupported scheme");
    case Kind::LocalFile:
        return QStringLiteral("local file");
    case Kind::NotFound:
        return QStringLiteral("not found");
    case Kind::NoPermission:
        return QStringLiteral("no permission");
    case Kind::CouldNotWrite:
        return QStringLiteral("could not write");
    case Kind::Failed:
        break;
    }
    return QStringLiteral("failed");
}
