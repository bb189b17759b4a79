/*
 * Checks how long the dashboard's status line stays up and what reaches the desktop notifier. Time
 * moves only through the manual scheduler, so the three seconds are tested to the millisecond
 * without waiting.
 */
#include "ClientSettings.h"
#include "DashboardController.h"
#include "DashboardView.h"
#include "DesktopNotifier.h"
#include "ManualScheduler.h"
#include "ui_DashboardView.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FakeNotifier : public DesktopNotifier
{
public:
    void deliver(const QString& title, const QString& text) override
    {
        delivered.append(title + QStringLiteral(": ") + text);
    }
    QStringList delivered;
};

// Members are built in this order: settings needs the folder's path, and the controller is handed
// the four before it, so it comes last and is destroyed first.
struct Dashboard
{
    Dashboard()
        : settings(dir.filePath(QStringLiteral("client.ini"))),
          controller(view, settings, &scheduler, &notifier)
    {
        // A label in a hidden window never counts as visible.
        view.show();
    }
    QLabel& line() { return *view.ui().dashboardStatusField; }

    QTemporaryDir dir;
    ClientSettings settings;
    DashboardView view;
    ManualScheduler scheduler;
    FakeNotifier notifier;
    DashboardController controller;
};

} // namespace

TEST(ActivityLine, HidesThreeSecondsAfterItsLastTextAndNotifies)
{
    Dashboard d;
    d.controller.displayStatus(QStringLiteral("Bob edtited a task"));
    EXPECT_TRUE(d.line().isVisible());
    d.scheduler.advance(2000);
    d.controller.displayStatus(QStringLiteral("Bob deleted a task"));
    // 2000 + 2999 = 4999 ms: the first text's time ran out at 3000, the second's ends at 5000.
    d.scheduler.advance(2999);
    EXPECT_TRUE(d.line().isVisible()) << "the second line gets a full 3 s of its own";
    EXPECT_EQ(d.line().text(), QStringLiteral("Bob deleted a task"));
    d.scheduler.advance(1);
    EXPECT_FALSE(d.line().isVisible());
    EXPECT_EQ(d.notifier.delivered, (QStringList{QStringLiteral("Zelto: Bob edtited a task"),
                                                 QStringLiteral("Zelto: Bob deleted a task")}));
}

TEST(ActivityLine, TheSettingSilencesLineAndNotification)
{
    Dashboard d;
    d.settings.setValue(QStringLiteral("dashboardDoNotShowEvent"), true);
    // Hidden by hand first, so a visible line could only come from displayStatus.
    d.line().hide();
    d.controller.displayStatus(QStringLiteral("Bob created a category"));
    EXPECT_FALSE(d.line().isVisible());
    EXPECT_TRUE(d.notifier.delivered.isEmpty());
    // No hiding is left scheduled either.
    EXPECT_EQ(d.scheduler.pending(), 0u);
}
