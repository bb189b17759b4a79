/*
 * Paints a widget or a painter callback into an image of fixed format and reads colours and bounds
 * back for pixel tests. renderWidget and paintInto share the same ground fill, so drawnBounds
 * finds what was drawn when it is given that same ground. No state is kept between calls.
 */
#include "RenderSupport.h"

#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace RenderSupport {

QImage renderWidget(QWidget& widget, const QColor& ground)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(ground);
    // DrawChildren without DrawWindowBackground keeps the widget's palette background from
    // covering the ground, so pixels the widget leaves alone still hold it.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage paintInto(const QSize& size, const std::function<void(QPainter&)>& draw,
                 const QColor& ground)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(ground);
    QPainter painter(&image);
    draw(painter);
    return image;
}

::testing::AssertionResult colourNear(const QColor& actual, const QColor& expected, int tolerance)
{
    const bool near = std::abs(actual.red() - expected.red()) <= tolerance &&
                      std::abs(actual.green() - expected.green()) <= tolerance &&
                      std::abs(actual.blue() - expected.blue()) <= tolerance &&
                      std::abs(actual.alpha() - expected.alpha()) <= tolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.red() << ", " << actual.green() << ", " << actual.blue() << ", "
           << actual.alpha() << ") expected (" << expected.red() << ", " << expected.green() << ", "
           << expected.blue() << ", " << expected.alpha() << ")";
}

QColor pixel(const QImage& image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

QRect drawnBounds(const QImage& image, const QColor& ground)
{
    // The comparison is exact: a pixel one level off the ground already counts as drawn.
    const QRgb background = ground.rgba();
    // Starts null and stays null when nothing was drawn; uniting with a null rectangle gives the
    // other one.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QColor grey(double white)
{
    // 0.5 gives 127.5, which rounds to 128.
    const int level = qRound(white * 255);
    return QColor(level, level, level);
}

QColor blend(const QColor& over, const QColor& under)
{
    // White at alpha 128 over black gives 255 * 128 / 255 = 128, and the result is opaque.
    const double a = over.alphaF();
    const auto mix = [&](int top, int bottom) {
        return qRound(top * a + bottom * (1 - a));
    };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()),
                  mix(over.blue(), under.blue()));
}

} // namespace RenderSupport
