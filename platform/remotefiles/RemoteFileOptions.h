#pragma once

#include <QString>

// How a manager makes its transfers: values, read once when the manager is made.
struct RemoteFileOptions
{
    // SSH host keys are checked against this file and trusted keys added to it.
    QString knownHostsPath; // empty: $HOME/.ssh/known_hosts
    // The CA certificates TLS servers are checked against; empty means the system's store.
    QString caBundlePath;
    int connectTimeoutMs = 30000;
    int maxParallelTransfers = 4;
    // A login or host-key question nobody answers for this long counts as cancelled, so a
    // lost question cannot hold a transfer (and every download queued behind it) for ever.
    int questionTimeoutMs = 10 * 60 * 1000;

    // The defaults above, the CA bundle from the settings key "remoteFilesCABundle".
    static RemoteFileOptions fromSettings();
    static QString defaultKnownHostsPath();
};
