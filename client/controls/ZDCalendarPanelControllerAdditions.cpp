/*
 * Connects date fields with the shared date panel. Opening turns the field's displayed sections
 * into the panel's element flags and passes the field's date along with a small delegate object; a
 * change in the panel comes back through that delegate and is set on the field. The delegate is
 * made on first use and found again among the field's children, so reopening does not add another.
 */
#include "ZDCalendarPanelControllerAdditions.h"

#include "ZDCalendarPanel.h"
#include "ZDCalendarPanelDelegate.h"

#include <QDateTimeEdit>

namespace {

// The field's side of the panel, living as long as the field does.
class PickerPanelDelegate : public QObject, public ZDCalendarPanelDelegate
{
public:
    // The QObject base lets the panel notice when the delegate has gone with its field.
    explicit PickerPanelDelegate(QDateTimeEdit& picker) : QObject(&picker), m_picker(picker)
    {
        setObjectName(QStringLiteral("calendarPanelDelegate"));
    }
    void calendarPanelDateDidChange(ZDCalendarPanel& panel) override
    {
        ZDCalendarPanelControllerAdditions::calendarPanelDateDidChange(m_picker, panel);
    }

private:
    QDateTimeEdit& m_picker;
};

PickerPanelDelegate& delegateOf(QDateTimeEdit& picker)
{
    // The class has no Q_OBJECT, so dynamic_cast is used to recognise it.
    for (QObject* child : picker.children()) {
        if (auto* delegate = dynamic_cast<PickerPanelDelegate*>(child))
            return *delegate;
    }
    return *new PickerPanelDelegate(picker);
}

} // namespace

namespace ZDCalendarPanelControllerAdditions {

// A field showing yyyy-MM-dd HH:mm gives 0xe0 | 0x0c = 0xec; one showing HH:mm:ss gives 0x0e.
int datePickerElements(const QDateTimeEdit& picker)
{
    const QDateTimeEdit::Sections sections = picker.displayedSections();
    int elements = 0;
    if (sections &
        (QDateTimeEdit::DaySection | QDateTimeEdit::MonthSection | QDateTimeEdit::YearSection))
        elements |= ZDCalendarPanel::kDateElements;
    if (sections & (QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection))
        elements |= 0x0c;
    if (sections & QDateTimeEdit::SecondSection)
        elements |= 0x02;
    return elements;
}

void showCalendarPanel(QDateTimeEdit& picker, QWidget* sender)
{
    ZDCalendarPanel& panel = ZDCalendarPanel::sharedInstance();
    panel.setDatePickerElements(datePickerElements(picker));
    panel.showPopoverForView(sender ? sender : &picker, picker.dateTime(), &delegateOf(picker));
}

void calendarPanelDateDidChange(QDateTimeEdit& picker, ZDCalendarPanel& panel)
{
    // Setting the date emits the field's own change signals, as a user's edit does.
    picker.setDateTime(panel.date());
}

} // namespace ZDCalendarPanelControllerAdditions
