#pragma once

#include <QImage>
#include <QString>

// The controls' bitmap images, loaded by name from the application's resources once per
// program and kept. Thread-safe; a name without an image answers a null image.
class ControlImages
{
public:
    static QImage named(const QString& name);
    // Where the image of a name lives in the resources.
    static QString resourcePath(const QString& name);
};
