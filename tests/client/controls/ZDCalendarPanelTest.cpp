/*
 * Drives the shared calendar panel through the helper that opens it for a date field, and checks
 * what the user would notice: sizes, values written back, where the popover points and what closes
 * it. All tests use one panel instance, whose state outlives a test, so every test ends by hiding
 * the popover. Opening again for another field or sender reuses the panel and points it elsewhere.
 */
#include "ZDCalendarPanel.h"
#include "AttachedPopupWindow.h"
#include "EventLoopWait.h"
#include "ZDCalendarPanelControllerAdditions.h"
#include "ZDCalendarPanelPopover.h"
#include "ZDWindowFrameAnimation.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with a date field, a date-and-time field and a button.
class ZDCalendarPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("editorWindow"));
        auto* layout = new QVBoxLayout(&window);
        dateField = new QDateEdit(QDate(2014, 12, 16));
        dateTimeField = new QDateTimeEdit(QDateTime(QDate(2014, 12, 16), QTime(14, 30)));
        dateTimeField->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        button = new QPushButton(QStringLiteral("Pick"));
        layout->addWidget(dateField);
        layout->addWidget(dateTimeField);
        layout->addWidget(button);
        window.setGeometry(100, 100, 300, 200);
        window.show();
        // Lets the layout and show events run, so the fields have their final sizes before a test
        // takes their middle.
        QApplication::processEvents();
    }
    // Runs before the fixture's window is destroyed, so the popover is closed while its parent
    // still exists and the next test starts without one.
    void TearDown() override { panel().hidePopover(); }

    static ZDCalendarPanel& panel() { return ZDCalendarPanel::sharedInstance(); }
    static QCalendarWidget& calendar()
    {
        // The result is dereferenced unchecked, so the date picker must contain a calendar widget.
        return *panel().datePicker()->findChild<QCalendarWidget*>();
    }
    static bool popoverShown()
    {
        // The popover window may be missing, hidden or detached; it counts as shown when none of
        // these holds. The null test has to come first.
        return panel().popoverWindow() && panel().popoverWindow()->isVisible() &&
               panel().popoverWindow()->isAttachedToParent();
    }

    QWidget window;
    QDateEdit* dateField = nullptr;
    QDateTimeEdit* dateTimeField = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(ZDCalendarPanelTest, TheTimeOfDayWidensThePanelBy139Points)
{
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateField);
    const int panelWidth = panel().width();
    const int pickerWidth = panel().datePicker()->width();
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateTimeField);
    EXPECT_EQ(panel().width(), panelWidth + 139);
    EXPECT_EQ(panel().datePicker()->width(), pickerWidth + 139);
    // Opening for the same kind of field again must not add another 139, and going back to a plain
    // date takes the extra width away.
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateTimeField);
    EXPECT_EQ(panel().width(), panelWidth + 139);
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateField);
    EXPECT_EQ(panel().width(), panelWidth);
    EXPECT_EQ(panel().datePicker()->width(), pickerWidth);
}

TEST_F(ZDCalendarPanelTest, EveryChangeInThePopoverReachesTheFieldThatOpenedIt)
{
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateTimeField, button);
    ASSERT_TRUE(popoverShown());
    QSignalSpy changes(dateTimeField, &QDateTimeEdit::dateTimeChanged);
    calendar().setSelectedDate(QDate(2014, 12, 20));
    // A new date keeps the time of 14:30, and the new time below keeps the new date.
    EXPECT_EQ(dateTimeField->dateTime(), QDateTime(QDate(2014, 12, 20), QTime(14, 30)));
    panel().datePicker()->findChild<QTimeEdit*>()->setTime(QTime(9, 15));
    EXPECT_EQ(dateTimeField->dateTime(), QDateTime(QDate(2014, 12, 20), QTime(9, 15)));
    // One signal per edit: the value written to the field is not sent round a second time.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(popoverShown());
    // The other field is left alone.
    EXPECT_EQ(dateField->date(), QDate(2014, 12, 16));
}

TEST_F(ZDCalendarPanelTest, ThePopoverPointsAtTheMiddleOfItsSender)
{
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateField, button);
    // With a sender the popover points at it, without one at the field. Both points are in the
    // window's coordinates.
    EXPECT_EQ(panel().popoverWindow()->point(),
              button->mapTo(&window, QPoint(button->width() / 2, button->height() / 2)));
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateField);
    EXPECT_EQ(panel().popoverWindow()->point(),
              dateField->mapTo(&window, QPoint(dateField->width() / 2, dateField->height() / 2)));
    EXPECT_EQ(panel().popoverWindow()->view(), panel().datePicker());
}

TEST_F(ZDCalendarPanelTest, AnotherWindowBecomingActiveClosesThePopover)
{
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateField);
    ASSERT_TRUE(popoverShown());
    // The popover's own ordering out is ignored by this handler; the same call for a different
    // window closes it.
    panel().windowWillOrderOut(panel().popoverWindow());
    EXPECT_TRUE(popoverShown());
    panel().windowWillOrderOut(&window);
    EXPECT_FALSE(popoverShown());
    // The picker survives its popover.
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateField);
    EXPECT_TRUE(popoverShown());
    // A click into the window it points at makes that window the active one.
    window.activateWindow();
    // Activation arrives through the event loop, so the state is polled instead of read at once.
    EXPECT_TRUE(waitUntil([] { return !popoverShown(); }));
}

TEST_F(ZDCalendarPanelTest, AnotherPopupOrderingOutClosesThePopoverOnce)
{
    ZDCalendarPanelControllerAdditions::showCalendarPanel(*dateField);
    ASSERT_TRUE(popoverShown());
    int posted = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &AttachedWindowWillOrderOutNotification::center(),
        &AttachedWindowWillOrderOutNotification::posted, [&](AttachedPopupWindow*) { ++posted; });
    AttachedPopupWindow card(new QLabel(QStringLiteral("Member")), QPoint(10, 10), &window);
    card.show();
    card.orderOut();
    EXPECT_FALSE(popoverShown());
    // The card's and the popover's own.
    EXPECT_EQ(posted, 2);
    // The connection has no context object and its lambda refers to the local counter, so it must
    // be cut before the test returns.
    QObject::disconnect(counting);
}

TEST_F(ZDCalendarPanelTest, TheMeshAnimationTogglesAndGrowsFromTheSender)
{
    // The first call starts the animation and the second stops it. The animation object remains
    // after the stop and can still be asked.
    panel().toggleMeshAnimation(button);
    ASSERT_TRUE(panel().meshAnimation());
    EXPECT_TRUE(panel().meshAnimation()->isRunning());
    EXPECT_EQ(panel().meshAnimation()->duration(), 5.0);
    // The start frame is the button's rectangle in screen coordinates, not in those of its window.
    EXPECT_EQ(panel().meshAnimation()->startFrame(),
              QRectF(button->mapToGlobal(QPoint(0, 0)), QSizeF(button->size())));
    panel().toggleMeshAnimation(button);
    EXPECT_FALSE(panel().meshAnimation()->isRunning());
}

TEST_F(ZDCalendarPanelTest, ThePanelNeverTakesTheFocus)
{
    EXPECT_FALSE(panel().canBecomeKeyWindow());
    EXPECT_FALSE(panel().canBecomeMainWindow());
    // The flag asks the window system itself to withhold the focus, beyond what the two functions
    // above answer.
    EXPECT_TRUE(panel().windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(panel().palette().color(QPalette::Window), QColor(Qt::white));
}

} // namespace
