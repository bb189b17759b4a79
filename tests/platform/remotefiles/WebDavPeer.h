#pragma once

#include "TestPeer.h"

// Apache with mod_dav on 127.0.0.1, its own ServerRoot in a temporary folder, Basic
// authentication from an htpasswd file. Plain http, or https (mod_ssl) with a certificate of
// the test CA.
class WebDavPeer : public TestPeer
{
public:
    enum class Tls
    {
        Off,
        On
    };

    explicit WebDavPeer(Tls tls) : m_tls(tls) {}

    std::optional<QString> start() override;
    QUrl serverUrl() const override;
    QString diskPath(const QString& relativePath) const override;
    Credential credential() const override { return {QStringLiteral("zelto"), m_password}; }
    QString scratchFolder() const override { return QStringLiteral("scratch"); }
    QString caPath() const override;
    QString otherCaPath() const override;

private:
    Tls m_tls;
    QTemporaryDir m_dir;
    PeerProcess m_process;
    quint16 m_port = 0;
    QString m_password = makePassword();
};
