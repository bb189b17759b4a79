/*
 * Renders named SVG resources into images of the requested size, and builds icons from four such
 * renderings. Missing or invalid files and empty sizes give a null image.
 */
#include "ControlImages.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace ControlImages {

namespace {

QString pathOf(const QString& name)
{
    return QStringLiteral(":/zelto/images/%1.svg").arg(name);
}

} // namespace

bool exists(const QString& name)
{
    return QFile::exists(pathOf(name));
}

QImage image(const QString& name, const QSize& size)
{
    if (!exists(name) || size.isEmpty())
        return {};
    QSvgRenderer renderer(pathOf(name));
    if (!renderer.isValid())
        return {};
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, which would show wherever the drawing leaves gaps.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    renderer.render(&painter);
    return result;
}

QIcon icon(const QString& name)
{
    QIcon result;
    // QIcon ignores null pixmaps, so an unknown name gives a null icon.
    for (int side : {16, 24, 32, 48})
        result.addPixmap(QPixmap::fromImage(image(name, QSize(side, side))));
    return result;
}

} // namespace ControlImages
