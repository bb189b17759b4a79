#pragma once

class ZDCalendarPanel;

// Who hears the date the user picks in the shared date panel. The default does nothing.
class ZDCalendarPanelDelegate
{
public:
    virtual ~ZDCalendarPanelDelegate() = default;
    virtual void calendarPanelDateDidChange(ZDCalendarPanel& panel) { (void)panel; }
};
