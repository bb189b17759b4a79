/*
 * Answers accessibility queries about one calendar box without keeping it alive: the view is held
 * by a QPointer and the box by a weak pointer. The queries about the box lock it anew and return
 * an empty or invalid answer once it or the view has gone.
 */
#include "AccessibleCalendarBox.h"

#include "CalendarObject.h"
#include "CalendarView.h"

AccessibleCalendarBox::AccessibleCalendarBox(CalendarView* view, std::weak_ptr<CalendarObject> box)
    : m_view(view), m_box(std::move(box))
{}

bool AccessibleCalendarBox::isValid() const
{
    return m_view && !m_box.expired();
}

QWindow* AccessibleCalendarBox::window() const
{
    // windowHandle() is itself null while the top-level widget has no native window.
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleCalendarBox::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
}

QString AccessibleCalendarBox::text(QAccessible::Text kind) const
{
    const std::shared_ptr<CalendarObject> shown = box();
    if (!shown)
        return {};
    switch (kind) {
    case QAccessible::Name:
        return shown->accessibleName();
    case QAccessible::Description:
        return shown->accessibleDescription();
    default:
        return {};
    }
}

QRect AccessibleCalendarBox::rect() const
{
    const std::shared_ptr<CalendarObject> shown = box();
    if (!shown || !m_view)
        return {};
    // Rounds a fractional frame outwards, so the reported rectangle covers the whole box; only the
    // corner needs mapping to the screen.
    const QRect frame = shown->frame().toAlignedRect();
    return QRect(m_view->mapToGlobal(frame.topLeft()), frame.size());
}

QAccessible::State AccessibleCalendarBox::state() const
{
    QAccessible::State state;
    const std::shared_ptr<CalendarObject> shown = box();
    if (!shown || !m_view) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.selected = shown->selected();
    state.invisible = !shown->visible() || !m_view->isVisible();
    return state;
}

void* AccessibleCalendarBox::interface_cast(QAccessible::InterfaceType type)
{
    // The cast moves the pointer to the second base class; a plain `this` turned into void* would
    // point at the wrong one.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AccessibleCalendarBox::actionNames() const
{
    return isValid() ? QStringList{pressAction()} : QStringList{};
}

void AccessibleCalendarBox::doAction(const QString& action)
{
    if (action != pressAction() || !isValid())
        return;
    // The temporary shared pointer keeps the box alive until clickObject returns, even if the
    // click makes the grid drop it.
    m_view->clickObject(box().get());
}
