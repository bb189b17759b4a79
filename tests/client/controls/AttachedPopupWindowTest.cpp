/*
 * Tests a popup window that points at a spot and can hang on a parent. The geometry tests need no
 * window: they give the layout a content size, a point, a look and a fixed screen, then check
 * frame, arrow tip and outline. The window tests share a fixture with a shown parent and a popup,
 * call the fade and order-out methods, and run the event loop until the effect arrives.
 */
#include "AttachedPopupWindow.h"
#include "EventLoopWait.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QRect kScreen(0, 0, 1000, 800);

AttachedPopupLook look(AttachedPopupSide side = AttachedPopupSide::Automatic)
{
    AttachedPopupLook result = AttachedPopupLook::client(AttachedPopupLook::Background::Control);
    result.side = side;
    return result;
}

TEST(AttachedPopupGeometry, ChoosesTheSideWithRoomAndPointsAtThePoint)
{
    struct Case
    {
        const char* name;
        QPoint point;
        AttachedPopupSide side;
        AttachedPopupSide expected;
    };
    // Beside the point the frame is 224 wide. From x 100 it ends at 324, but from 950 it would
    // reach 1174, past the 1000-wide screen, so Automatic turns to the left.
    const Case cases[] = {
        {"room on the right", {100, 400}, AttachedPopupSide::Automatic, AttachedPopupSide::Right},
        {"right edge", {950, 400}, AttachedPopupSide::Automatic, AttachedPopupSide::Left},
        {"asked below", {500, 100}, AttachedPopupSide::Below, AttachedPopupSide::Below},
        {"asked above", {500, 700}, AttachedPopupSide::Above, AttachedPopupSide::Above},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout =
            AttachedPopupGeometry::layout(QSize(200, 100), c.point, look(c.side), kScreen);
        EXPECT_EQ(layout.side, c.expected);
        // Content plus margin and border on each side, plus the arrow along its axis.
        const bool wide =
            c.expected == AttachedPopupSide::Left || c.expected == AttachedPopupSide::Right;
        EXPECT_EQ(layout.frame.size(), wide ? QSize(200 + 8 + 16, 108) : QSize(208, 100 + 8 + 16));
        // The arrow tip is measured from the frame's own corner, so adding the two gives back the
        // point on the screen.
        EXPECT_EQ(layout.frame.topLeft() + layout.arrowTip.toPoint(), c.point);
        const QPainterPath outline = AttachedPopupGeometry::outline(layout, look(c.side));
        EXPECT_TRUE(outline.contains(QRectF(layout.contentRect).center()));
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(layout.frame.size()))
                        .contains(QRectF(layout.contentRect)));
    }
}

TEST(AttachedPopupGeometry, SlidesAlongTheScreenEdgeKeepingTheArrowOnThePoint)
{
    // Centred on y 790, the 108-high frame would run to 844, so it slides up until its top is at
    // 692. The point would then lie 98 down the frame, but the tip may go no lower than 108 - 6 -
    // 14 = 88. Clearing the corner wins, so just x is compared with the point.
    const auto layout = AttachedPopupGeometry::layout(QSize(200, 100), QPoint(100, 790),
                                                      look(AttachedPopupSide::Right), kScreen);
    EXPECT_EQ(layout.frame.bottom(), kScreen.bottom());
    EXPECT_EQ(layout.frame.x() + int(layout.arrowTip.x()), 100);
    // The arrow stays clear of the rounded corner.
    EXPECT_LE(layout.arrowTip.y(), layout.frame.height() - 6 - 14);
}

class AttachedPopupWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.resize(400, 300);
        parent.move(50, 50);
        parent.show();
        popup = std::make_unique<AttachedPopupWindow>(new QLabel(QStringLiteral("card")),
                                                      QPoint(100, 100), &parent, look());
        popup->setAnimationDuration(20);
    }

    QWidget parent;
    // Declared after parent and so destroyed before it, which keeps the deletion single even if
    // the popup is a Qt child of parent.
    std::unique_ptr<AttachedPopupWindow> popup;
};

TEST_F(AttachedPopupWindowTest, OrderOutTellsObserversWhileStillShown)
{
    popup->addToParentWindow();
    popup->fadeInAndOrderFront(true);
    ASSERT_TRUE(popup->isVisible());
    bool visibleWhenTold = false;
    int told = 0;
    // Naming popup.get() as the context ends the connection with the popup. Visibility is read
    // inside the slot, because the window is already hidden when orderOut returns.
    QObject::connect(&AttachedWindowWillOrderOutNotification::center(),
                     &AttachedWindowWillOrderOutNotification::posted, popup.get(),
                     [&](AttachedPopupWindow* window) {
                         ++told;
                         visibleWhenTold = window == popup.get() && window->isVisible();
                     });
    QSignalSpy own(popup.get(), &AttachedPopupWindow::willOrderOut);
    popup->orderOut();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(own.count(), 1);
    EXPECT_TRUE(visibleWhenTold);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(AttachedPopupWindowTest, FadeOutOrdersOutOnceAfterTheFadeAndShowingAgainCancelsIt)
{
    popup->fadeInAndOrderFront(true);
    QSignalSpy told(popup.get(), &AttachedPopupWindow::willOrderOut);
    popup->fadeOutAndOrderOut(true);
    EXPECT_EQ(told.count(), 0);
    EXPECT_TRUE(popup->isOrderOutPending());
    ASSERT_TRUE(waitUntil([&] { return told.count() == 1; }));
    EXPECT_FALSE(popup->isVisible());
    // Ten times the fade's 20 ms, enough for a second signal to turn up if there were one.
    spinEventLoop(200);
    EXPECT_EQ(told.count(), 1);

    popup->fadeInAndOrderFront(true);
    popup->fadeOutAndOrderOut(true);
    // No event loop runs between these three calls, so the order-out is still pending when the
    // popup is shown again. The count must stay at the 1 from the first half even after the new
    // fade reaches full opacity.
    popup->fadeInAndOrderFront(true);
    EXPECT_FALSE(popup->isOrderOutPending());
    ASSERT_TRUE(waitUntil([&] { return popup->windowOpacity() == 1.0; }));
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(AttachedPopupWindowTest, FadeOutWithoutOrderOutStaysTransparentButShown)
{
    popup->fadeInAndOrderFront(true);
    popup->fadeOutAndOrderOut(false);
    ASSERT_TRUE(waitUntil([&] { return popup->windowOpacity() == 0.0; }));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->isOrderOutPending());
}

TEST_F(AttachedPopupWindowTest, FollowsItsParentWhileAttached)
{
    popup->addToParentWindow();
    popup->fadeInAndOrderFront(true);
    const QPoint before = popup->geometry().topLeft();
    parent.move(parent.pos() + QPoint(30, 20));
    ASSERT_TRUE(waitUntil([&] { return popup->geometry().topLeft() != before; }));
    EXPECT_EQ(popup->geometry().topLeft() - before, QPoint(30, 20));

    // Both calls come before the second move, which then has to leave the popup where it is.
    popup->removeFromParentWindow();
    popup->set_Window(nullptr);
    const QPoint detached = popup->geometry().topLeft();
    parent.move(parent.pos() + QPoint(30, 20));
    spinEventLoop(50);
    EXPECT_EQ(popup->geometry().topLeft(), detached);
}

} // namespace
