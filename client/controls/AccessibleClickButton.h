#pragma once

#include <QAccessibleWidget>

class QAbstractButton;
class QToolButton;

// The accessible side of check boxes, radio buttons and tool buttons (toolbar items, switch
// segments). Qt's own answer to an assistive tool's Toggle flips the checked state without a
// click, so whatever follows clicks or a tool button's action (ending an edit, showing the
// calendar) never hears of it. Here Toggle and Press are a click, the path of the mouse and
// the keyboard; a tool button with a menu also offers to show it.
class AccessibleClickButton : public QAccessibleWidget
{
public:
    explicit AccessibleClickButton(QAbstractButton* button);

    // Puts this interface on those buttons, for the whole program, before the first of them
    // is made; once is enough.
    static void install();

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    QAbstractButton* button() const;
    // The tool button's menu, or none.
    bool hasMenu() const;
};
