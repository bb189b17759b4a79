/*
 * Gives the calendar grid an accessible interface whose children are looked up in the view's
 * shownObjects() at each call, so indexes hold only until the grid changes. child() makes a box's
 * interface on first request, registers it with Qt and remembers its identifier in m_boxes under
 * the box's address. Interfaces are deleted when a count finds their box gone, when child() finds
 * another box at that address, or with this object.
 */
#include "AccessibleCalendarView.h"

#include "AccessibleCalendarBox.h"
#include "CalendarView.h"

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // Qt asks with the class name of the object and then of its base classes; null lets other
    // factories answer.
    if (className == QLatin1String(CalendarView::staticMetaObject.className()))
        if (auto* view = qobject_cast<CalendarView*>(object))
            return new AccessibleCalendarView(view);
    return nullptr;
}

} // namespace

AccessibleCalendarView::AccessibleCalendarView(CalendarView* view)
    : QAccessibleWidget(view, QAccessible::List)
{}

// Registered interfaces belong to Qt's cache and would stay there unless deleted by identifier.
AccessibleCalendarView::~AccessibleCalendarView()
{
    for (QAccessible::Id id : std::as_const(m_boxes))
        QAccessible::deleteAccessibleInterface(id);
}

void AccessibleCalendarView::install()
{
    // The static's initializer runs once, so repeated calls install a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

CalendarView* AccessibleCalendarView::view() const
{
    return static_cast<CalendarView*>(widget());
}

void AccessibleCalendarView::forgetGoneBoxes() const
{
    for (auto it = m_boxes.begin(); it != m_boxes.end();) {
        QAccessibleInterface* box = QAccessible::accessibleInterface(it.value());
        if (box && box->isValid()) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        it = m_boxes.erase(it);
    }
}

int AccessibleCalendarView::childCount() const
{
    // Tools count before they walk the children: the time to let go of gone boxes.
    forgetGoneBoxes();
    return int(view()->shownObjects().size());
}

QAccessibleInterface* AccessibleCalendarView::child(int index) const
{
    const QList<CalendarView::ObjectPointer> shown = view()->shownObjects();
    if (index < 0 || index >= shown.size())
        return nullptr;
    const CalendarView::ObjectPointer& box = shown[index];
    // A box made where a gone one was is a new box: the address alone does not say.
    const auto known = m_boxes.constFind(box.get());
    if (known != m_boxes.cend()) {
        auto* found = static_cast<AccessibleCalendarBox*>(QAccessible::accessibleInterface(*known));
        // An interface whose box has gone locks to null, which never equals the box being asked
        // for, so a reused address leads to a new interface.
        if (found && found->box() == box)
            return found;
        QAccessible::deleteAccessibleInterface(*known);
    }
    auto* made = new AccessibleCalendarBox(view(), box);
    // Registration hands ownership to Qt's cache; the insert replaces any identifier left under
    // this address.
    m_boxes.insert(box.get(), QAccessible::registerAccessibleInterface(made));
    return made;
}

int AccessibleCalendarView::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* box = dynamic_cast<const AccessibleCalendarBox*>(child);
    // An interface of another kind gives -1, as does a box that the grid no longer shows.
    return box ? int(view()->shownObjects().indexOf(box->box())) : -1;
}

QAccessibleInterface* AccessibleCalendarView::childAt(int x, int y) const
{
    // Assistive tools ask in screen coordinates, while objectAt takes the view's own.
    const QPoint point = view()->mapFromGlobal(QPoint(x, y));
    const CalendarView::ObjectPointer box = view()->objectAt(point);
    const int index = box ? int(view()->shownObjects().indexOf(box)) : -1;
    return index >= 0 ? child(index) : nullptr;
}
