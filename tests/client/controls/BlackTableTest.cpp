/*
 * Tests the dark tables in two layers. Title shortening, column positions and stripe bands are
 * plain calculations checked with fixed numbers. The fixture then shows a real table whose 20 rows
 * overflow its height, and the tests read pixels from its viewport, header and corner, where the
 * same stripes and titles must appear in the right greys. A transparent table is checked
 * separately for drawing nothing.
 */
#include "BlackTableHeaderCornerView.h"
#include "BlackTableHeaderLayout.h"
#include "BlackTableHeaderView.h"
#include "BlackTableView.h"
#include "RenderSupport.h"
#include "TableStripes.h"
#include "TransparentTableView.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace RenderSupport;

namespace {

// Every character 7 points wide.
double measure(const QString& text)
{
    // A fixed width in place of real font metrics makes the expected titles independent of the
    // installed fonts.
    return 7.0 * text.size();
}

} // namespace

struct ShortenCase
{
    const char* title;
    double width;
    const char* expected;
};

class HeaderTitleShortening : public ::testing::TestWithParam<ShortenCase>
{
};

TEST_P(HeaderTitleShortening, DropsCharactersFromTheEndUntilItFits)
{
    const auto& c = GetParam();
    // The ellipsis counts towards the width: 49 holds seven characters, so six letters and the
    // ellipsis remain. If nothing fits, the ellipsis alone is returned although it is wider than
    // 1. A single character is kept as it is, since replacing it would gain nothing.
    EXPECT_EQ(BlackTableHeaderLayout::shortened(QString::fromUtf8(c.title), c.width, measure),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Titles, HeaderTitleShortening,
                         ::testing::Values(ShortenCase{"Title", 35, "Title"},
                                           ShortenCase{"Description", 49, "Descri…"},
                                           ShortenCase{"Description", 50, "Descri…"},
                                           ShortenCase{"Description", 1, "…"},
                                           ShortenCase{"D", 1, "D"}, ShortenCase{"", 0, ""}));

TEST(HeaderTitleLayout, ColumnsStartAtFiveAndStepByWidthAndGap)
{
    // Each start adds the width before it and a gap of 2: 5 + 100 + 2 = 107, then 107 + 50 + 2 =
    // 159.
    EXPECT_EQ(BlackTableHeaderLayout::columnStarts({100, 50, 30}), (QList<double>{5, 107, 159}));
}

struct AlignCase
{
    Qt::Alignment alignment;
    double expected;
};

class HeaderTitleAlignment : public ::testing::TestWithParam<AlignCase>
{
};

TEST_P(HeaderTitleAlignment, FollowsTheHeaderCell)
{
    // The column starts at 5, is 100 wide and holds a 41-wide title. Centred that is 5 + 59 / 2 =
    // 34.5, expected as 34; on the right it is 5 + 100 - 41 = 64, less 2. Justified titles are
    // centred.
    EXPECT_DOUBLE_EQ(BlackTableHeaderLayout::titleX(GetParam().alignment, 5, 100, 41),
                     GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Alignments, HeaderTitleAlignment,
                         ::testing::Values(AlignCase{Qt::AlignLeft, 5},
                                           AlignCase{Qt::AlignHCenter, 34},
                                           AlignCase{Qt::AlignJustify, 34},
                                           AlignCase{Qt::AlignRight, 62}));

TEST(TableStripesBands, OddRowsOnePointLessThanThePitch)
{
    // Row 1 starts at 19 and its band is 18 high, which leaves the gap line at 37 unpainted. Row 3
    // starts at 57 and is cut to the 3 points left. From 25, the same first band has 37 - 25 = 12
    // to go.
    EXPECT_EQ(TableStripes::bands(QRectF(0, 0, 100, 60), 19),
              (QList<QRectF>{QRectF(0, 19, 100, 18), QRectF(0, 57, 100, 3)}));
    // A dirty rectangle that starts inside a band continues it.
    EXPECT_EQ(TableStripes::bands(QRectF(10, 25, 50, 20), 19),
              (QList<QRectF>{QRectF(10, 25, 50, 12)}));
    EXPECT_TRUE(TableStripes::bands(QRectF(0, 0, 100, 18), 19).isEmpty());
}

namespace {

struct TableFixture : ::testing::Test
{
    // The table does not own its model, so the model is declared first and outlives it.
    QStandardItemModel model{20, 2};
    BlackTableView table;

    void SetUp() override
    {
        model.setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("Due")});
        // The model starts without items and would return null for them, so the tests that colour
        // or disable a cell need these. The model takes ownership.
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < 2; ++column)
                model.setItem(row, column, new QStandardItem());
        table.setModel(&model);
        table.resize(200, 150);
        table.show();
    }
    // Rendering the viewport alone puts row 0 at y 0, without the header above it.
    QImage viewport() { return renderWidget(*table.viewport()); }
    QImage header() { return renderWidget(*table.horizontalHeader()->viewport()); }
};

} // namespace

TEST_F(TableFixture, StripesOddRowsInDarkGreyWithAGapLine)
{
    const QImage image = viewport();
    const QColor base = grey(0.2);
    EXPECT_TRUE(colourNear(pixel(image, 20, 5), base));
    EXPECT_TRUE(colourNear(pixel(image, 20, 19), grey(1.0 / 3)));
    EXPECT_TRUE(colourNear(pixel(image, 20, 36), grey(1.0 / 3)));
    EXPECT_TRUE(colourNear(pixel(image, 20, 37), base));
}

TEST_F(TableFixture, RedrawnFromTheMiddleOfAStripeWithoutASeam)
{
    // The strip from 25 to 55 starts inside row 1's band, so a stripe pattern counted from the
    // dirty rectangle instead of the table would differ from the full drawing.
    const QImage whole = viewport();
    QImage part(table.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    // The region's corner lands at the target's origin.
    table.viewport()->render(&part, QPoint(), QRegion(0, 25, 200, 30));
    for (int y = 25; y < 55; ++y)
        EXPECT_EQ(part.pixel(20, y - 25), whole.pixel(20, y)) << y;
}

TEST_F(TableFixture, SelectedRowsInLightGreyDarkerWhileDisabled)
{
    table.selectRow(2);
    // With a pitch of 19, row 2 runs from 38 to 56, so y 45 lies inside it.
    EXPECT_TRUE(colourNear(pixel(viewport(), 150, 45), grey(0.55)));
    table.setEnabled(false);
    EXPECT_TRUE(colourNear(pixel(viewport(), 150, 45), grey(0.45)));
}

TEST_F(TableFixture, ADisabledCellIsDrawnAtHalfOpacityWhereItStands)
{
    // Red cells on row 1, a stripe: the disabled one shows the stripe through.
    model.item(1, 0)->setBackground(Qt::red);
    model.item(1, 1)->setBackground(Qt::red);
    model.item(1, 1)->setEnabled(false);
    table.setColumnWidth(0, 80);
    table.setColumnWidth(1, 80);
    const QImage image = viewport();
    EXPECT_TRUE(colourNear(pixel(image, 40, 28), Qt::red));
    // Alpha 128 is half of 255, so red over the stripe's 85 comes to about 170, with green and
    // blue near 42. Reading the second column's middle also shows that the cell was not shifted.
    EXPECT_TRUE(colourNear(pixel(image, 120, 28), blend(QColor(255, 0, 0, 128), grey(1.0 / 3))));
}

TEST_F(TableFixture, HeaderIsDarkBetweenGridLinesWithTitlesAtHalfOpacityWhenDisabled)
{
    const QImage image = header();
    const int bottom = image.height() - 1;
    EXPECT_EQ(image.height(), 17);
    EXPECT_TRUE(colourNear(pixel(image, 150, 0), table.gridColor()));
    EXPECT_TRUE(colourNear(pixel(image, 150, bottom), table.gridColor()));
    EXPECT_TRUE(colourNear(pixel(image, 150, 8), grey(1.0 / 3)));
    // The first and last rows are grid lines and are left out. White at half opacity over the
    // header's 85 gives (255 + 85) / 2 = 170, against 250 or more while enabled.
    const auto brightestTitle = [](const QImage& drawn) {
        int brightest = 0;
        for (int y = 1; y < drawn.height() - 1; ++y)
            for (int x = 0; x < 40; ++x)
                brightest = std::max(brightest, pixel(drawn, x, y).red());
        return brightest;
    };
    EXPECT_GE(brightestTitle(image), 250);
    table.setEnabled(false);
    const int disabled = brightestTitle(header());
    EXPECT_NEAR(disabled, (255 + 85) / 2, 3);
}

TEST_F(TableFixture, TheCornerAboveTheScrollerMatchesTheHeader)
{
    // The corner stands above the scroller, so the rest means something just while the scroller is
    // showing.
    ASSERT_TRUE(table.verticalScrollBar()->isVisible());
    BlackTableHeaderCornerView* corner = table.cornerView();
    ASSERT_TRUE(corner->isVisible());
    EXPECT_EQ(corner->height(), table.horizontalHeader()->height());
    const QImage image = renderWidget(*corner);
    EXPECT_TRUE(colourNear(pixel(image, 5, 0), table.gridColor()));
    EXPECT_TRUE(colourNear(pixel(image, 5, 8), grey(1.0 / 3)));
    EXPECT_EQ(pixel(image, image.width() - 1, 8).alpha(), 0);
}

TEST(TransparentTable, DrawsNoGround)
{
    QStandardItemModel model(3, 1);
    TransparentTableView table;
    table.setModel(&model);
    table.resize(100, 80);
    const QImage image = renderWidget(*table.viewport());
    // The model has rows but no items, so there is no text either and the bounds must be empty.
    EXPECT_TRUE(drawnBounds(image, Qt::transparent).isNull());
}

TEST_F(TableFixture, CellEditorsHaveADarkGreyGround)
{
    table.setEditTriggers(QAbstractItemView::AllEditTriggers);
    table.edit(model.index(0, 0));
    // The editor is created as a child of the viewport within the edit call, so it can be looked
    // up at once.
    const auto* editor = table.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(colourNear(editor->palette().color(QPalette::Base), grey(1.0 / 3)));
}
