/*
 * Turns counts, progress, connection texts and events into what the dashboard's widgets show. The
 * setters write straight to the view and keep nothing. Only the activity line has state: the
 * handle of the scheduled call that will hide it, which is 0 when no call is pending. A new text,
 * an early hide and the destructor each cancel that call first.
 */
#include "DashboardController.h"

#include "ClientSettings.h"
#include "ContrastRatio.h"
#include "DashboardView.h"
#include "DesktopNotifier.h"
#include "Localization.h"
#include "TimerCallScheduler.h"
#include "ui_DashboardView.h"
#include "ZDBadgeButton.h"

#include <QPalette>

using Localization::localizedFormat;

namespace {

void showCount(QLabel& field, qint64 count, const QColor& background)
{
    field.setText(Localization::formatted(QStringLiteral("%ld"), {count}));
    // The colours for many tasks are the user's: the digits take whichever of black and white
    // reads on them.
    field.setStyleSheet(
        QStringLiteral("background-color: %1; color: %2; border-radius: 4px; padding: 1px 6px;")
            .arg(background.name(), ContrastRatio::readableOn(background).name()));
}

} // namespace

const QString DashboardController::kNotificationTitle = QStringLiteral("Zelto");

// m_scheduler may refer to the object in m_ownScheduler, so the header must keep declaring
// m_ownScheduler first: members are initialised in that order, whatever the order written here.
DashboardController::DashboardController(DashboardView& view, ClientSettings& settings,
                                         CallScheduler* scheduler, DesktopNotifier* notifier,
                                         QObject* parent)
    : QObject(parent), m_view(view), m_settings(settings),
      m_ownScheduler(scheduler ? nullptr : std::make_unique<TimerCallScheduler>()),
      m_scheduler(scheduler ? *scheduler : *m_ownScheduler), m_notifier(notifier)
{
    setCounts(0, 0);
    setOverallProgress(0);
}

DashboardController::~DashboardController()
{
    // The scheduled call captures this object, and a scheduler passed in may outlive it.
    m_scheduler.cancel(m_pendingHide);
}

void DashboardController::setCounts(qint64 open, qint64 done)
{
    // Read from the palette at each call, so a changed highlight colour appears with the next
    // counts.
    const QColor focus = m_view.palette().color(QPalette::Highlight);
    showCount(*m_view.ui().dashboardTaskCountField, open,
              m_settings.badgeColorForCount(open, focus));
    showCount(*m_view.ui().dashboardCompletedTaskCountField, done,
              m_settings.badgeColorForCount(done, focus));
}

void DashboardController::setOverallProgress(double fraction)
{
    // Out-of-range fractions are clamped, so 1.2 shows as 100%. The cast below cuts off decimals:
    // 0.999 reads 99%, and 100% appears only at 1.
    const double bounded = qBound(0.0, fraction, 1.0);
    m_view.ui().overallProgressIndicator->setValue(bounded);
    m_view.ui().overallProgressLabel->setText(
        localizedFormat(QStringLiteral("%d%%"), {int(bounded * 100)}));
}

void DashboardController::setUnreadCount(int count)
{
    ZDBadgeButton& badge = *m_view.ui().dashboardCommentButton;
    badge.setVisible(count > 0);
    badge.setCount(count);
    badge.setAccessibleDescription(
        localizedFormat(QStringLiteral("%d tasks with unread comments"), {count}));
}

void DashboardController::setConnectionState(const QString& text)
{
    m_view.ui().connectionStateField->setText(text);
}

void DashboardController::displayStatus(const QString& text)
{
    // Checked for each text, so switching the setting on silences later lines but does not hide
    // one already showing.
    if (m_settings.boolValue(QStringLiteral("dashboardDoNotShowEvent")))
        return;
    m_view.ui().dashboardStatusField->setText(text);
    m_view.ui().dashboardStatusField->show();
    // Each new line is shown for a full 3 seconds of its own.
    m_scheduler.cancel(m_pendingHide);
    // With texts at 0 and 2000 ms, the first call is cancelled and the line hides at 5000 ms, not
    // at 3000.
    m_pendingHide = m_scheduler.callLater(kActivityLineMs, [this] {
        // The call has fired, so its handle is spent; clearing it first keeps hideStatusField from
        // cancelling it.
        m_pendingHide = 0;
        hideStatusField();
    });
    if (m_notifier)
        m_notifier->deliver(kNotificationTitle, text);
}

void DashboardController::hideStatusField()
{
    m_scheduler.cancel(m_pendingHide);
    m_pendingHide = 0;
    m_view.ui().dashboardStatusField->hide();
}
