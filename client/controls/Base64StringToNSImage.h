#pragma once

#include <QImage>
#include <QVariant>

// A member's icon text (Base64 of an image file, PNG as a rule) to an image.
class Base64StringToNSImage
{
public:
    // A null image for anything that is not text or whose bytes form no image.
    static QImage transformedValue(const QVariant& base64Text);
    static bool allowsReverseTransformation() { return false; }
};
