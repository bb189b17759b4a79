/*
 * Declares a test peer that serves a temporary folder over FTP from a child process.
 */
#pragma once

#include "TestPeer.h"

// pyftpdlib on 127.0.0.1, plain FTP (FTPS is VsftpdPeer).
class FtpPeer : public TestPeer
{
public:
    std::optional<QString> start() override;
    QUrl serverUrl() const override;
    QString diskPath(const QString& relativePath) const override;
    Credential credential() const override { return {QStringLiteral("zelto"), m_password}; }
    QString scratchFolder() const override { return QStringLiteral("scratch"); }

private:
    // Declared before the process, so it is destroyed after it and the server is stopped before
    // its folder is removed.
    QTemporaryDir m_dir;
    PeerProcess m_process;
    quint16 m_port = 0;
    // Made once for each object, so the script and the tests get the same one.
    QString m_password = makePassword();
};
