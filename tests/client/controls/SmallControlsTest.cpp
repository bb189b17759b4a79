/*
 * Tests small custom controls by what they paint, compute or signal. The badge tests paint over
 * magenta and look for pixels that are no longer magenta; the indicator and colour well tests call
 * static functions and need no widget. The outline view test shows a real window and sends enter,
 * move and leave events straight to its viewport, reading the resulting signals from spies.
 */
#include "ZDBadgeButton.h"
#include "ZDLevelIndicator.h"
#include "ZDPriorityColorWell.h"
#include "ZeltoOutlineView.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Paints the widget over magenta, a colour that stands for "nothing drawn here". Passing
// DrawChildren alone leaves out DrawWindowBackground, which would otherwise cover the magenta even
// when the control draws nothing itself.
QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// True when no pixel has changed from magenta. Building a QColor from a pixel value drops its
// alpha, so only red, green and blue are compared.
bool untouched(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != QColor(Qt::magenta))
                return false;
    return true;
}

TEST(BadgeButton, CountZeroDrawsNothingAndAnyOtherCountDraws)
{
    ZDBadgeButton button;
    button.setFlat(false);
    button.setText(QStringLiteral("x"));
    button.resize(30, 20);
    EXPECT_EQ(button.count(), 0);
    EXPECT_TRUE(untouched(rendered(button)));
    // Zero is the only count that hides the badge, so a negative one has to paint as well.
    button.setCount(-3);
    EXPECT_FALSE(untouched(rendered(button)));
    button.setCount(0);
    EXPECT_TRUE(untouched(rendered(button)));
}

// What a task row paints for its comment badge, without a widget: the button's drawing.
TEST(BadgeButton, ABadgeDrawnWithoutAWidgetShowsItsCountOverItsImage)
{
    QImage bubble(20, 20, QImage::Format_ARGB32);
    bubble.fill(QColor(200, 40, 40));
    for (const int count : {0, 7, -3, 120}) {
        SCOPED_TRACE(count);
        QImage row(40, 28, QImage::Format_ARGB32);
        row.fill(Qt::magenta);
        {
            // The painter lives in its own block so that painting has ended before the row's
            // pixels are read.
            QPainter painter(&row);
            ZDBadgeButton::drawBadge(painter, QRect(10, 4, 26, 20), bubble, count, QFont());
        }
        if (count == 0) {
            EXPECT_TRUE(untouched(row));
            continue;
        }
        // The image centred in the badge, the rest of the row as it was.
        EXPECT_EQ(QColor(row.pixel(13, 4)), QColor(200, 40, 40));
        // The 20 wide image in the 26 wide badge leaves 3 pixels on each side: it covers x 13 to
        // 32, so 12 and 34 must still be magenta.
        EXPECT_EQ(QColor(row.pixel(12, 4)), QColor(Qt::magenta));
        EXPECT_EQ(QColor(row.pixel(34, 4)), QColor(Qt::magenta));
        // Counts pixels bright in all three channels. The image's green is 40 and magenta's is 0,
        // so neither passes 120; only the digits and their lighter edges do.
        int white = 0;
        for (int y = 4; y < 24; ++y)
            for (int x = 10; x < 36; ++x)
                white += qGreen(row.pixel(x, y)) > 120 && qBlue(row.pixel(x, y)) > 120 &&
                         qRed(row.pixel(x, y)) > 120;
        EXPECT_GT(white, 3) << "the count in white";
    }
}

TEST(LevelIndicator, PointerStaysWithinTheFrame)
{
    const QRectF frame(10, 2, 100, 16);
    struct Case
    {
        double value;
        double maximum;
        double centre;
    };
    // The centre is 10 + 100 * value / maximum, held between 10 and 110: 50 of 100 gives 60, 150
    // stops at 110 and -5 at 10. A maximum of 0 has no share to compute and is expected at the
    // right end.
    const Case cases[] = {{50, 100, 60}, {150, 100, 110}, {-5, 100, 10}, {0, 0, 110}};
    for (const Case& c : cases) {
        const QPolygonF pointer = ZDLevelIndicator::pointer(frame, c.value, c.maximum);
        ASSERT_EQ(pointer.size(), 5);
        EXPECT_EQ(pointer[0], QPointF(c.centre, 9));
        EXPECT_EQ(pointer[2], QPointF(c.centre - 2.5, 2));
        EXPECT_EQ(pointer[3], QPointF(c.centre + 2.5, 2));
    }
}

TEST(PriorityColorWell, RingIsTheColourDarkenedByAFifth)
{
    // Each channel is multiplied by 0.8, so 1, 0.5, 0 becomes 0.8, 0.4, 0.
    const QColor ring = ZDPriorityColorWell::ringColor(QColor::fromRgbF(1, 0.5, 0));
    EXPECT_NEAR(ring.redF(), 0.8, 0.01);
    EXPECT_NEAR(ring.greenF(), 0.4, 0.01);
    EXPECT_NEAR(ring.blueF(), 0, 0.01);
}

// Sends a move with no button held, in viewport coordinates. sendEvent delivers it before
// returning, so a spy can be read on the next line.
void moveTo(ZeltoOutlineView& view, const QPoint& point)
{
    QMouseEvent move(QEvent::MouseMove, point, view.viewport()->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
}

TEST(OutlineView, ReportsTheRowUnderThePointerAndNoneBelowTheLastRow)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("one")));
    model.appendRow(new QStandardItem(QStringLiteral("two")));
    ZeltoOutlineView view;
    view.setModel(&model);
    view.resize(200, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy entered(&view, &ZeltoOutlineView::mouseEnteredItem);
    QSignalSpy moved(&view, &ZeltoOutlineView::mouseMovedItem);
    QSignalSpy exited(&view, &ZeltoOutlineView::mouseExitedItem);

    const QPoint second = view.visualRect(model.index(1, 0)).center();
    QEnterEvent enter(second, view.viewport()->mapToGlobal(second),
                      view.viewport()->mapToGlobal(second));
    QCoreApplication::sendEvent(view.viewport(), &enter);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered[0][0].value<QModelIndex>(), model.index(1, 0));

    // Two rows end far above y 280 in a view 300 high. The move must still be reported, with an
    // invalid index, so that a listener learns the pointer has left the rows.
    moveTo(view, QPoint(20, 280));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_FALSE(moved.last()[0].value<QModelIndex>().isValid());
    moveTo(view, view.visualRect(model.index(0, 0)).center());
    EXPECT_EQ(moved.last()[0].value<QModelIndex>(), model.index(0, 0));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.viewport(), &leave);
    ASSERT_EQ(exited.count(), 1);
}

} // namespace
