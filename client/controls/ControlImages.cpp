#include "ControlImages.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

// Outside any namespace, as resource registration asks.
static void loadResources()
{
    // The resources live in a static library: register them before the first look-up.
    Q_INIT_RESOURCE(controls);
}

QImage ControlImages::named(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    QMutexLocker lock(&mutex);
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    static const bool registered = (loadResources(), true);
    Q_UNUSED(registered)
    QImage image(resourcePath(name));
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cache.insert(name, image);
    return image;
}

QString ControlImages::resourcePath(const QString& name)
{
    return QStringLiteral(":/controls/%1.png").arg(name);
}
