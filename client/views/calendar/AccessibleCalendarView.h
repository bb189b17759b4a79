#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

class CalendarObject;
class CalendarView;

// The accessible side of the calendar grid: a list whose children are the boxes it shows, day
// by day, so that assistive tools read each task's title, date and state and can select it.
// Boxes come and go with every rebuild; their interfaces are made when asked for and let go
// once their box has gone.
class AccessibleCalendarView : public QAccessibleWidget
{
public:
    explicit AccessibleCalendarView(CalendarView* view);
    ~AccessibleCalendarView() override;

    // Puts this interface on every calendar grid; once is enough.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    CalendarView* view() const;
    // Lets go of the interfaces whose boxes have gone.
    void forgetGoneBoxes() const;

    mutable QHash<const CalendarObject*, QAccessible::Id> m_boxes;
};
