#pragma once

#include <QFont>

// Fonts of the drawn controls. Sizes are pixels, so a control drawn at device pixel ratio 1
// measures what its design says. The design's face (Lucida Grande, the old system font) is not
// free; DejaVu Sans has nearly its widths and x-height and stands in for it.
class ControlFonts
{
public:
    static QString family();
    static QFont system(qreal pixelSize, bool bold = false);
    // The system font's small size, as table headers use it.
    static QFont smallSystem();
    // The font of a control that sets none.
    static QFont controlDefault();
};
