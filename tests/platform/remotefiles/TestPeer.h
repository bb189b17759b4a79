#pragma once

#include "Credential.h"
#include "PeerProcess.h"

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>
#include <string>

// A server of one scheme the transfer tests talk to, on 127.0.0.1.
class TestPeer
{
public:
    virtual ~TestPeer() = default;

    // Empty when the peer runs; otherwise why it cannot here (the test skips).
    virtual std::optional<QString> start() = 0;
    // "ftp://user@127.0.0.1:port" and so on.
    virtual QUrl serverUrl() const = 0;
    // Where a path relative to the login's folder (or the DAV root) lands on disk.
    virtual QString diskPath(const QString& relativePath) const = 0;
    virtual Credential credential() const = 0;
    // The folder a test's files go into; removed with the peer.
    virtual QString scratchFolder() const = 0;

    // For a TLS peer the test CA that signed its certificate, and one that did not; empty
    // for the others.
    virtual QString caPath() const { return {}; }
    virtual QString otherCaPath() const { return {}; }

    // The peer of a scheme of the transfer tests: ftp, ftpes, ftps, sftp, scp, webdav,
    // webdavs.
    static std::unique_ptr<TestPeer> forScheme(const std::string& scheme);

    // The password every peer gets: random per run, with characters a careless quoting
    // would trip over.
    static QString makePassword();
};
