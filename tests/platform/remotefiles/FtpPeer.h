#pragma once

#include "TestPeer.h"

// pyftpdlib on 127.0.0.1: plain FTP, or explicit FTPS with a certificate of the test CA.
class FtpPeer : public TestPeer
{
public:
    explicit FtpPeer(bool explicitTls) : m_tls(explicitTls) {}

    std::optional<QString> start() override;
    QUrl serverUrl() const override;
    QString diskPath(const QString& relativePath) const override;
    Credential credential() const override { return {QStringLiteral("zelto"), m_password}; }
    QString scratchFolder() const override { return QStringLiteral("scratch"); }

    // The CA that signed the server's certificate, and one that did not.
    QString caPath() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString otherCaPath() const { return m_dir.filePath(QStringLiteral("other-ca.pem")); }

private:
    bool m_tls;
    QTemporaryDir m_dir;
    PeerProcess m_process;
    quint16 m_port = 0;
    QString m_password = makePassword();
};
