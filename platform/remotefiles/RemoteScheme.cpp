/*
 * Maps a URL's scheme to what a transfer needs to drive curl. forUrl() is the one way to get a
 * value, since the constructor is private, and the value then turns URLs into the form curl takes
 * and into the path the server knows. Names curl has no word for are translated here: ftpes
 * becomes curl's ftp plus the flag for a TLS upgrade.
 */
#include "RemoteScheme.h"

RemoteScheme::RemoteScheme(Family family, const char* curlProtocol, int defaultPort,
                           bool tlsUpgrade, bool usesTls)
    : m_family(family), m_curlProtocol(curlProtocol), m_defaultPort(defaultPort),
      m_tlsUpgrade(tlsUpgrade), m_usesTls(usesTls)
{}

std::optional<RemoteScheme> RemoteScheme::forUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("ftp"))
        return RemoteScheme(Family::Ftp, "ftp", 21, false, false);
    if (scheme == QLatin1String("ftpes"))
        return RemoteScheme(Family::Ftp, "ftp", 21, true, true);
    if (scheme == QLatin1String("ftps"))
        return RemoteScheme(Family::Ftp, "ftps", 990, false, true);
    if (scheme == QLatin1String("sftp"))
        return RemoteScheme(Family::Sftp, "sftp", 22, false, false);
    if (scheme == QLatin1String("scp"))
        return RemoteScheme(Family::Scp, "scp", 22, false, false);
    if (scheme == QLatin1String("file"))
        return RemoteScheme(Family::Local, "file", 0, false, false);
    if (scheme == QLatin1String("http"))
        return RemoteScheme(Family::WebDav, "http", 80, false, false);
    if (scheme == QLatin1String("https"))
        return RemoteScheme(Family::WebDav, "https", 443, false, true);
    return std::nullopt;
}

QString RemoteScheme::protectionProtocol() const
{
    if (usesSsh())
        return QStringLiteral("ssh");
    // An ftpes link reports "ftps" here although curl speaks "ftp" for it, because the test is on
    // TLS and not on curl's name.
    if (m_family == Family::Ftp)
        return m_usesTls ? QStringLiteral("ftps") : QStringLiteral("ftp");
    return QString::fromLatin1(m_curlProtocol);
}

QByteArray RemoteScheme::curlUrl(const QUrl& url) const
{
    QUrl bare = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    bare.setScheme(QString::fromLatin1(m_curlProtocol));
    return bare.toEncoded();
}

std::optional<QString> RemoteScheme::serverPath(const QUrl& url) const
{
    const QString encoded = url.path(QUrl::FullyEncoded);
    QString path = QUrl::fromPercentEncoding(encoded.toUtf8());
    if (path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n')) ||
        path.contains(QChar(0)))
        return std::nullopt;
    switch (m_family) {
    case Family::Ftp:
        // "/%2F..." decodes to "//...", the root; anything else is from the login's folder.
        return path.mid(1);
    case Family::Sftp:
    case Family::Scp:
        // "/~/a.txt" gives "a.txt", relative to the login's folder. "/~" alone gives an empty
        // string, which is still a valid path and not the same as nullopt.
        if (path.startsWith(QLatin1String("/~/")))
            return path.mid(3);
        if (path == QLatin1String("/~"))
            return QString();
        return path;
    case Family::WebDav:
    case Family::Local:
        break;
    }
    return path;
}
