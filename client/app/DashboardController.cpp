/*
 * Writes each figure or text straight into the widgets of the view's form and keeps no copy. The
 * constructor starts from zero counts and zero progress, so the labels are formatted before any
 * data arrives. Only the activity line depends on time: displayStatus shows it and starts a
 * single-shot timer, whose timeout runs hideStatusField.
 */
#include "DashboardController.h"

#include "ClientSettings.h"
#include "DashboardView.h"
#include "Localization.h"
#include "ui_DashboardView.h"

#include <QPalette>

using Localization::localizedFormat;

namespace {

void showCount(QLabel& field, qint64 count, const QColor& background)
{
    field.setText(Localization::formatted(QStringLiteral("%ld"), {count}));
    field.setStyleSheet(
        QStringLiteral("background-color: %1; color: white; border-radius: 4px; padding: 1px 6px;")
            .arg(background.name()));
}

} // namespace

DashboardController::DashboardController(DashboardView& view, ClientSettings& settings,
                                         QObject* parent)
    : QObject(parent), m_view(view), m_settings(settings)
{
    m_hideStatus.setSingleShot(true);
    m_hideStatus.setInterval(3000);
    connect(&m_hideStatus, &QTimer::timeout, this, &DashboardController::hideStatusField);
    setCounts(0, 0);
    setOverallProgress(0);
}

void DashboardController::setCounts(qint64 open, qint64 done)
{
    // Read from the palette on each call, so a changed highlight colour takes effect with the next
    // counts.
    const QColor focus = m_view.palette().color(QPalette::Highlight);
    showCount(*m_view.ui().dashboardTaskCountField, open,
              m_settings.badgeColorForCount(open, focus));
    showCount(*m_view.ui().dashboardCompletedTaskCountField, done,
              m_settings.badgeColorForCount(done, focus));
}

void DashboardController::setOverallProgress(double fraction)
{
    // Values outside the range are clamped, and the label truncates: 0.999 reads 99 and only 1.0
    // reads 100.
    const double bounded = qBound(0.0, fraction, 1.0);
    m_view.ui().overallProgressIndicator->setValue(bounded);
    m_view.ui().overallProgressLabel->setText(
        localizedFormat(QStringLiteral("%d%%"), {int(bounded * 100)}));
}

void DashboardController::setUnreadCount(int count)
{
    QToolButton& badge = *m_view.ui().dashboardCommentButton;
    badge.setVisible(count > 0);
    badge.setText(Localization::formatted(QStringLiteral("%d"), {count}));
    badge.setAccessibleDescription(
        localizedFormat(QStringLiteral("%d tasks with unread comments"), {count}));
}

void DashboardController::setConnectionState(const QString& text)
{
    m_view.ui().connectionStateField->setText(text);
}

void DashboardController::displayStatus(const QString& text)
{
    // The setting is read for each text. Turning it on doesn't remove a line already showing,
    // which still goes when its timer ends.
    if (m_settings.boolValue(QStringLiteral("dashboardDoNotShowEvent")))
        return;
    m_view.ui().dashboardStatusField->setText(text);
    m_view.ui().dashboardStatusField->show();
    // Starting a running timer begins the interval again: texts at 0 and 2 seconds hide the line
    // at 5 seconds, not at 3.
    m_hideStatus.start();
}

void DashboardController::hideStatusField()
{
    m_hideStatus.stop();
    m_view.ui().dashboardStatusField->hide();
}
