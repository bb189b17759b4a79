#pragma once

#include <QAccessible>
#include <QPointer>

#include <memory>

class CalendarObject;
class CalendarView;

// One box of the calendar grid for assistive tools: a list item named by the box, described by
// its date and state, selected with the box; Press does what a click on it does.
class AccessibleCalendarBox : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AccessibleCalendarBox(CalendarView* view, std::weak_ptr<CalendarObject> box);

    // The box, or none once the grid has let go of it.
    std::shared_ptr<CalendarObject> box() const { return m_box.lock(); }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CalendarView> m_view;
    std::weak_ptr<CalendarObject> m_box;
};
