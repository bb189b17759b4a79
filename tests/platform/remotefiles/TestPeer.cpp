/*
 * Maps a scheme name to a new peer that has not been started, or to a null pointer for a name it
 * does not list, and makes random passwords.
 */
#include "TestPeer.h"

#include "FtpPeer.h"
#include "SshPeer.h"
#include "VsftpdPeer.h"
#include "WebDavPeer.h"

#include <QRandomGenerator>

QString TestPeer::makePassword()
{
    // The number fills %1 as 16 hex digits with leading zeros: 255 gives zP00000000000000ff#%&x.
    // The later %& is no place marker and stays as it is.
    return QStringLiteral("zP%1#%&x")
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

std::unique_ptr<TestPeer> TestPeer::forScheme(const std::string& scheme)
{
    if (scheme == "ftp")
        return std::make_unique<FtpPeer>();
    if (scheme == "ftpes")
        return std::make_unique<VsftpdPeer>(VsftpdPeer::Tls::Explicit);
    if (scheme == "ftps")
        return std::make_unique<VsftpdPeer>(VsftpdPeer::Tls::Implicit);
    if (scheme == "sftp")
        return std::make_unique<SshPeer>();
    if (scheme == "scp")
        return std::make_unique<SshPeer>(SshPeer::Scheme::Scp);
    if (scheme == "webdavs")
        return std::make_unique<WebDavPeer>(WebDavPeer::Tls::On);
    if (scheme == "webdav")
        return std::make_unique<WebDavPeer>(WebDavPeer::Tls::Off);
    return nullptr;
}
