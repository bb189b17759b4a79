#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QObject;

// What an assistive tool finds on a control, as it asks in this process.
namespace AccessibleActions {

// The control's action names; empty when it has none (or no interface).
inline QStringList names(QObject* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible || !accessible->actionInterface())
        return {};
    return accessible->actionInterface()->actionNames();
}

// Runs one of its actions as the tool would; false when it does not offer it.
inline bool run(QObject* control, const QString& action)
{
    if (!names(control).contains(action))
        return false;
    QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(action);
    return true;
}

inline bool toggle(QObject* control)
{
    return run(control, QAccessibleActionInterface::toggleAction());
}

inline bool press(QObject* control)
{
    return run(control, QAccessibleActionInterface::pressAction());
}

// The text a screen reader reads for it: its text interface's whole text, else its name.
inline QString readText(QObject* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible)
        return {};
    if (QAccessibleTextInterface* text = accessible->textInterface())
        return text->text(0, text->characterCount());
    return accessible->text(QAccessible::Name);
}

} // namespace AccessibleActions
