#pragma once

#include "TestAccount.h"
#include "TestPeer.h"

// vsftpd on 127.0.0.1 for FTPS, TLS required on control and data connections, with a
// certificate of the test CA: explicit (AUTH TLS, scheme ftpes) or implicit (ftps). Logs in
// as the account of TestAccount, starting in a folder of its own. Root only.
class VsftpdPeer : public TestPeer
{
public:
    enum class Tls
    {
        Explicit,
        Implicit
    };

    explicit VsftpdPeer(Tls tls) : m_tls(tls) {}
    ~VsftpdPeer() override;

    std::optional<QString> start() override;
    QUrl serverUrl() const override;
    QString diskPath(const QString& relativePath) const override;
    Credential credential() const override
    {
        return {TestAccount::user(), TestAccount::password()};
    }
    QString scratchFolder() const override { return QStringLiteral("scratch"); }

    // The CA that signed the server's certificate, and one that did not.
    QString caPath() const override { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString otherCaPath() const override { return m_dir.filePath(QStringLiteral("other-ca.pem")); }

private:
    Tls m_tls;
    QTemporaryDir m_dir;
    PeerProcess m_process;
    quint16 m_port = 0;
    QString m_root; // where logins start, in the account's home
};
