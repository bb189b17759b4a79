/*
 * Works out how much the server grants its connections, from the settings and from the process's
 * limit on open descriptors. The defaults are the struct's own initial values, which fromSettings
 * passes along with each key.
 */
#include "ConnectionBudget.h"

#include "TransportLimits.h"

#include <QSettings>

#include <sys/resource.h>

#include <algorithm>

ConnectionBudget ConnectionBudget::fromSettings(const QSettings& settings)
{
    const auto positive = &TransportLimits::positiveSetting;
    ConnectionBudget budget;
    budget.maxConnections = int(positive(settings, "serverMaxConnections", budget.maxConnections));
    budget.preLoginMaxFrameBytes =
        positive(settings, "serverPreLoginMaxFrameBytes", budget.preLoginMaxFrameBytes);
    budget.preLoginMaxInflatedBytes =
        positive(settings, "serverPreLoginMaxInflatedBytes", budget.preLoginMaxInflatedBytes);
    budget.setupMaxBytes = positive(settings, "serverSetupMaxBytes", budget.setupMaxBytes);
    budget.preLoginMaxHeldRequests =
        int(positive(settings, "serverPreLoginMaxHeldRequests", budget.preLoginMaxHeldRequests));
    budget.preLoginMaxHeldBytes =
        positive(settings, "serverPreLoginMaxHeldBytes", budget.preLoginMaxHeldBytes);
    budget.loginTimeoutSeconds =
        int(positive(settings, "serverLoginTimeoutSeconds", budget.loginTimeoutSeconds));
    budget.maxPendingLoginChecks =
        int(positive(settings, "serverMaxPendingLoginChecks", budget.maxPendingLoginChecks));
    budget.maxPendingLoginChecksPerAddress = int(positive(
        settings, "serverMaxPendingLoginChecksPerAddress", budget.maxPendingLoginChecksPerAddress));
    return budget;
}

int ConnectionBudget::connectionCap(int maxConnections, qint64 descriptorLimit)
{
    // The reserve is taken off the descriptor limit, not off the setting: with 500 configured and
    // a limit of kReservedDescriptors + 100, the cap is 100. A limit of zero or less counts as
    // unknown and is ignored.
    qint64 cap = std::max(1, maxConnections);
    if (descriptorLimit > 0)
        cap = std::min(cap, descriptorLimit - kReservedDescriptors);
    // A limit at or below the reserve would give zero or a negative cap; one connection stays
    // possible.
    return int(std::max<qint64>(cap, 1));
}

qint64 ConnectionBudget::descriptorLimit()
{
    rlimit limit{};
    // Failure and "unlimited" both become -1, which connectionCap skips.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return qint64(limit.rlim_cur);
}
