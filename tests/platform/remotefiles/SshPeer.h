#pragma once

#include "TestAccount.h"
#include "TestPeer.h"

// OpenSSH's sshd on 127.0.0.1 with its own config and host key, serving the dedicated
// account of TestAccount: only internal-sftp, or for scp also the account's shell (the scp
// protocol runs the server's scp program). Root only.
class SshPeer : public TestPeer
{
public:
    enum class Scheme
    {
        Sftp,
        Scp,
    };

    explicit SshPeer(Scheme scheme = Scheme::Sftp) : m_scheme(scheme) {}
    ~SshPeer() override;

    std::optional<QString> start() override;
    QUrl serverUrl() const override;
    QString diskPath(const QString& relativePath) const override;
    Credential credential() const override
    {
        return {TestAccount::user(), TestAccount::password()};
    }
    QString scratchFolder() const override { return m_scratch; }

    quint16 port() const { return m_port; }
    // The host key's public half as in a .pub file: "ssh-ed25519 AAAA... comment".
    QString publicKeyLine() const;
    // Another ed25519 public key, not the server's.
    QString otherPublicKeyLine();
    // "SHA256:..." of a public key line.
    static QString fingerprintOf(const QString& publicKeyLine);
    // A folder for the client's known_hosts files.
    QString clientFolder() const { return m_dir.filePath(QStringLiteral("client")); }

private:
    Scheme m_scheme;
    QTemporaryDir m_dir;
    PeerProcess m_process;
    quint16 m_port = 0;
    QString m_home;
    QString m_scratch;
};
