/*
 * Checks the conversions behind the controls, from plain values to colours, text and images and
 * partly back again. Most cases are tables of input and expected result, and each group includes
 * input that can't be converted, which gives a transparent colour, a null image, an invalid value
 * or an exception. The image tests draw on one helper that makes plain red pictures, so a pixel's
 * colour or alpha tells whether the picture covers it.
 */
#include "Base64String.h"
#include "Base64StringToNSImage.h"
#include "ControlImages.h"
#include "ImageResize.h"
#include "ZDTagArrayToNSStringForTokenFieldTransformer.h"
#include "ZDTodoPriorityToColorTransformer.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Components = ZDTodoPriorityToColorTransformer::Components;

// From above 0 to 6 red grows by 0.15 a step, and from 6 on green falls by 0.225 a step. Priority
// 12 therefore gives green 0.9 - 6 * 0.225 = -0.45, which is kept, as is the negative red at -3.
// Zero is a case of its own and gives white. Integers and floats count as numbers, but a string of
// digits doesn't and gives four zeros.
TEST(PriorityColorRamp, FollowsTheRampWithoutClamping)
{
    struct Case
    {
        QVariant priority;
        Components expected;
    };
    const Case cases[] = {
        {0.0, {1, 1, 1, 1}},         {3.0, {0.45, 0.9, 0, 1}},
        {6.0, {0.9, 0.9, 0, 1}},     {8.0, {0.9, 0.45, 0, 1}},
        {10.0, {0.9, 0, 0, 1}},      {12, {0.9, -0.45, 0, 1}},
        {-3.0f, {-0.45, 0.9, 0, 1}}, {QStringLiteral("5"), {0, 0, 0, 0}},
        {QVariant(), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Components got = ZDTodoPriorityToColorTransformer::components(c.priority);
        // Names the priority in a failure message, since all cases share the same four checks.
        SCOPED_TRACE(c.priority.toString().toStdString());
        EXPECT_NEAR(got.red, c.expected.red, 1e-6);
        EXPECT_NEAR(got.green, c.expected.green, 1e-6);
        EXPECT_NEAR(got.blue, c.expected.blue, 1e-6);
        EXPECT_NEAR(got.alpha, c.expected.alpha, 1e-6);
    }
    EXPECT_FALSE(ZDTodoPriorityToColorTransformer::allowsReverseTransformation());
    EXPECT_EQ(ZDTodoPriorityToColorTransformer::colorForPriority(0), QColor(Qt::white));
    EXPECT_EQ(ZDTodoPriorityToColorTransformer::transformedValue(QVariant()).alpha(), 0);
}

TEST(TagTransformer, JoinsAndSplitsAtCommasKeepingBlanksAndEmptyTags)
{
    using T = ZDTagArrayToNSStringForTokenFieldTransformer;
    EXPECT_EQ(T::transformedValue(QStringList()).toString(), QString(""));
    EXPECT_EQ(T::transformedValue(QStringList{"a", "b"}).toString(), QString("a,b"));
    // Elements that aren't strings are turned into text before joining.
    EXPECT_EQ(T::transformedValue(QVariantList{"x", 3}).toString(), QString("x,3"));
    // A value that is already a string passes through untouched, comma and blank included.
    EXPECT_EQ(T::transformedValue(QString("kept, as is")).toString(), QString("kept, as is"));
    EXPECT_FALSE(T::transformedValue(QVariant()).isValid());
    EXPECT_EQ(T::transformedValue(7).toString(), QString("7"));

    EXPECT_EQ(T::reverseTransformedValue(QString("a,b")).toStringList(), (QStringList{"a", "b"}));
    EXPECT_EQ(T::reverseTransformedValue(QString("a, b")).toStringList(), (QStringList{"a", " b"}));
    // Two commas in a row make three tags, the middle one empty. Nothing is trimmed or dropped, so
    // these lists survive the way to text and back.
    EXPECT_EQ(T::reverseTransformedValue(QString("a,,b")).toStringList(),
              (QStringList{"a", "", "b"}));
    EXPECT_EQ(T::reverseTransformedValue(QString("")).toStringList(), (QStringList{""}));
    EXPECT_EQ(T::reverseTransformedValue(QStringList{"z"}).toStringList(), (QStringList{"z"}));
    try {
        // FAIL returns from the test when nothing is thrown. The try block is there to check the
        // text of the message, which EXPECT_THROW can't do.
        T::reverseTransformedValue(QVariant());
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "NSString value expected.");
    }
    // The two directions differ here: a number becomes text on the way forward but is refused on
    // the way back.
    EXPECT_THROW(T::reverseTransformedValue(5), std::invalid_argument);
}

QImage filled(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

// The scale comes from the longer side alone. For 200 by 100 within 100 by 20 it is 100 / 200 =
// 0.5, which gives 100 by 50, although 50 is more than the maximum height. A smaller picture is
// never enlarged.
TEST(ImageResize, ScalesDownByTheLongerSideOrReturnsTheSameImage)
{
    struct Case
    {
        QSize image;
        QSizeF maximum;
        QSize expected;
    };
    const Case cases[] = {
        {{200, 100}, {128, 128}, {128, 64}},  {{100, 200}, {128, 128}, {64, 128}},
        {{300, 300}, {128, 128}, {128, 128}}, {{200, 100}, {100, 20}, {100, 50}},
        {{64, 64}, {128, 128}, {64, 64}},
    };
    for (const Case& c : cases) {
        const QImage source = filled(c.image.width(), c.image.height());
        const QImage result = ImageResize::imageWithMaxSize(source, c.maximum);
        EXPECT_EQ(result.size(), c.expected);
    }
    const QImage small = filled(64, 64);
    // Equal cache keys mean that both images share the same pixel data, so no copy was scaled.
    EXPECT_EQ(ImageResize::imageWithMaxSize(small, {128, 128}).cacheKey(), small.cacheKey());
    EXPECT_TRUE(ImageResize::imageWithMaxSize(QImage(), {128, 128}).isNull());
}

TEST(ImageResize, RoundAvatarFitsTheImageInTheInsetCircle)
{
    // An inset of 2 leaves a circle 20 wide in 24 by 24. The 100 by 50 picture shrinks to 20 by 10
    // and is centred: 2 + (20 - 10) / 2 = 7 from the top.
    EXPECT_EQ(ImageResize::roundedImageFrame({100, 50}, {24, 24}), QRectF(2, 7, 20, 10));
    EXPECT_EQ(ImageResize::roundedImageFrame({50, 100}, {24, 24}), QRectF(7, 2, 10, 20));
    const QImage round = ImageResize::roundedImageWithSize(filled(40, 40), {24, 24});
    EXPECT_EQ(round.size(), QSize(24, 24));
    // The corners lie outside the circle and must stay clear, while the centre shows the picture.
    EXPECT_EQ(qAlpha(round.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(round.pixel(23, 23)), 0);
    EXPECT_EQ(QColor(round.pixel(12, 12)), QColor(Qt::red));
}

TEST(ImageResize, PngAndBase64TextRoundTrip)
{
    const QImage source = filled(5, 3);
    const QByteArray png = ImageResize::pngRepresentation(source);
    // The escape ends before the P, which isn't a hexadecimal digit. ASSERT is used because the
    // steps after it need real PNG data.
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const QImage back =
        Base64StringToNSImage::transformedValue(QString::fromLatin1(png.toBase64()));
    EXPECT_EQ(back.size(), QSize(5, 3));
    // Text that yields no picture gives a null image rather than an error, and so does a value
    // that isn't text.
    EXPECT_TRUE(
        Base64StringToNSImage::transformedValue(QStringLiteral("bm90IGFuIGltYWdl")).isNull());
    EXPECT_TRUE(Base64StringToNSImage::transformedValue(QVariant(3)).isNull());
    EXPECT_TRUE(ImageResize::pngRepresentation(QImage()).isEmpty());

    // The text is encoded as UTF-8, where the last letter takes two bytes. Four bytes make eight
    // characters, two of them padding.
    EXPECT_EQ(Base64String::base64EncodedString(QStringLiteral("Zoë")), QString("Wm/Dqw=="));
    EXPECT_EQ(Base64String::stringFromBase64String(QStringLiteral("Wm/Dqw==")), QString("Zoë"));
}

TEST(ControlImages, EveryNamedImageRenders)
{
    for (const char* name :
         {"icon_categories", "icon_team", "icon_tag", "icon_focus_red", "icon_focus_orange",
          "icon_focus_blue", "icon_prio", "flaggrey", "icon_noprio", "icon_done", "bt-bubble_red",
          "bt-bubble_blue", "icon_attachment"}) {
        const QImage image = ControlImages::image(QString::fromLatin1(name), {16, 16});
        ASSERT_FALSE(image.isNull()) << name;
        bool painted = false;
        // A picture could load and still be blank, so the search looks for one pixel that isn't
        // fully clear and stops both loops there.
        for (int y = 0; y < 16 && !painted; ++y)
            for (int x = 0; x < 16 && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << name;
    }
    EXPECT_TRUE(ControlImages::image(QStringLiteral("no-such-image"), {16, 16}).isNull());
}

} // namespace
