#pragma once

#include <QColor>
#include <QPalette>

// The colours of the light panes that stand in the client's dark window: the sidebar, the task
// list, the calendar grid and the information palette's sections. Their texts are dark and read
// at least 4.5:1 on the pane's ground and on white fields; the dark style's push buttons and
// pop-ups keep their dark capsules and draw their titles in BrightText, white as in the dark look.
class LightPanePalette
{
public:
    // Dark text.
    static QColor text();
    // Dates, headers, placeholders and disabled texts: dimmer, still 4.5:1 on a light ground.
    static QColor secondaryText();
    // A complete palette for a pane whose ground is `ground` and whose fields and list rows
    // stand on `base` (both light colours).
    static QPalette make(const QColor& ground, const QColor& base = Qt::white);
};
