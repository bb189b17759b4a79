#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// What a URL's scheme means to curl: the URL curl is given, the one protocol it may speak,
// and how the scheme's paths are read.
class RemoteScheme
{
public:
    enum class Family
    {
        Ftp,
        Sftp,
        Scp, // files only: no listing, no removal
        WebDav,
        Local, // file URLs: copied on this machine, never given to curl by the manager
    };

    // Empty for a scheme other than ftp, ftps, ftpes, sftp, scp, http, https and file. The
    // scheme's case does not matter.
    static std::optional<RemoteScheme> forUrl(const QUrl& url);

    Family family() const { return m_family; }
    // SFTP and SCP: a login over SSH, host keys checked against known_hosts.
    bool usesSsh() const { return m_family == Family::Sftp || m_family == Family::Scp; }
    // The scheme curl speaks for this one, used for CURLOPT_PROTOCOLS_STR.
    const char* curlProtocol() const { return m_curlProtocol; }
    bool requiresTlsUpgrade() const { return m_tlsUpgrade; } // explicit TLS on an ftp link
    bool usesTls() const { return m_usesTls; }
    // "ftp", "ftps", "ssh", "http" or "https", for the challenges.
    QString protectionProtocol() const;
    int defaultPort() const { return m_defaultPort; }

    // The URL curl is given: curl's scheme, no user name, no password.
    QByteArray curlUrl(const QUrl& url) const;

    // The path the server names a URL's item by: relative to the login's folder or
    // absolute, decoded. Empty when the path holds a line break or NUL, which would end a
    // command; the caller reports a bad URL.
    std::optional<QString> serverPath(const QUrl& url) const;

private:
    RemoteScheme(Family family, const char* curlProtocol, int defaultPort, bool tlsUpgrade,
                 bool usesTls);

    Family m_family;
    const char* m_curlProtocol;
    int m_defaultPort;
    bool m_tlsUpgrade;
    bool m_usesTls;
};
