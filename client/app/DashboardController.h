#pragma once

#include <QObject>
#include <QTimer>

class ClientSettings;
class DashboardView;

// Fills the dashboard: the open and done counts coloured by the count thresholds, the overall
// progress, the unread-comment badge, the connection state as text and the activity line, which
// hides 3 seconds after its last text.
class DashboardController : public QObject
{
    Q_OBJECT
public:
    DashboardController(DashboardView& view, ClientSettings& settings, QObject* parent = nullptr);

    void setCounts(qint64 open, qint64 done);
    // 0 to 1; the label reads the localised "%d%%" of the truncated percentage.
    void setOverallProgress(double fraction);
    // 0 hides the badge.
    void setUnreadCount(int count);
    void setConnectionState(const QString& text);
    // Nothing when "dashboardDoNotShowEvent" is on.
    void displayStatus(const QString& text);
    void hideStatusField();

private:
    DashboardView& m_view;
    ClientSettings& m_settings;
    QTimer m_hideStatus;
};
