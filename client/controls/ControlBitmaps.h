#pragma once

#include <QImage>
#include <QString>

// The bitmap images of the progress bars and image boxes, loaded by name from the resources
// once per program and kept. Thread-safe; a name without an image answers a null image.
class ControlBitmaps
{
public:
    static QImage named(const QString& name);
    // Where the image of a name lives in the resources.
    static QString resourcePath(const QString& name);
};
