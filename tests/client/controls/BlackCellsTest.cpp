/*
 * Checks the dark controls at two levels. The cell tests compare geometry functions with worked
 * numbers and probe single pixels or the bounds of what was painted. The BlackStyle tests then
 * render real widgets, and several of them demand an image identical to the one the cell functions
 * paint for the same state. A style test of that sort shows that the style hands the cell the
 * right state, while an error in the cell's own drawing has to be caught by the cell tests. The
 * small helpers build those states and images for both levels.
 */
#include "BlackButtonCell.h"
#include "BlackCheckBoxButtonCell.h"
#include "BlackPopUpButtonCell.h"
#include "BlackSegmentedConrol.h"
#include "BlackStyle.h"
#include "ContrastRatio.h"
#include "ControlFonts.h"
#include "RenderSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace RenderSupport;

namespace {

const QColor ground(Qt::transparent);

// The frame starts at the origin and fills the image, so frame coordinates are also pixel
// coordinates in the tests.
QImage button(const BlackButtonCell::State& state, const QSize& size = QSize(100, 32))
{
    return paintInto(size, [&](QPainter& painter) {
        BlackButtonCell::drawWithFrame(painter, QRectF(QPointF(0, 0), size), state);
    });
}

// The capsule's colour halfway down: its grey darkened by the gradient's 0.2 black there.
QColor capsuleMiddle(double white)
{
    // Alpha 51 of 255 is the 0.2. For white 0.2 the grey is 51, and four fifths of it leaves about
    // 41.
    return blend(QColor(0, 0, 0, 51), grey(white));
}

} // namespace

TEST(BlackButton, GeometryComesFromTheFrame)
{
    // The origin is not zero, so a rectangle that forgot the frame's position would fail. The
    // capsule is 3 in at the sides, 1 down and 20 high; the bezel lies half a point outside it all
    // round, and the title sits one point lower than the capsule.
    const QRectF frame(10, 20, 100, 32);
    EXPECT_EQ(BlackButtonCell::gradientRect(frame), QRectF(13, 21, 94, 20));
    EXPECT_EQ(BlackButtonCell::bezelRect(frame), QRectF(12.5, 20.5, 95, 21));
    EXPECT_EQ(BlackButtonCell::titleRect(frame), QRectF(13, 22, 94, 20));
    BlackButtonCell::State state;
    EXPECT_EQ(BlackButtonCell::titleFont(state).family(), ControlFonts::family());
    EXPECT_TRUE(BlackButtonCell::titleFont(state).bold());
}

struct ButtonFillCase
{
    bool isDefault;
    bool enabled;
    bool pressed;
    // The grey of the fill before the gradient darkens it, with the pressed lightening already
    // counted in.
    double white;
};

class BlackButtonFill : public ::testing::TestWithParam<ButtonFillCase>
{
};

TEST_P(BlackButtonFill, LighterOnlyForAnEnabledDefaultButtonAndLitWhilePressed)
{
    const auto& c = GetParam();
    BlackButtonCell::State state;
    state.isDefault = c.isDefault;
    state.enabled = c.enabled;
    state.highlighted = c.pressed;
    // Halfway down the 20-point capsule, at its middle.
    const QColor expected = capsuleMiddle(c.white);
    // Rebuilding the colour from its three channels makes the expected value opaque.
    EXPECT_TRUE(colourNear(pixel(button(state), 50, 10),
                           QColor(expected.red(), expected.green(), expected.blue())));
}

// A default button that is disabled falls back to 0.2, the plain grey. The pressed value is 0.2 of
// white plus 0.8 of the grey 0.2: 0.2 + 0.16 = 0.36.
INSTANTIATE_TEST_SUITE_P(States, BlackButtonFill,
                         ::testing::Values(ButtonFillCase{false, true, false, 0.2},
                                           ButtonFillCase{true, true, false, 0.4},
                                           ButtonFillCase{true, false, false, 0.2},
                                           // White 0.2 over grey 0.2.
                                           ButtonFillCase{false, true, true, 0.36}));

TEST(BlackButton, DrawsWithinItsBezelAndTheShadedEdgeBelowIt)
{
    const QImage image = button({});
    // Right and bottom of a QRect name the last pixel inside it. The edge from 1.75 to 98.25
    // therefore touches columns 1 to 98, and 21.5 + 1 + 0.75 = 23.25 ends in row 23.
    const QRect drawn = drawnBounds(image, ground);
    // The 1.5-wide lower edge reaches 0.75 beyond the bezel's sides at 2.5 and 97.5.
    EXPECT_EQ(drawn.left(), 1);
    EXPECT_EQ(drawn.right(), 98);
    EXPECT_EQ(drawn.top(), 0);
    // The lower edge runs one point below the outline's bottom at 21.5.
    EXPECT_EQ(drawn.bottom(), 23);
    // The light outline at the top middle.
    EXPECT_GT(pixel(image, 50, 0).alpha(), 100);
    // Far above the fill, whose grey 0.2 is 51, so this pixel must belong to the outline.
    EXPECT_GT(pixel(image, 50, 0).red(), 150);
}

TEST(BlackButton, TitleIsWhiteAndBold)
{
    BlackButtonCell::State state;
    state.title = QStringLiteral("OK");
    const QImage image = button(state);
    // Glyph edges are antialiased, so the brightest pixel is what tells the title's colour. The
    // search stays in the middle of the capsule and starts at row 2, which keeps the light outline
    // at the top from passing for text.
    int whitest = 0;
    for (int y = 2; y < 20; ++y)
        for (int x = 30; x < 70; ++x)
            whitest = std::max(whitest, pixel(image, x, y).red());
    EXPECT_GE(whitest, 250);
}

struct PopUpTitleCase
{
    BlackPopUpButtonCell::ControlSize size;
    QRectF expected;
};

class BlackPopUpTitle : public ::testing::TestWithParam<PopUpTitleCase>
{
};

TEST_P(BlackPopUpTitle, InsetByTheControlSize)
{
    // The insets apply on both sides. In a frame of 120 by 26 the 11 at the sides leaves 98, and
    // the vertical 4, 8 and 12 leave 18, 10 and 2. OtherSize gets the frame unchanged.
    EXPECT_EQ(BlackPopUpButtonCell::titleRect(QRectF(0, 0, 120, 26), GetParam().size),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BlackPopUpTitle,
    ::testing::Values(PopUpTitleCase{BlackPopUpButtonCell::Regular, QRectF(11, 4, 98, 18)},
                      PopUpTitleCase{BlackPopUpButtonCell::Small, QRectF(11, 8, 98, 10)},
                      PopUpTitleCase{BlackPopUpButtonCell::Mini, QRectF(11, 12, 98, 2)},
                      PopUpTitleCase{BlackPopUpButtonCell::OtherSize, QRectF(0, 0, 120, 26)}));

TEST(BlackPopUp, DrawsTheDoubleArrowAtTheRightEnd)
{
    const QRectF frame(0, 0, 120, 26);
    // Both arrows are 5 wide and 4.5 high and end 8 points before the right edge. Their bases at
    // 11.5 and 14.5 leave a gap of 3 points around the frame's middle at 13.
    EXPECT_EQ(BlackPopUpButtonCell::upArrow(frame),
              QPolygonF({QPointF(107, 11.5), QPointF(109.5, 7), QPointF(112, 11.5)}));
    EXPECT_EQ(BlackPopUpButtonCell::downArrow(frame),
              QPolygonF({QPointF(107, 14.5), QPointF(109.5, 19), QPointF(112, 14.5)}));
    const QImage image = paintInto(QSize(120, 26), [&](QPainter& painter) {
        BlackPopUpButtonCell::drawWithFrame(painter, frame, {});
    });
    // Column 109 runs through both tips: rows 10 and 16 lie inside the arrows, and row 13 lies in
    // the gap, where the dark fill must show.
    EXPECT_GT(pixel(image, 109, 10).red(), 180);
    EXPECT_GT(pixel(image, 109, 16).red(), 180);
    EXPECT_LT(pixel(image, 109, 13).red(), 80);
    // The bezel at 2.6 in, its lower edge one point low and 0.75 beyond.
    EXPECT_EQ(drawnBounds(image, ground), QRect(1, 2, 118, 24));
}

namespace {

BlackCheckBoxButtonCell::State checkBox(int state, BlackCheckBoxButtonCell::ImagePosition position,
                                        const QString& title = QStringLiteral("Done"))
{
    BlackCheckBoxButtonCell::State cell;
    cell.title = title;
    // The size is fixed because the box side and the title's start follow from it; another size
    // would upset the numbers the tests expect.
    cell.font = ControlFonts::system(13);
    cell.state = state;
    cell.imagePosition = position;
    return cell;
}

QImage drawCheck(const BlackCheckBoxButtonCell::State& state)
{
    return paintInto(QSize(80, 18), [&](QPainter& painter) {
        BlackCheckBoxButtonCell::drawInteriorWithFrame(painter, QRectF(0, 0, 80, 18), state);
    });
}

} // namespace

TEST(BlackCheckBox, BoxAndTitleStandByTheFontSize)
{
    using Cell = BlackCheckBoxButtonCell;
    const QRectF frame(0, 0, 80, 18);
    // A 13-point font: box side 14, title 1.66 boxes in.
    EXPECT_EQ(Cell::boxRect(frame, checkBox(Cell::On, Cell::ImageLeft)), QRectF(1, 2, 14, 14));
    // Alone, the box is centred: (80 - 14) / 2 = 33. On the right it ends at the frame's edge: 80
    // - 14 = 66. Its top is (18 - 14) / 2 = 2 in each position.
    EXPECT_EQ(Cell::boxRect(frame, checkBox(Cell::On, Cell::ImageOnly)), QRectF(33, 2, 14, 14));
    EXPECT_EQ(Cell::boxRect(frame, checkBox(Cell::On, Cell::ImageRight)), QRectF(66, 2, 14, 14));
    // 1.66 times 14 is 23.24, which binary floating point cannot hold exactly, hence the
    // tolerance.
    EXPECT_NEAR(Cell::titleRect(frame, checkBox(Cell::On, Cell::ImageLeft), 16).x(), 23.24, 1e-4);
    EXPECT_EQ(Cell::titleRect(frame, checkBox(Cell::On, Cell::ImageRight), 16).x(), -2);
    auto radio = checkBox(Cell::On, Cell::ImageLeft);
    // A radio button's circle is smaller at the same font size: 12 across, so its top is (18 - 12)
    // / 2 = 3.
    radio.radio = true;
    EXPECT_EQ(Cell::boxRect(frame, radio), QRectF(1, 3, 12, 12));
}

TEST(BlackCheckBox, ImageOnlyDrawsNoTitleAndNoImageNoBox)
{
    using Cell = BlackCheckBoxButtonCell;
    // If any of the title were painted, the image with "Done" would differ from the one with an
    // empty title.
    EXPECT_EQ(drawCheck(checkBox(Cell::On, Cell::ImageOnly)),
              drawCheck(checkBox(Cell::On, Cell::ImageOnly, QString())));
    // Without the box the title does not move left; it still starts at 23.24, so nothing is drawn
    // before column 23.
    const QRect titleOnly = drawnBounds(drawCheck(checkBox(Cell::On, Cell::NoImage)), ground);
    EXPECT_GE(titleOnly.left(), 23);
    // The box spans 33 to 47, which is columns 33 to 46; one more column on either side is allowed
    // for its edge.
    const QRect boxOnly = drawnBounds(drawCheck(checkBox(Cell::On, Cell::ImageOnly)), ground);
    EXPECT_GE(boxOnly.left(), 32);
    EXPECT_LE(boxOnly.right(), 47);
    // The tick rises one point above the box.
    EXPECT_EQ(boxOnly.top(), 0);
}

TEST(BlackCheckBox, APressedOffBoxShowsItsTickOnlyOutsideTables)
{
    using Cell = BlackCheckBoxButtonCell;
    const QImage off = drawCheck(checkBox(Cell::Off, Cell::ImageLeft));
    auto pressed = checkBox(Cell::Off, Cell::ImageLeft);
    pressed.highlighted = true;
    EXPECT_NE(drawCheck(pressed), off);
    // The press stays set, so the table flag alone must bring back the plain unticked image.
    pressed.inTableView = true;
    EXPECT_EQ(drawCheck(pressed), off);
    // Cleared again, so that being disabled is now the sole reason for the press to have no
    // effect.
    pressed.inTableView = false;
    pressed.enabled = false;
    // The comparison needs a disabled box too, because disabling may change the colours as well as
    // the tick.
    auto disabledOff = checkBox(Cell::Off, Cell::ImageLeft);
    disabledOff.enabled = false;
    EXPECT_EQ(drawCheck(pressed), drawCheck(disabledOff));
}

TEST(BlackCheckBox, DisabledDrawsInLightGrey)
{
    using Cell = BlackCheckBoxButtonCell;
    auto state = checkBox(Cell::On, Cell::ImageLeft);
    state.enabled = false;
    const QImage image = drawCheck(state);
    // Half-covered edge pixels are left out, so the brightest value is the drawing colour itself.
    // It must lie around 170, two thirds of 255; a title left white would give 255.
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pixel(image, x, y).alpha() == 255)
                brightest = std::max(brightest, pixel(image, x, y).red());
    EXPECT_LE(brightest, 172);
    EXPECT_GE(brightest, 168);
}

TEST(BlackSegmentedControl, AClickSelectsTheSegmentUnderIt)
{
    BlackSegmentedConrol control;
    control.setSegments({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")});
    control.resize(152, 24);
    // Set up after the segments, so that it records just what the click causes.
    QSignalSpy changed(&control, &BlackSegmentedConrol::selectedSegmentChanged);
    // Column 120 lies in the right third of the ground, which runs from 101 to 151, and so belongs
    // to the last segment, index 2.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(120, 12));
    EXPECT_EQ(control.selectedSegment(), 2);
    // Stops the test here if no signal came, since the next line reads the first entry.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 2);
    EXPECT_EQ(BlackSegmentedConrol::groundRect(QRectF(0, 0, 152, 24)), QRectF(1, 1, 150, 21));
    // The ground below the segments: window colour under a darkening gradient.
    const QImage image = renderWidget(control);
    EXPECT_EQ(pixel(image, 0, 0).alpha(), 0);
    // The ground ends at 1 + 21 = 22, so row 23 must stay clear, like the corner at 0, 0.
    EXPECT_EQ(pixel(image, 75, 23).alpha(), 0);
    EXPECT_EQ(pixel(image, 75, 12).alpha(), 255);
}

TEST(BlackStyleTest, DrawsPushButtonsAndCheckBoxesAsTheDarkCells)
{
    // setStyle does not take ownership. Declared before the widgets, the style is destroyed after
    // them.
    BlackStyle style;
    // The cells draw in the widget's palette: the dark look's, as ZeltoClient gives every window.
    QPushButton push;
    push.setStyle(&style);
    push.setPalette(BlackStyle::darkPalette());
    push.resize(100, 32);
    EXPECT_EQ(push.sizeHint().height(), 32);
    // The button has no text, so the expected cell gets an empty title, and it takes the widget's
    // own font.
    EXPECT_EQ(renderWidget(push), button({QString(), push.font()}));

    QCheckBox box(QStringLiteral("Done"));
    box.setStyle(&style);
    box.setPalette(BlackStyle::darkPalette());
    box.setChecked(true);
    box.resize(80, 18);
    BlackCheckBoxButtonCell::State expected =
        checkBox(BlackCheckBoxButtonCell::On, BlackCheckBoxButtonCell::ImageLeft);
    // Replaces the helper's 13-point font, because the two images can match only if both draw with
    // the same font.
    expected.font = box.font();
    const QImage drawn = renderWidget(box);
    EXPECT_EQ(drawn, paintInto(QSize(80, 18), [&](QPainter& painter) {
                  BlackCheckBoxButtonCell::drawInteriorWithFrame(painter, QRectF(0, 0, 80, 18),
                                                                 expected);
              }));
}

TEST(BlackStyleTest, AClickAnywhereOnACheckBoxTitleTogglesIt)
{
    BlackStyle style;
    QCheckBox box(QStringLiteral("A long title"));
    box.setStyle(&style);
    // At its preferred size the title reaches nearly to the right edge, so a click 2 pixels from
    // that edge is as far from the box as the title goes.
    box.resize(box.sizeHint());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 2, box.height() / 2));
    EXPECT_TRUE(box.isChecked());
}

// A placeholder never passes for a typed value: italic and in the dimmer placeholder colour,
// which still reads on the field.
TEST(BlackStyleTest, APlaceholderLooksLikeAPlaceholder)
{
    BlackStyle style;
    QLineEdit field;
    field.setStyle(&style);
    field.setPalette(BlackStyle::darkPalette());
    field.setPlaceholderText(QStringLiteral("6000"));
    field.show();
    EXPECT_TRUE(field.font().italic());
    // The font has to follow the content: upright once there is text, and italic again when the
    // field is emptied.
    QTest::keyClicks(&field, QStringLiteral("6001"));
    EXPECT_FALSE(field.font().italic()) << "typed text stands upright";
    field.clear();
    EXPECT_TRUE(field.font().italic());

    const QPalette palette = BlackStyle::darkPalette();
    const QColor base = palette.color(QPalette::Base);
    // The placeholder colour is held from two sides: enough contrast with the field to be read,
    // and a ratio of at least 2 to the typed text so the two are not confused.
    EXPECT_GE(ContrastRatio::between(palette.color(QPalette::PlaceholderText), base),
              ContrastRatio::kText);
    EXPECT_GE(ContrastRatio::between(palette.color(QPalette::Text),
                                     palette.color(QPalette::PlaceholderText)),
              2.0)
        << "far from the typed text's colour";
}

// A disabled default button looks disabled: the default's lighter fill goes, the title dims,
// and it draws like no enabled button does.
TEST(BlackStyleTest, ADisabledDefaultButtonLooksDisabled)
{
    BlackStyle style;
    // Makes a new button for each combination, with the same title and size, so a difference
    // between two images comes from the two flags alone.
    const auto drawn = [&](bool isDefault, bool enabled) {
        QPushButton button(QStringLiteral("Connect"));
        button.setStyle(&style);
        button.setPalette(BlackStyle::darkPalette());
        button.setDefault(isDefault);
        button.setEnabled(enabled);
        button.resize(100, 32);
        return renderWidget(button);
    };
    const QImage disabledDefault = drawn(true, false);
    EXPECT_NE(disabledDefault, drawn(true, true));
    EXPECT_NE(disabledDefault, drawn(false, true)) << "not like the enabled Cancel beside it";
    // Once disabled, being the default must leave no trace, in line with the fill test, where a
    // disabled default button has the plain 0.2 grey.
    EXPECT_EQ(disabledDefault, drawn(false, false));
}

TEST(BlackStyleTest, DrawsANonEditableComboBoxAsThePopUpCellOfItsSize)
{
    BlackStyle style;
    QComboBox combo;
    combo.setStyle(&style);
    // The first item added to an empty combo box becomes the current one, which is why the
    // expected cell is titled "Due date".
    combo.addItems({QStringLiteral("Due date"), QStringLiteral("Title")});
    EXPECT_EQ(combo.sizeHint().height(), 26);
    combo.resize(140, 26);
    BlackPopUpButtonCell::State state;
    state.title = QStringLiteral("Due date");
    state.font = combo.font();
    EXPECT_EQ(renderWidget(combo), paintInto(QSize(140, 26), [&](QPainter& painter) {
                  BlackPopUpButtonCell::drawWithFrame(painter, QRectF(0, 0, 140, 26), state);
              }));
    QComboBox small;
    small.setStyle(&style);
    // The attribute is an ordinary widget flag that can be set on any platform; the style must
    // answer it with the lower height, 22 in place of 26.
    small.setAttribute(Qt::WA_MacSmallSize);
    EXPECT_EQ(small.sizeHint().height(), 22);
}

TEST(BlackButton, AMnemonicSignIsNotDrawn)
{
    BlackButtonCell::State plain;
    plain.title = QStringLiteral("Find");
    BlackButtonCell::State marked = plain;
    marked.title = QStringLiteral("&Find");
    const QRect plainText = drawnBounds(button(plain).copy(10, 2, 80, 14), ground);
    const QRect markedText = drawnBounds(button(marked).copy(10, 2, 80, 14), ground);
    // No "&" glyph: the same width give or take the underline's end.
    EXPECT_NEAR(markedText.left(), plainText.left(), 1);
    EXPECT_NEAR(markedText.right(), plainText.right(), 1);

    // NoImage leaves the title alone in the image, so the bounds measure the text. A drawn "&"
    // would widen them by well over the one pixel allowed.
    const auto check = [](const QString& title) {
        BlackCheckBoxButtonCell::State state =
            checkBox(BlackCheckBoxButtonCell::Off, BlackCheckBoxButtonCell::NoImage, title);
        return drawnBounds(drawCheck(state), ground);
    };
    EXPECT_NEAR(check(QStringLiteral("&Done")).width(), check(QStringLiteral("Done")).width(), 1);
}

TEST(BlackSegmentedControl, ArrowKeysMoveTheSelectionWithinTheSegments)
{
    BlackSegmentedConrol control;
    control.setSegments({QStringLiteral("Day"), QStringLiteral("Week")});
    control.setSelectedSegment(0);
    QTest::keyClick(&control, Qt::Key_Right);
    EXPECT_EQ(control.selectedSegment(), 1);
    // Already at the last segment, index 1, so this key must neither wrap round to 0 nor run past
    // the end.
    QTest::keyClick(&control, Qt::Key_Right);
    EXPECT_EQ(control.selectedSegment(), 1);
    QTest::keyClick(&control, Qt::Key_Left);
    EXPECT_EQ(control.selectedSegment(), 0);
}
