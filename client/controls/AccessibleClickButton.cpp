/*
 * Replaces Qt's accessible interface for three kinds of button so that assistive tools act through
 * real clicks. install() registers the factory, which Qt then asks for an interface per object;
 * the interface keeps no state and reads role, state, name and actions from the live button at
 * each query. The action names offered depend on the same menu and checkable tests as the role.
 */
#include "AccessibleClickButton.h"

#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // Asked once per class from the object's own up; answering at its own class is enough.
    // Buttons are asked while they are being made, so nothing of their state decides here.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (qobject_cast<QCheckBox*>(object) || qobject_cast<QRadioButton*>(object) ||
        qobject_cast<QToolButton*>(object))
        return new AccessibleClickButton(static_cast<QAbstractButton*>(object));
    // Null lets Qt go on looking, so other widgets keep their usual interface.
    return nullptr;
}

} // namespace

AccessibleClickButton::AccessibleClickButton(QAbstractButton* button) : QAccessibleWidget(button)
{
    // Objects connected to this signal are reported as controlled by the button.
    addControllingSignal(QStringLiteral("clicked(bool)"));
}

void AccessibleClickButton::install()
{
    // The static's initializer runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAbstractButton* AccessibleClickButton::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

bool AccessibleClickButton::hasMenu() const
{
    const auto* tool = qobject_cast<const QToolButton*>(button());
    return tool && tool->menu();
}

QAccessible::Role AccessibleClickButton::role() const
{
    // Radio buttons are checkable too, so they must be answered before the last line would call
    // them check boxes. A menu likewise outranks being checkable.
    if (qobject_cast<QRadioButton*>(button()))
        return QAccessible::RadioButton;
    if (hasMenu())
        return QAccessible::ButtonMenu;
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::PushButton;
}

QAccessible::State AccessibleClickButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = button()->isCheckable();
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    state.hasPopup = hasMenu();
    // The checked flag alone cannot tell a partial check from a full one.
    if (const auto* box = qobject_cast<QCheckBox*>(button()))
        state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
    return state;
}

QString AccessibleClickButton::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name) {
        QString name = button()->accessibleName();
        // The button's text stands in for a missing accessible name, without its mnemonic marks:
        // "&Flag" is read as "Flag". When both are empty, the base class answers.
        if (name.isEmpty())
            name = QString(button()->text()).remove(QLatin1Char('&'));
        if (!name.isEmpty())
            return name;
    }
    return QAccessibleWidget::text(kind);
}

QStringList AccessibleClickButton::actionNames() const
{
    QStringList names;
    if (button()->isEnabled()) {
        if (hasMenu())
            names.append(showMenuAction());
        const auto* tool = qobject_cast<const QToolButton*>(button());
        // In InstantPopup mode a press just opens the menu, so only the menu action is offered.
        // The pointer is valid here because hasMenu() is true only for a tool button.
        if (!hasMenu() || tool->popupMode() != QToolButton::InstantPopup)
            names.append(button()->isCheckable() ? toggleAction() : pressAction());
    }
    return names + QAccessibleWidget::actionNames();
}

void AccessibleClickButton::doAction(const QString& action)
{
    if (!button()->isEnabled())
        return;
    // Either name clicks, whichever of the two was offered for the button.
    if (action == toggleAction() || action == pressAction())
        button()->click();
    else if (action == showMenuAction() && hasMenu())
        static_cast<QToolButton*>(button())->showMenu();
    else
        QAccessibleWidget::doAction(action);
}
