#pragma once

#include "CallScheduler.h"

#include <QObject>

#include <memory>

class ClientSettings;
class DashboardView;
class DesktopNotifier;

// Fills the dashboard: the open and done counts coloured by the count thresholds, the overall
// progress, the unread-comment badge, the connection state as text and the activity line, which
// hides 3 seconds after its last text and is also delivered as a desktop notification.
class DashboardController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kActivityLineMs = 3000;
    static const QString kNotificationTitle;

    // The scheduler times the activity line (the event loop's when none is given); the
    // notifier, when given, shows each activity line on the desktop as well. Both observed.
    DashboardController(DashboardView& view, ClientSettings& settings,
                        CallScheduler* scheduler = nullptr, DesktopNotifier* notifier = nullptr,
                        QObject* parent = nullptr);
    ~DashboardController() override;

    void setCounts(qint64 open, qint64 done);
    // 0 to 1; the label reads the localised "%d%%" of the truncated percentage.
    void setOverallProgress(double fraction);
    // 0 hides the badge.
    void setUnreadCount(int count);
    void setConnectionState(const QString& text);
    // Nothing when "dashboardDoNotShowEvent" is on: no line and no notification.
    void displayStatus(const QString& text);
    void hideStatusField();

private:
    DashboardView& m_view;
    ClientSettings& m_settings;
    std::unique_ptr<CallScheduler> m_ownScheduler;
    CallScheduler& m_scheduler;
    DesktopNotifier* m_notifier;
    CallScheduler::Handle m_pendingHide = 0;
};
