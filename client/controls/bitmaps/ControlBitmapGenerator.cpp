// Draws the controls' bitmap images and writes them as PNG files into a folder:
//   control_bitmap_generator OUTPUT_DIR
// The PNG files in this folder are its output (make-bitmaps.sh runs it); the controls load them
// from the resources by name. The two images of a bar pair share one size, and the middle of
// every bar image is the same in each column, so stretching it keeps its look.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The colours of one drawn shape: a vertical gradient from top to bottom, and the outline around
// it. bar and blocks both take one, so a new colour variant needs no new drawing code.
struct Shade
{
    QColor top;
    QColor bottom;
    QColor border;
};

// A new QImage holds undefined pixels, so it is filled first. Without the fill, the corners
// outside a rounded shape would show whatever was in memory.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The radius is in pixels along both axes. The outline and gloss of a bar and the clip of its
// stripes all come from here, so their corners have the same form.
QPainterPath capsule(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A rounded bar with a vertical gradient, a border and a soft gloss on its upper half.
QImage bar(int width, int height, qreal radius, const Shade& shade, bool gloss)
{
    QImage image = blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the centre line of the 1-wide pen on pixel centres. For 120 by 14
    // the outline runs from 0.5 to 119.5 and from 0.5 to 13.5, so the border fills exactly the
    // outermost pixels and is neither blurred nor cut off.
    const QRectF outer(0.5, 0.5, width - 1.0, height - 1.0);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, shade.top);
    fill.setColorAt(1, shade.bottom);
    painter.setPen(QPen(shade.border, 1));
    painter.setBrush(fill);
    painter.drawPath(capsule(outer, radius));
    if (gloss) {
        // The gloss is white that fades from alpha 120 at the top edge to 20 at half the height,
        // painted over the finished bar.
        QLinearGradient shine(0, 0, 0, height / 2.0);
        shine.setColorAt(0, QColor(255, 255, 255, 120));
        shine.setColorAt(1, QColor(255, 255, 255, 20));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shine);
        // The gloss lies inside the border. With a height of 14 it spans y from 1.5 to 7.5 and x
        // from 2 to width - 2, and its radius shrinks by 1.5 to follow the inner edge.
        painter.drawPath(capsule(QRectF(2, 1.5, width - 4.0, height / 2.0 - 1.0), radius - 1.5));
    }
    return image;
}

// Diagonal light stripes over a bar, clipped to its outline.
QImage striped(QImage image, qreal radius)
{
    // The image came in by value, so the stripes go onto this function's own copy and the caller's
    // image keeps its look.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip lies one pixel inside the image on each side, which keeps the stripes off the
    // border and out of the transparent corners.
    painter.setClipPath(capsule(QRectF(1, 1, image.width() - 2.0, image.height() - 2.0), radius));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    const int h = image.height();
    // Each stripe is 6 wide, repeats every 12 and leans right by the full height, that is at 45
    // degrees. The loop starts at -h because a stripe that begins left of the image still reaches
    // into it: with h = 14 the first has its foot at -14 to -8 and its top at 0 to 6.
    for (int x = -h; x < image.width(); x += 12) {
        const QPolygonF stripe(
            {QPointF(x, h), QPointF(x + 6, h), QPointF(x + 6 + h, 0), QPointF(x + h, 0)});
        painter.drawPolygon(stripe);
    }
    return image;
}

// A row of square blocks with 2-point gaps.
QImage blocks(int count, int side, const Shade& shade)
{
    const int gap = 2;
    // Each block takes side + gap pixels, also the last one, so the image ends with a gap: 10
    // blocks of side 12 give 140 by 12.
    QImage image = blank(count * (side + gap), side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        // The same half-pixel inset as in bar. With side 12, block 1 runs from 14.5 to 25.5, so
        // its border covers columns 14 and 25, and columns 26 and 27 stay clear as the gap.
        const QRectF block(i * (side + gap) + 0.5, 0.5, side - 1.0, side - 1.0);
        QLinearGradient fill(0, 0, 0, side);
        fill.setColorAt(0, shade.top);
        fill.setColorAt(1, shade.bottom);
        painter.setPen(QPen(shade.border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(block, 2, 2);
    }
    return image;
}

// Fills the whole rectangle, without border or rounded corners. The stops are fractions of the
// height, from 0 at the top to 1 at the bottom.
QImage verticalGradient(int width, int height, const QList<QPair<qreal, QColor>>& stops)
{
    QImage image = blank(width, height);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 0, height);
    for (const auto& [at, colour] : stops)
        fill.setColorAt(at, colour);
    painter.fillRect(image.rect(), fill);
    return image;
}

// One output file: its name and the function that draws it. The image is drawn only when main
// calls draw, so a single finished image is held at a time.
struct Named
{
    // The file name without its extension, which main adds. It must be Latin-1, as main converts
    // it that way.
    const char* name;
    std::function<QImage()> draw;
};

// The size of the thick bars, empty and full alike, so that a full bar fits exactly over an empty
// one. Change it for all of them together.
const int barWidth = 120;
const int barHeight = 14;
// Half the height of the outline, which is 14 - 1 = 13, so the ends of a bar are full half
// circles. Another barHeight needs another radius.
const qreal barRadius = 6.5;

const Shade white{QColor(246, 246, 246), QColor(200, 200, 204), QColor(120, 120, 126)};
const Shade green{QColor(214, 240, 206), QColor(160, 204, 150), QColor(90, 130, 84)};
const Shade blue{QColor(96, 168, 244), QColor(28, 98, 206), QColor(18, 62, 140)};
const Shade lightBlue{QColor(170, 214, 255), QColor(96, 164, 236), QColor(50, 110, 180)};
const Shade orange{QColor(255, 196, 96), QColor(236, 128, 20), QColor(160, 80, 10)};
const Shade orange2{QColor(255, 150, 80), QColor(212, 70, 24), QColor(140, 40, 10)};
const Shade darkBlock{QColor(70, 70, 74), QColor(44, 44, 48), QColor(24, 24, 26)};
const Shade greenBlock{QColor(132, 230, 110), QColor(50, 170, 40), QColor(24, 100, 20)};
const Shade orangeBlock{QColor(255, 190, 90), QColor(230, 120, 20), QColor(150, 70, 10)};

// main writes the images in the order of this list. To add an image, add an entry here; its name
// becomes the file name.
QList<Named> images()
{
    return {
        {"BACK_PROGRESS_EMPTY_WHITE",
         [] {
             return bar(barWidth, barHeight, barRadius, white, false);
         }},
        {"BACK_PROGRESS_EMPTY_GREEN",
         [] {
             return bar(barWidth, barHeight, barRadius, green, false);
         }},
        {"BACK_PROGRESS_FULL_BLUE",
         [] {
             return bar(barWidth, barHeight, barRadius, blue, true);
         }},
        {"BACK_PROGRESS_FULL_BLUE_LIGHT",
         [] {
             return bar(barWidth, barHeight, barRadius, lightBlue, true);
         }},
        {"BACK_PROGRESS_FULL_ORANGE",
         [] {
             return bar(barWidth, barHeight, barRadius, orange, true);
         }},
        {"BACK_PROGRESS_FULL_ORANGE2",
         [] {
             return bar(barWidth, barHeight, barRadius, orange2, true);
         }},
        {"BACK_PROGRESS_FULL_BLUE_STRIPES",
         [] {
             // The stripes go on last, over gradient and gloss, with the radius of the bar they
             // are clipped to.
             return striped(bar(barWidth, barHeight, barRadius, blue, true), barRadius);
         }},
        {"BACK_PROGRESS_EMPTY_BLOCKS",
         [] {
             // The three block images must keep the same count and side, so that filled blocks lie
             // exactly over the empty ones.
             return blocks(10, 12, darkBlock);
         }},
        {"BACK_PROGRESS_FULL_GREEN_BLOCKS",
         [] {
             return blocks(10, 12, greenBlock);
         }},
        {"BACK_PROGRESS_FULL_ORANGE_BLOCKS",
         [] {
             return blocks(10, 12, orangeBlock);
         }},
        {"BACK_PROGRESS_FULL_BLUE_THIN",
         [] {
             // The thin bars follow the same radius rule: the outline is 6 - 1 = 5 high, so 2.5
             // gives round ends.
             return bar(barWidth, 6, 2.5, blue, false);
         }},
        {"BACK_PROGRESS_EMPTY_WHITE_THIN",
         [] {
             return bar(barWidth, 6, 2.5, white, false);
         }},
        {"iPhoneStyleProgressFill",
         [] {
             // The stops at 0.5 and 0.51 are only 0.24 pixels apart at a height of 24, so the
             // colour drops between two rows and shows as a sharp line at half height.
             return verticalGradient(8, 24,
                                     {{0, QColor(150, 200, 255)},
                                      {0.5, QColor(60, 130, 230)},
                                      {0.51, QColor(36, 104, 214)},
                                      {1, QColor(70, 150, 250)}});
         }},
        {"BlackToGrayGradient",
         [] {
             return verticalGradient(8, 24, {{0, QColor(0, 0, 0)}, {1, QColor(110, 110, 110)}});
         }},
        {"ZDBlackShineBox",
         [] {
             return verticalGradient(64, 64,
                                     {{0, QColor(74, 74, 78)},
                                      {0.5, QColor(40, 40, 44)},
                                      {0.5, QColor(22, 22, 24)},
                                      {1, QColor(12, 12, 14)}});
         }},
        {"ZDStandardGradientBox",
         [] {
             return verticalGradient(64, 64,
                                     {{0, QColor(236, 236, 236)}, {1, QColor(196, 196, 196)}});
         }},
    };
}

} // namespace

// Exits with 2 when the folder is missing from the command line, with 1 when an image cannot be
// written and with 0 when all were, so a calling script can tell.
int main(int argc, char* argv[])
{
    // Made before the argument check because it takes Qt's own options out of argc and argv; what
    // is left should be the folder.
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    // The folder must already exist: nothing here makes it, and saving into a missing one fails.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const Named& image : images()) {
        const QString path = out.filePath(QString::fromLatin1(image.name) + QStringLiteral(".png"));
        // save picks the PNG format from the extension. The first failure ends the run, and the
        // files written before it stay.
        if (!image.draw().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
