#include "ClientSettings.h"
#include "DashboardController.h"
#include "DashboardView.h"
#include "DesktopNotifier.h"
#include "ManualScheduler.h"
#include "ui_DashboardView.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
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

struct Dashboard
{
    Dashboard()
        : settings(dir.filePath(QStringLiteral("client.ini"))),
          controller(view, settings, &scheduler, &notifier)
    {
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
    d.line().hide();
    d.controller.displayStatus(QStringLiteral("Bob created a category"));
    EXPECT_FALSE(d.line().isVisible());
    EXPECT_TRUE(d.notifier.delivered.isEmpty());
    EXPECT_EQ(d.scheduler.pending(), 0u);
}

// The connection state and the activity line stand apart, each whole, however long they are.
TEST(ActivityLine, TheConnectionStateAndTheActivityLineEachKeepTheirPlace)
{
    Dashboard d;
    QLabel& state = *d.view.ui().connectionStateField;
    for (const QString& activity :
         {QStringLiteral("Bob commented a task"), QStringLiteral("Ann Admin is disconnected")}) {
        SCOPED_TRACE(activity.toStdString());
        d.controller.setConnectionState(QStringLiteral("Connected as Ann Admin"));
        d.controller.displayStatus(activity);
        d.view.adjustSize();
        QApplication::processEvents();
        const QRect stateArea(
            state.geometry().topLeft(),
            QSize(state.fontMetrics().horizontalAdvance(state.text()), state.height()));
        const QRect line = d.line().geometry();
        const int lineText = d.line().fontMetrics().horizontalAdvance(d.line().text());
        // Where the line's text stands within its label, by the label's alignment.
        const QRect lineArea = QStyle::alignedRect(Qt::LeftToRight, d.line().alignment(),
                                                   QSize(lineText, line.height()), line);
        EXPECT_GE(state.width(), stateArea.width()) << "the state is whole";
        EXPECT_GE(line.width(), lineText) << "the line is whole";
        EXPECT_GE(lineArea.left() - stateArea.right(), 12) << "with room between them";
    }
}
