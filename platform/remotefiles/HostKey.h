#pragma once

#include <QString>

// An SSH host key the server showed that the known-hosts file does not vouch for.
struct HostKey
{
    enum class Match
    {
        Missing,  // the host is not in the file
        Mismatch, // the host is in the file with another key
    };

    Match match = Match::Missing;
    QString keyType;     // "ssh-ed25519", "ssh-rsa", "ecdsa-sha2-nistp256", ...
    QString fingerprint; // "SHA256:" and the unpadded base64 of the key's SHA-256
};
