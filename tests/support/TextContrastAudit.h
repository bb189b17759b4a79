#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QPoint>
#include <QString>

class QWidget;

// Checks that every text a window shows reads on what it is drawn on. Each visible widget is
// drawn once with one text role of its palette made transparent: the pixels that change are
// where that role's text stands, the transparent drawing gives what is beneath them, and the
// role's colour is measured against each of those pixels (ContrastRatio). Text needs 4.5:1,
// large bold headings 3:1; the frame of a field, pop-up or button needs 3:1 against what is
// around it. A label, button or field whose text changes with none of its roles draws its text
// in a colour of its own, which cannot follow the window's palette: that is a finding too.
class TextContrastAudit
{
public:
    struct Finding
    {
        // The widget's object names from the window down, and its class.
        QString widget;
        // "text", "outline" or "own colour", with the role for text.
        QString what;
        double ratio = 0;
        double needed = 0;
        // Where in the window it reads worst, and the two colours there.
        QPoint where = QPoint();
        QColor foreground = QColor();
        QColor ground = QColor();
        QString toString() const;
    };

    // The window must be shown and laid out. Children that are hidden, or lie outside their
    // scroll area's viewport, are not looked at.
    static QList<Finding> check(QWidget& window);

    // The roles a text can be drawn in.
    static const QList<QPalette::ColorRole>& textRoles();
};
