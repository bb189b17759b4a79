/*
 * Passes launch at login between its callers and an AutostartEntry, which alone holds the state,
 * so reads ask the entry and no copy is kept here.
 */
#include "LoginItemsController.h"

#include "AutostartEntry.h"

LoginItemsController::LoginItemsController(const QString& programPath, QObject* parent)
    : QObject(parent),
      m_entry(std::make_unique<AutostartEntry>(QStringLiteral("ZeltoServer"),
                                               QStringLiteral("ZeltoServer"), programPath))
{
    connect(m_entry.get(), &AutostartEntry::changed, this,
            [this] { emit launchAtLoginChanged(launchAtLogin()); });
}

LoginItemsController::~LoginItemsController() = default;

bool LoginItemsController::launchAtLogin() const
{
    return m_entry->isEnabled();
}

void LoginItemsController::setLaunchAtLogin(bool launch)
{
    // An equal value stops here, so a change echoed back is not written again.
    if (launch != launchAtLogin())
        m_entry->setEnabled(launch);
}
