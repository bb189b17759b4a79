#pragma once

#include <QVariant>

// A task's tag list to the text of a token field and back, split and joined at ",". Blanks
// are neither trimmed nor dropped: ", b" gives the tag " b" and ",," an empty tag.
class ZDTagArrayToNSStringForTokenFieldTransformer
{
public:
    // A list joined with ","; a string unchanged; none gives none; anything else its text.
    static QVariant transformedValue(const QVariant& value);
    // A list unchanged; a string split at every ",". Anything else is a programming error and
    // throws std::invalid_argument("NSString value expected.").
    static QVariant reverseTransformedValue(const QVariant& value);
    static bool allowsReverseTransformation() { return true; }
};
