#pragma once

class QDateTimeEdit;
class QWidget;
class ZDCalendarPanel;

// What every date field of the client can do with the shared date panel.
namespace ZDCalendarPanelControllerAdditions {

// Opens the panel's popover for the field, pointing at the sender, or at the field itself
// when there is none; the panel shows the field's elements and date.
void showCalendarPanel(QDateTimeEdit& picker, QWidget* sender = nullptr);
// The field takes the panel's date and reports it as its own change.
void calendarPanelDateDidChange(QDateTimeEdit& picker, ZDCalendarPanel& panel);
// The field's date-picker element flags.
int datePickerElements(const QDateTimeEdit& picker);

} // namespace ZDCalendarPanelControllerAdditions
