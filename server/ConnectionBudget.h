#pragma once

#include <QtGlobal>

class QSettings;

// What a connection may cost the server before and after its login, and how many there may
// be. Each is a setting; a missing value, or one that is not a positive number, gives the
// default.
struct ConnectionBudget
{
    // "serverMaxConnections"; never more than the descriptor limit allows (connectionCap).
    int maxConnections = 512;
    // Before a login succeeds: frames and inflated bodies far below the logged-in limits
    // ("serverPreLoginMaxFrameBytes", "serverPreLoginMaxInflatedBytes"; a connection accepted
    // while the server has no account may bring a first setup with the accounts' icons,
    // "serverSetupMaxBytes"), at most this many requests held while a check runs
    // ("serverPreLoginMaxHeldRequests", "serverPreLoginMaxHeldBytes"), and this long to log in
    // while the server has accounts ("serverLoginTimeoutSeconds").
    qint64 preLoginMaxFrameBytes = 1024ll * 1024;
    qint64 preLoginMaxInflatedBytes = 1024ll * 1024;
    qint64 setupMaxBytes = 16ll * 1024 * 1024;
    int preLoginMaxHeldRequests = 4;
    qint64 preLoginMaxHeldBytes = 1024ll * 1024;
    int loginTimeoutSeconds = 60;
    // Requests held while a logged-in connection's account change is hashed.
    int maxHeldRequests = 1024;
    qint64 maxHeldBytes = 256ll * 1024 * 1024;
    // Password checks waiting or running, in all ("serverMaxPendingLoginChecks") and per peer
    // address ("serverMaxPendingLoginChecksPerAddress").
    // A team behind one address (a NAT) logs in at once after a restart: the bound per address
    // leaves room for it, while the checks take the addresses in turn.
    int maxPendingLoginChecks = 128;
    int maxPendingLoginChecksPerAddress = 32;

    static ConnectionBudget fromSettings(const QSettings& settings);

    // Descriptors kept for the server's own files, threads, mail and storage transfers.
    static constexpr qint64 kReservedDescriptors = 128;
    // The cap to apply: the setting, but at most the descriptor limit less the reserve (and at
    // least 1).
    static int connectionCap(int maxConnections, qint64 descriptorLimit);
    // The process's limit of open descriptors (its soft limit), or -1 when it has none.
    static qint64 descriptorLimit();
};
