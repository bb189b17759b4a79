#pragma once

#include <QList>
#include <QVariantMap>

#include <functional>

class DashboardController;
class MainWindowHost;
class ReceivedCommandObserver;
class ServerSettingsPanel;

// Every command the server sends on goes through here: applied to the local document by
// ReceivedCommandApplier, then the window follows what the applier says changed (network
// indicator, sidebar, task selection, activity line, unread badge, the settings window's
// accounts) and the observers do the rest. Main thread.
class ReceivedCommandDispatcher
{
public:
    // The settings window may be none.
    ReceivedCommandDispatcher(MainWindowHost& host, DashboardController& dashboard,
                              ServerSettingsPanel* serverSettings,
                              std::function<void()> stopNetworkIndicator);

    void dispatch(const QVariantMap& command);

    void addObserver(ReceivedCommandObserver* observer);
    void removeObserver(ReceivedCommandObserver* observer);

private:
    MainWindowHost& m_host;
    DashboardController& m_dashboard;
    ServerSettingsPanel* m_serverSettings;
    std::function<void()> m_stopNetworkIndicator;
    QList<ReceivedCommandObserver*> m_observers;
};
