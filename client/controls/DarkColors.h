#pragma once

#include <QColor>

// The greys of the dark look. A grey is a white level from 0 (black) to 1 (white) with an
// alpha; the named greys are the classic system ones the controls were designed against.
class DarkColors
{
public:
    static QColor grey(qreal white, qreal alpha = 1.0);
    // White level 1/3.
    static QColor darkGray();
    // White level 2/3.
    static QColor lightGray();
    // The ground of the client's dark windows.
    static QColor windowBackground();
};
