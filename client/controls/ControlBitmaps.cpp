/*
 * Loads bitmaps on first request and answers later requests from a cache, holding one lock over
 * both lookup and loading.
 */
#include "ControlBitmaps.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

QImage ControlBitmaps::named(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    QMutexLocker lock(&mutex);
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QImage image(resourcePath(name));
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null image is stored too, so a missing name is tried only once.
    cache.insert(name, image);
    return image;
}

QString ControlBitmaps::resourcePath(const QString& name)
{
    return QStringLiteral(":/zelto/bitmaps/%1.png").arg(name);
}
